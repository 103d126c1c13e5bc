#include "cli/listing.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "calendar/month_file.hpp"
#include "core/cp437.hpp"
#include "core/data_files.hpp"
#include "core/dates.hpp"
#include "notepad/note_file.hpp"

namespace korvelda::cli {

namespace {

constexpr int kFirstAfternoonSlot = 9;  // 12:00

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

}  // namespace

std::string dayAgenda(const AppointmentTable& month, const Date& date) {
    std::string out;
    for (int s = 1; s <= kSlotsPerDay; ++s) {
        const AppointmentSlot& slot = month.slots[slotIndex(date.day, s)];
        if (slot.bytes[0] != kSlotInUse) continue;
        if (out.empty()) {
            char heading[64];
            std::snprintf(heading, sizeof heading, "%s %s %d,%d\n",
                          weekdayNames[weekdayOf(date.day, date.month, date.year)],
                          monthNames[date.month - 1], date.day, date.year);
            out += heading;
        }
        const std::string time =
            std::string(slotLabels[s - 1]) + (s < kFirstAfternoonSlot ? " AM" : " PM");
        appendLine(out, time, trimmedText(std::span(slot.bytes + 1, kSlotTextLength)));
    }
    return out;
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

Listing listAgenda(const std::string& dataDir, const Date& first, int days) {
    Listing listing;
    // One month's table at a time, read when the span enters the month.
    auto month = std::make_unique<AppointmentTable>();
    DayFlags dayFlags;
    int loadedYear = 0, loadedMonth = 0;
    std::vector<std::uint8_t> bytes;

    std::optional<Date> date = first;
    for (int n = 0; n < days && date; ++n, date = nextDay(*date)) {
        if (date->year != loadedYear || date->month != loadedMonth) {
            char name[calendar::kMonthFileNameSize];
            calendar::monthFileName(date->month, date->year, name);
            if (!readIfThere(dataDir, name, bytes, listing.error)) {
                listing.text.clear();
                return listing;
            }
            calendar::decodeMonthFile(bytes.data(), bytes.size(), *month, dayFlags);
            loadedYear = date->year;
            loadedMonth = date->month;
        }
        const std::string day = dayAgenda(*month, *date);
        if (day.empty()) continue;
        if (!listing.text.empty()) listing.text += '\n';
        listing.text += day;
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
