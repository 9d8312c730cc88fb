#!/usr/bin/env bash
# Runs the demo player from a build tree.
set -euo pipefail
build=${1:-build/default}
if [ -x "$build/Apps/Demo/zuvo-demo" ]; then
  exec "$build/Apps/Demo/zuvo-demo"
fi
echo "zuvo-demo: the demo player is not part of this build yet; the kit's libraries and tests are."
