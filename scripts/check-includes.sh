#!/usr/bin/env bash
# Fails on any #include "..." under src/ that runs against the direction of
# the module table src/modules.txt: a file may include the headers of its own
# module and of the modules its module depends on, directly or through
# others, and nothing outside src/. Also fails when the table is not in
# dependency order (which is what keeps the graph free of cycles) or when the
# copy of the table in docs/ARCHITECTURE.md differs from it.
# Usage: scripts/check-includes.sh [ROOT]   (ROOT defaults to this checkout)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
table=$root/src/modules.txt
doc=$root/docs/ARCHITECTURE.md
for f in "$table" "$doc"; do
  [ -f "$f" ] || { echo "check-includes: $f is missing" >&2; exit 1; }
done

status=0

# The table as the document shows it: the fenced block after the marker line.
doc_copy=$(awk '/^<!-- src\/modules.txt -->$/ { marker = 1; next }
               marker && /^```/ { if (inside) exit; inside = 1; next }
               inside { print }' "$doc")
if [ "$doc_copy" != "$(cat "$table")" ]; then
  echo "check-includes: the table in docs/ARCHITECTURE.md (after \"<!-- src/modules.txt -->\") differs from src/modules.txt;" \
       "copy the file into it" >&2
  status=1
fi

cd "$root/src"
find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | LC_ALL=C sort > "${TMPDIR:-/tmp}/lavix-files.$$"
trap 'rm -f "${TMPDIR:-/tmp}/lavix-files.$$"' EXIT
files=${TMPDIR:-/tmp}/lavix-files.$$

# One record a quoted include: path:line:text.
includes=$(xargs -r grep -H -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' < "$files" || true)

printf '%s\n' "$includes" | awk -v table_name="src/modules.txt" '
function fail(message) { print message > "/dev/stderr"; bad = 1 }
function dir_of(path,    i) { i = match(path, /\/[^\/]*$/); return i ? substr(path, 1, i - 1) : "" }
# a/b/../c -> a/c; "" when it climbs out of src/.
function normal(path,    parts, n, i, out, k, result) {
  n = split(path, parts, "/"); k = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == "..") { if (k == 0) return ""; k--; continue }
    out[++k] = parts[i]
  }
  result = ""
  for (i = 1; i <= k; i++) result = result (i > 1 ? "/" : "") out[i]
  return result
}
FILENAME == table_path {
  line = $0; sub(/#.*/, "", line)
  if (line ~ /^[[:space:]]*$/) next
  if (split(line, field, "|") != 3) { fail(table_name ":" FNR ": not \"name | folders | dependencies\""); next }
  name = field[1]; gsub(/[[:space:]]/, "", name)
  if (name in listed) fail(table_name ":" FNR ": module " name " is listed twice")
  listed[name] = 1
  n = split(field[2], dirs, /[[:space:]]+/)
  for (i = 1; i <= n; i++) if (dirs[i] != "") {
    if (dirs[i] in owner) fail(table_name ":" FNR ": folder " dirs[i] " is in " owner[dirs[i]] " already")
    owner[dirs[i]] = name
  }
  allowed[name, name] = 1
  n = split(field[3], deps, /[[:space:]]+/)
  for (i = 1; i <= n; i++) if (deps[i] != "") {
    # A dependency must stand above: that order is what keeps the graph acyclic.
    if (!(deps[i] in listed) || deps[i] == name) {
      fail(table_name ":" FNR ": " name " depends on " deps[i] ", which is not listed above it"); continue
    }
    for (other in listed) if ((deps[i], other) in allowed) allowed[name, other] = 1
  }
  depends[name] = field[3]; gsub(/^[[:space:]]+|[[:space:]]+$/, "", depends[name])
  next
}
FILENAME == files_path { exists[$0] = 1; next }
$0 == "" { next }
{
  # path:line:#include "target"
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2); lineno = rest; sub(/:.*/, "", lineno)
  target = rest; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
  from_dir = dir_of(file)
  if (!(from_dir in owner)) {
    if (!(from_dir in reported)) fail("src/" from_dir "/: folder of no module in " table_name)
    reported[from_dir] = 1; next
  }
  from = owner[from_dir]
  relative = normal((from_dir == "" ? "" : from_dir "/") target)
  if (relative in exists) resolved = relative
  else if (normal(target) in exists) resolved = normal(target)
  else { fail("src/" file ":" lineno ": includes \"" target "\", which is not under src/"); next }
  to_dir = dir_of(resolved)
  if (!(to_dir in owner)) { fail("src/" file ":" lineno ": includes \"" target "\" from src/" to_dir "/, a folder of no module"); next }
  to = owner[to_dir]; checked++
  if (!((from, to) in allowed))
    fail("src/" file ":" lineno ": includes \"" target "\" of module " to "; module " from \
         (depends[from] == "" ? " may include only its own headers" \
          : " may include its own headers and those of " depends[from] " and what they depend on"))
}
END {
  if (bad) exit 1
  printf "check-includes: %d includes under src/ follow %s\n", checked, table_name
}' table_path="$table" "$table" files_path="$files" "$files" - || status=1
exit $status
