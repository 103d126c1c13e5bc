#!/usr/bin/env bash
# Only src/platform/ may reach the terminal library, the environment, processes or the real
# clock; every other layer gets them through an interface (Terminal, ClockSource, Printer,
# AlarmNotifier) or as values main hands in.
#
#   bash platform_only.sh SOURCE_DIR
set -u
cd "$1" || exit 2
pattern='#include <n?curses|#include <term\.h>|\bgetenv *\(|\bsecure_getenv *\(|\bfork *\(|\bvfork *\(|\bexec[lv]p?e? *\(|\bposix_spawnp? *\(|\bsystem *\(|\bpopen *\(|\bwaitpid *\(|\bwait *\(|\bclock_gettime *\(|\bgettimeofday *\(|\btime *\( *(nullptr|NULL|0) *\)|_clock::now *\('
hits=$(grep -rnE "$pattern" src --include='*.cpp' --include='*.hpp' | grep -v '^src/platform/')
if [ -n "$hits" ]; then
    echo "FAIL: outside src/platform:" >&2
    echo "$hits" >&2
    exit 1
fi
echo "PASS (platform_only)"
