#include "cli/listing.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "calendar/month_file.hpp"
#include "cli/ical_export.hpp"
#include "core/cp437.hpp"
#include "core/data_files.hpp"
#include "core/dates.hpp"
#include "notepad/note_file.hpp"

namespace korvelda::cli {

namespace {

// Stored text as UTF-8 without its trailing blanks: bytes that show as blank cells (0,
// 32, and 255, which also fills a record cut short).
std::string trimmedText(std::span<const std::uint8_t> bytes) {
    std::size_t n = bytes.size();
    while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == 0 || bytes[n - 1] == 255)) --n;
    return cp437ToUtf8(bytes.first(n));
}

// A line of a stored text after its prefix; no blank is left at the end of an empty text.
void appendLine(std::string& out, const std::string& prefix, const std::string& text) {
    out += prefix;
    if (!text.empty()) out += ' ' + text;
    out += '\n';
}

// The data file `name` of dir, read whole; false with the message when it stands but
// cannot be read. A missing file reads as no bytes.
bool readIfThere(const std::string& dir, const char* name, std::vector<std::uint8_t>& bytes,
                 std::string& error) {
    const std::string path = dataPath(dir, resolveDataFileName(dir, name));
    const ReadResult read = readDataFile(path, bytes);
    if (read.status != ReadStatus::Unreadable) return true;
    error = "cannot read " + path + ": " + read.reason;
    return false;
}

constexpr int kFirstAfternoonSlot = 9;  // 12:00

std::uint8_t capital(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// Every slot in use of the day that `keep` keeps, as `format` prints them.
template <typename Keep>
std::string dayText(const AppointmentTable& month, const Date& date, ListFormat format, Keep keep) {
    std::string out;
    for (int s = 1; s <= kSlotsPerDay; ++s) {
        const AppointmentSlot& slot = month.slots[slotIndex(date.day, s)];
        if (slot.bytes[0] != kSlotInUse || !keep(slot)) continue;
        const std::string text = trimmedText(std::span(slot.bytes + 1, kSlotTextLength));
        char prefix[64];
        if (format == ListFormat::Line) {
            const int minutes = 8 * 60 + (s - 1) * 30;
            std::snprintf(prefix, sizeof prefix, "%04d-%02d-%02d %02d:%02d", date.year, date.month,
                          date.day, minutes / 60, minutes % 60);
            appendLine(out, prefix, text);
            continue;
        }
        if (out.empty()) {
            std::snprintf(prefix, sizeof prefix, "%s %s %d,%d\n",
                          weekdayNames[weekdayOf(date.day, date.month, date.year)],
                          monthNames[date.month - 1], date.day, date.year);
            out += prefix;
        }
        appendLine(out, std::string(slotLabels[s - 1]) + (s < kFirstAfternoonSlot ? " AM" : " PM"),
                   text);
    }
    return out;
}

// Adds one day's text to a listing: an empty line between two days with headings.
void appendDay(std::string& listing, const std::string& day, ListFormat format) {
    if (day.empty()) return;
    if (format == ListFormat::Heading && !listing.empty()) listing += '\n';
    listing += day;
}

constexpr auto kEverySlot = [](const AppointmentSlot&) { return true; };

}  // namespace

std::string dayAgenda(const AppointmentTable& month, const Date& date) {
    return dayText(month, date, ListFormat::Heading, kEverySlot);
}

std::string dayAgendaLines(const AppointmentTable& month, const Date& date) {
    return dayText(month, date, ListFormat::Line, kEverySlot);
}

std::string notesText(const NoteTable& notes) {
    std::string out;
    for (int i = 1; i <= kNoteCount; ++i) {
        const NoteLine& line = notes.lines[i];
        if (line.bytes[0] != kNoteInUse) continue;
        appendLine(out, std::to_string(i) + ".",
                   trimmedText(std::span(line.bytes + 1, kNoteTextLength)));
    }
    return out;
}

bool readMonthTable(const std::string& dataDir, const MonthOfYear& month, AppointmentTable& table,
                    std::string& error) {
    char name[calendar::kMonthFileNameSize];
    calendar::monthFileName(month.month, month.year, name);
    std::vector<std::uint8_t> bytes;
    if (!readIfThere(dataDir, name, bytes, error)) return false;
    DayFlags dayFlags;
    calendar::decodeMonthFile(bytes.data(), bytes.size(), table, dayFlags);
    return true;
}

Listing listAgenda(const std::string& dataDir, const Date& first, int days, ListFormat format) {
    Listing listing;
    // One month's table at a time, read when the span enters the month.
    auto month = std::make_unique<AppointmentTable>();
    std::optional<MonthOfYear> loaded;

    std::optional<Date> date = first;
    for (int n = 0; n < days && date; ++n, date = nextDay(*date)) {
        const MonthOfYear wanted{date->year, date->month};
        if (loaded != wanted) {
            if (!readMonthTable(dataDir, wanted, *month, listing.error)) {
                listing.text.clear();
                return listing;
            }
            loaded = wanted;
        }
        appendDay(listing.text, dayText(*month, *date, format, kEverySlot), format);
    }
    return listing;
}

SlotTextMatcher::SlotTextMatcher(std::string_view text) {
    // 0 never stands for a character of the text: it marks the ones code page 437 lacks.
    for (std::uint8_t b : utf8ToCp437(text, 0)) {
        if (b == 0) possible_ = false;
        folded_.push_back(capital(b));
    }
    if (folded_.size() > static_cast<std::size_t>(kSlotTextLength)) possible_ = false;
}

bool SlotTextMatcher::matches(const AppointmentSlot& slot) const {
    if (!possible_) return false;
    const std::size_t n = folded_.size();
    for (std::size_t at = 1; at + n <= 1 + static_cast<std::size_t>(kSlotTextLength); ++at) {
        std::size_t k = 0;
        while (k < n && capital(slot.bytes[at + k]) == folded_[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

Listing searchAgenda(const std::string& dataDir, std::string_view text, ListFormat format) {
    Listing listing;
    std::vector<MonthOfYear> months;
    if (!listMonthFiles(dataDir, months)) {
        listing.error = "cannot read " + (dataDir.empty() ? std::string(".") : dataDir) + ": " +
                        std::strerror(errno);
        return listing;
    }
    const SlotTextMatcher matcher(text);
    const auto keep = [&](const AppointmentSlot& slot) { return matcher.matches(slot); };
    auto month = std::make_unique<AppointmentTable>();
    for (const MonthOfYear& m : months) {
        if (!readMonthTable(dataDir, m, *month, listing.error)) {
            listing.text.clear();
            return listing;
        }
        const int days = daysInMonth(m.month, m.year);
        for (int day = 1; day <= days; ++day) {
            appendDay(listing.text, dayText(*month, {m.year, m.month, day}, format, keep), format);
        }
    }
    return listing;
}

Listing listNotes(const std::string& dataDir) {
    Listing listing;
    std::vector<std::uint8_t> bytes;
    if (!readIfThere(dataDir, "notepad.dat", bytes, listing.error)) return listing;
    auto notes = std::make_unique<NoteTable>();
    notepad::readNoteRecords(*notes, bytes.data(), bytes.size());
    listing.text = notesText(*notes);
    return listing;
}

}  // namespace korvelda::cli
