#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh              the ordinary build (build/)
#   scripts/test.sh --sanitize   the same tests built with AddressSanitizer and
#                                UndefinedBehaviorSanitizer (build-asan/); any
#                                report fails the run
# Both builds treat compiler warnings as errors (QB_WERROR).
# Further arguments go to ctest (e.g. -R "^test_quillbox_"; README.md has each program's filter).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sanitize=0
if [ "${1:-}" = "--sanitize" ]; then sanitize=1; shift; fi
bash "$here/scripts/install-deps.sh"

if [ $sanitize -eq 1 ]; then
  build=${BUILD_DIR:-$here/build-asan}
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQB_SANITIZE=ON -DQB_WERROR=ON >/dev/null
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
  export LSAN_OPTIONS=suppressions=$here/tests/sanitizer/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$here/tests/sanitizer/ubsan.supp
  # The Wine tests run Windows programs, which the sanitizers do not see; the
  # package test installs the ordinary build's package on the machine.
  set -- -LE "wine|system" "$@"
else
  build=${BUILD_DIR:-$here/build}
  cmake -S "$here" -B "$build" -G Ninja -DQB_WERROR=ON >/dev/null
fi
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
