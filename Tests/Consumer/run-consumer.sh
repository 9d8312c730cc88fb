#!/usr/bin/env bash
# Usage: run-consumer.sh BUILD_DIR CONSUMER_SOURCE [CXX_FLAGS [LINKER_FLAGS]]
# Installs the kit into a prefix and moves the prefix elsewhere, outside the build tree (so that
# nothing falls back on the source tree's resources); then builds and runs a host and a host's
# test against the moved prefix, once through find_package(Zuvo CONFIG) and once through
# pkg-config. The host links the kit without its testing library.
set -euo pipefail
build=$1
source=$2
cxxflags=${3:-}
ldflags=${4:-}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zuvo-consumer.XXXXXX")
trap 'status=$?; [ $status -eq 0 ] || tail -n 30 "$scratch"/*.log 2>/dev/null; rm -rf "$scratch"' EXIT
unset ZUVO_RESOURCES_DIR

cmake --install "$build" --prefix "$scratch/installed" > "$scratch/install.log"
mv "$scratch/installed" "$scratch/moved"
prefix=$scratch/moved

cmake -S "$source" -B "$scratch/cmake-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" > "$scratch/configure.log"
cmake --build "$scratch/cmake-build" > "$scratch/build.log"
"$scratch/cmake-build/zuvo-host"
"$scratch/cmake-build/zuvo-host-tests"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
if pkg-config --libs zuvo | grep -q -e ZuvoTesting -e ZuvoMediaSimulated; then
  echo "pkg-config zuvo links the testing library: $(pkg-config --libs zuvo)" >&2
  exit 1
fi
# shellcheck disable=SC2046,SC2086
c++ -std=c++20 $cxxflags "$source/Host.cpp" -o "$scratch/zuvo-host-pc" $(pkg-config --cflags --libs zuvo) $ldflags
"$scratch/zuvo-host-pc"
# shellcheck disable=SC2046,SC2086
c++ -std=c++20 $cxxflags "$source/HostTests.cpp" -o "$scratch/zuvo-host-tests-pc" \
  $(pkg-config --cflags --libs zuvo-testing) $ldflags
"$scratch/zuvo-host-tests-pc"

# Moved once more after the host was built, the prefix is out of the host's reach: the kit says
# once where it looked and the host finds no icons, until ZUVO_RESOURCES_DIR names the folder.
mv "$prefix" "$scratch/moved-again"
if "$scratch/cmake-build/zuvo-host" > "$scratch/lost.log" 2>&1; then
  echo "the host found icons in a prefix that is gone" >&2
  exit 1
fi
grep -q "ZuvoBundle.resources.missing \[\"$prefix/share/zuvo/Resources\"" "$scratch/lost.log" || {
  echo "no warning naming $prefix/share/zuvo/Resources:" >&2
  cat "$scratch/lost.log" >&2
  exit 1
}
ZUVO_RESOURCES_DIR="$scratch/moved-again/share/zuvo/Resources" "$scratch/cmake-build/zuvo-host"
