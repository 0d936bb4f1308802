#!/bin/sh
# Every test registered in the build folder matches one of the README's
# "ctest -R" filters, so the per-program commands it gives run them all.
#   readme_filters.sh <README.md> <build folder> [ctest]
set -eu
readme=$1
build=$2
ctest=${3:-ctest}
patterns=$(grep -oE 'ctest -R ("[^"]*"|[^ `"]+)' "$readme" | sed -e 's/^ctest -R //' -e 's/^"//' -e 's/"$//')
if [ -z "$patterns" ]; then
  echo "no ctest -R filters in $readme"
  exit 1
fi
names=$(cd "$build" && "$ctest" -N | sed -n 's/^ *Test *#[0-9]*: //p')
if [ -z "$names" ]; then
  echo "ctest -N lists no tests in $build"
  exit 1
fi
status=0
for name in $names; do
  found=0
  for pattern in $patterns; do
    if printf '%s\n' "$name" | grep -Eq -- "$pattern"; then
      found=1
      break
    fi
  done
  if [ $found -eq 0 ]; then
    echo "no README filter runs $name"
    status=1
  fi
done
[ $status -eq 0 ] && echo "$(printf '%s\n' $names | wc -l) tests, each matched by a README filter"
exit $status
