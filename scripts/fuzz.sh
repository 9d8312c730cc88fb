#!/usr/bin/env bash
# Builds every libFuzzer target (preset "fuzz": clang with Address and UndefinedBehavior
# sanitizers) and runs each one for SECONDS (default 60), all at once, from its committed seed
# corpus. New inputs that reach new code stay in build/fuzz/<target>-corpus between runs; an
# input that crashes, leaks, trips a sanitizer or hangs lands in build/fuzz/fuzz-artifacts/ and
# fails the run. Copy it into the target's corpus folder (Fuzz/<Package>/corpus/...) as a
# regression seed once its cause is fixed: the default build replays those folders as tests.
#   scripts/fuzz.sh [SECONDS]        JOBS=N sets how many run at once (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
JOBS=${JOBS:-16}

bash scripts/install-deps.sh
cmake --preset fuzz -DZUVO_FUZZ_SECONDS="$SECONDS_EACH" >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
rm -f build/fuzz/fuzz-artifacts/*
status=0
ctest --preset fuzz -j "$JOBS" || status=$?
if compgen -G "build/fuzz/fuzz-artifacts/*" >/dev/null; then
  echo "fuzz.sh: inputs that failed:"
  ls -l build/fuzz/fuzz-artifacts/
  status=1
fi
exit $status
