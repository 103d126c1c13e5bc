#include "cli/listing.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "core/cp437.hpp"
#include "core/data_files.hpp"
#include "core/dates.hpp"
#include "core/month_store.hpp"
#include "core/note_codec.hpp"

namespace korvelda::cli {

namespace {

constexpr int kFirstAfternoonSlot = 9;  // 12:00

// Stored text as UTF-8 without its trailing blanks: bytes that show as blank cells (0,
// 32, and 255, which also fills a record cut short).
std::string trimmedText(std::span<const std::uint8_t> bytes) {
    std::size_t n = bytes.size();
    while (n > 0 && isBlankCell(bytes[n - 1])) --n;
    return cp437ToUtf8(bytes.first(n));
}

// A line of a stored text after its prefix; no blank is left at the end of an empty text.
void appendLine(std::string& out, const std::string& prefix, const std::string& text) {
    out += prefix;
    if (!text.empty()) out += ' ' + text;
    out += '\n';
}

}  // namespace

std::string dayAgenda(const Month& month, const Date& date) {
    std::string out;
    for (int s = 1; s <= kSlotsPerDay; ++s) {
        const std::optional<Appointment>& slot =
            month.at(DayIndex::ofDayOfMonth(date.day), SlotIndex::ofNumber(s));
        if (!slot) continue;
        if (out.empty()) {
            char heading[64];
            std::snprintf(heading, sizeof heading, "%s %s %d,%d\n",
                          weekdayNames[weekdayOf(date.day, date.month, date.year)],
                          monthNames[date.month - 1], date.day, date.year);
            out += heading;
        }
        const std::string time =
            std::string(slotLabels[s - 1]) + (s < kFirstAfternoonSlot ? " AM" : " PM");
        appendLine(out, time, cp437ToUtf8(slot->trimmed()));
    }
    return out;
}

std::string notesText(const NoteTable& notes) {
    std::string out;
    for (int i = 1; i <= kNoteCount; ++i) {
        const std::optional<Note>& note = notes[NoteIndex::ofNumber(i)];
        if (!note) continue;
        appendLine(out, std::to_string(i) + ".", trimmedText(note->text()));
    }
    return out;
}

Listing listAgenda(const std::string& dataDir, const Date& first, int days) {
    std::string listing;
    // One month at a time, read when the span enters the month.
    const MonthStore store(dataDir);
    std::optional<LoadedMonth> month;

    std::optional<Date> date = first;
    for (int n = 0; n < days && date; ++n, date = nextDay(*date)) {
        if (!month || month->which != MonthOfYear{date->year, date->month}) {
            month = store.load({date->year, date->month});
            if (month->readError) {
                return Error{"cannot read " + store.pathOf(month->fileName) + ": " +
                             month->readError->message};
            }
        }
        const std::string day = dayAgenda(month->month, *date);
        if (day.empty()) continue;
        if (!listing.empty()) listing += '\n';
        listing += day;
    }
    return listing;
}

Listing listNotes(const std::string& dataDir) {
    const std::string path = dataPath(dataDir, resolveDataFileName(dataDir, "notepad.dat"));
    const Result<std::optional<FileContents>> read = readDataFile(path);
    if (!read) return Error{"cannot read " + path + ": " + read.error().message};
    NoteTable notes;
    if (*read) notes.notes = decodeNotesFile((*read)->bytes);
    return notesText(notes);
}

}  // namespace korvelda::cli
