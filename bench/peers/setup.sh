#!/usr/bin/env bash
# Installs the rivals of the side-by-side benchmarks: gLabels for label
# printing (bench_label_print), and for diagram parsing
# (bench/diagram_peers.sh) PlantUML (Java) from Debian's packages and the
# Mermaid library with jsdom at the versions pinned in
# bench/mermaid/package-lock.json from the npm registry. Only the benchmarks
# need them, so the build, the tests and CI never run this.
# Idempotent: apt-get runs only when a package is missing, npm only when the
# lock file is newer than what is installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mermaid_dir=$here/../mermaid

missing=()
if ! dpkg-query -W -f='${Status}' plantuml 2>/dev/null | grep -q "install ok installed"; then
  missing+=(plantuml)
fi
# Some machines have a Node.js build that bundles npm and conflicts with
# Debian's npm package, so Node is looked for by its commands.
if ! dpkg-query -W -f='${Status}' glabels 2>/dev/null | grep -q "install ok installed"; then
  missing+=(glabels)
fi
if ! command -v node > /dev/null || ! command -v npm > /dev/null; then
  missing+=(nodejs npm)
fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "bench/peers/setup.sh: installing ${missing[*]}" >&2
  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

installed=$mermaid_dir/node_modules/.package-lock.json
if [ ! -f "$installed" ] || [ "$mermaid_dir/package-lock.json" -nt "$installed" ]; then
  (cd "$mermaid_dir" && npm ci --no-audit --no-fund)
fi
