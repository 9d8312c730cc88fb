#!/usr/bin/env bash
# A long storm of host commands on a real player (see docs/SOAK.md): builds zuvo-soak in a
# preset and runs it for MINUTES (default 30), writing its report to build/<preset>/soak-report.txt.
#   scripts/soak.sh [--preset default|asan] [--minutes M] [--seed N] [other zuvo-soak options]
# Without --seed the seed is taken from the clock (the report names it, to run it again).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
minutes=30
seed=$(date +%s)
args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --preset) preset=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${JOBS:-$(nproc)}" --target zuvo-soak
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
report=build/$preset/soak-report.txt
echo "soak.sh: preset $preset, $minutes minutes, seed $seed; report in $report"
exec "build/$preset/Tests/Public/ZuvoPlayer/Soak/zuvo-soak" --seed "$seed" --minutes "$minutes" --progress 60 \
  --report "$report" "${args[@]}"
