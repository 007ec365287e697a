#!/usr/bin/env bash
# Configures and builds the fuzz targets into build-fuzz/fuzz/: clang's libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer, all code with the fuzzer's coverage
# instrumentation. Warnings are not errors here: clang warns of other things than the
# compiler of the main build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWQ_SANITIZE=ON -DWQ_FUZZ=ON -DWQ_BUILD_TESTS=OFF -DWQ_BUILD_BENCH=OFF
cmake --build build-fuzz -j"$jobs" --target fuzzers
