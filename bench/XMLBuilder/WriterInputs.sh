#!/usr/bin/env bash
# Makes the grown MXF files the writer benchmark reads: the header metadata of an
# ffmpeg sample grown to about 10k, 40k, 400k and 1M sets. Usage:
#   bench/XMLBuilder/WriterInputs.sh [FOLDER]   (default: build/rel/bench-inputs, where
#   build/rel/bench/xmlbuilder_bench looks for them)
set -euo pipefail
cd "$(dirname "$0")/../.."
folder=${1:-build/rel/bench-inputs}
grow=../shared/tools/inflate_mxf_header.py
source=tests/data/samples/ffmpeg-op1a-mpeg2-pcm.mxf
mkdir -p "$folder"
# name, source clips per track, tracks
for spec in "10k 98 100" "40k 398 100" "400k 4000 100" "1m 4000 250"; do
    read -r name clips tracks <<<"$spec"
    target="$folder/grown-$name.mxf"
    [ -f "$target" ] || python3 "$grow" "$source" "$target" "$clips" "$tracks"
done
