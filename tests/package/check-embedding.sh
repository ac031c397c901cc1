#!/bin/sh
# check-embedding.sh SOURCE CONSUMER_SOURCE WORK GENERATOR CXX
# Copies the source tree SOURCE (without builds, history and samples) into an archive,
# builds the consumer program with XMLBuilder fetched from it by FetchContent and runs
# it, then configures the same project with add_subdirectory of the unpacked copy.
set -eu
source=$1 consumer=$2 work=$3 generator=$4 cxx=$5
here=$(dirname "$0")

rm -rf "$work"
mkdir -p "$work/copy"
tar -C "$source" --exclude=./build --exclude='./build-*' --exclude=./.git \
    --exclude=./tests/data/samples -cf - . | tar -C "$work/copy" -xf -
tar -C "$work" -czf "$work/xmlbuilder.tar.gz" copy

cmake -S "$here/embedding" -B "$work/fetched" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
    -DXMLBUILDER_ARCHIVE="$work/xmlbuilder.tar.gz" -DCONSUMER_SOURCE="$consumer" \
    >"$work/fetched.log"
cmake --build "$work/fetched" --target consumer >>"$work/fetched.log"
"$work/fetched/consumer"

cmake -S "$here/embedding" -B "$work/added" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
    -DXMLBUILDER_SOURCE="$work/copy" -DCONSUMER_SOURCE="$consumer" >"$work/added.log"
echo "check-embedding: add_subdirectory configures"
