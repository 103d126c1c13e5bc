#!/usr/bin/env bash
# Every C++ file of src/ passes the checks of the repository's .clang-tidy.
#
#   bash clang_tidy.sh SOURCE_DIR BUILD_DIR [JOBS]
# BUILD_DIR holds compile_commands.json (CMake writes it on every configure).
set -u
src=$(cd "$1" && pwd) || exit 2
build=$(cd "$2" && pwd) || exit 2
jobs=${3:-4}
tidy=$(command -v clang-tidy || command -v clang-tidy-14) ||
    { echo "FAIL: clang-tidy is not installed" >&2; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "FAIL: no $build/compile_commands.json" >&2; exit 1; }
cd "$src" || exit 2
files=$(git ls-files 'src/*.cpp' 2>/dev/null)
[ -n "$files" ] || files=$(find src -name '*.cpp')
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# One file per run, several at a time; -Wno-error: the compiler's own warnings are the
# build's business (WERROR=ON), not this check's.
# shellcheck disable=SC2086
printf '%s\n' $files | xargs -P "$jobs" -n 1 "$tidy" -p "$build" --quiet --extra-arg=-Wno-error \
    >"$out" 2>&1
status=$?
if [ $status -ne 0 ] || grep -q 'error:' "$out"; then
    grep -E 'error:|warning:' -A3 "$out" >&2
    echo "FAIL: clang-tidy found the faults above (checks in .clang-tidy)" >&2
    exit 1
fi
echo "PASS (clang-tidy)"
