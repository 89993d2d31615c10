#!/usr/bin/env bash
# Builds every libFuzzer target with clang in a build tree of its own and
# runs each for a bounded time. Usage: fuzz/run.sh [BUILD_DIR] [SECONDS]
# Seeds: fuzz/corpus/<name>/ when present, and the sample drawings of
# examples/ for the drawing loaders. Findings are written to BUILD_DIR/findings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/fuzz}
seconds=${2:-60}
jobs=${FUZZ_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLAVIX_BUILD_FUZZ=ON -DLAVIX_BUILD_TESTS=OFF -DLAVIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers -j "$jobs"

mkdir -p "$build/findings"
status=0
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer"); name=${name#fuzz_}
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -n "$root/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true; fi
  case "$name" in
    drawing_json) cp -n "$root"/examples/*.json "$corpus"/ 2>/dev/null || true ;;
    drawing_binary) cp -n "$root"/examples/*.lvx "$corpus"/ 2>/dev/null || true ;;
  esac
  echo "fuzz: $name for ${seconds}s"
  if ! "$fuzzer" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 \
       -artifact_prefix="$build/findings/$name-" -print_final_stats=1 2>"$build/findings/$name.log"; then
    echo "fuzz: $name FAILED; see $build/findings/$name.log" >&2
    tail -n 40 "$build/findings/$name.log" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units" "$build/findings/$name.log" || true
  fi
done
exit $status
