# Sourced by the whole-process benchmarks: `measure COMMAND...` runs the command $runs
# times (output discarded, scratch files in $work) and prints "<fastest s> <median s>
# <peak MiB>": the fastest and median wall-clock times and the largest peak resident
# set size.
measure() {
    local times=() peak=0 elapsed kilobytes
    for ((run = 0; run < runs; ++run)); do
        /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>&1
        read -r elapsed kilobytes <"$work/time.txt"
        times+=("$elapsed")
        ((kilobytes > peak)) && peak=$kilobytes
    done
    printf '%s\n' "${times[@]}" | sort -g | awk -v peak="$peak" '
        { t[NR] = $1 }
        END { printf "%.3f %.3f %.1f\n", t[1], t[int((NR + 1) / 2)], peak / 1024 }'
}
