#!/bin/sh
# Every QtTest program's class is named after its test (test_common_xml_doc
# holds TestCommonXmlDoc), so what the program prints names the test.
#   class_names.sh <tests folder>
status=0
for f in $(find "$1" -name 'test_*.cpp' | sort); do
  class=$(sed -n 's/^QTEST_[A-Z_]*MAIN(\([A-Za-z0-9_]*\)).*/\1/p' "$f")
  [ -n "$class" ] || continue
  want=$(basename "$f" .cpp | sed 's/^test_//' |
    awk -F_ '{s = "Test"; for (i = 1; i <= NF; i++) s = s toupper(substr($i, 1, 1)) substr($i, 2); print s}')
  if [ "$class" != "$want" ]; then
    echo "$f: the class is $class, its test's name asks for $want"
    status=1
  fi
done
exit $status
