# Sourced by the whole-process benchmarks: `measure COMMAND...` runs the command $runs
# times (output discarded, scratch files in $work) and prints "<fastest s> <median s>
# <peak MiB>": the fastest and median wall-clock times, from the shell's microsecond
# clock (/usr/bin/time's own start, about a millisecond, is in every figure alike), and
# the largest peak resident set size. The command's exit status is not the figure's
# business (diff exits 1 when the inputs differ).
measure() {
    local times=() peak=0 start kilobytes
    for ((run = 0; run < runs; ++run)); do
        start=$EPOCHREALTIME
        /usr/bin/time -f '%M' -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
        times+=("$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f", b - a }')")
        kilobytes=$(tail -n 1 "$work/time.txt") # after "Command exited with …" when it failed
        ((kilobytes > peak)) && peak=$kilobytes
    done
    printf '%s\n' "${times[@]}" | sort -g | awk -v peak="$peak" '
        { t[NR] = $1 }
        END { printf "%.4f %.4f %.1f\n", t[1], t[int((NR + 1) / 2)], peak / 1024 }'
}
