# Sourced by the whole-process benchmarks: the scratch folder and the two large inputs,
# the 8,069-set sample and a header grown to 400,224 sets (4000 clips, 100 tracks of
# ffmpeg-op1a-mpeg2-pcm.mxf), made once per scratch folder. Expects `repository`;
# sets `samples`, `work` (WORK, or a new folder removed at exit), `big_sample` and
# `grown`.

samples=${SAMPLES:-$repository/tests/data/samples}
grower=${GROWER:-$repository/../shared/tools/inflate_mxf_header.py}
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
