#!/bin/sh
# Runs one lavix command and checks its exit status; a failure must say why
# in exactly one line on stderr.
# usage: tool_case.sh EXPECTED_STATUS LAVIX ARGS...
expected=$1
shift
err=$(mktemp)
trap 'rm -f "$err"' EXIT
"$@" >/dev/null 2>"$err"
status=$?
if [ "$status" -ne "$expected" ]; then
  echo "exit status $status, expected $expected"
  cat "$err"
  exit 1
fi
if [ "$expected" -eq 2 ] && [ "$(wc -l <"$err")" -ne 1 ]; then
  echo "stderr should be one line:"
  cat "$err"
  exit 1
fi
cat "$err"
exit 0
