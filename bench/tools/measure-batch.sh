#!/usr/bin/env bash
# Whole-process time of mxfxml over the 16 samples: one `mxfxml COMMAND -j 8` (and
# -j 1) against a shell loop running the command once per file, and against xargs -P 8
# doing the same in parallel, for to-xml (documents into a folder), info and check.
# Each way runs RUNS times; the table gives the median and the fastest wall-clock time.
#
# Usage: bench/tools/measure-batch.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  a build of this repository (default build/release); use an optimised,
#              unsanitised build
#   RUNS       runs per way (default 5)
# Environment: SAMPLES (default tests/data/samples).
set -euo pipefail

repository=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repository/build/release}
runs=${2:-5}
samples=${SAMPLES:-$repository/tests/data/samples}
tool=$build/tools/mxfxml
if [[ ! -x $tool ]]; then
    echo "measure-batch: no mxfxml in $build/tools (build the repository first)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
inputs=("$samples"/*.mxf)

# Runs "$@" RUNS times (output to /dev/null, a fresh output folder each time);
# prints "<median s> <fastest s>".
measure() {
    local times=() start
    for ((run = 0; run < runs; ++run)); do
        rm -rf "$work/out" && mkdir "$work/out"
        start=$EPOCHREALTIME
        "$@" >/dev/null 2>&1 || true
        times+=("$(echo "$EPOCHREALTIME - $start" | bc)")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk '
        { t[NR] = $1 }
        END { printf "%.3f %.3f\n", t[int((NR + 1) / 2)], t[1] }'
}

loop() {
    local command=$1 input
    for input in "${inputs[@]}"; do
        if [[ $command == to-xml ]]; then
            "$tool" to-xml "$input" -o "$work/out/$(basename "$input" .mxf).xml"
        else
            "$tool" "$command" "$input"
        fi
    done
}

parallel_loop() {
    local command=$1
    if [[ $command == to-xml ]]; then
        printf '%s\n' "${inputs[@]}" |
            xargs -P 8 -I{} sh -c '"$0" to-xml "$1" -o "$2/$(basename "$1" .mxf).xml"' \
                "$tool" {} "$work/out"
    else
        printf '%s\n' "${inputs[@]}" | xargs -P 8 -n 1 "$tool" "$command"
    fi
}

batch() {
    local command=$1 jobs=$2
    if [[ $command == to-xml ]]; then
        "$tool" to-xml -j "$jobs" -O "$work/out" "${inputs[@]}"
    else
        "$tool" "$command" -j "$jobs" "${inputs[@]}"
    fi
}

echo "${#inputs[@]} inputs, $(nproc) cores, median and fastest of $runs runs"
printf '%-8s %-26s %10s %10s\n' command way median/s fastest/s
for command in to-xml info check; do
    printf '%-8s %-26s %10s %10s\n' "$command" "shell loop" $(measure loop "$command")
    printf '%-8s %-26s %10s %10s\n' "$command" "xargs -P 8" $(measure parallel_loop "$command")
    printf '%-8s %-26s %10s %10s\n' "$command" "mxfxml $command -j 1" $(measure batch "$command" 1)
    printf '%-8s %-26s %10s %10s\n' "$command" "mxfxml $command -j 8" $(measure batch "$command" 8)
done
