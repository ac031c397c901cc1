# Sourced by the whole-process benchmarks: the samples, the scratch folder and headers
# grown from ffmpeg-op1a-mpeg2-pcm.mxf, each made once per scratch folder. Expects
# `repository`; sets `samples`, `work` (WORK, or a new folder removed at exit),
# `big_sample` (the 8,069-set sample), `grown` (400,224 sets: 4000 clips, 100 tracks)
# and the function `grow CLIPS`, which prints the path of the header grown to CLIPS
# clips of 100 tracks. GROWER names the grower; by default it is found in the shared
# folder beside the repository (or beside its worktrees' folder).

samples=${SAMPLES:-$repository/tests/data/samples}
grower=${GROWER:-}
if [[ -z $grower ]]; then
    for candidate in "$repository"/../shared "$repository"/../../shared; do
        if [[ -f $candidate/tools/inflate_mxf_header.py ]]; then
            grower=$candidate/tools/inflate_mxf_header.py
            break
        fi
    done
fi
if [[ ! -f $grower ]]; then
    echo "$(basename "$0"): inflate_mxf_header.py not found (set GROWER)" >&2
    exit 2
fi
if [[ -n ${WORK:-} ]]; then
    work=$WORK
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi

grow() {
    local target=$work/grown-$1x100.mxf
    [[ -f $target ]] ||
        /usr/bin/python3 "$grower" "$samples/ffmpeg-op1a-mpeg2-pcm.mxf" "$target" "$1" 100 \
            >/dev/null
    echo "$target"
}

big_sample=$samples/bmx-as11op1a-mpeg2lg576i-seg4000.mxf
grown=$(grow 4000)
