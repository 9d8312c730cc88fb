#!/usr/bin/env bash
# Runs one of the kit's parsers beside the peer parsers of ../shared/bench/peers and the memchr
# line-split floor, in one run on the same inputs, then prints the peers' table (the kit's rows
# checked against the same expected values) and the ratios, with a BENCH-ROW line per goal.
#   m3u8: npm m3u8-parser and hls-parser, Debian's python3-m3u8
#   srt:  npm srt-parser-2 and subtitle, Debian's python3-srt and python3-pysrt; then the cue
#         lookup's time per call
#
# Usage: Benchmarks/Peers/run-peers.sh m3u8|srt [BUILD_DIR] [--quick]
#   BUILD_DIR  the kit's build tree (default build/default); the peers are copied and installed
#              into BUILD_DIR/peers-bench (m3u8) or BUILD_DIR/peers-bench-srt (srt).
#   --quick    short timing, for a smoke run.
# Without the peer benchmark it prints one line saying so and succeeds.
# Env: PEERS_DIR (default ../shared/bench/peers beside the repository), REPEAT (passes over all
#      pairs, the report keeps each pair's best median; default 1), TIMEOUT (seconds per run),
#      NODE, PY, and the runners' BENCH_* knobs.
set -euo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
PARSER="${1:-}"
shift || true
case "$PARSER" in
  m3u8)
    LABEL=M3U8 RUNNER_DIR=M3U8Handler RUNNER_NAME=m3u8-peer-runner BENCHMARK=M3U8ParserBenchmark WORK_NAME=peers-bench
    NODE_TOOLS="m3u8-parser hls-parser" PY_TOOLS="python3-m3u8 python3-m3u8-dict" KIT_TOOLS="zuvo-m3u8 zuvo-m3u8-kept"
    PY_MODULES="m3u8" PY_PACKAGES="python3-m3u8"
    INPUTS="media_large media_large_crlf media_small master_large master_small" PROBE_TEST='v["kind"]!="srt"' ;;
  srt)
    LABEL=SRT RUNNER_DIR=ZuvoSubtitlePlugin RUNNER_NAME=srt-peer-runner BENCHMARK=SRTParserBenchmark WORK_NAME=peers-bench-srt
    NODE_TOOLS="srt-parser-2 subtitle-parseSync subtitle-parse-stream" PY_TOOLS="python3-srt python3-pysrt" KIT_TOOLS="zuvo-srt"
    PY_MODULES="srt, pysrt" PY_PACKAGES="python3-srt/python3-pysrt"
    INPUTS="srt_large srt_small" PROBE_TEST='v["kind"]=="srt"' ;;
  *) echo "usage: $0 m3u8|srt [BUILD_DIR] [--quick]" >&2; exit 2 ;;
esac
BUILD="$REPO/build/default"
for a in "$@"; do
  case "$a" in
    --quick) export BENCH_MIN_TIME=0.3 BENCH_MIN_ROUNDS=3 ;;
    -*) echo "unknown option: $a" >&2; exit 2 ;;
    *) BUILD="$(cd "$a" && pwd)" ;;
  esac
done
PEERS_DIR="${PEERS_DIR:-$REPO/../shared/bench/peers}"
PY="${PY:-/usr/bin/python3}"
NODE="${NODE:-node}"
TIMEOUT="${TIMEOUT:-900}"
REPEAT="${REPEAT:-1}"
if [ ! -f "$PEERS_DIR/gen_inputs.py" ]; then
  echo "$LABEL peers skipped: no peer benchmark in $PEERS_DIR (set PEERS_DIR)"
  exit 0
fi

echo "building the kit's runner and benchmark in $BUILD" >&2
cmake --build "$BUILD" --target "$RUNNER_NAME" "$BENCHMARK" >&2
RUNNER="$BUILD/Benchmarks/$RUNNER_DIR/$RUNNER_NAME"

WORK="$BUILD/$WORK_NAME"
PEERS="$WORK/peers"
IN="$WORK/inputs"
RES="$WORK/results.jsonl"
LOGS="$WORK/logs"
rm -rf "$PEERS" "$IN" "$LOGS" "$RES"
mkdir -p "$WORK" "$LOGS"
cp -R "$PEERS_DIR" "$PEERS"
chmod -R u+w "$PEERS"
# A peer that cannot be installed shows as ERROR in the tables; the others still run.
echo "installing the npm peers (npm ci)" >&2
(cd "$PEERS" && npm ci --no-audit --no-fund --loglevel=error >&2) || echo "warning: npm ci failed; the npm peers' rows will show ERROR" >&2
"$PY" -c "import $PY_MODULES" 2>/dev/null || echo "warning: $PY lacks $PY_PACKAGES; their rows will show ERROR" >&2
"$PY" "$PEERS/gen_inputs.py" "$IN" >&2
gcc -O2 -std=c11 -o "$WORK/floor" "$PEERS/floor.c"

# run_one INPUT TOOL CMD... : append the runner's JSON line, or an error record.
run_one() {
  local input="$1" tool="$2"; shift 2
  local log="$LOGS/$input.$tool.log" rc=0 line
  echo "  $input / $tool" >&2
  timeout "$TIMEOUT" "$@" >"$log.out" 2>"$log" || rc=$?
  line="$(grep '^{' "$log.out" | tail -n 1 || true)"
  if [ -n "$line" ]; then
    echo "$line" >>"$RES"
  else
    "$PY" -c 'import json,sys; print(json.dumps({"input":sys.argv[1],"tool":sys.argv[2],"error":"exit "+sys.argv[3]+": "+sys.argv[4][-300:]}))' \
      "$input" "$tool" "$rc" "$(tail -c 300 "$log" 2>/dev/null)" >>"$RES"
  fi
}

run_input() {   # run_input INPUT [--facts-only]
  local input="$1" flag="${2:-}" file t
  file="$("$PY" -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]]["file"])' "$IN/expected.json" "$input")"
  for t in $NODE_TOOLS; do run_one "$input" "$t" "$NODE" "$PEERS/runners/runner.js" "$t" "$input" "$IN" ${flag:+"$flag"}; done
  for t in $PY_TOOLS; do run_one "$input" "$t" "$PY" "$PEERS/runners/runner.py" "$t" "$input" "$IN" ${flag:+"$flag"}; done
  for t in $KIT_TOOLS; do run_one "$input" "$t" "$RUNNER" "$t" "$input" "$IN" ${flag:+"$flag"}; done
  if [ -z "$flag" ]; then run_one "$input" floor "$WORK/floor" "$IN/$file" "$input"; fi
}

for pass in $(seq 1 "$REPEAT"); do
  echo "pass $pass/$REPEAT (each pair in its own process, one after another):" >&2
  for input in $INPUTS; do run_input "$input"; done
done
PROBES="$("$PY" -c 'import json,sys; print(" ".join(k for k,v in json.load(open(sys.argv[1])).items() if v["probe"] and '"$PROBE_TEST"'))' "$IN/expected.json")"
for input in $PROBES; do run_input "$input" --facts-only; done

echo
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cpus; $("$NODE" --version 2>/dev/null | sed 's/^/node /'); $("$PY" --version 2>&1)"
"$PY" "$PEERS/report.py" "$IN/expected.json" "$RES"
echo
"$PY" "$REPO/Benchmarks/Peers/ratios.py" "$PARSER" "$IN/expected.json" "$RES"
if [ "$PARSER" = srt ]; then
  echo
  echo "cue lookup per time update (subtitle(for:)):"
  "$BUILD/Benchmarks/ZuvoSubtitlePlugin/SRTParserBenchmark" --inputs="$IN" --benchmark_filter='CueForTime' --benchmark_color=false 2>/dev/null \
    | sed 's/\x1b\[[0-9;]*m//g' | grep -E '^CueForTime' || true
fi
