#!/usr/bin/env bash
# Installs the Debian packages that only the benchmarks need (the peers they measure against),
# so that the test suite's dependency install stays as lean as it is. The parser peers' Python
# packages and Node.js come with scripts/install-deps.sh; the npm peers are installed by
# Benchmarks/Peers/run-peers.sh with npm ci.
set -euo pipefail

PACKAGES=(
  # the start-up benchmark's peer player
  mpv
)
# npm for the npm peers, unless the installed Node.js brings its own
if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi

exec bash "$(dirname "${BASH_SOURCE[0]}")/install-deps.sh" "${PACKAGES[@]}"
