#!/usr/bin/env bash
# Fails when the public header set (src/public_headers.txt) is not closed: a
# listed header that is missing, or that includes a header of the library
# not listed (the installed copy would then include a file that is not
# installed), or an umbrella include that names an unlisted header.
# Usage: scripts/check-public-headers.sh [ROOT]   (ROOT defaults to this checkout)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
list=$root/src/public_headers.txt
umbrella=$root/include/lavix/lavix.h
[ -f "$list" ] || { echo "check-public-headers: $list is missing" >&2; exit 1; }

mapfile -t public < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list")
declare -A listed=()
for h in "${public[@]}"; do listed[$h]=1; done

status=0
for h in "${public[@]}"; do
  if [ ! -f "$root/src/$h" ]; then
    echo "check-public-headers: src/public_headers.txt lists $h, which does not exist" >&2
    status=1; continue
  fi
  dir=$(dirname "$h"); [ "$dir" = . ] && dir=
  while IFS=: read -r line path; do
    if [ -n "$dir" ] && [ -f "$root/src/$dir/$path" ]; then
      resolved=$(realpath -m --relative-to="$root/src" "$root/src/$dir/$path")
    else
      resolved=$(realpath -m --relative-to="$root/src" "$root/src/$path")
    fi
    if [ -z "${listed[$resolved]:-}" ]; then
      echo "check-public-headers: src/$h:$line: the public header includes \"$path\", which is private;" \
           "list $resolved in src/public_headers.txt or stop including it" >&2
      status=1
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/src/$h" |
           sed -E 's/^([0-9]+):.*"([^"]+)".*/\1:\2/')
done

if [ -f "$umbrella" ]; then
  while IFS=: read -r line path; do
    if [ -z "${listed[$path]:-}" ]; then
      echo "check-public-headers: include/lavix/lavix.h:$line: <lavix/$path> is not a public header" >&2
      status=1
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<lavix/' "$umbrella" |
           sed -E 's/^([0-9]+):.*<lavix\/([^>]+)>.*/\1:\2/')
fi

[ "$status" -eq 0 ] && echo "check-public-headers: ${#public[@]} public headers, closed under their includes"
exit "$status"
