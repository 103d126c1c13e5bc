#include "cli/ical_import.hpp"

#include <strings.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <unordered_set>

#include "cli/ical_handles.hpp"
#include "cli/ical_text.hpp"
#include "core/dates.hpp"
#include "core/month.hpp"
#include "core/month_store.hpp"
#include "core/month_update.hpp"
#include "core/text_line.hpp"

namespace korvelda::cli {

ImportWindow defaultImportWindow(const Date& today) {
    using namespace std::chrono;
    const year_month month = year{today.year} / today.month;
    year_month first = month - months{12};
    year_month last = month + months{24};
    if (first.year() < year{kFirstYear}) first = year{kFirstYear} / 1;
    if (last.year() > year{kLastYear}) last = year{kLastYear} / 12;
    const year_month_day_last end{last / std::chrono::last};
    return {
        {static_cast<int>(first.year()), static_cast<int>(static_cast<unsigned>(first.month())), 1},
        {static_cast<int>(end.year()), static_cast<int>(static_cast<unsigned>(end.month())),
         static_cast<int>(static_cast<unsigned>(end.day()))}};
}

ImportWindow importWindow(const Date& today, std::optional<Date> from, std::optional<Date> to) {
    ImportWindow window = defaultImportWindow(today);
    const auto day = [](const Date& d) { return calendarDay(d.year, d.month, d.day); };
    if (from) {
        window.first = *from;
        if (!to && day(window.last) < day(*from)) window.last = defaultImportWindow(*from).last;
    }
    if (to) {
        window.last = *to;
        if (!from && day(*to) < day(window.first)) window.first = defaultImportWindow(*to).first;
    }
    return window;
}

namespace {

// ---- Reading the text -------------------------------------------------------------------

// Feeds the parser the text a physical line at a time (the parser unfolds them). As
// libical's own reader does, it skips a byte order mark and takes CR for the line end of a
// text that has no LF at all. Each line end is looked for from where the line begins, so
// the whole text is read in one pass whatever its line ends.
struct LineSource {
    explicit LineSource(std::string_view t)
        : text(t), crOnly(t.find('\n') == std::string_view::npos) {}
    std::string_view text;
    bool crOnly;
    std::size_t pos = 0;
};

char* nextLine(char* out, std::size_t size, void* data) {
    auto* source = static_cast<LineSource*>(data);
    if (source->pos == 0 && source->text.substr(0, 3) == "\xEF\xBB\xBF") source->pos = 3;
    if (source->pos >= source->text.size() || size < 2) return nullptr;
    // Only the bytes that fit are looked at: a long line comes in pieces.
    const std::string_view rest = source->text.substr(source->pos, size - 1);
    const std::size_t end = rest.find(source->crOnly ? '\r' : '\n');
    const std::size_t n = end == std::string_view::npos ? rest.size() : end + 1;
    std::memcpy(out, rest.data(), n);
    if (source->crOnly && end != std::string_view::npos) out[end] = '\n';
    out[n] = '\0';
    source->pos += n;
    return out;
}

// Lines longer than this end the parse, as libical's own parse loop does.
constexpr std::size_t kMaxContentLine = 8192;

bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// What a first reading of the unfolded content lines finds, before libical parses them.
struct TextOutline {
    // Why the text cannot be a whole calendar: BEGIN and END that do not pair (a file cut
    // short ends inside a component), nesting deeper than kMaxNesting, a line too long to
    // parse. Empty when none.
    std::string problem;
    // For each VEVENT of a VCALENDAR, in the order of the text: whether it has a SUMMARY
    // (libical drops an empty one), and the blanks that begin it (libical drops the blanks
    // that begin a property value; the summary keeps them).
    struct Event {
        bool titled = false;
        std::string lead;
    };
    std::vector<Event> events;
};

TextOutline outlineOf(std::string_view text) {
    TextOutline outline;
    IcalParser parser(icalparser_new());
    if (!parser) throw std::bad_alloc();
    LineSource source(text);
    icalparser_set_gen_data(parser.get(), &source);
    std::vector<std::string> open;  // the components begun and not yet ended
    bool summarySeen = false;
    const auto inEvent = [&] {
        return open.size() == 2 && sameWord(open[0], "VCALENDAR") && sameWord(open[1], "VEVENT");
    };
    while (char* raw = icalparser_get_line(parser.get(), nextLine)) {
        const IcalBuffer owned(raw);
        const std::string_view line(raw);
        if (line.size() >= kMaxContentLine) {
            outline.problem =
                "a line longer than " + std::to_string(kMaxContentLine - 1) + " bytes";
            break;
        }
        const std::size_t nameEnd = line.find_first_of(";:");
        if (nameEnd == std::string::npos) continue;
        const std::string_view name = trimmed(line.substr(0, nameEnd));
        const std::string_view value = trimmed(line.substr(nameEnd + 1));
        if (sameWord(name, "BEGIN")) {
            if (open.size() == kMaxNesting) {
                outline.problem =
                    "components nested deeper than " + std::to_string(kMaxNesting) + " levels";
                break;
            }
            open.emplace_back(value);
            if (inEvent()) {
                outline.events.emplace_back();
                summarySeen = false;
            }
        } else if (sameWord(name, "END")) {
            if (open.empty()) {
                outline.problem = "END:" + std::string(value) + " without its BEGIN";
                break;
            }
            if (!sameWord(open.back(), value)) {
                outline.problem =
                    "END:" + std::string(value) + " does not close BEGIN:" + open.back();
                break;
            }
            open.pop_back();
        } else if (sameWord(name, "SUMMARY") && inEvent() && !summarySeen) {
            summarySeen = true;
            outline.events.back().titled = true;
            // The value begins after the first colon outside a quoted parameter value.
            std::size_t i = nameEnd;
            bool quoted = false;
            for (; i < line.size(); ++i) {
                if (line[i] == '"') quoted = !quoted;
                if (line[i] == ':' && !quoted) break;
            }
            const std::string_view rest = i < line.size() ? line.substr(i + 1) : std::string_view{};
            const std::size_t blanks = std::min(rest.find_first_not_of(" \t"), rest.size());
            // An all-blank summary is an all-blank appointment however many blanks it has.
            if (blanks < rest.size())
                outline.events.back().lead = std::string(rest.substr(0, blanks));
        }
    }
    if (outline.problem.empty() && !open.empty()) {
        outline.problem = "BEGIN:" + open.back() + " never ends (is the file cut short?)";
    }
    return outline;
}

// ---- The budget -------------------------------------------------------------------------

class Budget {
  public:
    Budget(const ImportBudget& limits, const ElapsedTime& elapsed)
        : limits_(limits), elapsed_(elapsed) {}

    // False once the budget is spent (and from then on).
    bool step(std::uint64_t n = 1) {
        steps_ += n;
        if (steps_ > limits_.steps) spent_ = true;
        if ((steps_ & 0xFFF) < n) checkTime();
        return !spent_;
    }
    bool occurrence() {
        if (++occurrences_ > limits_.occurrences) spent_ = true;
        return !spent_;
    }
    bool spent() {
        checkTime();
        return spent_;
    }

  private:
    void checkTime() {
        if (elapsed_ && elapsed_() > limits_.time) spent_ = true;
    }
    ImportBudget limits_;
    const ElapsedTime& elapsed_;
    std::uint64_t steps_ = 0, occurrences_ = 0;
    bool spent_ = false;
};

// ---- Civil time as a count of seconds ------------------------------------------------------

constexpr std::int64_t kDay = 86400;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

std::int64_t dayNumber(int year, int month, int day) {
    return calendarDay(year, month, day).time_since_epoch().count();
}

// Seconds since 1970-01-01 00:00 of the same calendar, no zone.
std::int64_t civilSeconds(const CivilTime& t) {
    return dayNumber(t.year, t.month, t.day) * kDay + std::int64_t{t.hour} * 3600 +
           std::int64_t{t.minute} * 60 + t.second;
}

CivilTime civilOf(std::int64_t seconds) {
    const std::int64_t days = floorDiv(seconds, kDay);
    const auto date = dateOf(std::chrono::sys_days{std::chrono::days{days}});
    const auto rest = static_cast<int>(seconds - days * kDay);
    return {date.year, date.month, date.day, rest / 3600, rest / 60 % 60, rest % 60};
}

// ---- Times ------------------------------------------------------------------------------

// A time zone name that may be looked up in the system's zone data: libical takes it as a
// path below the zone directory, so no component may climb out of it or be empty.
bool safeZoneName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part.front() == '.') return false;
        for (char c : part) {
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+' || c == '.';
            if (!ok) return false;
        }
        start = end + 1;
    }
    return true;
}

// The zone a TZID names: the calendar's VTIMEZONE of that id, or the system's zone data.
icaltimezone* zoneNamed(icalcomponent* cal, const char* tzid) {
    if (icaltimezone* zone = icalcomponent_get_timezone(cal, tzid)) return zone;
    std::string_view name(tzid);
    for (std::string_view prefix :
         {"/freeassociation.sourceforge.net/Tzfile/", "/freeassociation.sourceforge.net/"}) {
        if (name.substr(0, prefix.size()) == prefix) {
            name.remove_prefix(prefix.size());
            break;
        }
    }
    if (!safeZoneName(name)) return nullptr;
    return icaltimezone_get_builtin_timezone(std::string(name).c_str());
}

// A DATE, DATE-TIME or PERIOD start of a property, with the zone it is in.
struct ZonedTime {
    icaltimetype time = icaltime_null_time();
    const icaltimezone* zone = nullptr;  // nullptr: floating (or a date)
    std::string unknownZone;             // a TZID that names no zone
};

ZonedTime zonedTime(icalproperty* prop, icaltimetype value, icalcomponent* cal) {
    ZonedTime z;
    z.time = value;
    if (icaltime_is_date(value)) return z;
    if (icaltime_is_utc(value)) {
        z.zone = icaltimezone_get_utc_timezone();
        return z;
    }
    if (icalparameter* p = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER)) {
        const char* tzid = icalparameter_get_tzid(p);
        z.zone = tzid ? zoneNamed(cal, tzid) : nullptr;
        if (!z.zone) z.unknownZone = tzid ? tzid : "";
    }
    z.time.zone = z.zone;
    return z;
}

// The fields of a time as written (libical takes "20261340T250000" without a word).
CivilTime fieldsOf(const icaltimetype& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

// The local time of a zoned time (the process's zone), or the floating time as it stands.
std::optional<CivilTime> localTime(const ZonedTime& z) {
    const icaltimetype& t = z.time;
    if (!z.zone) return fieldsOf(t);
    const std::time_t seconds = icaltime_as_timet_with_zone(t, z.zone);
    struct tm tm {};
    if (!::localtime_r(&seconds, &tm)) return std::nullopt;
    return CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

// How a start is named in the report: local time, or the date, or the time as written.
std::string startText(const ZonedTime& z) {
    const icaltimetype& t = z.time;
    if (icaltime_is_date(t)) {
        return formatCivilTime({t.year, t.month, t.day, 0, 0, 0}).substr(0, 10);
    }
    if (!z.unknownZone.empty()) {
        return formatCivilTime(fieldsOf(t)) + " " + printableText(z.unknownZone);
    }
    if (!isValidCivilTime(fieldsOf(t))) return formatCivilTime(fieldsOf(t));
    if (auto local = localTime(z)) return formatCivilTime(*local);
    return formatCivilTime(fieldsOf(t));
}

// The same fields as a time of libical's, in zone (floating when none).
icaltimetype icalTimeOf(const CivilTime& c, const icaltimezone* zone) {
    icaltimetype t = icaltime_null_time();
    t.year = c.year;
    t.month = c.month;
    t.day = c.day;
    t.hour = c.hour;
    t.minute = c.minute;
    t.second = c.second;
    t.zone = zone;
    return t;
}

// ---- Occurrences ------------------------------------------------------------------------

std::vector<icalproperty*> propertiesOf(icalcomponent* c, icalproperty_kind kind) {
    std::vector<icalproperty*> all;
    for (icalproperty* p = icalcomponent_get_first_property(c, kind); p;
         p = icalcomponent_get_next_property(c, kind)) {
        all.push_back(p);
    }
    return all;
}

// The values of one of a rule's BY arrays (ended by ICAL_RECURRENCE_ARRAY_MAX).
std::vector<int> byValues(std::span<const short> values) {
    std::vector<int> out;
    for (std::size_t i = 0; i < values.size() && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        out.push_back(values[i]);
    }
    return out;
}

// Whether the day of a period counted from 1 (or from its end, negative) is `day`.
bool countedDayMatches(const std::vector<int>& wanted, int day, int length) {
    for (int v : wanted) {
        if (v == day || (v < 0 && length + 1 + v == day)) return true;
    }
    return false;
}

// The occurrences of one recurring event, in local time, kept to the window; those outside
// are counted. Dates of EXDATE and the occurrences moved by a RECURRENCE-ID are left out as
// they come.
class Occurrences {
  public:
    Occurrences(const ImportWindow& window, Budget& budget)
        : firstDay_(dayNumber(window.first.year, window.first.month, window.first.day)),
          lastDay_(dayNumber(window.last.year, window.last.month, window.last.day)),
          budget_(budget) {}

    void leaveOut(const CivilTime& local) { excluded_.push_back(local); }
    void leaveOutDay(int year, int month, int day) {
        excludedDays_.push_back(dayNumber(year, month, day));
    }
    // Sorts what is left out, once they are all known.
    void sortLeftOut() {
        std::sort(excluded_.begin(), excluded_.end());
        std::sort(excludedDays_.begin(), excludedDays_.end());
    }

    // Takes an occurrence; false when no more are wanted: every slot of the window is
    // filled, or the budget is spent.
    bool take(const ZonedTime& z) {
        const std::optional<CivilTime> local = localTime(z);
        if (!local) return true;
        if (!isValidCivilTime(*local)) {
            starts_.push_back(*local);  // said as "no such date" later
            return true;
        }
        const std::int64_t day = dayNumber(local->year, local->month, local->day);
        if (std::binary_search(excludedDays_.begin(), excludedDays_.end(), day) ||
            std::binary_search(excluded_.begin(), excluded_.end(), *local)) {
            return true;
        }
        if (day < firstDay_ || day > lastDay_) {
            // Those before the window are counted; a series is not followed past its end.
            if (day < firstDay_) ++outside_;
            return true;
        }
        if (!budget_.occurrence()) return false;
        starts_.push_back(*local);
        if (const auto slot = slotOfTime(local->hour, local->minute)) {
            filled_.insert((day - firstDay_) * kSlotsPerDay + *slot);
            if (full()) return false;
        }
        return true;
    }
    bool full() const { return filled_.size() >= reachable_; }

    // The first occurrence: no slot before its own can be filled.
    void startAt(const CivilTime& local) {
        if (!isValidCivilTime(local)) return;
        const std::int64_t day = dayNumber(local.year, local.month, local.day);
        std::int64_t first = (day - firstDay_) * kSlotsPerDay + 1;  // its day's first slot
        if (local.hour >= 19) {
            first += kSlotsPerDay;
        } else if (const auto slot = slotOfTime(local.hour, local.minute)) {
            first += *slot - 1;
        }
        const std::int64_t last = (lastDay_ - firstDay_ + 1) * kSlotsPerDay;
        first = std::max<std::int64_t>(first, 1);
        reachable_ = first > last ? 0 : static_cast<std::size_t>(last - first + 1);
    }
    // The starts taken, in order, each once.
    std::vector<CivilTime> starts() {
        std::sort(starts_.begin(), starts_.end());
        starts_.erase(std::unique(starts_.begin(), starts_.end()), starts_.end());
        return std::move(starts_);
    }
    int outside() const { return outside_; }

    // The window, a day more on either side (a zone is less than a day from local time),
    // as seconds of civil time.
    std::int64_t scanFirst() const { return (firstDay_ - 2) * kDay; }
    std::int64_t scanLast() const { return (lastDay_ + 3) * kDay - 1; }

  private:
    std::int64_t firstDay_, lastDay_;
    Budget& budget_;
    std::vector<CivilTime> starts_;
    std::vector<CivilTime> excluded_;
    std::vector<std::int64_t> excludedDays_;
    std::unordered_set<std::int64_t> filled_;
    std::size_t reachable_ = std::numeric_limits<std::size_t>::max();
    int outside_ = 0;
};

// How following one rule ended.
enum class Followed { Done, TooCostly };

// A rule of weeks, days, hours, minutes or seconds, followed here rather than by libical's
// iterator, whose one call can step through years of seconds looking for a match (and which
// works each step out through ICU's calendar): days are passed over by their date, and a
// rule finer than the slots gives at most the first and the last of its occurrences in each
// half hour.
class FineRule {
  public:
    // Nothing when the rule has parts this reading does not follow (BYSETPOS, BYWEEKNO, a
    // BYDAY with a number; for weeks BYMONTHDAY and BYYEARDAY too).
    static std::optional<FineRule> of(const icalrecurrencetype& r, const CivilTime& start) {
        FineRule f;
        if (r.freq == ICAL_WEEKLY_RECURRENCE) {
            if (!byValues(r.by_month_day).empty() || !byValues(r.by_year_day).empty()) return {};
            f.weekly_ = true;
            // Weekdays from Sunday (0); the week begins on WKST, Monday unless it says.
            f.weekStart_ = r.week_start == ICAL_NO_WEEKDAY ? 1 : static_cast<int>(r.week_start) - 1;
        }
        switch (r.freq) {
            case ICAL_SECONDLY_RECURRENCE:
                f.unit_ = 1;
                break;
            case ICAL_MINUTELY_RECURRENCE:
                f.unit_ = 60;
                break;
            case ICAL_HOURLY_RECURRENCE:
                f.unit_ = 3600;
                break;
            default:
                f.unit_ = kDay;
                break;
        }
        if (!byValues(r.by_set_pos).empty() || !byValues(r.by_week_no).empty()) return {};
        f.interval_ = std::max(1, static_cast<int>(r.interval));
        f.start_ = civilSeconds(start);
        f.count_ = r.count;
        f.plain_ = true;
        const auto times = [&](const std::vector<int>& given, int limit, bool every, int own,
                               std::bitset<60>& set) {
            if (!given.empty()) f.plain_ = false;
            for (int v : given) {
                if (v >= 0 && v < limit) set.set(static_cast<std::size_t>(v));
            }
            if (given.empty()) {
                if (every) {
                    for (int v = 0; v < limit; ++v) set.set(static_cast<std::size_t>(v));
                } else {
                    set.set(static_cast<std::size_t>(own));
                }
            }
        };
        times(byValues(r.by_hour), 24, f.unit_ <= 3600, start.hour, f.hours_);
        times(byValues(r.by_minute), 60, f.unit_ <= 60, start.minute, f.minutes_);
        times(byValues(r.by_second), 60, f.unit_ == 1, std::min(start.second, 59), f.seconds_);
        for (int v : byValues(r.by_day)) {
            if (icalrecurrencetype_day_position(static_cast<short>(v)) != 0) return {};
            f.weekdays_.set(static_cast<std::size_t>(
                icalrecurrencetype_day_day_of_week(static_cast<short>(v)) - 1));
            f.plain_ = false;
        }
        if (f.weekdays_.none()) {
            if (f.weekly_) {
                f.weekdays_.set(
                    static_cast<std::size_t>(weekdayOf(start.day, start.month, start.year)));
            } else {
                f.weekdays_.set();
            }
        }
        const std::vector<int> months = byValues(r.by_month);
        for (int v : months) {
            if (v >= 1 && v <= 12) f.months_.set(static_cast<std::size_t>(v));
            f.plain_ = false;
        }
        if (months.empty()) f.months_.set();
        f.monthDays_ = byValues(r.by_month_day);
        f.yearDays_ = byValues(r.by_year_day);
        if (!f.monthDays_.empty() || !f.yearDays_.empty()) f.plain_ = false;
        // Without BY parts every occurrence is a whole number of intervals from the start:
        // COUNT is where the last one falls.
        if (f.plain_ && f.count_ > 0) {
            const std::int64_t period = f.weekly_ ? 7 * kDay : f.unit_;
            f.until_ = std::min(f.until_, f.start_ + (f.count_ - 1) * f.interval_ * period);
            f.count_ = 0;
        }
        return f;
    }

    void endAt(std::int64_t until) { until_ = std::min(until_, until); }

    // Each occurrence from the start (with a COUNT: to count them) or from the window (without
    // one) to the end of the window or of the rule, handed to `take` in order until it says
    // no more.
    template <class Take>
    Followed follow(std::int64_t scanFirst, std::int64_t scanLast, Budget& budget,
                    Take take) const {
        // A part that allows no value (BYSECOND=60, BYMONTH=13): never.
        if (hours_.none() || minutes_.none() || seconds_.none() || months_.none()) {
            return Followed::Done;
        }
        const std::int64_t last = std::min(until_, scanLast);
        // Rules of days and hours are followed from their start, every occurrence (so those
        // before the window are counted); finer ones, without a COUNT, from the window on.
        const bool every = count_ > 0 || unit_ >= 3600;
        const std::int64_t first = every ? start_ : std::max(start_, scanFirst);
        if (first > last) return Followed::Done;
        const std::int64_t startPeriod = floorDiv(start_, unit_);
        std::int64_t n = 0;
        // One time of the day: false ends the rule.
        bool stop = false;
        const auto aligned = [&](std::int64_t t) {
            // A week's days are in step once the week is.
            return weekly_ || floorMod(floorDiv(t, unit_) - startPeriod, interval_) == 0;
        };
        const auto consider = [&](std::int64_t t) -> bool {  // true: an occurrence
            if (t < start_ || !aligned(t)) return false;
            if (t > last) {
                stop = true;
                return false;
            }
            return true;
        };
        for (std::int64_t day = floorDiv(first, kDay); day <= floorDiv(last, kDay) && !stop;
             ++day) {
            if (!budget.step()) return Followed::TooCostly;
            if (weekly_ && floorMod(weekOf(day) - weekOf(startPeriod), interval_) != 0) continue;
            if (!weekly_ && unit_ == kDay && floorMod(day - startPeriod, interval_) != 0) continue;
            if (!dayMatches(day)) continue;
            const std::int64_t base = day * kDay;
            for (std::int64_t h = 0; h < 24 && !stop; ++h) {
                if (!hours_[static_cast<std::size_t>(h)]) continue;
                for (std::int64_t half = 0; half < 2 && !stop; ++half) {
                    if (every) {
                        // Every occurrence.
                        for (std::int64_t m = half * 30; m < half * 30 + 30 && !stop; ++m) {
                            if (!minutes_[static_cast<std::size_t>(m)]) continue;
                            for (std::int64_t s = 0; s < 60 && !stop; ++s) {
                                if (!seconds_[static_cast<std::size_t>(s)]) continue;
                                if (!budget.step()) return Followed::TooCostly;
                                const std::int64_t t = base + h * 3600 + m * 60 + s;
                                if (!consider(t)) continue;
                                if (count_ > 0 && ++n > count_) return Followed::Done;
                                if (!take(t)) return Followed::Done;
                            }
                        }
                        continue;
                    }
                    // The first and the last occurrence of the half hour.
                    std::optional<std::int64_t> earliest, latest;
                    const std::int64_t hour = base + h * 3600;
                    if (plain_) {
                        // Every step of the rule from its start: found by arithmetic.
                        const std::int64_t from = std::max(hour + half * 1800, start_);
                        const std::int64_t to = std::min(hour + half * 1800 + 1799, last);
                        const std::int64_t step = interval_ * unit_;
                        const std::int64_t a = start_ + (from - start_ + step - 1) / step * step;
                        const std::int64_t z = start_ + (to - start_) / step * step;
                        if (!budget.step()) return Followed::TooCostly;
                        if (hour + half * 1800 > last) stop = true;
                        if (a <= to && !take(a)) return Followed::Done;
                        if (z > a && z >= from && !take(z)) return Followed::Done;
                        continue;
                    }
                    for (std::int64_t m = half * 30; m < half * 30 + 30 && !earliest && !stop;
                         ++m) {
                        if (!minutes_[static_cast<std::size_t>(m)]) continue;
                        for (std::int64_t s = 0; s < 60 && !earliest && !stop; ++s) {
                            if (!seconds_[static_cast<std::size_t>(s)]) continue;
                            if (!budget.step()) return Followed::TooCostly;
                            if (consider(hour + m * 60 + s)) earliest = hour + m * 60 + s;
                        }
                    }
                    for (std::int64_t m = half * 30 + 29; earliest && m >= half * 30 && !latest;
                         --m) {
                        if (!minutes_[static_cast<std::size_t>(m)]) continue;
                        for (std::int64_t s = 59; s >= 0 && !latest; --s) {
                            if (!seconds_[static_cast<std::size_t>(s)]) continue;
                            const std::int64_t t = hour + m * 60 + s;
                            if (t <= *earliest) break;
                            if (!budget.step()) return Followed::TooCostly;
                            if (t >= start_ && t <= last && aligned(t)) latest = t;
                        }
                        if (hour + m * 60 <= *earliest) break;
                    }
                    if (earliest && !take(*earliest)) return Followed::Done;
                    if (latest && !take(*latest)) return Followed::Done;
                }
            }
        }
        return Followed::Done;
    }

  private:
    // The week of a day, counted in weeks that begin on weekStart_ (1970-01-01 was a
    // Thursday).
    std::int64_t weekOf(std::int64_t day) const { return floorDiv(day + 4 - weekStart_, 7); }

    bool dayMatches(std::int64_t day) const {
        const auto sys = std::chrono::sys_days{std::chrono::days{day}};
        const CalendarDate d = dateOf(sys);
        if (!months_[static_cast<std::size_t>(d.month)]) return false;
        if (!weekdays_[std::chrono::weekday{sys}.c_encoding()]) return false;
        if (!monthDays_.empty() &&
            !countedDayMatches(monthDays_, d.day, daysInMonth(d.month, d.year))) {
            return false;
        }
        if (!yearDays_.empty()) {
            const auto yday = static_cast<int>(day - dayNumber(d.year, 1, 1)) + 1;
            const int length =
                static_cast<int>(dayNumber(d.year + 1, 1, 1) - dayNumber(d.year, 1, 1));
            if (!countedDayMatches(yearDays_, yday, length)) return false;
        }
        return true;
    }

    std::int64_t unit_ = kDay, interval_ = 1, start_ = 0;
    std::int64_t until_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t count_ = 0;  // 0: none
    bool plain_ = true;
    bool weekly_ = false;
    int weekStart_ = 1;  // the weekday a week begins on, from Sunday (0)
    std::bitset<60> hours_, minutes_, seconds_;
    std::bitset<7> weekdays_;  // Sunday first
    std::bitset<13> months_;   // 1..12
    std::vector<int> monthDays_, yearDays_;
};

// Whether a weekly or monthly rule has any period from its start to `last` with a day of
// the rule (its BY parts can rule out every period: BYMONTH=2;BYMONTHDAY=30). libical's
// iterator steps through period after period looking for one, for centuries: a rule
// without one is not given to it. Stops at the first period that has a day.
bool periodsCanOccur(const icalrecurrencetype& r, const CivilTime& start, const CivilTime& last,
                     Budget& budget, bool& tooCostly) {
    const std::vector<int> months = byValues(r.by_month), monthDays = byValues(r.by_month_day),
                           yearDays = byValues(r.by_year_day), setPos = byValues(r.by_set_pos),
                           days = byValues(r.by_day);
    const int interval = std::max(1, static_cast<int>(r.interval));
    std::size_t timesPerDay = 1;
    for (std::size_t n :
         {byValues(r.by_hour).size(), byValues(r.by_minute).size(), byValues(r.by_second).size()}) {
        timesPerDay *= std::max<std::size_t>(n, 1);
    }
    // Whether `count` days of a period can give an occurrence after BYSETPOS.
    const auto enough = [&](std::size_t count) {
        if (count == 0) return false;
        if (setPos.empty()) return true;
        for (int p : setPos) {
            if (static_cast<std::size_t>(std::abs(p)) <= count * timesPerDay) return true;
        }
        return false;
    };
    const auto dayOk = [&](int year, int month, int day, bool monthly) {
        if (!months.empty() && std::find(months.begin(), months.end(), month) == months.end()) {
            return false;
        }
        const int length = daysInMonth(month, year);
        if (!monthDays.empty() && !countedDayMatches(monthDays, day, length)) return false;
        if (!yearDays.empty()) {
            const auto yday =
                static_cast<int>(dayNumber(year, month, day) - dayNumber(year, 1, 1)) + 1;
            const int yearLength =
                static_cast<int>(dayNumber(year + 1, 1, 1) - dayNumber(year, 1, 1));
            if (!countedDayMatches(yearDays, yday, yearLength)) return false;
        }
        if (monthly && !days.empty()) {
            const int weekday = weekdayOf(day, month, year);  // 0 Sunday
            bool any = false;
            for (int v : days) {
                const auto s = static_cast<short>(v);
                if (static_cast<int>(icalrecurrencetype_day_day_of_week(s)) - 1 != weekday)
                    continue;
                const int pos = icalrecurrencetype_day_position(s);
                if (pos == 0 || (pos > 0 && (day - 1) / 7 + 1 == pos) ||
                    (pos < 0 && (length - day) / 7 + 1 == -pos)) {
                    any = true;
                }
            }
            if (!any) return false;
        }
        return true;
    };
    if (r.freq == ICAL_MONTHLY_RECURRENCE) {
        const std::int64_t endMonth = std::int64_t{last.year} * 12 + last.month - 1;
        for (std::int64_t m = std::int64_t{start.year} * 12 + start.month - 1; m <= endMonth;
             m += interval) {
            if (!budget.step()) {
                tooCostly = true;
                return false;
            }
            const int year = static_cast<int>(m / 12), month = static_cast<int>(m % 12) + 1;
            const int length = daysInMonth(month, year);
            std::size_t count = 0;
            if (monthDays.empty() && days.empty()) {
                count = start.day <= length && dayOk(year, month, start.day, true) ? 1 : 0;
            } else {
                for (int d = 1; d <= length; ++d) count += dayOk(year, month, d, true) ? 1 : 0;
            }
            if (enough(count)) return true;
        }
        return false;
    }
    // Weekly: the days of BYDAY (or the start's weekday) in each week of the rule.
    std::bitset<7> weekdays;  // 0 Sunday
    for (int v : days) {
        weekdays.set(static_cast<std::size_t>(
            icalrecurrencetype_day_day_of_week(static_cast<short>(v)) - 1));
    }
    if (weekdays.none())
        weekdays.set(static_cast<std::size_t>(weekdayOf(start.day, start.month, start.year)));
    const std::int64_t startDay = dayNumber(start.year, start.month, start.day);
    const std::int64_t endDay = dayNumber(last.year, last.month, last.day);
    // 1970-01-01 was a Thursday (4).
    const int weekStart = r.week_start == ICAL_NO_WEEKDAY ? 1 : static_cast<int>(r.week_start) - 1;
    const std::int64_t firstWeek = startDay - floorMod(startDay + 4 - weekStart, 7);
    for (std::int64_t w = firstWeek; w <= endDay; w += 7 * std::int64_t{interval}) {
        if (!budget.step()) {
            tooCostly = true;
            return false;
        }
        std::size_t count = 0;
        for (std::int64_t d = w; d < w + 7; ++d) {
            if (!weekdays[static_cast<std::size_t>(floorMod(d + 4, 7))]) continue;
            const CalendarDate date = dateOf(std::chrono::sys_days{std::chrono::days{d}});
            count += dayOk(date.year, date.month, date.day, false) ? 1 : 0;
        }
        if (enough(count)) return true;
    }
    return false;
}

// What following an event's recurrence came to.
struct Recurrence {
    std::vector<CivilTime> starts;  // local, in order, each once, in the window
    int outside = 0;                // occurrences outside the window
    bool ruleRefused = false;       // a rule libical does not follow (a start after 3000)
    bool tooCostly = false;         // the budget ran out on it: nothing of it is imported
};

// Every occurrence of an event that starts at `start` (a DATE-TIME in a known zone or
// floating) whose local date lies in the window.
Recurrence recurrenceOf(icalcomponent* event, icalcomponent* cal, const ZonedTime& start,
                        const std::set<CivilTime>* moved, const ImportWindow& window,
                        Budget& budget) {
    Recurrence result;
    Occurrences occurrences(window, budget);
    for (icalproperty* p : propertiesOf(event, ICAL_EXDATE_PROPERTY)) {
        const ZonedTime z = zonedTime(p, icalproperty_get_exdate(p), cal);
        if (icaltime_is_date(z.time)) {
            // A date leaves out every occurrence of that day.
            if (isGregorianDate(z.time.year, z.time.month, z.time.day)) {
                occurrences.leaveOutDay(z.time.year, z.time.month, z.time.day);
            }
        } else if (auto local = localTime(z)) {
            occurrences.leaveOut(*local);
        }
    }
    if (moved) {
        for (const CivilTime& t : *moved) occurrences.leaveOut(t);
    }
    occurrences.sortLeftOut();

    const CivilTime startFields = fieldsOf(start.time);
    const CivilTime lastFields = civilOf(occurrences.scanLast());
    // The start is the first occurrence, taken once whatever the rules say of it.
    const std::int64_t startSeconds = civilSeconds(startFields);
    const auto takeSeconds = [&](std::int64_t seconds) {
        if (seconds == startSeconds) return true;
        return occurrences.take({icalTimeOf(civilOf(seconds), start.zone), start.zone, {}});
    };
    if (const auto local = localTime(start)) occurrences.startAt(*local);
    bool more = occurrences.take(start);
    std::set<std::string> rulesSeen;  // a rule written twice is followed once
    for (icalproperty* p : propertiesOf(event, ICAL_RRULE_PROPERTY)) {
        if (!more || occurrences.full()) break;
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (const IcalBuffer text{icalrecurrencetype_as_string_r(&rule)}) {
            if (!rulesSeen.insert(text.get()).second) continue;
        }
        if (rule.freq == ICAL_NO_RECURRENCE) {
            result.ruleRefused = true;
            continue;
        }
        const bool fineOnly =
            rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE ||
            rule.freq == ICAL_HOURLY_RECURRENCE || rule.freq == ICAL_DAILY_RECURRENCE;
        std::optional<FineRule> fine;
        if (fineOnly || rule.freq == ICAL_WEEKLY_RECURRENCE) fine = FineRule::of(rule, startFields);
        if (fineOnly && !fine) {
            result.tooCostly = true;
            return result;
        }
        if (fine) {
            if (!icaltime_is_null_time(rule.until)) {
                icaltimetype until = rule.until;
                if (icaltime_is_date(until)) {
                    until.hour = 23;
                    until.minute = 59;
                    until.second = 59;
                } else if (icaltime_is_utc(until) && start.zone) {
                    until = icaltime_convert_to_zone(until, const_cast<icaltimezone*>(start.zone));
                }
                const CivilTime u = fieldsOf(until);
                if (!isValidCivilTime(u)) {
                    result.ruleRefused = true;
                    continue;
                }
                fine->endAt(civilSeconds(u));
            }
            const Followed how =
                fine->follow(occurrences.scanFirst(), occurrences.scanLast(), budget, takeSeconds);
            if (how == Followed::TooCostly || budget.spent()) {
                result.tooCostly = true;
                return result;
            }
            continue;
        }
        bool tooCostly = false;
        if ((rule.freq == ICAL_WEEKLY_RECURRENCE || rule.freq == ICAL_MONTHLY_RECURRENCE) &&
            !periodsCanOccur(rule, startFields, lastFields, budget, tooCostly)) {
            if (tooCostly) {
                result.tooCostly = true;
                return result;
            }
            continue;  // no period of it has a day of it
        }
        const IcalIterator it(icalrecur_iterator_new(rule, start.time));
        if (!it) {
            result.ruleRefused = true;
            continue;
        }
        for (icaltimetype t = icalrecur_iterator_next(it.get()); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(it.get())) {
            if (!budget.step()) {
                result.tooCostly = true;
                return result;
            }
            t.zone = start.zone;
            if (fieldsOf(t) > lastFields) break;
            if (fieldsOf(t) == startFields) continue;
            if (!occurrences.take({t, start.zone, {}})) {
                more = false;
                break;
            }
        }
    }
    for (icalproperty* p : propertiesOf(event, ICAL_RDATE_PROPERTY)) {
        if (!more) break;
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        const icaltimetype value =
            icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        if (icaltime_is_null_time(value) || icaltime_is_date(value)) continue;
        if (!budget.step()) {
            result.tooCostly = true;
            return result;
        }
        more = occurrences.take(zonedTime(p, value, cal));
    }
    if (budget.spent()) {
        result.tooCostly = true;
        return result;
    }
    result.starts = occurrences.starts();
    result.outside = occurrences.outside();
    return result;
}

// ---- Time zones -------------------------------------------------------------------------

std::vector<icalcomponent*> componentsOf(icalcomponent* parent, icalcomponent_kind kind) {
    std::vector<icalcomponent*> all;
    for (icalcomponent* c = icalcomponent_get_first_component(parent, kind); c;
         c = icalcomponent_get_next_component(parent, kind)) {
        all.push_back(c);
    }
    return all;
}

// Makes the calendar's VTIMEZONEs cheap for libical to follow: an observance that recurs
// yearly starts in `fromYear` (libical works out every change from an observance's start,
// which may be the year 1); a zone with an observance that recurs more often than yearly is
// taken out of the calendar (its events then use the system's zone of that name, or local
// time). Gives the ids of the zones taken out.
std::vector<std::string> prepareZones(icalcomponent* cal, int fromYear) {
    std::vector<std::string> refused;
    for (icalcomponent* zone : componentsOf(cal, ICAL_VTIMEZONE_COMPONENT)) {
        std::vector<icalcomponent*> observances = componentsOf(zone, ICAL_XSTANDARD_COMPONENT);
        for (icalcomponent* c : componentsOf(zone, ICAL_XDAYLIGHT_COMPONENT)) {
            observances.push_back(c);
        }
        bool followable = true;
        for (icalcomponent* o : observances) {
            for (icalproperty* p : propertiesOf(o, ICAL_RRULE_PROPERTY)) {
                if (icalproperty_get_rrule(p).freq != ICAL_YEARLY_RECURRENCE) followable = false;
            }
        }
        if (!followable) {
            icalproperty* tzid = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
            const char* id = tzid ? icalproperty_get_tzid(tzid) : nullptr;
            refused.emplace_back(id ? id : "");
            icalcomponent_remove_component(cal, zone);
            const IcalComponent removed(zone);
            continue;
        }
        for (icalcomponent* o : observances) {
            icalproperty* dtstart = icalcomponent_get_first_property(o, ICAL_DTSTART_PROPERTY);
            icalproperty* rrule = icalcomponent_get_first_property(o, ICAL_RRULE_PROPERTY);
            if (!dtstart || !rrule) continue;
            const icalrecurrencetype rule = icalproperty_get_rrule(rrule);
            if (rule.count > 0) continue;  // its end is counted from its start
            if (!icaltime_is_null_time(rule.until) && rule.until.year < fromYear) continue;
            icaltimetype t = icalproperty_get_dtstart(dtstart);
            if (t.year >= fromYear || !isGregorianDate(t.year, t.month, t.day)) continue;
            t.year = fromYear;
            t.day = std::min(t.day, static_cast<int>(daysInMonth(t.month, t.year)));
            icalproperty_set_dtstart(dtstart, t);
        }
    }
    return refused;
}

// ---- The month files --------------------------------------------------------------------

struct MonthBook {
    LoadedMonth loaded;  // the month, and the file's name on disk or the organiser's
    // The slots this import filled: bit day * 22 + slot, both from 0.
    std::bitset<std::size_t{kMaxDaysInMonth} * kSlotsPerDay> setNow;
    int added = 0;
};

class MonthBooks {
  public:
    explicit MonthBooks(const std::string& dir) : store_(dir) {}

    // The month's book, read from its file the first time; nullptr when a file stands
    // there that cannot be read (error() then says which and why).
    MonthBook* get(MonthOfYear my) {
        if (auto it = books_.find(my); it != books_.end()) return &it->second;
        MonthBook book;
        book.loaded = store_.load(my);
        if (book.loaded.readError) {
            error_ = "Cannot read " + store_.pathOf(book.loaded.fileName) + ": " +
                     book.loaded.readError->message;
            return nullptr;
        }
        return &books_.emplace(my, std::move(book)).first->second;
    }

    const std::string& error() const { return error_; }

    // Saves every month that this import changed, in order, each under the write lock: the
    // month is read afresh (another program, the organiser or a sync, may have saved it since
    // it was first read), this import's additions are put into the slots that are still
    // empty, and it is written. An addition whose slot was filled meanwhile keeps the other
    // program's appointment and is taken off added, with a line. Stops at the first month
    // that cannot be saved: its line, and, when months were written before it, which were
    // and which were not; added then counts those written. False then.
    bool save(ImportReport& report, WriteLock* writeLock) {
        std::vector<MonthBook*> changed;
        for (auto& [my, book] : books_) {
            if (book.added > 0) changed.push_back(&book);
        }
        int saved = 0;
        for (std::size_t i = 0; i < changed.size(); ++i) {
            MonthBook& book = *changed[i];
            int filledMeanwhile = 0;
            std::optional<std::string> failure;
            try {
                const Result<MonthUpdate> done =
                    updateMonth(store_, writeLock, book.loaded.which, [&](Month& disk) {
                        Month::forEachSlot([&](DayIndex d, SlotIndex s) {
                            const auto bit = static_cast<std::size_t>(d.index()) * kSlotsPerDay +
                                             static_cast<std::size_t>(s.index());
                            if (!book.setNow[bit]) return;
                            std::optional<Appointment>& slot = disk.at(d, s);
                            if (!slot) {
                                slot = book.loaded.month.at(d, s);
                            } else if (slot != book.loaded.month.at(d, s)) {
                                ++filledMeanwhile;
                            }
                        });
                    });
                if (!done) failure = done.error().message;
            } catch (const std::bad_alloc&) {
                failure = "out of memory";
            }
            if (failure) {
                report.added = saved;
                report.lines.push_back("Cannot save " + store_.pathOf(book.loaded.fileName) + ": " +
                                       *failure);
                if (i > 0) {
                    std::string written, notWritten;
                    for (std::size_t k = 0; k < changed.size(); ++k) {
                        std::string& list = k < i ? written : notWritten;
                        list +=
                            (list.empty() ? "" : ", ") + store_.pathOf(changed[k]->loaded.fileName);
                    }
                    report.lines.push_back("Saved: " + written);
                    report.lines.push_back("Not saved: " + notWritten);
                }
                return false;
            }
            if (filledMeanwhile > 0) {
                report.added -= filledMeanwhile;
                book.added -= filledMeanwhile;
                report.lines.push_back(book.loaded.fileName + ": " +
                                       std::to_string(filledMeanwhile) +
                                       (filledMeanwhile == 1 ? " slot was" : " slots were") +
                                       " filled by another program during the import and kept");
            }
            saved += book.added;
        }
        return true;
    }

  private:
    MonthStore store_;
    std::map<MonthOfYear, MonthBook> books_;
    std::string error_;
};

// ---- Events -----------------------------------------------------------------------------

// Why an occurrence was not added, in the order the report names them.
enum class Skip { NoSlot, SlotTaken, OutsideYears, NoSuchDate };

const char* skipText(Skip s) {
    switch (s) {
        case Skip::NoSlot:
            return "no slot (before 8:00 AM or from 7:00 PM)";
        case Skip::SlotTaken:
            return "slot taken";
        case Skip::OutsideYears:
            return "outside the years 1 to 9999";
        case Skip::NoSuchDate:
            return "no such date or time";
    }
    return "";
}

struct Run {
    CivilTime first;
    int count = 0;
};

std::string eventLine(const std::string& summary, const std::string& start,
                      const std::string& why) {
    return "\"" + summary + "\" " + start + ": " + why;
}

constexpr const char* kTooCostly = "not imported: too costly to follow";

// The libical error that removed a recurrence property of the event, if any.
bool recurrenceUnreadable(icalcomponent* event) {
    for (icalproperty* p : propertiesOf(event, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(p);
        if (!text) continue;
        const std::string_view t(text);
        for (std::string_view name : {" RRULE ", " RDATE ", " EXDATE "}) {
            if (t.find(name) != std::string_view::npos) return true;
        }
    }
    return false;
}

bool recurs(icalcomponent* event) {
    return icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) ||
           icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
}

using Overrides = std::map<std::string, std::set<CivilTime>>;  // UID -> moved occurrences

class Importer {
  public:
    Importer(MonthBooks& books, const ImportSettings& settings, ImportReport& report)
        : books_(books),
          settings_(settings),
          budget_(settings.budget, settings.elapsed),
          report_(report) {}

    // Occurrences replaced by an event of their own (same UID, RECURRENCE-ID).
    void noteOverrides(icalcomponent* cal) {
        for (icalcomponent* e : eventsOf(cal)) {
            icalproperty* rid = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY);
            const char* uid = icalcomponent_get_uid(e);
            if (!rid || !uid) continue;
            const ZonedTime z = zonedTime(rid, icalproperty_get_recurrenceid(rid), cal);
            if (auto local = localTime(z)) overrides_[uid].insert(*local);
        }
    }

    // Events left because the budget was spent before them.
    int leftForCost() const { return leftForCost_; }

    // False when a month file it needs cannot be read: the import stops there.
    bool importEvent(icalcomponent* event, icalcomponent* cal, const TextOutline::Event& seen) {
        if (budget_.spent()) {
            ++leftForCost_;
            return true;
        }
        const char* rawSummary = icalcomponent_get_summary(event);
        const std::string summary =
            rawSummary || seen.titled ? seen.lead + (rawSummary ? rawSummary : "") : "(no title)";
        const std::string shown = printableText(summary);

        icalproperty* dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        if (!dtstart) {
            report_.lines.push_back("\"" + shown + "\": no start time");
            return true;
        }
        const ZonedTime start = zonedTime(dtstart, icalproperty_get_dtstart(dtstart), cal);
        const std::string startShown = startText(start);
        if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) {
            report_.lines.push_back(eventLine(shown, startShown, "cancelled"));
            return true;
        }
        if (icaltime_is_date(start.time)) {
            report_.lines.push_back(eventLine(shown, startShown, "all-day event"));
            return true;
        }
        if (!isValidCivilTime(fieldsOf(start.time))) {
            report_.lines.push_back(eventLine(shown, startShown, skipText(Skip::NoSuchDate)));
            return true;
        }
        if (!start.unknownZone.empty()) {
            report_.lines.push_back(
                eventLine(shown, startShown, "unknown time zone, taken as local time"));
        }
        if (recurrenceUnreadable(event)) {
            report_.lines.push_back(eventLine(shown, startShown, "its recurrence cannot be read"));
            return true;
        }

        std::vector<CivilTime> starts;
        bool ruleRefused = false;
        if (recurs(event)) {
            report_.recurring = true;
            const std::set<CivilTime>* moved = nullptr;
            if (!icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
                const char* uid = icalcomponent_get_uid(event);
                if (auto it = uid ? overrides_.find(uid) : overrides_.end();
                    it != overrides_.end()) {
                    moved = &it->second;
                }
            }
            Recurrence recurrence =
                recurrenceOf(event, cal, start, moved, settings_.window, budget_);
            if (recurrence.tooCostly) {
                report_.lines.push_back(eventLine(shown, startShown, kTooCostly));
                return true;
            }
            report_.outsideWindow += recurrence.outside;
            starts = std::move(recurrence.starts);
            ruleRefused = recurrence.ruleRefused;
        } else if (auto local = localTime(start)) {
            if (!budget_.step() || !budget_.occurrence()) {
                report_.lines.push_back(eventLine(shown, startShown, kTooCostly));
                return true;
            }
            starts.push_back(*local);
        }

        const SlotText text = slotTextOfSummary(summary);
        std::map<Skip, Run> skipped;
        std::optional<CivilTime> firstAdded;
        for (const CivilTime& s : starts) {
            const auto skip = [&](Skip why) {
                Run& run = skipped[why];
                if (run.count++ == 0) run.first = s;
            };
            if (s.year < 1 || s.year > 9999) {
                skip(Skip::OutsideYears);
                continue;
            }
            if (!isValidCivilTime(s)) {  // a floating RDATE as written
                skip(Skip::NoSuchDate);
                continue;
            }
            const auto slot = slotOfTime(s.hour, s.minute);
            if (!slot) {
                skip(Skip::NoSlot);
                continue;
            }
            MonthBook* book = books_.get({s.year, s.month});
            if (!book) return false;
            const DayIndex day = DayIndex::ofDayOfMonth(s.day);
            const SlotIndex at = SlotIndex::ofNumber(*slot);
            const std::size_t index = static_cast<std::size_t>(day.index()) * kSlotsPerDay +
                                      static_cast<std::size_t>(at.index());
            std::optional<Appointment>& target = book->loaded.month.at(day, at);
            if (target) {
                if (target->text() != text.bytes) {
                    skip(Skip::SlotTaken);
                } else if (!book->setNow[index]) {
                    ++report_.alreadyIn;
                }
                continue;
            }
            target = Appointment(text.bytes);
            book->setNow[index] = true;
            ++book->added;
            ++report_.added;
            if (s.minute % 30 != 0 || s.second != 0) ++report_.movedStarts;
            if (!firstAdded) firstAdded = s;
        }

        if (firstAdded && text.replaced) ++report_.notInCodePage;
        if (text.cut && firstAdded) {
            ++report_.cutSummaries;
            report_.lines.push_back(
                eventLine(shown, formatCivilTime(*firstAdded), "cut to 32 characters"));
        }
        for (const auto& [why, run] : skipped) {
            std::string when = formatCivilTime(run.first);
            if (run.count > 1) {
                when += " and " + std::to_string(run.count - 1) + " later occurrence" +
                        (run.count > 2 ? "s" : "");
            }
            report_.lines.push_back(eventLine(shown, when, skipText(why)));
        }
        if (ruleRefused) {
            report_.lines.push_back(
                eventLine(shown, startShown,
                          "its recurrence rule cannot be followed: later occurrences left out"));
        }
        return true;
    }

    static std::vector<icalcomponent*> eventsOf(icalcomponent* cal) {
        return componentsOf(cal, ICAL_VEVENT_COMPONENT);
    }

    const MonthBooks& books() const { return books_; }

  private:
    MonthBooks& books_;
    const ImportSettings& settings_;
    Budget budget_;
    ImportReport& report_;
    Overrides overrides_;
    int leftForCost_ = 0;
};

// The VCALENDARs of a parse: the root itself, or the calendars one after another.
std::vector<icalcomponent*> calendarsOf(icalcomponent* root) {
    std::vector<icalcomponent*> calendars;
    if (!root) return calendars;
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root);
    } else if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        calendars = componentsOf(root, ICAL_VCALENDAR_COMPONENT);
    }
    return calendars;
}

ImportReport refusal(const std::string& line) {
    ImportReport report;
    report.status = ImportStatus::Refused;
    report.lines.push_back(line);
    return report;
}

// libical does not survive an allocation that fails (its parser writes through the null
// pointer): the memory a parse takes, some 15 times the text, is asked for first, so that a
// run short of memory (ulimit -v, a strict overcommit) stops here, before libical starts.
// What is asked for is given back at once, untouched.
bool roomToParse(std::size_t textSize) {
    constexpr std::size_t kFactor = 24, kBase = std::size_t{32} << 20;
    if (textSize > (std::numeric_limits<std::size_t>::max() - kBase) / kFactor) return false;
    void* volatile room = std::malloc(textSize * kFactor + kBase);
    if (!room) return false;
    std::free(room);
    return true;
}

// Everything up to the saves: the report, and the months to save in books. libical's objects
// are gone when it returns.
ImportReport decide(std::string_view text, const ImportSettings& settings, MonthBooks& books) {
    ImportReport report;
    report.status = ImportStatus::Refused;
    report.window = settings.window;
    if (text.find('\0') != std::string_view::npos) {
        return refusal("Not iCalendar text: it holds a NUL byte; nothing imported");
    }
    if (!roomToParse(text.size())) throw std::bad_alloc();
    // The outline comes first: libical writes some faults of structure to standard error,
    // and frees components by recursion.
    TextOutline outline = outlineOf(text);
    if (!outline.problem.empty()) {
        return refusal("Not iCalendar text: " + printableText(outline.problem) +
                       "; nothing imported");
    }
    icalerror_set_errors_are_fatal(0);
    LineSource source(text);
    IcalParser parser(icalparser_new());
    if (!parser) throw std::bad_alloc();
    icalparser_set_gen_data(parser.get(), &source);
    const IcalComponent root(icalparser_parse(parser.get(), nextLine));
    parser.reset();
    const std::vector<icalcomponent*> calendars = calendarsOf(root.get());
    if (calendars.empty()) {
        return refusal("Not iCalendar text: no complete VCALENDAR in it; nothing imported");
    }

    Importer importer(books, settings, report);
    std::size_t eventCount = 0;
    for (icalcomponent* cal : calendars) {
        for (const std::string& id : prepareZones(cal, settings.window.first.year - 1)) {
            report.lines.push_back("Time zone \"" + printableText(id) +
                                   "\" of the calendar changes more often than yearly: not "
                                   "followed (the system's zone of that name or local time "
                                   "is used)");
        }
        importer.noteOverrides(cal);
        eventCount += Importer::eventsOf(cal).size();
    }
    std::vector<TextOutline::Event>& seen = outline.events;
    if (seen.size() != eventCount) {
        seen.assign(eventCount, {true, ""});  // out of step: no leads, what libical has
    }

    std::size_t n = 0;
    for (icalcomponent* cal : calendars) {
        for (icalcomponent* event : Importer::eventsOf(cal)) {
            if (!importer.importEvent(event, cal, seen[n++])) {
                return refusal(importer.books().error() + "; nothing imported");
            }
        }
    }
    if (importer.leftForCost() > 0) {
        report.lines.push_back(std::to_string(importer.leftForCost()) + " more event" +
                               (importer.leftForCost() == 1 ? "" : "s") + " " + kTooCostly +
                               " (the import's budget was spent)");
    }
    report.status = ImportStatus::Imported;
    return report;
}

std::string dateText(const Date& d) {
    TextLine text;
    text.number(d.year, 4, '0') << '-';
    text.number(d.month, 2, '0') << '-';
    text.number(d.day, 2, '0');
    return std::string(text.view());
}

std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

ImportReport importIcs(const std::string& dataDir, std::string_view text,
                       const ImportSettings& settings, WriteLock* writeLock) {
    MonthBooks books(dataDir);
    ImportReport report;
    try {
        report = decide(text, settings, books);
    } catch (const std::bad_alloc&) {
        return refusal("Out of memory; nothing imported");
    }
    if (report.status != ImportStatus::Imported) return report;
    if (!books.save(report, writeLock)) report.status = ImportStatus::SaveFailed;
    return report;
}

int importIcs(const std::string& dataDir, std::string_view text, const ImportSettings& settings,
              std::ostream& out, WriteLock* writeLock) {
    const ImportReport report = importIcs(dataDir, text, settings, writeLock);
    if (report.status != ImportStatus::Refused) {
        out << "Added " << counted(report.added, "appointment", "appointments");
        if (report.alreadyIn > 0) out << "; " << report.alreadyIn << " already there";
        out << ".\n";
        if (report.recurring) {
            out << "Recurring events followed from " << dateText(report.window.first) << " to "
                << dateText(report.window.last);
            if (report.outsideWindow > 0) {
                out << "; " << counted(report.outsideWindow, "occurrence", "occurrences")
                    << " outside it left out";
            }
            out << ".\n";
        }
        if (report.notInCodePage > 0) {
            out << counted(report.notInCodePage, "summary", "summaries")
                << " with characters outside the PC set, shown as '?'.\n";
        }
        if (report.cutSummaries > 0) {
            out << counted(report.cutSummaries, "summary", "summaries")
                << " cut to 32 characters.\n";
        }
        if (report.movedStarts > 0) {
            out << counted(report.movedStarts, "start", "starts")
                << " moved to the half hour of their slot (14:15 is in the 2:00 slot).\n";
        }
    }
    for (const std::string& line : report.lines) out << line << '\n';
    return report.status == ImportStatus::Imported ? 0 : 1;
}

}  // namespace korvelda::cli
