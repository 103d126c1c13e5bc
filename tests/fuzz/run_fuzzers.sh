#!/usr/bin/env bash
# Runs every fuzz target built in BUILD for SECONDS each, JOBS at a time:
#   run_fuzzers.sh BUILD SECONDS JOBS
# Target NAME_fuzz starts from its seeds in tests/fuzz/corpus/NAME and keeps what it finds
# in BUILD/corpus/NAME. A crash, an input that takes longer than FUZZ_TIMEOUT seconds
# (default 10) or more than FUZZ_RSS_MB of memory (default 1024) leaves its input in
# BUILD/crashes and the script fails: a slow or greedy input is a finding.
set -euo pipefail
build=$1 seconds=$2 jobs=$3
timeout=${FUZZ_TIMEOUT:-10} rss=${FUZZ_RSS_MB:-1024}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/crashes"

run_one() {
    local name=$1 build=$2 seconds=$3 here=$4 timeout=$5 rss=$6
    mkdir -p "$build/corpus/$name"
    if "$build/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        -timeout="$timeout" -rss_limit_mb="$rss" \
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
done | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$build" "$seconds" "$here" "$timeout" "$rss" || status=1
exit $status
