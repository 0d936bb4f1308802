#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Quillbox and Loomwright.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libpugixml-dev libsodium-dev libstb-dev libzip-dev
  # run: desktop integration and the Qt platform plugins
  xdg-utils desktop-file-utils shared-mime-info qt6-qpa-plugins xterm
  # test: real vendor tools where Debian has them
  default-jdk-headless ant aapt android-framework-res zipalign apksigner adb
  # test: reading an App Bundle back (its dex, BundleConfig.pb, its entries)
  dexdump protobuf-compiler zip unzip
  xvfb xauth
  # test: the installed programs (desktop files, AppStream, MIME lookup) and
  # the Debian package (CPack's dpkg-shlibdeps, lintian)
  appstream libfile-mimeinfo-perl dpkg-dev file lintian x11-utils
  # test: the Windows layer, cross-compiled and run under Wine
  g++-mingw-w64-x86-64-posix wine64 wine
  # test: the installable web app in a real browser, driven from Node
  # (the test installs its npm packages from tests/browser/package-lock.json)
  chromium nodejs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# npm comes with some Node builds and as a package of its own with Debian's.
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
