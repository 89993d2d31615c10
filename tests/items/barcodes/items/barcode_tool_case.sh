#!/bin/sh
# Runs `lavix barcode ...`, checks the exit status and that the output
# (stdout and stderr together) has a line matching an extended regular
# expression. An invalid text must be reported in one line.
# usage: barcode_tool_case.sh EXPECTED_STATUS PATTERN LAVIX ARGS...
expected=$1
pattern=$2
shift 2
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
if [ "$status" -ne "$expected" ]; then
  echo "exit status $status, expected $expected"
  cat "$err"
  exit 1
fi
if ! cat "$out" "$err" | grep -Eq -- "$pattern"; then
  echo "no line matches: $pattern"
  head -c 2000 "$out"
  cat "$err"
  exit 1
fi
if [ "$expected" -eq 2 ] && grep -q "invalid text" "$err" && [ "$(wc -l <"$err")" -ne 1 ]; then
  echo "an invalid text should be reported in one line:"
  cat "$err"
  exit 1
fi
exit 0
