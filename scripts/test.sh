#!/usr/bin/env bash
# Sets up, builds and runs every test: the plain build with the unit and end-to-end tests,
# then the unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer and a
# short soak of that build, then the fuzz targets' repeatable part (their seeds, then a fixed
# number of runs from a fixed seed).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/setup.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DWQ_WERROR=ON -DWQ_SANITIZE=ON \
    -DWQ_BUILD_BENCH=OFF
cmake --build build-sanitize -j"$jobs"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize --output-on-failure -j"$jobs" --timeout 900 -L unit
# A short soak of the sanitized program: 1,000 random events (scripts/soak.sh runs 10,000).
python3 tests/e2e/soak.py build-sanitize/wrenquill --events 1000 --seed 1

bash scripts/build-fuzz.sh
ctest --test-dir build-fuzz --output-on-failure -j"$jobs" --timeout 900 -L fuzz
