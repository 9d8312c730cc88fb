#!/usr/bin/env bash
# Runs the kit's M3U8 parser beside the peer HLS parsers (npm m3u8-parser and hls-parser,
# Debian's python3-m3u8) and the memchr line-split floor, in one run on the same inputs, then
# prints the peers' table (with the kit's rows checked against the same expected values) and
# the ratios.
#
# Usage: Benchmarks/M3U8Handler/run-peers.sh [BUILD_DIR] [--quick]
#   BUILD_DIR  the kit's build tree (default build/default); the peers are copied and installed
#              into BUILD_DIR/peers-bench.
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
if [ ! -f "$PEERS_DIR/gen_inputs.py" ]; then
  echo "M3U8 peers skipped: no peer benchmark in $PEERS_DIR (set PEERS_DIR)"
  exit 0
fi

echo "building the kit's runner and benchmark in $BUILD" >&2
cmake --build "$BUILD" --target m3u8-peer-runner M3U8ParserBenchmark >&2
RUNNER="$BUILD/Benchmarks/M3U8Handler/m3u8-peer-runner"

WORK="$BUILD/peers-bench"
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
"$PY" -c 'import m3u8' 2>/dev/null || echo "warning: $PY lacks python3-m3u8; its rows will show ERROR" >&2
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

KIT_TOOLS="zuvo-m3u8 zuvo-m3u8-kept"
run_input() {   # run_input INPUT [--facts-only]
  local input="$1" flag="${2:-}" file t
  file="$("$PY" -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]]["file"])' "$IN/expected.json" "$input")"
  for t in m3u8-parser hls-parser; do run_one "$input" "$t" "$NODE" "$PEERS/runners/runner.js" "$t" "$input" "$IN" ${flag:+"$flag"}; done
  for t in python3-m3u8 python3-m3u8-dict; do run_one "$input" "$t" "$PY" "$PEERS/runners/runner.py" "$t" "$input" "$IN" ${flag:+"$flag"}; done
  for t in $KIT_TOOLS; do run_one "$input" "$t" "$RUNNER" "$t" "$input" "$IN" ${flag:+"$flag"}; done
  if [ -z "$flag" ]; then run_one "$input" floor "$WORK/floor" "$IN/$file" "$input"; fi
}

for pass in $(seq 1 "$REPEAT"); do
  echo "pass $pass/$REPEAT (each pair in its own process, one after another):" >&2
  for input in media_large media_large_crlf media_small master_large master_small; do run_input "$input"; done
done
PROBES="$("$PY" -c 'import json,sys; print(" ".join(k for k,v in json.load(open(sys.argv[1])).items() if v["probe"] and v["kind"]!="srt"))' "$IN/expected.json")"
for input in $PROBES; do run_input "$input" --facts-only; done

echo
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cpus; $("$NODE" --version 2>/dev/null | sed 's/^/node /'); $("$PY" --version 2>&1)"
"$PY" "$PEERS/report.py" "$IN/expected.json" "$RES"
echo
"$PY" "$REPO/Benchmarks/M3U8Handler/ratios.py" "$IN/expected.json" "$RES"
