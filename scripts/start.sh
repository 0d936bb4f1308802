#!/usr/bin/env bash
# Installs what is missing, builds both programs and starts Quillbox
# (pass "loomwright" to start Loomwright instead).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
build=${BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" -G Ninja >/dev/null
cmake --build "$build"
case "${1:-quillbox}" in
  loomwright|Loomwright) exec "$build/bin/Loomwright" ;;
  *) exec "$build/bin/Quillbox" ;;
esac
