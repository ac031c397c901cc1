#!/usr/bin/env bash
# Whole-process time and peak memory of `mxfxml info` (reading alone), `mxfxml to-xml`
# and `mxfxml to-mxf` on the 8,069-set sample and on a header grown to 400,224 sets
# (4000 clips, 100 tracks of ffmpeg-op1a-mpeg2-pcm.mxf). Each command runs RUNS times;
# the table gives the fastest and the median wall-clock time and the largest peak
# resident set size.
#
# Usage: bench/tools/measure-process.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  a build of this repository (default build/release); use an optimised,
#              unsanitised build
#   RUNS       runs per command (default 5)
# Environment: SAMPLES (default tests/data/samples), GROWER (default
# ../shared/tools/inflate_mxf_header.py), WORK (scratch folder, default a new one
# under /tmp, removed at the end).
set -euo pipefail

repository=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repository/build/release}
runs=${2:-5}
samples=${SAMPLES:-$repository/tests/data/samples}
grower=${GROWER:-$repository/../shared/tools/inflate_mxf_header.py}
tool=$build/tools/mxfxml

if [[ ! -x $tool ]]; then
    echo "measure-process: no mxfxml in $build/tools (build the repository first)" >&2
    exit 2
fi
if [[ -n ${WORK:-} ]]; then
    work=$WORK
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi

big_sample=$samples/bmx-as11op1a-mpeg2lg576i-seg4000.mxf
grown=$work/grown-400224.mxf
if [[ ! -f $grown ]]; then
    python3 "$grower" "$samples/ffmpeg-op1a-mpeg2-pcm.mxf" "$grown" 4000 100 >/dev/null
fi

# shellcheck source=bench/tools/process-measure.sh
source "$(dirname "$0")/process-measure.sh"

printf '%-34s %-8s %10s %10s %10s\n' input command fastest/s median/s peak/MiB
for input in "$big_sample" "$grown"; do
    name=$(basename "$input" .mxf)
    xml=$work/$name.xml
    "$tool" to-xml "$input" -o "$xml"
    # info reads the header metadata and prints a summary: the MXF reading alone.
    read -r fastest median peak < <(measure "$tool" info "$input")
    printf '%-34s %-8s %10s %10s %10s\n' "$name" info "$fastest" "$median" "$peak"
    read -r fastest median peak < <(measure "$tool" to-xml "$input" -o "$work/out.xml")
    printf '%-34s %-8s %10s %10s %10s\n' "$name" to-xml "$fastest" "$median" "$peak"
    read -r fastest median peak < <(measure "$tool" to-mxf "$xml" -o "$work/out.mxf")
    printf '%-34s %-8s %10s %10s %10s\n' "$name" to-mxf "$fastest" "$median" "$peak"
done
