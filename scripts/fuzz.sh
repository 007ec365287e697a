#!/usr/bin/env bash
# Runs every fuzz target for longer than CI does, from random seeds, and prints each target's
# coverage at the end. The inputs found are kept in build-fuzz/corpus/<target>/ and carry over
# to the next run; a crashing input lands in build-fuzz/artifacts/.
# usage: scripts/fuzz.sh [SECONDS-PER-TARGET [TARGET...]]   (default 600 seconds, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
bash scripts/setup.sh
bash scripts/build-fuzz.sh

targets=("$@")
if ((${#targets[@]} == 0)); then
    # The build lists each target's seed arguments beside it.
    for seeds in build-fuzz/fuzz/*.seeds; do
        targets+=("$(basename "$seeds" .seeds)")
    done
fi
mkdir -p build-fuzz/artifacts build-fuzz/logs
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_target() {
    local target=$1 seconds=$2 seeds options
    # A target without seeds has an empty list; an empty argument would stop libFuzzer.
    mapfile -t seeds < <(grep . "build-fuzz/fuzz/$target.seeds" || true)
    # The mailbox targets take inputs of up to 1 MiB.
    mapfile -t options < <(grep . "build-fuzz/fuzz/$target.options" || true)
    mkdir -p "build-fuzz/corpus/$target"
    "build-fuzz/fuzz/$target" -seed=0 -max_total_time="$seconds" -timeout=30 \
        -rss_limit_mb=2048 -print_final_stats=1 "${options[@]}" \
        -artifact_prefix="build-fuzz/artifacts/$target-" \
        "build-fuzz/corpus/$target" "${seeds[@]}" >"build-fuzz/logs/$target.log" 2>&1
}
export -f run_target

# One target per core at a time.
printf '%s\n' "${targets[@]}" |
    xargs -P "$(nproc 2>/dev/null || echo 2)" -I{} bash -c 'run_target "$1" "$2" || true' _ {} "$seconds"

failed=0
printf '%-16s %8s %8s %8s  %s\n' target cov ft corpus result
for target in "${targets[@]}"; do
    log="build-fuzz/logs/$target.log"
    stats=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
    cov=$(sed -nE 's/.*cov: ([0-9]+).*/\1/p' <<<"$stats")
    ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$stats")
    corpus=$(find "build-fuzz/corpus/$target" -type f | wc -l)
    result=ok
    if [ -z "$stats" ]; then
        result="FAILED: it did not run, see $log"
        failed=1
    elif grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error|property broken' "$log"; then
        result="FAILED: see $log"
        failed=1
    fi
    printf '%-16s %8s %8s %8s  %s\n' "$target" "${cov:--}" "${ft:--}" "$corpus" "$result"
done
exit "$failed"
