#!/usr/bin/env bash
# Runs every benchmark of a build tree, then prints one table of all their rows: each measured
# figure beside its baseline or peer from the same run, with its goal and whether it holds.
# Each program's own output goes to a log under BUILD_DIR/bench-logs; a benchmark that is not
# built, fails or has no peers beside the checkout is listed under the table, and the run goes on.
#
# Usage: scripts/run-benchmarks.sh [BUILD_DIR]
# Env: BENCH_QUICK=1   a short run of everything, to check the rows (not a measurement)
#      BENCH_TIMEOUT   seconds allowed per program (default 1800)
#      PEERS_DIR       the peer parser benchmark (default ../shared/bench/peers)
set -uo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$repo/build/default}" && pwd)" || exit 2
logs="$build/bench-logs"
timeout_s="${BENCH_TIMEOUT:-1800}"
rm -rf "$logs"
mkdir -p "$logs"
notes="$logs/notes.log"
: >"$notes"

quick_flags=()
peer_flags=()
if [ -n "${BENCH_QUICK:-}" ] && [ "${BENCH_QUICK}" != 0 ]; then
  export BENCH_QUICK
  quick_flags=(--benchmark_min_time=0.05)
  peer_flags=(--quick)
  echo "quick mode: short runs to check the rows; the figures are not measurements"
fi

programs=(ValueSubjectBenchmark LoggerBenchmark M3U8ParserBenchmark SRTParserBenchmark UIRenderBenchmark
          SkinRenderBenchmark MediaLayerBenchmark FileTechBenchmark HlsTechBenchmark ManyPlayersBenchmark
          PlayerStartBenchmark
          StartupBenchmark InspectBenchmark)
peers=(m3u8 srt)
total=$((${#programs[@]} + ${#peers[@]}))
step=0
started=$(date +%s)
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

# run NAME LOG CMD... : runs one benchmark into its log and reports how it went.
run() {
  local name="$1" log="$2" rc=0 t0=$SECONDS rows
  shift 2
  step=$((step + 1))
  printf '[%d/%d] %s ... ' "$step" "$total" "$name"
  timeout "$timeout_s" "$@" >"$log" 2>&1 || rc=$?
  rows=$(grep -c '^BENCH-ROW ' "$log")
  printf '%d rows in %d s (log: %s)\n' "$rows" $((SECONDS - t0)) "${log#"$repo"/}"
  if [ "$rc" -eq 124 ]; then
    echo "$name failed: no end within $timeout_s s (log: $log)" >>"$notes"
  elif [ "$rc" -ne 0 ]; then
    echo "$name failed: exit $rc (log: $log)" >>"$notes"
  fi
}

for name in "${programs[@]}"; do
  binary=$(find "$build/Benchmarks" -type f -name "$name" -perm -u+x 2>/dev/null | head -n 1)
  if [ -z "$binary" ]; then
    step=$((step + 1))
    echo "[$step/$total] $name: not built"
    echo "$name skipped: not built in $build" >>"$notes"
    continue
  fi
  run "$name" "$logs/$name.log" "$binary" --benchmark_color=false "${quick_flags[@]}"
done
for parser in "${peers[@]}"; do
  run "$parser parser beside its peers" "$logs/peers-$parser.log" \
    bash "$repo/Benchmarks/Peers/run-peers.sh" "$parser" "$build" "${peer_flags[@]}"
done

echo
echo "Benchmarks${quick_flags[*]:+ (quick mode: not measurements)}:" \
     "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cpus available;" \
     "load average $load_before at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end;" \
     "$(( ($(date +%s) - started) / 60 )) min"
logs_in_order=()
for name in "${programs[@]}"; do logs_in_order+=("$logs/$name.log"); done
for parser in "${peers[@]}"; do logs_in_order+=("$logs/peers-$parser.log"); done
existing=()
for log in "${logs_in_order[@]}"; do [ -f "$log" ] && existing+=("$log"); done
python3 "$repo/scripts/bench-table.py" "${existing[@]}" "$notes" | tee "$logs/table.txt"
