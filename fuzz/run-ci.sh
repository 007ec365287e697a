#!/usr/bin/env bash
# One fuzz target's repeatable CI run: every seed of its seed directories and -seed_inputs
# files, then the given number of runs from a fixed seed. New inputs go to a scratch
# directory, never into the repository's corpus; a crashing input is kept in the artifacts
# directory.
# usage: run-ci.sh TARGET ARTIFACT-DIRECTORY LIBFUZZER-OPTIONS... SEED-DIRECTORY...
#
# The same seed gives the same runs only when nothing depends on where memory lies: address
# randomisation is off (where the system lets us), the compared values that libFuzzer would
# collect (pointers among them) are not used, and the corpus is not re-read on a timer.
set -euo pipefail
target=$1
artifacts=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"
fixed=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    fixed=(setarch "$(uname -m)" -R)
fi
"${fixed[@]}" "$target" -seed=1 -use_cmp=0 -reload=0 -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$(basename "$target")-" "$work" "$@"
