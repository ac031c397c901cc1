#!/usr/bin/env bash
# Whole-process time of `mxfxml update`, writing a new file (-o) and in place, against
# the yardsticks of the same run: `cp` of the file and `mxfxml to-mxf --klv` of the same
# document (reading the XML and writing the header metadata, without the essence).
# Inputs: the largest sample (8,069 sets), a header grown to 400,224 sets, and a file
# with the sample's small header and ESSENCE_SECONDS of 1080p MPEG-2 at 80 Mbit/s made
# by ffmpeg, so that the in-place time can be compared across essence sizes. Each
# command runs RUNS times; the table gives the fastest and median wall-clock times.
#
# Usage: bench/tools/measure-update.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  a build of this repository (default build/release); use an optimised,
#              unsanitised build
#   RUNS       runs per command (default 5)
# Environment: SAMPLES (default tests/data/samples), GROWER (default
# ../shared/tools/inflate_mxf_header.py), ESSENCE_SECONDS (default 40), WORK (scratch
# folder, default a new one under /tmp, removed at the end).
set -euo pipefail

repository=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repository/build/release}
runs=${2:-5}
seconds=${ESSENCE_SECONDS:-40}
tool=$build/tools/mxfxml

if [[ ! -x $tool ]]; then
    echo "measure-update: no mxfxml in $build/tools (build the repository first)" >&2
    exit 2
fi
# shellcheck source=bench/tools/process-inputs.sh
source "$repository/bench/tools/process-inputs.sh"
# shellcheck source=bench/tools/process-measure.sh
source "$(dirname "$0")/process-measure.sh"

long=$work/essence-${seconds}s.mxf
if [[ ! -f $long ]]; then
    ffmpeg -nostdin -v error -y -f lavfi -i "testsrc=size=1920x1080:rate=25:duration=$seconds" \
        -c:v mpeg2video -b:v 80M -minrate 80M -maxrate 80M -bufsize 16M -g 12 -f mxf "$long"
fi

# "<fastest> <median>" of a measure line.
times_of() { cut -d' ' -f1,2 <<<"$1"; }

printf '%-34s %8s %15s %15s %15s %15s %7s %15s\n' input MB cp/s "to-mxf --klv/s" \
    "cp+to-mxf/s" "update -o/s" ratio "--in-place/s"
for input in "$big_sample" "$grown" "$long"; do
    name=$(basename "$input" .mxf)
    xml=$work/$name.xml
    target=$work/target.mxf
    "$tool" to-xml "$input" -o "$xml"
    cp "$input" "$target"
    # Checked once (set -e): a refused in-place update stops the script, so the timed
    # runs below are updates that happened.
    "$tool" update --keep-identification --in-place "$target" "$xml"
    copy=$(measure cp "$input" "$work/copy.mxf")
    klv=$(measure "$tool" to-mxf --klv "$xml" -o "$work/out.klv")
    update=$(measure "$tool" update "$input" "$xml" -o "$work/updated.mxf")
    in_place=$(measure "$tool" update --keep-identification --in-place "$target" "$xml")
    read -r copy_fast copy_median _ <<<"$copy"
    read -r klv_fast klv_median _ <<<"$klv"
    read -r update_fast update_median _ <<<"$update"
    yardstick=$(awk -v a="$copy_median" -v b="$klv_median" 'BEGIN { printf "%.3f", a + b }')
    ratio=$(awk -v u="$update_median" -v y="$yardstick" 'BEGIN { printf "%.2f", u / y }')
    size=$(awk -v s="$(stat -c %s "$input")" 'BEGIN { printf "%.1f", s / 1048576 }')
    printf '%-34s %8s %15s %15s %15s %15s %7s %15s\n' "$name" "$size" \
        "$copy_fast/$copy_median" "$klv_fast/$klv_median" "$yardstick" \
        "$update_fast/$update_median" "$ratio" "$(times_of "$in_place" | tr ' ' '/')"
done
echo "(times: fastest/median of $runs runs; ratio: update -o median over cp + to-mxf --klv medians)"
