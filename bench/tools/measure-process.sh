#!/usr/bin/env bash
# Whole-process time and peak memory of mxfxml against tools we did not write, on the
# same inputs in one run: `mxfxml info`, `to-xml`, `to-mxf` and `check` on a 50-set
# file (start-up), the 8,069-set sample and headers grown to 40,247 and 400,247 sets
# (400 and 4000 clips, 100 tracks of ffmpeg-op1a-mpeg2-pcm.mxf); beside them `cat` of
# the MXF file and of the XML, and Xerces-C's SAXCount and DOMCount parsing the XML
# to-xml wrote (Debian's libxerces-c-samples). Prints a table (fastest and median
# wall-clock time, largest peak resident set) and then RATIO lines:
#   RATIO <input> <command> <yardstick> <median of command / median of yardstick>
#   RATIO per-set <command> <per-set median at 400k / per-set median at 40k>
#
# Usage: bench/tools/measure-process.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  an optimised, unsanitised build of this repository (default build/rel)
#   RUNS       runs per command (default 5; the 50-set file runs 10 times as many)
# Environment: SAMPLES (default tests/data/samples), GROWER (default
# ../shared/tools/inflate_mxf_header.py), WORK (scratch folder for the grown inputs and
# outputs, default a new one under /tmp, removed at the end; never inside the
# repository), CHECK_400K=0 leaves out `check` on 400k sets (two minutes a run).
set -euo pipefail

repository=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repository/build/rel}
runs=${2:-5}
tool=$build/tools/mxfxml

for needed in "$tool" /usr/bin/time SAXCount DOMCount; do
    if ! command -v "$needed" >/dev/null; then
        echo "measure-process: $needed is missing (build the repository; install" \
            "libxerces-c-samples and time)" >&2
        exit 2
    fi
done
# shellcheck source=bench/tools/process-inputs.sh
source "$repository/bench/tools/process-inputs.sh"
small=$samples/ffmpeg-op1a-mpeg2-pcm.mxf
sample=$big_sample
grown40k=$(grow 400)
grown400k=$grown

# shellcheck source=bench/tools/process-measure.sh
source "$repository/bench/tools/process-measure.sh"

declare -A median
row() { # INPUT-NAME COMMAND-NAME COUNT COMMAND...
    local name=$1 label=$2 runs=$3 fastest middle peak
    shift 3
    read -r fastest middle peak < <(measure "$@")
    median[$name/$label]=$middle
    printf '%-16s %-10s %10s %10s %10s\n' "$name" "$label" "$fastest" "$middle" "$peak"
}

printf '%-16s %-10s %10s %10s %10s\n' input command fastest/s median/s peak/MiB
for input in "$small" "$sample" "$grown40k" "$grown400k"; do
    case $input in
    "$small") name=50-sets count=$((runs * 10)) ;;
    "$sample") name=8069-sets count=$runs ;;
    "$grown40k") name=40k-sets count=$runs ;;
    *) name=400k-sets count=$runs ;;
    esac
    xml=$work/$name.xml
    "$tool" to-xml "$input" -o "$xml"
    row "$name" cat-mxf "$count" cat "$input"
    row "$name" info "$count" "$tool" info "$input"
    row "$name" to-xml "$count" "$tool" to-xml "$input" -o "$work/out.xml"
    row "$name" cat-xml "$count" cat "$xml"
    row "$name" SAXCount "$count" SAXCount -n "$xml"
    row "$name" DOMCount "$count" DOMCount -n "$xml"
    row "$name" to-mxf "$count" "$tool" to-mxf "$xml" -o "$work/out.mxf"
    if [[ $name != 400k-sets || ${CHECK_400K:-1} != 0 ]]; then
        checks=$count
        [[ $name == 400k-sets ]] && checks=1
        row "$name" check "$checks" "$tool" check "$input"
    fi
done

ratio() { # INPUT COMMAND YARDSTICK
    local a=${median[$1/$2]:-} b=${median[$1/$3]:-}
    [[ -n $a && -n $b ]] && awk -v a="$a" -v b="$b" -v n="$1 $2 $3" \
        'BEGIN { if (b > 0) printf "RATIO %s %.2f\n", n, a / b }'
    return 0
}
echo
for name in 50-sets 8069-sets 40k-sets 400k-sets; do
    ratio "$name" info cat-mxf
    ratio "$name" to-xml cat-xml
    ratio "$name" to-xml info
    ratio "$name" to-mxf SAXCount
    ratio "$name" to-mxf DOMCount
    ratio "$name" check to-xml
done
for command in info to-xml to-mxf check; do
    a=${median[400k-sets/$command]:-} b=${median[40k-sets/$command]:-}
    # The grown headers hold 40,247 and 400,247 sets.
    [[ -n $a && -n $b ]] && awk -v a="$a" -v b="$b" -v c="$command" \
        'BEGIN { if (b > 0) printf "RATIO per-set %s %.2f\n", c, (a / 400247) / (b / 40247) }'
done
exit 0
