#!/usr/bin/env bash
# Runs the demo player from a build tree on its embedded default content. Without a display the
# demo plays headless and writes PNG frames into ./zuvo-demo-frames/.
set -euo pipefail
build=${1:-build/default}
shift || true
exec "$build/Apps/Demo/zuvo-demo" "$@"
