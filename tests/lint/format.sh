#!/usr/bin/env bash
# Every C++ file of the source tree is laid out as the repository's .clang-format says.
#
#   bash format.sh SOURCE_DIR
set -u
cd "$1" || exit 2
command -v clang-format >/dev/null || { echo "FAIL: clang-format is not installed" >&2; exit 1; }
files=$(git ls-files 'src/*.cpp' 'src/*.hpp' 'tests/*.cpp' 'tests/*.hpp' 'bench/*.cpp' 2>/dev/null)
[ -n "$files" ] || files=$(find src tests bench -name '*.cpp' -o -name '*.hpp')
# shellcheck disable=SC2086
if ! clang-format --dry-run --Werror $files; then
    echo "FAIL: run clang-format -i on the files above" >&2
    exit 1
fi
echo "PASS (format)"
