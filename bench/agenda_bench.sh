#!/usr/bin/env bash
# The agenda's costs, measured against their floors:
# - --search over ten years of month files (120 files, 14 appointments a day on working
#   days), against `grep -c` over the same files: the least any search of them can cost;
# - --remind's wakeups while nothing is due: the waits (poll) of an idle reminder over two
#   minutes and more of the real clock, traced with strace when it is there.
#
#   bash bench/agenda_bench.sh path/to/korvelda [RUNS]     (make bench runs it)
set -u
bin="$1"
runs="${2:-40}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Ten years of months, 2017 to 2026; each record an index (low byte first) and 32 bytes.
python3 - "$work" <<'PY'
import calendar, struct, sys
names = ["Jan","Feb","Mar","Apr","May","Jun","Jul","Aug","Sep","Oct","Nov","Dec"]
words = ["Dentist", "Staff meeting", "Lunch with Ann", "Call Bob", "Review", "Gym",
         "Standup", "Plan the week", "Invoices", "School run", "Piano lesson", "Doctor"]
for year in range(2017, 2027):
    for month in range(1, 13):
        out = bytearray()
        for day in range(1, calendar.monthrange(year, month)[1] + 1):
            if calendar.weekday(year, month, day) >= 5:
                continue
            for slot in range(1, 23):
                if (day + 2 * slot) % 5 == 0:
                    continue
                text = words[(day * 7 + slot) % len(words)].ljust(32)[:32].encode()
                out += struct.pack("<H", (day - 1) * 22 + slot) + text
        open(f"{sys.argv[1]}/{names[month - 1]}{year}apt.dat", "wb").write(out)
PY
files=("$work"/*apt.dat)
bytes=$(cat "${files[@]}" | wc -c)

# median_ms COMMAND...: the median wall time of RUNS runs, in milliseconds.
median_ms() {
    local i t0 t1
    for ((i = 0; i < runs; i++)); do
        t0=$(date +%s%N)
        "$@" >/dev/null 2>&1
        t1=$(date +%s%N)
        echo $(((t1 - t0) / 1000))
    done | sort -n | awk '{ a[NR] = $1 } END { printf "%.2f", a[int((NR + 1) / 2)] / 1000 }'
}
hits=$("$bin" --dir "$work" --search dentist --format=line | wc -l)
grepped=$(cat "${files[@]}" | grep -aoi dentist | wc -l)
echo "search: ${#files[@]} month files, $bytes bytes, $hits appointments found ($grepped by grep)"
echo "  korvelda --search dentist --format=line : $(median_ms "$bin" --dir "$work" --search dentist --format=line) ms (median of $runs)"
echo "  grep -ci dentist FILES                  : $(median_ms grep -ci dentist "${files[@]}") ms"
echo "  korvelda --version (start-up alone)     : $(median_ms "$bin" --version) ms"

# The idle reminder: a data directory with no appointments, REMIND_SECONDS of the real
# clock (130 by default: two minute boundaries at least). Each wait that ended by its
# timeout is a wakeup; the times at which the waits began show where in the minute the
# reminder woke.
seconds="${REMIND_SECONDS:-130}"  # 0: not measured
if [ "$seconds" = 0 ]; then
    :
elif command -v strace >/dev/null; then
    mkdir "$work/idle"
    trace="$work/trace"
    strace -f -tt -e trace=poll,ppoll,nanosleep,clock_nanosleep,epoll_wait,select -o "$trace" \
        timeout -s TERM "$seconds" "$bin" --dir "$work/idle" --remind >/dev/null 2>&1
    # "PID HH:MM:SS.micro poll([...], 2, 59020) = 0 (Timeout)", the time the call began; the
    # last wait is cut short by the signal.
    waits="$(grep -E ' (poll|ppoll|nanosleep|clock_nanosleep|epoll_wait|select)\(' "$trace")"
    calls=$(printf '%s\n' "$waits" | grep -c .)
    wakeups=$(printf '%s\n' "$waits" | grep -E ' = 0 \(Timeout\)' | grep -cvE ', 0\) += 0')
    echo "remind: idle for $seconds s: $calls waits, $wakeups ended by their timeout; they began"\
         "at $(printf '%s\n' "$waits" | awk '{ print substr($2, 1, 12) }' | tr '\n' ' ')"
    echo "  $(awk "BEGIN { printf \"%.2f\", $wakeups * 60 / $seconds }") wakeups a minute"
else
    echo "remind: strace is not installed; the wakeups were not counted"
fi
