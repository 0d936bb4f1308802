#!/usr/bin/env bash
# Runs one test of the build folder as ctest does (its environment: the
# offscreen platform, its own HOME and XDG folders; its working folder), with
# arguments for the test program: QtTest function names, "function:row", -v2 ...
#   scripts/run-test.sh test_loomwright_core_tools                  every function
#   scripts/run-test.sh test_loomwright_core_tools everyAcceptedLevelBuilds -v2
# BUILD_DIR names another build folder (e.g. build-asan). An argument may not
# hold a semicolon.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
if [ $# -lt 1 ]; then
  echo "usage: $0 <test name> [test program arguments...]" >&2
  exit 2
fi
name=$1
shift
args=$(IFS=';'; printf '%s' "$*")
cd "$build"
exec cmake -DTEST_NAME="$name" -DTEST_ARGS="$args" -P "$here/scripts/run_test.cmake"
