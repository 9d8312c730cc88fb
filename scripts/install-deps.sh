#!/usr/bin/env bash
# Installs every Debian package the kit needs to build, test and run; given package names,
# installs those instead (scripts/install-bench-deps.sh does).
# Idempotent: checks first, and runs apt-get only when something is missing.
set -euo pipefail

PACKAGES=(
  # toolchain and build
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # test and benchmark frameworks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  # foundation
  libfmt-dev libspdlog-dev uuid-dev nlohmann-json3-dev libre2-dev
  # networking
  libcurl4-openssl-dev libssl-dev ca-certificates zlib1g-dev
  # rendering and windowing
  libcairo2-dev libpango1.0-dev librsvg2-dev libsdl2-dev libx11-dev libpng-dev fonts-roboto
  # media
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-libav gstreamer1.0-tools gstreamer1.0-plugins-base-apps ffmpeg
  # GStreamer's HTTP elements on libsoup 2.4 (libsoup 3 crashes on cancelled HLS downloads)
  libsoup2.4-1
  # the demo's window test: a virtual X server, synthetic input and screenshots
  xvfb xdotool imagemagick
  # parser benchmarks' peers
  python3 python3-m3u8 python3-srt python3-pysrt nodejs
)
if [ $# -gt 0 ]; then PACKAGES=("$@"); fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
APT_OPTS=(-o DPkg::Lock::Timeout=600 -y -q --no-install-recommends)
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
$SUDO apt-get "${APT_OPTS[@]}" install "${missing[@]}"
