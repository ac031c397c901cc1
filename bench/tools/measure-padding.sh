#!/usr/bin/env bash
# Memory and time of headers padded with zeros: the sample's header partition as it is
# (the yardstick), with 64 MiB of zeros written after its header metadata, and with a
# 4 GiB HeaderByteCount over a sparse file (a hole of 4 GiB, a few KB on disk). Each
# runs through info, to-xml and check, and to-xml once more from a pipe. The files are
# made in a temporary folder and removed at the end.
#
#   bench/tools/measure-padding.sh BUILD [SAMPLE]
#
# Prints per input and command the wall-clock time and the peak resident set.
set -euo pipefail
build=${1:?usage: measure-padding.sh BUILD [SAMPLE]}
sample=${2:-tests/data/samples/bmx-as11op1a-mpeg2lg422-core-dpp-seg.mxf}
tool=$build/tools/mxfxml
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make OUTPUT ZEROS SPARSE: the header partition of the sample whose HeaderByteCount
# counts ZEROS more bytes, written out (SPARSE=0) or left as a hole (SPARSE=1).
make() {
    /usr/bin/python3 - "$sample" "$1" "$2" "$3" <<'PY'
import sys
source, target, zeros, sparse = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4] == "1"
data = open(source, "rb").read()
def klv(at):
    first = data[at + 16]
    if first & 0x80:
        count = first & 0x7F
        return 17 + count, int.from_bytes(data[at + 17:at + 17 + count], "big")
    return 17, first
head, length = klv(0)
field = head + 32                                # HeaderByteCount
count = int.from_bytes(data[field:field + 8], "big")
primer = head + length
while data[primer + 8:primer + 12] == bytes([3, 1, 2, 0x10]):
    offset, size = klv(primer)                   # KLV fill items before the primer pack
    primer += offset + size
out = bytearray(data[:primer + count])
out[field:field + 8] = (count + zeros).to_bytes(8, "big")
with open(target, "wb") as f:
    f.write(out)
    if sparse:
        f.truncate(len(out) + zeros)
    else:
        f.write(bytes(zeros))
PY
}

make "$work/plain.mxf" 0 0
make "$work/zeros.mxf" $((64 << 20)) 0
make "$work/sparse.mxf" $((4 << 30)) 1

# measure INPUT COMMAND_NAME COMMAND...
measure() {
    local label=$1 name=$2
    shift 2
    /usr/bin/time -f "%e s %M KiB" -o "$work/time" "$@" >/dev/null 2>"$work/err" || true
    printf '%-28s %-8s %s\n' "$label" "$name" "$(cat "$work/time")"
}

printf '%-28s %-8s %s\n' input command "wall, peak RSS"
for input in plain zeros sparse; do
    file=$work/$input.mxf
    printf '%-28s on disk: %s\n' "$input ($(stat -c %s "$file") bytes)" "$(du -h "$file" | cut -f1)"
    for command in info to-xml check; do
        measure "$input" "$command" "$tool" "$command" "$file"
    done
    measure "$input from a pipe" to-xml bash -c "cat '$file' | '$tool' to-xml -"
done
