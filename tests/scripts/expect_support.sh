# Sourced by the tests of the check scripts: runs "$script" on "$work/tree"
# and counts a failure in $failures when its status or output is not the one
# wanted.
# expect <status> <text the output must hold> <case>
expect() {
  local output status
  output=$("$script" "$work/tree" 2>&1); status=$?
  if [ "$status" -ne "$1" ] || ! grep -qF -- "$2" <<<"$output"; then
    echo "FAIL: $3: wanted status $1 and \"$2\", got status $status:" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  fi
}
