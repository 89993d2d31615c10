#!/usr/bin/env bash
# Runs the page of `lavix edit` in Debian's Chromium, headless, through
# playwright-core: a script of the page folder draws, edits and saves a
# fresh copy of a drawing, then reads the saved file back.
# usage: edit_browser_test.sh LAVIX PAGE_DIR WORK_DIR DRAWING SCRIPT.mjs [ARGS...]
# (SCRIPT absolute, or in PAGE_DIR).
# The script gets the page's address, the drawing's copy and the work folder,
# then ARGS. CHROMIUM names the browser (default /usr/bin/chromium).
set -euo pipefail
lavix=$1
page_dir=$2
work=$3
drawing=$4
script=$5
shift 5
chromium=${CHROMIUM:-/usr/bin/chromium}

# Missing tools fail the test: scripts/bootstrap.sh installs them all.
for tool in node npm "$chromium"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "edit browser test: $tool is missing: run scripts/bootstrap.sh" >&2
    exit 1
  fi
done

mkdir -p "$work"
# The page's packages, installed once per lock file.
if ! cmp -s "$page_dir/package-lock.json" "$work/package-lock.json" || [ ! -d "$work/node_modules" ]; then
  cp "$page_dir/package.json" "$page_dir/package-lock.json" "$work/"
  (cd "$work" && npm ci --no-audit --no-fund --loglevel=error)
fi
# Node finds the packages next to the script, so the script goes there.
case $script in /*) source=$script ;; *) source=$page_dir/$script ;; esac
cp "$source" "$work/"
script=$(basename "$source")

copy="$work/drawing.json"
cp "$drawing" "$copy"
rm -f "$work/url" "$work/server.log"
"$lavix" edit "$copy" --no-browser --port 0 > "$work/url" 2> "$work/server.log" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
url=""
for _ in $(seq 1 400); do
  url=$(head -n 1 "$work/url" 2>/dev/null || true)
  [ -n "$url" ] && break
  kill -0 $server 2>/dev/null || break
  sleep 0.05
done
[ -n "$url" ] || { echo "lavix edit printed no address"; cat "$work/server.log"; exit 1; }
case $url in
  http://127.0.0.1:*/t/*/) ;;
  *) echo "unexpected address: $url"; exit 1 ;;
esac

CHROMIUM=$chromium SERVER_PID=$server node "$work/$script" "$url" "$copy" "$work" "$@"

kill -INT $server
wait $server
trap - EXIT
