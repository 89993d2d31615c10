#!/usr/bin/env bash
# How the lavix tool starts: its own commands without the heavy libraries,
# the heavy ones (diagram, mcp) in helper programs found beside the tool's
# own file, whatever the working directory or a link to the tool.
# usage: tool_start_test.sh LAVIX
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs "$@" in the scratch folder and checks the exit status and that
# stdout and stderr match their patterns ("-": nothing at all).
# usage: expect STATUS OUT_PATTERN ERR_PATTERN COMMAND...
expect() {
  local status=$1 out_pattern=$2 err_pattern=$3
  shift 3
  (cd "$work" && "$@") >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$*: exit $got, expected $status: $(cat "$work/err")"
  matches "$out_pattern" "$work/out" || fail "$*: stdout is not /$out_pattern/: $(head -c 300 "$work/out")"
  matches "$err_pattern" "$work/err" || fail "$*: stderr is not /$err_pattern/: $(cat "$work/err")"
}
matches() {
  if [ "$1" = - ]; then [ ! -s "$2" ]; else grep -Eq -- "$1" "$2"; fi
}

# None of the libraries of the heavy commands is loaded by the tool itself.
# The shared engine would bring HTTP and TLS with it.
heavy='liblavix|libgvc|libcgraph|libfreetype|libfontconfig|libssl|libcrypto|httplib|libpcre2|libpng|libjpeg|libgif|libsqlite3|libproj'
if objdump -p "$tool" | grep NEEDED | grep -Eq "$heavy"; then
  fail "$tool loads libraries of the heavy commands:"
  objdump -p "$tool" | grep NEEDED
fi

# The helpers run in the tool's place: their usage, their exit codes.
expect 0 'usage: lavix diagram' - "$tool" diagram --help
expect 2 - 'usage: lavix diagram' "$tool" diagram
expect 2 - '--port must be a number' "$tool" mcp serve --port 70000
# chat runs in the MCP helper, beside the tools it drives.
expect 0 'usage: lavix chat' - "$tool" chat --help
printf 'flowchart LR\n  A --> B\n' >"$work/flow.mmd"
expect 0 '"nodes"' - "$tool" diagram parse flow.mmd

# Found from the tool's own file, not from a link to it.
ln -s "$tool" "$work/linked-lavix"
expect 0 'usage: lavix diagram' - "$work/linked-lavix" diagram --help

# A tool without its helpers still lists every command and runs its own;
# a helper command names what is missing, in one line, with exit 1.
mkdir -p "$work/alone"
cp "$tool" "$work/alone/lavix"
expect 0 '  diagram ' - "$work/alone/lavix" --help
expect 0 '  mcp ' - "$work/alone/lavix" --help
expect 0 '^1111111' - "$work/alone/lavix" barcode qrcode HELLO --format pattern
expect 1 - '^lavix: cannot run the diagram command: .*/lavix-diagram: No such file or directory$' \
  "$work/alone/lavix" diagram render flow.mmd -o flow.svg
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "a missing helper should be named in one line: $(cat "$work/err")"
[ ! -e "$work/flow.svg" ] || fail "a missing helper left flow.svg behind"

[ "$failures" -eq 0 ] && echo "tool start: all cases passed"
[ "$failures" -eq 0 ]
