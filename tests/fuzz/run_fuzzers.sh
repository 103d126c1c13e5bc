#!/usr/bin/env bash
# Runs every fuzz target built in BUILD for SECONDS each, JOBS at a time:
#   run_fuzzers.sh BUILD SECONDS JOBS
# Target NAME_fuzz starts from its seeds in tests/fuzz/corpus/NAME and keeps what it finds
# in BUILD/corpus/NAME. A crash leaves its input in BUILD/crashes and the script fails.
set -euo pipefail
build=$1 seconds=$2 jobs=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/crashes"

run_one() {
    local name=$1 build=$2 seconds=$3 here=$4
    mkdir -p "$build/corpus/$name"
    if "$build/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$name-" "$build/corpus/$name" "$here/corpus/$name" \
        >"$build/$name.log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log")
        echo "fuzz $name: ${runs:-?} runs in ${seconds}s, no crash"
    else
        echo "fuzz $name: FAILED (input in $build/crashes/)"
        tail -n 40 "$build/$name.log"
        return 1
    fi
}
export -f run_one

status=0
for f in "$here"/*_fuzz.cpp; do
    name=$(basename "$f" _fuzz.cpp)
    printf '%s\n' "$name"
done | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$build" "$seconds" "$here" || status=1
exit $status
