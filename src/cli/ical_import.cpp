#include "cli/ical_import.hpp"

#include <libical/ical.h>
#include <strings.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

#include "cli/ical_text.hpp"
#include "core/month.hpp"
#include "core/month_store.hpp"
#include "core/month_update.hpp"

namespace korvelda::cli {

namespace {

// More occurrences than this of one event (a rule every second or minute) are not followed:
// a year of half-hour slots is some 8000.
constexpr int kMaxOccurrences = 100000;

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// ---- Reading the text -------------------------------------------------------------------

// Feeds the parser the text a physical line at a time (the parser unfolds them). As
// libical's own reader does, it skips a byte order mark and takes CR for the line end of a
// text that has no LF at all.
struct LineSource {
    std::string_view text;
    std::size_t pos = 0;
};

char* nextLine(char* out, std::size_t size, void* data) {
    auto* source = static_cast<LineSource*>(data);
    if (source->pos == 0 && source->text.substr(0, 3) == "\xEF\xBB\xBF") source->pos = 3;
    if (source->pos >= source->text.size() || size < 2) return nullptr;
    const std::string_view rest = source->text.substr(source->pos);
    std::size_t end = rest.find('\n');
    bool crOnly = false;
    if (end == std::string_view::npos) {
        end = rest.find('\r');
        crOnly = end != std::string_view::npos;
    }
    const std::size_t n = std::min(end == std::string_view::npos ? rest.size() : end + 1, size - 1);
    std::memcpy(out, rest.data(), n);
    if (crOnly && n == end + 1) out[end] = '\n';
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
    // short ends inside a component), a line too long to parse. Empty when none.
    std::string problem;
    // libical drops the blanks that begin a property value; the summary keeps them. For
    // each VEVENT of a VCALENDAR, in the order of the text, the blanks that begin its
    // SUMMARY ("" without one).
    std::vector<std::string> leads;
};

TextOutline outlineOf(std::string_view text) {
    TextOutline outline;
    icalparser* parser = icalparser_new();
    if (!parser) {
        outline.problem = "out of memory";
        return outline;
    }
    LineSource source{text};
    icalparser_set_gen_data(parser, &source);
    std::vector<std::string> open;  // the components begun and not yet ended
    bool summarySeen = false;
    const auto inEvent = [&] {
        return open.size() == 2 && sameWord(open[0], "VCALENDAR") && sameWord(open[1], "VEVENT");
    };
    while (char* raw = icalparser_get_line(parser, nextLine)) {
        const std::string line(raw);
        icalmemory_free_buffer(raw);
        if (line.size() >= kMaxContentLine) {
            outline.problem =
                "a line longer than " + std::to_string(kMaxContentLine - 1) + " bytes";
            break;
        }
        const std::size_t nameEnd = line.find_first_of(";:");
        if (nameEnd == std::string::npos) continue;
        const std::string_view name = trimmed(std::string_view(line).substr(0, nameEnd));
        const std::string value(trimmed(std::string_view(line).substr(nameEnd + 1)));
        if (sameWord(name, "BEGIN")) {
            open.push_back(value);
            if (inEvent()) {
                outline.leads.emplace_back();
                summarySeen = false;
            }
        } else if (sameWord(name, "END")) {
            if (open.empty()) {
                outline.problem = "END:" + value + " without its BEGIN";
                break;
            }
            if (!sameWord(open.back(), value)) {
                outline.problem = "END:" + value + " does not close BEGIN:" + open.back();
                break;
            }
            open.pop_back();
        } else if (sameWord(name, "SUMMARY") && inEvent() && !summarySeen) {
            summarySeen = true;
            // The value begins after the first colon outside a quoted parameter value.
            std::size_t i = nameEnd;
            bool quoted = false;
            for (; i < line.size(); ++i) {
                if (line[i] == '"') quoted = !quoted;
                if (line[i] == ':' && !quoted) break;
            }
            const std::string_view rest =
                i < line.size() ? std::string_view(line).substr(i + 1) : std::string_view{};
            const std::size_t blanks = std::min(rest.find_first_not_of(" \t"), rest.size());
            // An all-blank summary is an all-blank appointment however many blanks it has.
            if (blanks < rest.size()) outline.leads.back() = std::string(rest.substr(0, blanks));
        }
    }
    if (outline.problem.empty() && !open.empty()) {
        outline.problem = "BEGIN:" + open.back() + " never ends (is the file cut short?)";
    }
    icalparser_free(parser);
    return outline;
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

// ---- Occurrences ------------------------------------------------------------------------

struct Occurrences {
    std::vector<CivilTime> starts;  // local, in order, each once
    bool capped = false;            // more than kMaxOccurrences
    bool ruleRefused = false;       // a rule libical does not follow (a start after 3000)
    std::string unknownZone;        // an RDATE or EXDATE in a zone that cannot be found
};

std::vector<icalproperty*> propertiesOf(icalcomponent* c, icalproperty_kind kind) {
    std::vector<icalproperty*> all;
    for (icalproperty* p = icalcomponent_get_first_property(c, kind); p;
         p = icalcomponent_get_next_property(c, kind)) {
        all.push_back(p);
    }
    return all;
}

// Every occurrence of an event that starts at `start` (a DATE-TIME in a known zone or
// floating), from its start up to the same time 12 months later.
Occurrences occurrencesOf(icalcomponent* event, icalcomponent* cal, const ZonedTime& start) {
    Occurrences result;
    std::vector<CivilTime> starts;
    icaltimetype bound = start.time;
    bound.year += 1;
    bound = icaltime_normalize(bound);
    const auto inWindow = [&](const icaltimetype& t) {
        return icaltime_compare(t, start.time) >= 0 && icaltime_compare(t, bound) < 0;
    };
    const auto add = [&](const ZonedTime& z) {
        if (auto local = localTime(z)) starts.push_back(*local);
    };

    add(start);
    for (icalproperty* p : propertiesOf(event, ICAL_RRULE_PROPERTY)) {
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(p), start.time);
        if (!it) {
            result.ruleRefused = true;
            continue;
        }
        int count = 0;
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(it)) {
            t.zone = start.zone;
            if (icaltime_compare(t, bound) >= 0) break;
            if (++count > kMaxOccurrences) {
                result.capped = true;
                break;
            }
            if (inWindow(t)) add({t, start.zone, {}});
        }
        icalrecur_iterator_free(it);
    }
    for (icalproperty* p : propertiesOf(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        const icaltimetype value =
            icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        if (icaltime_is_null_time(value) || icaltime_is_date(value)) continue;
        ZonedTime z = zonedTime(p, value, cal);
        if (!z.unknownZone.empty()) {
            result.unknownZone = z.unknownZone;
            return result;
        }
        if (inWindow(z.time)) add(z);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    for (icalproperty* p : propertiesOf(event, ICAL_EXDATE_PROPERTY)) {
        const ZonedTime z = zonedTime(p, icalproperty_get_exdate(p), cal);
        if (!z.unknownZone.empty()) {
            result.unknownZone = z.unknownZone;
            return result;
        }
        if (icaltime_is_date(z.time)) {
            // A date leaves out every occurrence of that day.
            std::erase_if(starts, [&](const CivilTime& s) {
                return s.year == z.time.year && s.month == z.time.month && s.day == z.time.day;
            });
        } else if (auto local = localTime(z)) {
            std::erase(starts, *local);
        }
    }
    result.starts = std::move(starts);
    return result;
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

    // Saves every month that this import changed, each under the write lock: the month is
    // read afresh (another program, the organiser or a sync, may have saved it since it was
    // first read), this import's additions are put into the slots that are still empty, and
    // it is written. An addition whose slot was filled meanwhile keeps the other program's
    // appointment and is taken off added, with a line. False when a month could not be
    // saved (its line in lines, its additions taken off added).
    bool save(ImportReport& report, WriteLock* writeLock) {
        bool ok = true;
        for (auto& entry : books_) {
            // Named, not bound: the lambda below uses it, and clang 14 captures no
            // structured binding.
            const MonthOfYear my = entry.first;
            MonthBook& book = entry.second;
            if (book.added == 0) continue;
            int filledMeanwhile = 0;
            const Result<MonthUpdate> done = updateMonth(store_, writeLock, my, [&](Month& disk) {
                Month::forEachSlot([&](DayIndex d, SlotIndex s) {
                    const std::size_t bit = static_cast<std::size_t>(d.index()) * kSlotsPerDay +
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
            if (!done) {
                report.lines.push_back("Cannot save " + store_.pathOf(book.loaded.fileName) + ": " +
                                       done.error().message);
                report.added -= book.added;
                ok = false;
            } else if (filledMeanwhile > 0) {
                report.added -= filledMeanwhile;
                book.added -= filledMeanwhile;
                report.lines.push_back(done->month.fileName + ": " +
                                       std::to_string(filledMeanwhile) +
                                       (filledMeanwhile == 1 ? " slot was" : " slots were") +
                                       " filled by another program during the import and kept");
            }
        }
        return ok;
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

std::string eventLine(const std::string& summary, const std::string& start, const char* why) {
    return "\"" + summary + "\" " + start + ": " + why;
}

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

using Overrides = std::map<std::string, std::set<CivilTime>>;  // UID -> moved occurrences

class Importer {
  public:
    Importer(const std::string& dir, ImportReport& report) : books_(dir), report_(report) {}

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

    // False when a month file it needs cannot be read: the import stops there.
    bool importEvent(icalcomponent* event, icalcomponent* cal, const std::string& lead) {
        const char* rawSummary = icalcomponent_get_summary(event);
        const std::string summary = lead + (rawSummary ? rawSummary : "");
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
            report_.lines.push_back(eventLine(shown, startShown, "unknown time zone"));
            return true;
        }
        if (recurrenceUnreadable(event)) {
            report_.lines.push_back(eventLine(shown, startShown, "its recurrence cannot be read"));
            return true;
        }

        Occurrences occurrences = occurrencesOf(event, cal, start);
        if (!occurrences.unknownZone.empty()) {
            report_.lines.push_back(
                eventLine(shown, startShown,
                          ("unknown time zone " + printableText(occurrences.unknownZone)).c_str()));
            return true;
        }
        if (!icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
            const char* uid = icalcomponent_get_uid(event);
            if (auto it = uid ? overrides_.find(uid) : overrides_.end(); it != overrides_.end()) {
                std::erase_if(occurrences.starts,
                              [&](const CivilTime& s) { return it->second.count(s) > 0; });
            }
        }

        const SlotText text = slotTextOfSummary(summary);
        std::map<Skip, Run> skipped;
        std::optional<CivilTime> firstAdded;
        for (const CivilTime& s : occurrences.starts) {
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
            if (!firstAdded) firstAdded = s;
        }

        if (text.cut && firstAdded) {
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
        if (occurrences.ruleRefused) {
            report_.lines.push_back(
                eventLine(shown, startShown,
                          "its recurrence rule cannot be followed: later occurrences left out"));
        }
        if (occurrences.capped) {
            report_.lines.push_back(
                eventLine(shown, startShown,
                          ("repeats more than " + std::to_string(kMaxOccurrences) +
                           " times; later occurrences left out")
                              .c_str()));
        }
        return true;
    }

    static std::vector<icalcomponent*> eventsOf(icalcomponent* cal) {
        std::vector<icalcomponent*> events;
        for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
            events.push_back(e);
        }
        return events;
    }

    MonthBooks& books() { return books_; }

  private:
    MonthBooks books_;
    ImportReport& report_;
    Overrides overrides_;
};

// The VCALENDARs of a parse: the root itself, or the calendars one after another.
std::vector<icalcomponent*> calendarsOf(icalcomponent* root) {
    std::vector<icalcomponent*> calendars;
    if (!root) return calendars;
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root);
    } else if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT);
             c; c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT)) {
            calendars.push_back(c);
        }
    }
    return calendars;
}

}  // namespace

ImportReport importIcs(const std::string& dataDir, std::string_view text, WriteLock* writeLock) {
    ImportReport report;
    report.status = ImportStatus::Refused;
    if (text.find('\0') != std::string_view::npos) {
        report.lines.push_back("Not iCalendar text: it holds a NUL byte; nothing imported");
        return report;
    }
    // The outline comes first: libical writes some faults of structure to standard error.
    TextOutline outline = outlineOf(text);
    if (!outline.problem.empty()) {
        report.lines.push_back("Not iCalendar text: " + printableText(outline.problem) +
                               "; nothing imported");
        return report;
    }
    icalerror_set_errors_are_fatal(0);
    LineSource source{text};
    icalparser* parser = icalparser_new();
    if (!parser) {
        report.lines.push_back("Cannot parse the calendar: out of memory; nothing imported");
        return report;
    }
    icalparser_set_gen_data(parser, &source);
    Component root(icalparser_parse(parser, nextLine));
    icalparser_free(parser);
    const std::vector<icalcomponent*> calendars = calendarsOf(root.get());
    if (calendars.empty()) {
        report.lines.push_back("Not iCalendar text: no complete VCALENDAR in it; nothing imported");
        return report;
    }

    Importer importer(dataDir, report);
    std::size_t eventCount = 0;
    for (icalcomponent* cal : calendars) {
        importer.noteOverrides(cal);
        eventCount += Importer::eventsOf(cal).size();
    }
    std::vector<std::string>& leads = outline.leads;
    if (leads.size() != eventCount) leads.assign(eventCount, "");  // out of step: no leads

    std::size_t n = 0;
    for (icalcomponent* cal : calendars) {
        for (icalcomponent* event : Importer::eventsOf(cal)) {
            if (!importer.importEvent(event, cal, leads[n++])) {
                report = ImportReport{};
                report.status = ImportStatus::Refused;
                report.lines.push_back(importer.books().error() + "; nothing imported");
                return report;
            }
        }
    }
    report.status = importer.books().save(report, writeLock) ? ImportStatus::Imported
                                                             : ImportStatus::SaveFailed;
    return report;
}

int importIcs(const std::string& dataDir, std::string_view text, std::ostream& out,
              WriteLock* writeLock) {
    const ImportReport report = importIcs(dataDir, text, writeLock);
    if (report.status != ImportStatus::Refused) {
        out << "Added " << report.added << (report.added == 1 ? " appointment" : " appointments");
        if (report.alreadyIn > 0) out << "; " << report.alreadyIn << " already there";
        out << ".\n";
    }
    for (const std::string& line : report.lines) out << line << '\n';
    return report.status == ImportStatus::Imported ? 0 : 1;
}

}  // namespace korvelda::cli
