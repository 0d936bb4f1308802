#!/usr/bin/env bash
# Benchmarks, side by side in one run; prints medians and ratios.
#   bench/run.sh [runs] [part...]   (default 10 runs each; parts: startup
#                                    icons listing pak bundle, all when none
#                                    given)
# Needs the build (scripts/test.sh or scripts/start.sh make it) and installs
# its own tools when missing: hyperfine, xdotool, Xvfb, ImageMagick.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
runs=${1:-10}
shift || true
parts=${*:-startup icons listing pak bundle}
want() { [[ " $parts " == *" $1 "* ]]; }
work=$(mktemp -d)
trap 'kill ${xvfb_pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT

need=()
for p in hyperfine:hyperfine xdotool:xdotool Xvfb:xvfb /usr/bin/convert:imagemagick; do
  command -v "${p%%:*}" >/dev/null || need+=("${p##*:}")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
cmake --build "$build" --target Quillbox Loomwright bench_bare_window bench_tasks bench_pak bench_bundle_setup program_data >/dev/null

tasks=$build/bench-bin/bench_tasks
median() { sort -n | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a/b}'; }
hyper_median() { # prints the median seconds of a hyperfine run of "$@"
  hyperfine --style none --runs "$runs" --warmup 1 --export-json "$work/h.json" "$@" >/dev/null 2>"$work/h.err" || { cat "$work/h.err" >&2; exit 1; }
  python3 -c "import json,sys; print(json.load(open('$work/h.json'))['results'][0]['median'])"
}

# ---- start-up: process start until the main window is mapped, and peak memory
if want startup; then
Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xvfb_pid=$!
export DISPLAY=:97 QT_QPA_PLATFORM=xcb
sleep 1
# Seconds a program may take to map its window; past them the run failed.
startup_limit=${STARTUP_LIMIT:-30}
startup() { # prints "<ms> <KiB>" medians for the program "$1"; fails when a window never maps
  local times=() mems=()
  for _ in $(seq "$runs"); do
    local t0 t1 pid child deadline
    t0=$(date +%s%N)
    deadline=$(( $(date +%s) + startup_limit ))
    /usr/bin/time -f %M -o "$work/mem" "$1" >/dev/null 2>&1 &
    pid=$!
    # (xdotool's own --sync polls only twice a second)
    until [ -n "${child:-}" ] && xdotool search --onlyvisible --pid "$child" >/dev/null 2>&1; do
      [ -n "${child:-}" ] || child=$(pgrep -P "$pid" || true)
      if [ "$(date +%s)" -ge "$deadline" ]; then
        echo "start-up: $1 mapped no window within ${startup_limit} s; the run failed" >&2
        [ -z "${child:-}" ] || kill "$child" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        return 1
      fi
    done
    t1=$(date +%s%N)
    kill "$child"; wait "$pid" 2>/dev/null || true
    times+=($(( (t1 - t0) / 1000000 ))); mems+=($(cat "$work/mem" | tail -1))
    unset child
  done
  echo "$(printf '%s\n' "${times[@]}" | median) $(printf '%s\n' "${mems[@]}" | median)"
}
# A set-up program folder, so that the first window is the main window and
# not the message about missing tools: the programs, their data, a settings
# file naming a stand-in AIR SDK, this machine's Java and a certificate file.
prog=$work/prog
mkdir -p "$prog/Certificate" "$work/air/bin"
cp -r "$build/bin/." "$prog/"
: > "$prog/Certificate/certificate.p12"
: > "$work/air/bin/adt"; chmod +x "$work/air/bin/adt"
java_bin=$(dirname "$(readlink -f "$(command -v java)")")/
printf '<?xml version="1.0" encoding="iso-8859-1"?>\r\n<quillbox>\r\n  <setup>\r\n    <AIRPath>%s</AIRPath>\r\n    <AndroidSDK/>\r\n    <Java>%s</Java>\r\n    <deploy>0</deploy>\r\n  </setup>\r\n</quillbox>\r\n' \
  "$work/air" "$java_bin" > "$prog/config.xml"
# (a command substitution, not "< <(...)", so that a failed start-up ends the run)
bare=$(startup "$build/bench-bin/bench_bare_window") || exit 1
qb=$(startup "$prog/Quillbox") || exit 1
lw=$(startup "$prog/Loomwright") || exit 1
read bare_ms bare_kb <<< "$bare"
read qb_ms qb_kb <<< "$qb"
read lw_ms lw_kb <<< "$lw"
kill $xvfb_pid 2>/dev/null || true; unset xvfb_pid
printf '%-34s %10s %10s %8s %8s\n' "start-up" "ms" "peak KiB" "x time" "x mem"
printf '%-34s %10s %10s %8s %8s\n' "bare Qt window" "$bare_ms" "$bare_kb" "1.00" "1.00"
printf '%-34s %10s %10s %8s %8s\n' "Quillbox (goal 1.5x)" "$qb_ms" "$qb_kb" "$(ratio $qb_ms $bare_ms)" "$(ratio $qb_kb $bare_kb)"
printf '%-34s %10s %10s %8s %8s\n' "Loomwright (goal 2x)" "$lw_ms" "$lw_kb" "$(ratio $lw_ms $bare_ms)" "$(ratio $lw_kb $bare_kb)"
echo
fi

# ---- launcher icons from a 4096x4096 PNG, against ImageMagick
if want icons; then
IM=/usr/bin/convert  # the real ImageMagick, whatever stands first on the PATH
$IM -size 4096x4096 plasma:fractal -seed 7 "$work/big.png" 2>/dev/null || $IM -size 4096x4096 gradient:red-blue "$work/big.png"
mkdir -p "$work/ours" "$work/im"
ours=$(hyper_median "$tasks icons $work/big.png $work/ours")
im_cmd="$IM $work/big.png -filter Mitchell"
for s in 144 96 72 48 36; do im_cmd+=" \\( +clone -resize ${s}x${s}! -write $work/im/icon_$s.png +delete \\)"; done
im_cmd+=" null:"
im=$(hyper_median "$im_cmd")
printf '%-34s %10s %10s %8s\n' "icons (5 sizes)" "ours s" "IM s" "ratio"
printf '%-34s %10.3f %10.3f %8s\n' "launcher icons (goal < 1)" "$ours" "$im" "$(ratio $ours $im)"
for s in 144 96 72 48 36; do
  mae=$(/usr/bin/compare -metric MAE "$work/ours/icon_$s.png" "$work/im/icon_$s.png" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/' || true)
  printf '  icon %-4s mean abs difference %6.2f of 255 (goal <= 2)\n' "$s" "$(awk -v m="$mae" 'BEGIN {print m*255}')"
done
echo
fi

# ---- offline cache listing of a 100,000-file tree, against find | sort
if want listing; then
tree=$work/tree
python3 - "$tree" <<'PY'
import os, sys
root = sys.argv[1]
for d in range(100):
    p = os.path.join(root, f"dir{d:03d}", f"sub{d%10}")
    os.makedirs(p, exist_ok=True)
    for f in range(1000):
        open(os.path.join(p, f"file{f:04d}.js"), "w").close()
PY
ours=$(hyper_median "$tasks list $tree")
find_t=$(hyper_median "find $tree -type f | sort")
printf '%-34s %10s %10s %8s\n' "offline cache listing" "ours s" "find s" "ratio"
printf '%-34s %10.3f %10.3f %8s\n' "100,000 files (goal 1.5x)" "$ours" "$find_t" "$(ratio $ours $find_t)"
echo
fi

# ---- PACK archive of 100,000 entries (the reader alone, on Qt Core only)
if want pak; then
pak=$build/bench-bin/bench_pak
"$pak" make "$work/big.core" 100000
open_t=$(hyper_median "$pak lookup $work/big.core")
dir_t=$(hyper_median "$pak dir $work/big.core")
# Every entry's bytes in directory order into one file, against cat copying
# those very bytes (the first extraction's output) into a file.
"$pak" extract "$work/big.core" "$work/entries"
extract_t=$(hyper_median "$pak extract $work/big.core $work/entries.2")
cmp -s "$work/entries" "$work/entries.2" || { echo "extraction differs between runs" >&2; exit 1; }
cat_t=$(hyper_median "cat $work/entries > $work/cat.out")
start_t=$(hyper_median "$pak start")
printf '%-34s %10s %10s %8s\n' "PACK, 100,000 entries" "ours s" "base s" "ratio"
printf '%-34s %10.3f %10.3f %8s\n' "open + look up all (goal 2x)" "$open_t" "$dir_t" "$(ratio $open_t $dir_t)"
printf '%-34s %10.3f %10.3f %8s\n' "extract all vs cat (goal 1.5x)" "$extract_t" "$cat_t" "$(ratio $extract_t $cat_t)"
printf '  (starting the program alone takes %.3f s of each)\n' "$start_t"
fi

# ---- an App Bundle build of "Loomwright build", against the same tools run
# one after the other by a shell script on the same project (the script lays
# out the bundle with unzip and zip)
if want bundle; then
echo
b=$work/bundle
mkdir -p "$b/ws/LameX" "$b/config"
{ read -r buildtools; read -r platform; } < <("$build/bench-bin/bench_bundle_setup" "$b/sdk")
jdk=$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")
keytool -genkeypair -keyalg RSA -keysize 2048 -dname cn=bench -alias bench -keystore "$b/app.keystore" \
  -storetype PKCS12 -storepass benchpass -validity 9000 >/dev/null 2>&1
cat > "$b/ws/LameX/LameX.lwproj" <<XML
<?xml version="1.0" encoding="iso-8859-1"?>
<LoomwrightProject version="1">
  <Variant>Android</Variant>
  <Project>LameX</Project>
  <AppName>Lame X</AppName>
  <PackageId>com.lame.app</PackageId>
  <Target>android-34</Target>
  <LocalContent>0</LocalContent>
  <AppURL>https://example.com/</AppURL>
  <Fullscreen>0</Fullscreen>
  <HideMenu>0</HideMenu>
  <NoCache>-1</NoCache>
  <VersionCode>1</VersionCode>
  <VersionName>1.0</VersionName>
  <Keystore>$b/app.keystore</Keystore>
  <KeyAlias>bench</KeyAlias>
  <Package>aab</Package>
</LoomwrightProject>
XML
export LOOMWRIGHT_STOREPASS=benchpass XDG_CONFIG_HOME=$b/config
ours_cmd="QT_QPA_PLATFORM=offscreen $build/bin/Loomwright build $b/ws/LameX/LameX.lwproj --sdk $b/sdk --jdk $jdk"
eval "$ours_cmd" >/dev/null  # writes the project the script builds too
cp -r "$b/ws/LameX" "$b/sh"
p=$b/sh
cat > "$b/bundle.sh" <<SH
set -e
cd "$p"
rm -rf bin gen stage && mkdir -p bin/classes bin/dex gen stage/base/manifest stage/base/dex
"$buildtools/aapt2" compile --dir res -o bin/compiled-res.zip
"$buildtools/aapt2" link --proto-format -o bin/resources.ap_ -I "$platform" --manifest AndroidManifest.xml --java gen \
  --min-sdk-version 8 --target-sdk-version 34 --version-code 1 --version-name 1.0 -A assets bin/compiled-res.zip
"$jdk/bin/javac" --release 8 -encoding UTF-8 -Xlint:-options -classpath "$platform" -d bin/classes \
  \$(find src gen -name '*.java')
"$jdk/bin/java" -cp "$buildtools/lib/d8.jar" com.android.tools.r8.D8 --release --min-api 8 --lib "$platform" \
  --output bin/dex \$(find bin/classes -name '*.class')
unzip -q bin/resources.ap_ -d stage/base
mv stage/base/AndroidManifest.xml stage/base/manifest/
cp bin/dex/classes.dex stage/base/dex/
unzip -q -o "$p/APK-Final/LameX.aab" BundleConfig.pb -d stage
(cd stage && zip -qr ../bin/unsigned.aab .)
LOOMWRIGHT_KEY_STORE_PASSWORD=benchpass "$jdk/bin/jarsigner" -keystore "$b/app.keystore" \
  -storepass:env LOOMWRIGHT_KEY_STORE_PASSWORD -sigalg SHA256withRSA -digestalg SHA-256 \
  -signedjar bin/signed.aab bin/unsigned.aab bench >/dev/null
"$jdk/bin/jarsigner" -verify bin/signed.aab | grep -q "jar verified"
LOOMWRIGHT_KEY_STORE_PASSWORD=benchpass "$jdk/bin/keytool" -list -v -keystore "$b/app.keystore" -alias bench \
  -storepass:env LOOMWRIGHT_KEY_STORE_PASSWORD | grep -q SHA256
mkdir -p APK-Final && mv bin/signed.aab APK-Final/LameX.aab
SH
bundle_runs=${BUNDLE_RUNS:-$runs}
# Both in one hyperfine run.
hyperfine --style none --runs "$bundle_runs" --warmup 1 --export-json "$work/b.json" "$ours_cmd" "sh $b/bundle.sh" \
  >/dev/null 2>"$work/b.err" || { cat "$work/b.err" >&2; exit 1; }
read -r ours_b sh_b < <(python3 -c "import json; r=json.load(open('$work/b.json'))['results']; print(r[0]['median'], r[1]['median'])")
printf '%-34s %10s %10s %8s\n' "App Bundle build" "ours s" "script s" "ratio"
printf '%-34s %10.3f %10.3f %8s\n' "Loomwright build (goal 1.10x)" "$ours_b" "$sh_b" "$(ratio $ours_b $sh_b)"
fi
