#!/usr/bin/env bash
# Runs the kit's SRT parser beside the peer SubRip parsers (npm srt-parser-2 and subtitle,
# Debian's python3-srt and python3-pysrt) and the memchr line-split floor, in one run on the same
# inputs, then prints the peers' table (the kit's rows checked against the same expected values),
# the ratios, and the cue lookup's time per call.
#
# Usage: Benchmarks/ZuvoSubtitlePlugin/run-peers.sh [BUILD_DIR] [--quick]
#   BUILD_DIR  the kit's build tree (default build/default); the peers are copied and installed
#              into BUILD_DIR/peers-bench-srt.
#   --quick    short timing, for a smoke run.
# Env: PEERS_DIR (default ../shared/bench/peers beside the repository), REPEAT (passes over all
#      pairs, the report keeps each pair's best median; default 1), TIMEOUT (seconds per run),
#      NODE, PY, and the runners' BENCH_* knobs.
set -euo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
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
[ -f "$PEERS_DIR/gen_inputs.py" ] || { echo "no peer benchmark in $PEERS_DIR (set PEERS_DIR)" >&2; exit 1; }

echo "building the kit's runner and benchmark in $BUILD" >&2
cmake --build "$BUILD" --target srt-peer-runner SRTParserBenchmark >&2
RUNNER="$BUILD/Benchmarks/ZuvoSubtitlePlugin/srt-peer-runner"

WORK="$BUILD/peers-bench-srt"
PEERS="$WORK/peers"
IN="$WORK/inputs"
RES="$WORK/results.jsonl"
LOGS="$WORK/logs"
rm -rf "$PEERS" "$IN" "$LOGS" "$RES"
mkdir -p "$WORK" "$LOGS"
cp -R "$PEERS_DIR" "$PEERS"
chmod -R u+w "$PEERS"
echo "installing the npm peers (npm ci)" >&2
(cd "$PEERS" && npm ci --no-audit --no-fund --loglevel=error >&2)
"$PY" -c 'import srt, pysrt' 2>/dev/null || echo "warning: $PY lacks python3-srt/python3-pysrt; their rows will show ERROR" >&2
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
  for t in srt-parser-2 subtitle-parseSync subtitle-parse-stream; do run_one "$input" "$t" "$NODE" "$PEERS/runners/runner.js" "$t" "$input" "$IN" ${flag:+"$flag"}; done
  for t in python3-srt python3-pysrt; do run_one "$input" "$t" "$PY" "$PEERS/runners/runner.py" "$t" "$input" "$IN" ${flag:+"$flag"}; done
  run_one "$input" zuvo-srt "$RUNNER" zuvo-srt "$input" "$IN" ${flag:+"$flag"}
  if [ -z "$flag" ]; then run_one "$input" floor "$WORK/floor" "$IN/$file" "$input"; fi
}

for pass in $(seq 1 "$REPEAT"); do
  echo "pass $pass/$REPEAT (each pair in its own process, one after another):" >&2
  for input in srt_large srt_small; do run_input "$input"; done
done
PROBES="$("$PY" -c 'import json,sys; print(" ".join(k for k,v in json.load(open(sys.argv[1])).items() if v["probe"] and v["kind"]=="srt"))' "$IN/expected.json")"
for input in $PROBES; do run_input "$input" --facts-only; done

echo
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cpus; $("$NODE" --version 2>/dev/null | sed 's/^/node /'); $("$PY" --version 2>&1)"
"$PY" "$PEERS/report.py" "$IN/expected.json" "$RES"
echo
"$PY" "$REPO/Benchmarks/ZuvoSubtitlePlugin/ratios.py" "$IN/expected.json" "$RES"
echo
echo "cue lookup per time update (subtitle(for:)):"
"$BUILD/Benchmarks/ZuvoSubtitlePlugin/SRTParserBenchmark" --inputs="$IN" --benchmark_filter='CueForTime' --benchmark_color=false 2>/dev/null \
  | sed 's/\x1b\[[0-9;]*m//g' | grep -E '^CueForTime' || true
