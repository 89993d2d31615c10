#!/bin/sh
# Runs `lavix diagram ...` in a scratch directory and checks its exit status
# and what it printed: a pattern that stdout and stderr together must
# match, and, when given, an output file that must exist afterwards and
# start with the given text.
# usage: diagram_tool_case.sh STATUS PATTERN OUTPUT_FILE|- OUTPUT_START LAVIX ARGS...
expected=$1 pattern=$2 output=$3 start=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
"$@" >out.txt 2>err.txt
status=$?
if [ "$status" -ne "$expected" ]; then
  echo "exit status $status, expected $expected"
  cat out.txt err.txt
  exit 1
fi
if ! cat out.txt err.txt | grep -q -e "$pattern"; then
  echo "no line matches '$pattern':"
  cat out.txt err.txt
  exit 1
fi
if [ "$output" != "-" ]; then
  if [ ! -s "$output" ]; then
    echo "$output was not written"
    exit 1
  fi
  if [ "$(head -c ${#start} "$output")" != "$start" ]; then
    echo "$output does not start with '$start'"
    exit 1
  fi
fi
if [ "$expected" -ne 0 ] && ls ./*.svg ./*.json ./*.lvx >/dev/null 2>&1; then
  echo "a failed render left a file behind"
  exit 1
fi
exit 0
