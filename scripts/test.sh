#!/usr/bin/env bash
# Installs the dependencies, then builds and runs every test twice: an optimised
# build, and a debug build under AddressSanitizer and UndefinedBehaviorSanitizer.
# Warnings are errors in both. Between the two, scripts/lint.sh checks the changed C++
# files (clang-format, clang-tidy on the optimised build's compile commands). Then the
# conversions in several threads at once run under ThreadSanitizer (only that test is
# built there). Last, each fuzzer runs for a bounded time (TESSEL_FUZZ_SECONDS, 60 by
# default). Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)

run_suite() {
    local name=$1
    shift
    cmake -S . -B "build/$name" -G Ninja -DTESSEL_WERROR=ON "$@"
    cmake --build "build/$name" --parallel "$jobs"
    ctest --test-dir "build/$name" --output-on-failure --parallel "$jobs"
}

run_suite release -DCMAKE_BUILD_TYPE=RelWithDebInfo
./scripts/lint.sh build/release

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
# g++ 12's LeakSanitizer misreads glibc's dynamic TLS blocks of a dlopen'd module (the
# tool's XML module) and its tracer crashes ("Tracer caught signal 11"); with TLS not
# scanned, a block held only by thread-local storage would be reported, never hidden
# (glibc's own such block is suppressed by the sanitizer; its summary is not printed, as
# the tests read the tool's standard error).
export LSAN_OPTIONS=use_tls=0:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run_suite sanitize -DCMAKE_BUILD_TYPE=Debug -DTESSEL_SANITIZE=ON

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSEL_WERROR=ON \
    -DTESSEL_SANITIZE_THREAD=ON -DTESSEL_BUILD_BENCHMARKS=OFF
cmake --build build/tsan --parallel "$jobs" --target tessel_thread_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 timeout 300 \
    build/tsan/tests/threads/tessel_thread_tests

CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSEL_WERROR=ON -DTESSEL_BUILD_FUZZERS=ON -DTESSEL_SANITIZE=ON -DTESSEL_BUILD_TESTS=OFF \
    -DTESSEL_BUILD_BENCHMARKS=OFF -DTESSEL_FUZZ_SECONDS="${TESSEL_FUZZ_SECONDS:-60}"
cmake --build build/fuzz --target run-mxf-header-fuzzer
cmake --build build/fuzz --target run-xml-reader-fuzzer

echo "All tests passed in both builds; the fuzzers found nothing."
