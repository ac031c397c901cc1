#!/usr/bin/env bash
# Start-up cost of mxfxml: whole-process wall-clock time of `mxfxml info` (and
# `info --json`, `to-xml`, `to-mxf`) on the 50-set sample, side by side in one run with
# `true`, `cat` of the same file, `ffprobe` and `mediainfo` on it. Each command runs
# RUNS times in turn with the others (so that load changes touch all alike); prints the
# fastest and the median time in milliseconds, then RATIO lines of mxfxml's medians
# over those of the other MXF tools. Then the shared libraries each program loads
# (LD_DEBUG=files) and the symbol relocations (LD_DEBUG=statistics).
#
# Usage: bench/tools/measure-start.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  an optimised, unsanitised build of this repository (default build/release)
#   RUNS       runs per command (default 200)
# Environment: SAMPLES (default tests/data/samples); BEFORE, another build of this
# repository whose `mxfxml info` and `to-xml` run beside, as "info (BEFORE)" and
# "to-xml (BEFORE)" (an earlier commit, to compare). Writes only into a temporary
# folder, removed at the end.
set -euo pipefail

repository=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repository/build/release}
runs=${2:-200}
tool=$build/tools/mxfxml
sample=${SAMPLES:-$repository/tests/data/samples}/ffmpeg-op1a-mpeg2-pcm.mxf

if [[ ! -x $tool ]]; then
    echo "measure-start: no mxfxml in $build/tools (build the repository first)" >&2
    exit 2
fi
for program in ffprobe mediainfo; do
    if ! command -v "$program" >/dev/null; then
        echo "measure-start: $program is needed (scripts/install-deps.sh installs it)" >&2
        exit 2
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" to-xml "$sample" -o "$work/sample.xml"

names=("true (/usr/bin)" cat "mxfxml info" "mxfxml info --json" "mxfxml to-xml" "mxfxml to-mxf"
    "ffprobe" "mediainfo")
commands=(
    "/usr/bin/true"
    "cat $sample"
    "$tool info $sample"
    "$tool info --json $sample"
    "$tool to-xml $sample -o $work/out.xml"
    "$tool to-mxf $work/sample.xml -o $work/out.mxf"
    "ffprobe -v quiet -show_format -show_streams $sample"
    "mediainfo $sample"
)
if [[ -n ${BEFORE:-} ]]; then
    names+=("info (BEFORE)" "to-xml (BEFORE)")
    commands+=("$BEFORE/tools/mxfxml info $sample"
        "$BEFORE/tools/mxfxml to-xml $sample -o $work/out.xml")
fi

# One run of command number $1; its wall-clock time in microseconds goes to its file.
run_once() {
    local start end
    read -ra argv <<<"${commands[$1]}"
    start=$EPOCHREALTIME
    "${argv[@]}" >/dev/null 2>&1
    end=$EPOCHREALTIME
    echo $(((${end/./} - ${start/./}))) >>"$work/times.$1"
}

for ((run = 0; run < runs; ++run)); do
    for index in "${!commands[@]}"; do
        run_once "$index"
    done
done

# "<fastest ms> <median ms>" of command number $1.
summary() {
    sort -n "$work/times.$1" | awk '{ t[NR] = $1 } END {
        printf "%.2f %.2f\n", t[1] / 1000, t[int((NR + 1) / 2)] / 1000 }'
}

echo "Start-up, $runs runs each, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-22s %10s %10s\n' command "fastest ms" "median ms"
declare -A median
for index in "${!commands[@]}"; do
    read -r fastest middle < <(summary "$index")
    median[${names[$index]}]=$middle
    printf '%-22s %10s %10s\n' "${names[$index]}" "$fastest" "$middle"
done
for other in ffprobe mediainfo; do
    awk -v a="${median[mxfxml info]}" -v b="${median[$other]}" -v o="$other" \
        'BEGIN { printf "RATIO info/%s %.2f\n", o, a / b }'
done

echo
echo "Shared objects loaded (LD_DEBUG=files) and symbol relocations (LD_DEBUG=statistics):"
for index in 2 4 5 6 7; do
    read -ra argv <<<"${commands[$index]}"
    objects=$(LD_DEBUG=files "${argv[@]}" 2>&1 >/dev/null | grep -c "generating link map" || true)
    relocations=$(LD_DEBUG=statistics "${argv[@]}" 2>&1 >/dev/null |
        awk '/final number of relocations:/ { r = $NF } END { print r }')
    printf '%-22s %4s objects %7s relocations\n' "${names[$index]}" "$objects" "$relocations"
done
