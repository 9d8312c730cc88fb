#!/usr/bin/env bash
# Usage: run-consumer.sh BUILD_DIR CONSUMER_SOURCE SCRATCH_DIR [CXX_FLAGS [LINKER_FLAGS]]
set -euo pipefail
build=$1
source=$2
scratch=$3
cxxflags=${4:-}
ldflags=${5:-}
rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" > "$scratch/install.log"

cmake -S "$source" -B "$scratch/cmake-build" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/prefix" \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" > "$scratch/configure.log"
cmake --build "$scratch/cmake-build" > "$scratch/build.log"
"$scratch/cmake-build/zuvo-consumer"

export PKG_CONFIG_PATH="$scratch/prefix/lib/pkgconfig"
# shellcheck disable=SC2046,SC2086
c++ -std=c++20 $cxxflags "$source/main.cpp" -o "$scratch/zuvo-consumer-pc" $(pkg-config --cflags --libs zuvo) $ldflags
"$scratch/zuvo-consumer-pc"
