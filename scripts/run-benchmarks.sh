#!/usr/bin/env bash
# Runs every benchmark of a build tree (each prints its ratios against its baseline or peers),
# then the parser peers side by side.
# Usage: scripts/run-benchmarks.sh [BUILD_DIR]
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$repo/build/default}" && pwd)"

for bench in ValueSubjectBenchmark LoggerBenchmark M3U8ParserBenchmark SRTParserBenchmark UIRenderBenchmark MediaLayerBenchmark; do
  binary=$(find "$build/Benchmarks" -type f -name "$bench" -perm -u+x | head -n 1)
  if [ -z "$binary" ]; then
    echo "== $bench: not built" >&2
    continue
  fi
  echo "== $bench"
  "$binary" --benchmark_color=false
done

echo "== M3U8 parser beside its peers"
bash "$repo/Benchmarks/M3U8Handler/run-peers.sh" "$build"

echo "== SRT parser beside its peers"
bash "$repo/Benchmarks/ZuvoSubtitlePlugin/run-peers.sh" "$build"
