#!/usr/bin/env bash
# Whole-process time of `mxfxml info` against `ffprobe -show_format -show_streams` and
# `mediainfo` on the same files, and of `mxfxml diff` of two headers against
# `mxfxml check` of one, side by side in one run: the 8,069-set sample and a header
# grown to 400,224 sets (4000 clips, 100 tracks of ffmpeg-op1a-mpeg2-pcm.mxf). Each
# command runs RUNS times (median and fastest wall-clock time, largest peak resident
# set); a run longer than LIMIT seconds is stopped, and the command is not run again.
#
# Usage: bench/tools/measure-info-diff.sh [BUILD_DIR] [RUNS] [LIMIT]
#   BUILD_DIR  an optimised, unsanitised build of this repository (default build/release)
#   RUNS       runs per command (default 5)
#   LIMIT      seconds a run may take (default 120)
# Environment: SAMPLES (default tests/data/samples), GROWER (default
# ../shared/tools/inflate_mxf_header.py), WORK (scratch folder, default a new one
# under /tmp, removed at the end). Nothing is written into the repository.
set -euo pipefail

repository=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repository/build/release}
runs=${2:-5}
limit=${3:-120}
tool=$build/tools/mxfxml

if [[ ! -x $tool ]]; then
    echo "measure-info-diff: no mxfxml in $build/tools (build the repository first)" >&2
    exit 2
fi
for program in ffprobe mediainfo; do
    if ! command -v "$program" >/dev/null; then
        echo "measure-info-diff: $program is needed (scripts/install-deps.sh installs it)" >&2
        exit 2
    fi
done
# shellcheck source=bench/tools/process-inputs.sh
source "$repository/bench/tools/process-inputs.sh"

# A copy of a header with one property changed (the first StartTimecode, +1 s), made
# through the XML form, which keeps the InstanceUIDs.
edited_copy() {
    local input=$1 output=$2 name
    name=$(basename "$output" .mxf)
    "$tool" to-xml "$input" -o "$work/$name.xml" 2>/dev/null
    sed -i '0,/<rp210:StartTimecode>900000</s//<rp210:StartTimecode>900025</' "$work/$name.xml"
    "$tool" to-mxf "$work/$name.xml" -o "$output" 2>/dev/null
    rm -f "$work/$name.xml"
}

# Runs "$@" RUNS times; prints "<fastest s> <median s> <peak MiB> <runs>", the times
# prefixed with ">" when a run hit the limit.
measure() {
    local times=() peak=0 elapsed kilobytes status
    for ((run = 0; run < runs; ++run)); do
        status=0
        /usr/bin/time -f '%e %M' -o "$work/time.txt" timeout "$limit" "$@" >/dev/null 2>&1 ||
            status=$?
        read -r elapsed kilobytes < <(tail -n 1 "$work/time.txt")
        if ((status == 124)); then
            echo ">$limit >$limit - $((run + 1))"
            return
        fi
        times+=("$elapsed")
        ((kilobytes > peak)) && peak=$kilobytes
    done
    printf '%s\n' "${times[@]}" | sort -g | awk -v peak="$peak" -v runs="$runs" '
        { t[NR] = $1 }
        END { printf "%.3f %.3f %.1f %d\n", t[1], t[int((NR + 1) / 2)], peak / 1024, runs }'
}

row() {
    local name=$1 label=$2
    shift 2
    read -r fastest median peak done < <(measure "$@")
    printf '%-34s %-16s %10s %10s %10s %5s\n' "$name" "$label" "$fastest" "$median" "$peak" "$done"
}

printf '%-34s %-16s %10s %10s %10s %5s\n' input command fastest/s median/s peak/MiB runs
for input in "$big_sample" "$grown"; do
    name=$(basename "$input" .mxf)
    row "$name" "mxfxml info" "$tool" info "$input"
    row "$name" "ffprobe" ffprobe -v error -show_format -show_streams "$input"
    row "$name" "mediainfo" mediainfo "$input"
done
for input in "$big_sample" "$grown"; do
    name=$(basename "$input" .mxf)
    edited=$work/$name-edited.mxf
    edited_copy "$input" "$edited"
    row "$name" "mxfxml check" "$tool" check "$input"
    row "$name" "mxfxml diff" "$tool" diff "$input" "$edited"
done
