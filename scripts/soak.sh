#!/usr/bin/env bash
# The long soak run: random keys, mouse events and resizes from a fixed seed against a demo
# installation in a temporary directory, the program built with AddressSanitizer and
# UndefinedBehaviorSanitizer and run as the unprivileged user (tests/e2e/soak.py).
# usage: scripts/soak.sh [EVENTS [SEED]]   (default 10,000 events from seed 1)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/setup.sh
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DWQ_WERROR=ON -DWQ_SANITIZE=ON \
    -DWQ_BUILD_BENCH=OFF
cmake --build build-sanitize -j"$jobs" --target wrenquill make-mailbox
python3 tests/e2e/soak.py build-sanitize/wrenquill --events "${1:-10000}" --seed "${2:-1}"
