#!/bin/sh
# scripts/run-test.sh runs one function of a registered test with ctest's
# environment: only that function runs, under the offscreen platform and the
# test's own HOME, and a failing or unknown name fails the script.
#   run_one_test.sh <source folder> <build folder>
set -u
src=$1
build=$2
run() { BUILD_DIR=$build "$src/scripts/run-test.sh" "$@" 2>&1; }
status=0
out=$(run test_readme_run_test_probe hasTheEnvironmentOfCtest) || { echo "one function failed: $out"; status=1; }
printf '%s\n' "$out" | grep -q 'PASS   : TestReadmeRunTestProbe::hasTheEnvironmentOfCtest()' || { echo "the function did not run: $out"; status=1; }
if printf '%s\n' "$out" | grep -q 'TestReadmeRunTestProbe::isNotRunWhenAnotherIsNamed()'; then
  echo "other functions ran too"
  status=1
fi
out=$(run test_readme_run_test_probe noSuchFunction) && { echo "an unknown function passed"; status=1; }
out=$(run test_no_such_test) && { echo "an unknown test passed"; status=1; }
printf '%s\n' "$out" | grep -q 'no test named test_no_such_test' || { echo "no reason for an unknown test: $out"; status=1; }
[ $status -eq 0 ] && echo "run-test.sh runs one function with the test's environment"
exit $status
