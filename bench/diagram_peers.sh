#!/usr/bin/env bash
# Diagram parsing side by side with the real rivals, on exactly the same
# texts: our Mermaid parser against the Mermaid library (under jsdom, parse
# only, after warm-up) on the flowchart and sequence benchmarks' texts, and
# our PlantUML parser against `plantuml -syntax` on the activity benchmark's
# text. Each input is also run at half and at twice its size to show how the
# time grows. Ours and the rival run one after the other for each input, and
# the whole series runs ROUNDS times, so that a load from elsewhere on the
# machine hits both sides alike.
#
# Our figure is Google Benchmark's median time of one parse from memory. The
# Mermaid figure is the median of timed `mermaid.parse` calls from memory in
# one Node process. PlantUML is timed as a user runs it, one whole
# `plantuml -syntax < FILE` (JVM start included); the second PlantUML figure
# subtracts the run time of a trivial diagram, an estimate of the parse alone.
# When the lavix tool is built, the whole run of `lavix diagram parse FILE`
# is shown beside that. Every figure is given twice: in CPU time (user and
# system, all of the process's threads), which a busy machine barely
# changes, and on the clock, which is what a user waits on an idle one.
#
# usage: bench/diagram_peers.sh [RELEASE_BUILD_DIR]     (run bench/peers/setup.sh first)
# environment: ROUNDS (2), MERMAID_TIMED (3), MERMAID_WARMUP (1), PLANTUML_RUNS (3)
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
rounds=${ROUNDS:-2}
mermaid_timed=${MERMAID_TIMED:-3}
mermaid_warmup=${MERMAID_WARMUP:-1}
plantuml_runs=${PLANTUML_RUNS:-3}

mermaid_bench=$build/bench/bench_diagram_parse
plantuml_bench=$build/bench/bench_plantuml_parse
lavix=$build/tools/lavix
for b in "$mermaid_bench" "$plantuml_bench"; do
  [ -x "$b" ] || { echo "diagram_peers: $b is not built (make release)" >&2; exit 1; }
done
[ -d "$here/mermaid/node_modules/mermaid" ] || { echo "diagram_peers: run bench/peers/setup.sh first" >&2; exit 1; }
command -v plantuml > /dev/null || { echo "diagram_peers: run bench/peers/setup.sh first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$mermaid_bench" --write-texts "$work"
"$plantuml_bench" --write-texts "$work"
printf '@startuml\nstart\n:a;\nstop\n@enduml\n' > "$work/trivial.puml"

# Median of numbers, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# ours BENCH NAME: "wall cpu", median milliseconds of one parse, from Google Benchmark.
ours() {
  "$1" --benchmark_filter="^$2\$" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
       --benchmark_format=csv 2> /dev/null |
    awk -F, -v name="$2_median" '{ gsub(/"/, "") } $1 == name {
      f = $5 == "ns" ? 1e-6 : $5 == "us" ? 1e-3 : $5 == "s" ? 1e3 : 1; printf "%.4f %.4f\n", $3 * f, $4 * f }'
}

# mermaid_ms FILE: "wall cpu", median milliseconds of one Mermaid parse.
mermaid_ms() {
  local out
  out=$(node "$here/mermaid/parse.mjs" "$1" "$mermaid_timed" "$mermaid_warmup")
  echo "$out" >> "$work/mermaid.log"
  echo "$out" | sed -n 's/.*"median_ms":\([0-9.]*\).*"median_cpu_ms":\([0-9.]*\).*/\1 \2/p'
}

# whole_run_ms RUNS COMMAND...: "wall cpu", median milliseconds of a whole
# run (CPU time of the process and its children), standard input from $stdin.
whole_run_ms() {
  local runs=$1 TIMEFORMAT='%R %U %S'
  shift
  : > "$work/times"
  for _ in $(seq 1 "$runs"); do
    { time "$@" < "$stdin" > "$work/run.out" 2>&1; } 2>> "$work/times"
  done
  echo "$(awk '{ print $1 * 1000 }' "$work/times" | median) $(awk '{ print ($2 + $3) * 1000 }' "$work/times" | median)"
}

plantuml_check() {  # the syntax check must have read the file as an activity diagram, without error
  stdin=$1 whole_run_ms 1 plantuml -syntax > /dev/null
  if ! head -1 "$work/run.out" | grep -qx ACTIVITY; then
    echo "diagram_peers: plantuml -syntax rejected $1:" >&2
    cat "$work/run.out" >&2
    exit 1
  fi
}

declare -A t
inputs=(
  "flowchart 2500 flowchart-2500.mmd" "flowchart 5000 flowchart-5000.mmd" "flowchart 10000 flowchart-10000.mmd"
  "sequence 2500 sequence-2500.mmd" "sequence 5000 sequence-5000.mmd" "sequence 10000 sequence-10000.mmd"
  "activity 1000 activity-1000.puml" "activity 2000 activity-2000.puml" "activity 4000 activity-4000.puml"
)
for f in activity-1000 activity-2000 activity-4000; do plantuml_check "$work/$f.puml"; done

for round in $(seq 1 "$rounds"); do
  for input in "${inputs[@]}"; do
    read -r kind n file <<< "$input"
    k=$kind:$n:$round
    case $kind in
      flowchart|sequence)
        t[ours:$k]=$(ours "$mermaid_bench" "$kind/$n")
        t[peer:$k]=$(mermaid_ms "$work/$file")
        ;;
      activity)
        t[ours:$k]=$(ours "$plantuml_bench" "BM_PlantUMLActivity/$n")
        stdin=$work/$file
        t[peer:$k]=$(whole_run_ms "$plantuml_runs" plantuml -syntax)
        stdin=$work/trivial.puml
        t[jvm:$k]=$(whole_run_ms "$plantuml_runs" plantuml -syntax)
        if [ -x "$lavix" ]; then
          stdin=/dev/null
          t[tool:$k]=$(whole_run_ms "$plantuml_runs" "$lavix" diagram parse "$work/$file")
        fi
        ;;
    esac
    echo "round $round  $kind $n  ours ${t[ours:$k]}  peer ${t[peer:$k]}  (ms: wall cpu)" >&2
  done
done

echo
echo "Mermaid $(node -p 'require("'"$here"'/mermaid/node_modules/mermaid/package.json").version') (jsdom, node $(node --version));" \
     "$(dpkg-query -W -f='PlantUML ${Version}' plantuml);" \
     "ours: Release build in $build; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "What Mermaid found in each text:"
sed -n 's/.*"file":"[^"]*\/\([^"]*\)".*"found":\(.*\)}$/  \1 \2/p' "$work/mermaid.log" | sort -u
echo

pick() { set -- $1; [ "$field" = wall ] && echo "$1" || echo "$2"; }  # one figure of "wall cpu"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b > 0) printf "%.1f", a / b; else printf "-" }'; }
previous() { case $1 in 5000) echo 2500;; 10000) echo 5000;; 2000) echo 1000;; 4000) echo 2000;; esac; }
peer_name() { case $1 in activity) echo plantuml;; *) echo mermaid;; esac; }

for field in cpu wall; do
  for round in $(seq 1 "$rounds"); do
    echo "Round $round, $field time (ms)"
    printf '%-16s %10s %-9s %11s %10s %8s %8s\n' input ours peer "peer time" "peer/ours" "ours 2x" "peer 2x"
    for input in "${inputs[@]}"; do
      read -r kind n _ <<< "$input"
      k=$kind:$n:$round
      o=$(pick "${t[ours:$k]}"); q=$(pick "${t[peer:$k]}")
      p=$(previous "$n")
      up_ours=-; up_peer=-
      if [ -n "$p" ]; then
        up_ours=$(ratio "$o" "$(pick "${t[ours:$kind:$p:$round]}")")
        up_peer=$(ratio "$q" "$(pick "${t[peer:$kind:$p:$round]}")")
      fi
      printf '%-16s %10.3f %-9s %11.1f %10s %8s %8s\n' "$kind $n" "$o" "$(peer_name "$kind")" "$q" \
             "$(ratio "$q" "$o")" "$up_ours" "$up_peer"
    done
    echo "PlantUML less a trivial diagram's run (~ its parse alone); whole runs of plantuml -syntax and lavix diagram parse:"
    printf '%-16s %10s %13s %10s %13s %10s %8s\n' input ours "plantuml-triv" "peer/ours" "plantuml run" "lavix run" "run/run"
    for n in 1000 2000 4000; do
      k=activity:$n:$round
      o=$(pick "${t[ours:$k]}"); whole=$(pick "${t[peer:$k]}")
      net=$(awk -v a="$whole" -v b="$(pick "${t[jvm:$k]}")" 'BEGIN { printf "%.1f", a - b }')
      tool=-
      [ -n "${t[tool:$k]:-}" ] && tool=$(pick "${t[tool:$k]}")
      printf '%-16s %10.3f %13s %10s %13.1f %10s %8s\n' "activity $n" "$o" "$net" "$(ratio "$net" "$o")" \
             "$whole" "$tool" "$(ratio "$whole" "$tool")"
    done
    echo
  done
done
echo "peer/ours: how many times faster ours is. 'ours 2x', 'peer 2x': the time at this size over the time at half of it."
