#!/usr/bin/env bash
# Installs every package the build, the tests, the benchmarks and the fuzzers need.
# Idempotent: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential g++ clang llvm libclang-rt-14-dev cmake ninja-build pkg-config
  libxerces-c-dev uuid-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  valgrind python3 ffmpeg
  python3-dev pybind11-dev python3-dask python3-distributed python3-pandas
  libxerces-c-samples libxml2-utils xmlstarlet jq mediainfo clang-format clang-tidy
  dpkg-dev groff-base bc
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${packages[@]}"
