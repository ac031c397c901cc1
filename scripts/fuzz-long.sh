#!/usr/bin/env bash
# Runs both fuzzers side by side for a long time, each with several workers, and keeps
# what they find: the corpora grow in a folder outside the repository, so that the
# next run starts where this one stopped.
#
#   scripts/fuzz-long.sh [SECONDS [WORKERS [CORPUS_FOLDER]]]
#
# SECONDS per fuzzer (600 by default), WORKERS per fuzzer (4), CORPUS_FOLDER
# (${XDG_CACHE_HOME:-~/.cache}/mxfxml-fuzz): <folder>/<fuzzer>/corpus holds the corpus,
# <folder>/<fuzzer>/log the fuzzer's output, <folder>/<fuzzer>/crash-* what failed.
# Prints each fuzzer's last figures (executions, cov, ft, corpus) and exits non-zero
# when a fuzzer found a crash, a leak or a sanitizer report. Merging new units into
# the seed folders is left to a person: pick a few small ones that add coverage
# (libFuzzer's -merge=1 into an empty folder shows which).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
workers=${2:-4}
store=${3:-${XDG_CACHE_HOME:-$HOME/.cache}/mxfxml-fuzz}
build=build/fuzz

CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSEL_WERROR=ON -DTESSEL_BUILD_FUZZERS=ON -DTESSEL_SANITIZE=ON -DTESSEL_BUILD_TESTS=OFF \
    -DTESSEL_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target mxf_header_fuzzer mxf_header_seeds xml_reader_fuzzer \
    xml_reader_seeds

samples=(tests/data/samples/*.mxf)

# run NAME EXTRA_SEED_FOLDER...: seeds written afresh, then a forked run over the kept
# corpus, those seeds and the folders given.
run() {
    local name=$1
    shift
    local home="$store/$name"
    mkdir -p "$home/corpus" "$home/seeds"
    "$build/fuzz/${name}_seeds" "$home/seeds" "${samples[@]}" >/dev/null
    "$build/fuzz/${name}_fuzzer" -fork="$workers" -max_total_time="$seconds" -max_len=262144 \
        -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$home/" \
        "$home/corpus" "$home/seeds" "$@" >"$home/log" 2>&1
}

status=0
run mxf_header tests/data/samples fuzz/seeds/mxf_header &
header=$!
run xml_reader tests/data/xml fuzz/seeds/xml_reader &
reader=$!
wait $header || status=1
wait $reader || status=1

for name in mxf_header xml_reader; do
    home="$store/$name"
    echo "$name: $(grep -E '^#[0-9]+' "$home/log" | tail -1)"
    echo "$name: corpus $(find "$home/corpus" -type f | wc -l) units in $home/corpus"
    ls "$home"/crash-* "$home"/leak-* "$home"/timeout-* "$home"/oom-* 2>/dev/null || true
done
exit $status
