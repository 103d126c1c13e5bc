/*
 * Builds agenda, search and note listings as UTF-8 text in memory. Day listings pass through
 * dayText, which renders one day through a filter, and appendDay, which joins the days. listAgenda
 * walks a span of dates, while searchAgenda walks the months the store reports and filters with a
 * SlotTextMatcher. A listing is returned only when complete: a read error in a later month
 * discards the text gathered so far.
 */
#include "cli/listing.hpp"

#include <array>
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
#include "core/text_line.hpp"

namespace korvelda::cli {

namespace {

// Slots count from 1 at 8:00 in half hours, so eight of them fill the morning and the ninth begins
// at 8:00 plus 8 * 30 minutes.
constexpr int kFirstAfternoonSlot = 9;  // 12:00

// Stored text as UTF-8 without its trailing blanks: bytes that show as blank cells (0,
// 32, and 255, which also fills a record cut short).
std::string trimmedText(std::span<const std::uint8_t> bytes) {
    // The blanks are cut before the conversion, while each character is still one byte.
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

// Bytes from 128 up pass unchanged, so an accented small letter does not match its capital.
std::uint8_t capital(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// Every appointment of the day that `keep` keeps, as `format` prints them.
template <typename Keep>
std::string dayText(const Month& month, const Date& date, ListFormat format, Keep keep) {
    std::string out;
    for (int s = 1; s <= kSlotsPerDay; ++s) {
        // The table is indexed by the day alone, so the caller must pass the table of the month
        // that `date` lies in; year and month serve just for the printed date.
        const std::optional<Appointment>& slot =
            month.at(DayIndex::ofDayOfMonth(date.day), SlotIndex::ofNumber(s));
        // Unused and rejected slots are skipped before a heading is written, so a day with nothing
        // to show returns an empty string, which appendDay relies on.
        if (!slot || !keep(*slot)) continue;
        const std::string text = cp437ToUtf8(slot->trimmed());
        if (format == ListFormat::Line) {
            // Minutes since midnight: slot 4 gives 480 + 3 * 30 = 570, printed as 09:30.
            const int minutes = 8 * 60 + (s - 1) * 30;
            TextLine prefix;
            prefix.number(date.year, 4, '0') << '-';
            prefix.number(date.month, 2, '0') << '-';
            prefix.number(date.day, 2, '0') << ' ';
            prefix.number(minutes / 60, 2, '0') << ':';
            prefix.number(minutes % 60, 2, '0');
            appendLine(out, std::string(prefix.view()), text);
            continue;
        }
        // An empty `out` means that no slot has been kept yet, so the heading comes once, before
        // the first kept one.
        if (out.empty()) {
            TextLine heading;
            heading << weekdayNames[weekdayOf(date.day, date.month, date.year)] << ' '
                    << monthNames[date.month - 1] << ' ';
            heading.number(date.day) << ',';
            heading.number(date.year) << '\n';
            out += heading.view();
        }
        // The labels are indexed from 0 and the slots from 1: slot 9 takes slotLabels[8] and "
        // PM".
        appendLine(out, std::string(slotLabels[s - 1]) + (s < kFirstAfternoonSlot ? " AM" : " PM"),
                   text);
    }
    return out;
}

// Adds one day's text to a listing: an empty line between two days with headings.
void appendDay(std::string& listing, const std::string& day, ListFormat format) {
    if (day.empty()) return;
    // The separator goes before a day, not after it, so the listing neither starts nor ends with
    // an empty line.
    if (format == ListFormat::Heading && !listing.empty()) listing += '\n';
    listing += day;
}

constexpr auto kEverySlot = [](const Appointment&) { return true; };

}  // namespace

std::string dayAgenda(const Month& month, const Date& date) {
    return dayText(month, date, ListFormat::Heading, kEverySlot);
}

std::string notesText(const NoteTable& notes) {
    std::string out;
    for (int i = 1; i <= kNoteCount; ++i) {
        const std::optional<Note>& note = notes[NoteIndex::ofNumber(i)];
        // The numbers are the notes' own, not a running count: with notes 1 and 3 in use the
        // listing shows "1." and "3.".
        if (!note) continue;
        appendLine(out, std::to_string(i) + ".", trimmedText(note->text()));
    }
    return out;
}

Result<Month> readMonth(const std::string& dataDir, const MonthOfYear& month) {
    const MonthStore store(dataDir);
    LoadedMonth loaded = store.load(month);
    if (loaded.readError) {
        return Error{"cannot read " + store.pathOf(loaded.fileName) + ": " +
                     loaded.readError->message};
    }
    // `month` is a member of a local object, so without std::move the return would copy the whole
    // table.
    return std::move(loaded.month);
}

Listing listAgenda(const std::string& dataDir, const Date& first, int days, ListFormat format) {
    std::string listing;
    // One month at a time, read when the span enters the month.
    std::optional<MonthOfYear> loaded;
    auto month = std::make_unique<Month>();

    std::optional<Date> date = first;
    // nextDay can give no date; the span then ends early with fewer than `days` days.
    for (int n = 0; n < days && date; ++n, date = nextDay(*date)) {
        const MonthOfYear wanted{date->year, date->month};
        // An empty `loaded` differs from any month, so the first pass always reads. Four days from
        // December 30, 1985 read December at n = 0 and January at n = 2.
        if (loaded != wanted) {
            Result<Month> read = readMonth(dataDir, wanted);
            if (!read) return read.error();
            *month = std::move(*read);
            loaded = wanted;
        }
        appendDay(listing, dayText(*month, *date, format, kEverySlot), format);
    }
    return listing;
}

SlotTextMatcher::SlotTextMatcher(std::string_view text) {
    // 0 never stands for a character of the text: it marks the ones code page 437 lacks.
    for (std::uint8_t b : utf8ToCp437(text, 0)) {
        if (b == 0) possible_ = false;
        folded_.push_back(static_cast<char>(capital(b)));
    }
    // A text longer than a slot's 32 bytes cannot occur in one. An empty text stays possible and
    // is found in every appointment.
    if (folded_.size() > static_cast<std::size_t>(kSlotTextLength)) possible_ = false;
}

bool SlotTextMatcher::matches(const Appointment& appointment) const {
    if (!possible_) return false;
    std::array<char, kSlotTextLength> folded{};
    const Appointment::Text& bytes = appointment.text();
    // The whole stored text is folded, not the trimmed one, so blanks in the search text are
    // compared with the slot's blanks too.
    for (std::size_t k = 0; k < bytes.size(); ++k) folded[k] = static_cast<char>(capital(bytes[k]));
    // The length is passed explicitly because a slot may hold 0 bytes, which would end a C string
    // early.
    return std::string_view(folded.data(), folded.size()).find(folded_) != std::string_view::npos;
}

Listing searchAgenda(const std::string& dataDir, std::string_view text, ListFormat format) {
    std::string listing;
    const MonthStore store(dataDir);
    const Result<std::vector<MonthOfYear>> months = store.months();
    if (!months) {
        return Error{"cannot read " + (dataDir.empty() ? std::string(".") : dataDir) + ": " +
                     months.error().message};
    }
    const SlotTextMatcher matcher(text);
    const auto keep = [&](const Appointment& a) { return matcher.matches(a); };
    for (const MonthOfYear& m : *months) {
        const LoadedMonth loaded = store.load(m);
        // One unreadable month fails the whole search, so a listing cannot pass for complete when
        // a file was left out.
        if (loaded.readError) {
            return Error{"cannot read " + store.pathOf(loaded.fileName) + ": " +
                         loaded.readError->message};
        }
        // The real length of the month bounds the days: 28 passes for February 1985, 29 for
        // February 1984.
        const int days = daysInMonth(m.month, m.year);
        for (int day = 1; day <= days; ++day) {
            appendDay(listing, dayText(loaded.month, {m.year, m.month, day}, format, keep), format);
        }
    }
    return listing;
}

Listing listNotes(const std::string& dataDir) {
    const std::string path = dataPath(dataDir, resolveDataFileName(dataDir, "notepad.dat"));
    const Result<std::optional<FileContents>> read = readDataFile(path);
    if (!read) return Error{"cannot read " + path + ": " + read.error().message};
    NoteTable notes;
    // The two layers differ: a failed Result is a read error, handled above, while an empty
    // optional inside it means there is no file and leaves the table empty.
    if (*read) notes.notes = decodeNotesFile((*read)->bytes);
    return notesText(notes);
}

}  // namespace korvelda::cli
