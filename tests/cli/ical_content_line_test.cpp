// The export writes its events without libical: each summary line and each whole calendar
// must be the bytes libical makes of the same properties.
#include "cli/ical_content_line.hpp"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "cli/ical_export.hpp"
#include "cli/ical_handles.hpp"
#include "cli/ical_import.hpp"
#include "cli/ical_text.hpp"
#include "core/cp437.hpp"
#include "core/dates.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"

namespace korvelda::cli {
namespace {

using korvelda::testing::TempDir;

constexpr std::time_t kStamp = 1767270896;  // 2026-01-01 12:34:56 UTC

std::string libicalText(icalproperty* property) {
    const IcalBuffer text(icalproperty_as_ical_string_r(property));
    return text ? std::string(text.get()) : std::string("(no text)");
}

// The summary line as libical writes it.
std::string libicalSummaryLine(const std::string& summary) {
    const IcalProperty property(icalproperty_new_summary(summary.c_str()));
    return libicalText(property.get());
}

// libical's bytes with each line end it tears mended: it counts the CR LF in a piece's
// octets, so where a line's last piece falls just so it cuts the CR from its LF ("...\r" CR LF
// " \n") or puts the line end alone on a line (CR LF " \r\n"). The export keeps the line end
// with the last piece of its line.
std::string withWholeLineEnds(std::string text) {
    for (const std::string_view torn :
         {std::string_view{"\r\r\n \n"}, std::string_view{"\r\n \r\n"}}) {
        for (std::size_t at = text.find(torn); at != std::string::npos; at = text.find(torn, at)) {
            text.replace(at, torn.size(), "\r\n");
        }
    }
    return text;
}

std::string writtenSummaryLine(const std::string& summary) {
    std::string line = "SUMMARY:";
    appendEscapedText(line, summary);
    std::string out;
    appendFoldedLine(out, line);
    return out;
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string all;
    for (std::size_t k = 0; k < times; ++k) all += piece;
    return all;
}

// Every code page 437 byte as UTF-8, 1 to 255 (byte 0 shows as a blank).
std::string everyGlyph() {
    std::vector<std::uint8_t> bytes;
    for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<std::uint8_t>(b));
    return cp437ToUtf8(bytes);
}

TEST(IcalContentLine, SummaryLinesAreTheBytesLibicalWrites) {
    std::vector<std::string> summaries = {
        "",
        " ",
        "Lunch, then; tea \\ cake",
        ",;\\,;\\",
        "two\nlines\n",
        "a\r\nb\rc\bd\fe",
        "a\ttab and \"quotes\"",
        "text:with:colons",
        "   leading and trailing blanks   ",
        repeated("\u2550", 32),  // 32 characters of three bytes
        repeated("\u00E9", 32),
        repeated("\\", 40),
        repeated(";", 40),
        repeated(",a", 40),
        everyGlyph(),
    };
    // A glyph's UTF-8 alone and in runs, for every glyph.
    const std::string glyphs = everyGlyph();
    for (std::size_t i = 0; i < glyphs.size();) {
        const std::size_t length = decodeUtf8(glyphs, i).second;
        summaries.push_back(repeated(glyphs.substr(i, length), 40));
        i += length;
    }
    // Lines of every length about the fold, with a character of one, two and three bytes, a
    // blank or an escaped byte where the line is cut.
    for (const std::string tail : {"x", "\u00E9", "\u2550", " ", ";", ":", ",", "\\", "\n"}) {
        for (std::size_t n = 55; n <= 160; ++n) {
            summaries.push_back(std::string(n, 'a') + repeated(tail, 6));
            summaries.push_back(repeated(tail, 6) + std::string(n, 'a'));
            summaries.push_back(std::string(n, ' ') + tail);
            summaries.push_back(repeated(tail, n / tail.size()));
        }
    }
    for (const std::string& summary : summaries) {
        EXPECT_EQ(writtenSummaryLine(summary), withWholeLineEnds(libicalSummaryLine(summary)))
            << summary;
    }
}

// Where libical tears the line end (73 octets of a summary without a blank after its fold,
// or 74), the line's last piece keeps its CR LF, and every piece stays within 75 octets.
TEST(IcalContentLine, TheLastPieceOfALineKeepsItsLineEnd) {
    for (const std::size_t n : {72U, 73U, 74U}) {
        const std::string summary(n, 'a');
        const std::string written = writtenSummaryLine(summary);
        EXPECT_EQ(written, "SUMMARY:\r\n " + summary + "\r\n") << n;
        EXPECT_EQ(written.find("\r\r"), std::string::npos) << n;
    }
    const std::string boxes = repeated("\u2500", 24) + "x";  // 73 octets
    EXPECT_EQ(writtenSummaryLine(boxes), "SUMMARY:\r\n " + boxes + "\r\n");
}

TEST(IcalContentLine, RandomSummaryLinesAreTheBytesLibicalWrites) {
    std::mt19937 random(18);
    const std::array<std::string, 10> pieces = {"a",  " ",  ";",      ",",      ":",
                                                "\\", "\n", "\u00E9", "\u2550", "\U0001F600"};
    for (int run = 0; run < 5000; ++run) {
        std::string summary;
        const int count = std::uniform_int_distribution<int>(0, 120)(random);
        for (int k = 0; k < count; ++k) {
            summary += pieces.at(std::uniform_int_distribution<std::size_t>(0, 9)(random));
        }
        ASSERT_EQ(writtenSummaryLine(summary), withWholeLineEnds(libicalSummaryLine(summary)))
            << summary;
    }
}

// A text ends at a NUL, as libical's C string does.
TEST(IcalContentLine, EscapedTextEndsAtANul) {
    std::string out;
    appendEscapedText(out, std::string_view("a,b\0c;d", 7));
    EXPECT_EQ(out, "a\\,b");
}

// `value` in `width` decimal digits, zeros in front.
std::string digits(int value, std::size_t width) {
    std::string s = std::to_string(value);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

// The calendar libical makes of the same book: the VCALENDAR with its VERSION and PRODID,
// and one VEVENT for each appointment, its properties in the export's order.
std::string libicalCalendar(MonthOfYear my, const std::map<int, std::string>& slots) {
    const IcalComponent cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid(kIcsProductId));
    for (const auto& [index, text] : slots) {
        const int day = (index - 1) / kSlotsPerDay + 1, slot = (index - 1) % kSlotsPerDay + 1;
        if (day > daysInMonth(my.month, my.year)) continue;
        icaltimetype start = icaltime_null_time();
        start.year = my.year, start.month = my.month, start.day = day;
        start.hour = slotStartHour(slot), start.minute = slotStartMinute(slot);
        const icaltimetype end = icaltime_add(start, icaldurationtype_from_int(30 * 60));
        const std::string uid = "korvelda-" + digits(my.year, 4) + digits(my.month, 2) +
                                digits(day, 2) + "-" + digits(start.hour, 2) +
                                digits(start.minute, 2);
        std::array<std::uint8_t, kSlotTextLength> bytes{};
        std::copy(text.begin(), text.end(), bytes.begin());
        icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                              kStamp, 0, icaltimezone_get_utc_timezone())));
        icalcomponent_add_property(event, icalproperty_new_dtstart(start));
        icalcomponent_add_property(event, icalproperty_new_dtend(end));
        icalcomponent_add_property(event,
                                   icalproperty_new_summary(summaryOfSlotText(bytes).c_str()));
        icalcomponent_add_component(cal.get(), event);
    }
    const IcalBuffer text(icalcomponent_as_ical_string_r(cal.get()));
    return text ? std::string(text.get()) : std::string("(no text)");
}

// Seeded random months, of any bytes or of the bytes that need escaping, folding or a cut
// of trailing blanks, exported and built by libical.
TEST(IcalContentLine, RandomMonthsAreTheCalendarLibicalWrites) {
    std::mt19937 random(5545);
    const std::array<std::uint8_t, 12> tricky = {' ', ';', ',',  '\\', ':',  0,
                                                 10,  13,  0xCD, 0x82, 0xFF, 'a'};
    for (int run = 0; run < 25; ++run) {
        const MonthOfYear my{std::uniform_int_distribution<int>(1900, 2999)(random),
                             std::uniform_int_distribution<int>(1, 12)(random)};
        std::map<int, std::string> slots;
        for (int index = 1; index <= 31 * kSlotsPerDay; ++index) {
            if (std::uniform_int_distribution<int>(0, 3)(random) == 0) continue;
            std::string text(kSlotTextLength, ' ');
            const int kind = std::uniform_int_distribution<int>(0, 2)(random);
            const std::size_t used = std::uniform_int_distribution<std::size_t>(0, 32)(random);
            for (std::size_t k = 0; k < used; ++k) {
                const std::uint8_t b = kind == 0
                                           ? static_cast<std::uint8_t>(random() & 0xFF)
                                           : tricky.at(std::uniform_int_distribution<std::size_t>(
                                                 0, kind == 1 ? tricky.size() - 1 : 3)(random));
                text[k] = static_cast<char>(b);
            }
            slots[index] = text;
        }
        TempDir dir;
        std::vector<std::uint8_t> file;
        for (const auto& [index, text] : slots) {
            const auto r = testing::record(static_cast<unsigned>(index), text);
            file.insert(file.end(), r.begin(), r.end());
        }
        dir.write(monthFileName(my), file);
        const IcsExport result = exportIcs(dir.path(), my, kStamp);
        ASSERT_TRUE(result.ok) << result.error;
        ASSERT_EQ(result.text, withWholeLineEnds(libicalCalendar(my, slots)))
            << my.year << "-" << my.month;
    }
}

// What libical reads of one event: its UID, DTSTART, DTEND and SUMMARY ("" when it drops an
// empty one), and how many X-LIC-ERROR properties it adds.
struct ReadEvent {
    std::string uid, start, end, summary;
    int errors = 0;
    bool operator==(const ReadEvent&) const = default;
};

void PrintTo(const ReadEvent& e, std::ostream* out) {
    *out << e.uid << " " << e.start << "-" << e.end << " [" << e.summary << "] " << e.errors;
}

// The events libical reads from a calendar text, in order.
std::vector<ReadEvent> libicalReads(const std::string& text) {
    std::vector<ReadEvent> events;
    const IcalComponent cal(icalparser_parse_string(text.c_str()));
    if (!cal) return events;
    for (icalcomponent* e = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal.get(), ICAL_VEVENT_COMPONENT)) {
        const char* uid = icalcomponent_get_uid(e);
        const char* summary = icalcomponent_get_summary(e);
        events.push_back({uid ? uid : "", icaltime_as_ical_string(icalcomponent_get_dtstart(e)),
                          icaltime_as_ical_string(icalcomponent_get_dtend(e)),
                          summary ? summary : "",
                          icalcomponent_count_properties(e, ICAL_XLICERROR_PROPERTY)});
    }
    return events;
}

// Slot texts that are hard to write: the escaped bytes, blanks at either end, byte 0, and
// characters of two and three bytes in UTF-8 (é, ═, ▒) after 0 to 8 bytes of one octet, of
// two (an escaped comma) or of a fold point (a blank), so that the 75-octet fold falls at
// every place in and about a character. libical reads the export as it reads its own
// calendar of the same events, with the summary each slot gives (but its leading blanks);
// the import brings back each slot's text (byte 0 as a blank).
TEST(IcalContentLine, LibicalAndTheImportReadTheTrickyTextsBack) {
    std::vector<std::string> texts = {
        "",  // all blanks: a SUMMARY without value, which libical drops
        "Lunch, then; tea \\ cake",
        std::string(32, ','),
        std::string(32, ';'),
        std::string(32, '\\'),
        ":\\;,:\\;,",
        "   leading and trailing blanks   ",
        std::string(31, 'x') + "\xFF",  // a no-break space at the end is no blank to cut
        std::string("a\0b\0", 4),
        std::string(32, '\xCD'),
    };
    for (std::size_t k = 0; k <= 8; ++k) {
        for (const char c : {'\x82', '\xCD', '\xB1'}) {
            for (const char before : {'a', ',', ' '}) {
                texts.push_back(std::string(k, before) + std::string(kSlotTextLength - k, c));
            }
        }
    }
    const MonthOfYear march{2026, 3};
    std::map<int, std::string> slots;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string text = texts[i];
        text.resize(kSlotTextLength, ' ');
        slots[static_cast<int>(i) + 1] = text;
    }
    TempDir book;
    std::vector<std::uint8_t> file;
    for (const auto& [index, text] : slots) {
        const auto r = testing::record(static_cast<unsigned>(index), text);
        file.insert(file.end(), r.begin(), r.end());
    }
    book.write(monthFileName(march), file);
    const IcsExport exported = exportIcs(book.path(), march, kStamp);
    ASSERT_TRUE(exported.ok) << exported.error;

    const std::vector<ReadEvent> read = libicalReads(exported.text);
    EXPECT_EQ(read, libicalReads(libicalCalendar(march, slots)));
    ASSERT_EQ(read.size(), slots.size());
    std::size_t k = 0;
    for (const auto& [index, text] : slots) {
        std::array<std::uint8_t, kSlotTextLength> bytes{};
        std::copy(text.begin(), text.end(), bytes.begin());
        // libical drops the blanks a value begins with (the import keeps them).
        std::string summary = summaryOfSlotText(bytes);
        summary.erase(0, summary.find_first_not_of(' '));
        EXPECT_EQ(read[k].summary, summary) << index;
        EXPECT_EQ(read[k].errors, summary.empty() ? 1 : 0) << index;
        ++k;
    }

    TempDir dir;
    const ImportSettings year{{{2026, 1, 1}, {2026, 12, 31}}};
    const Result<ImportReport> report = importIcs(dir.path(), exported.text, year);
    ASSERT_TRUE(report) << report.error().message;
    EXPECT_FALSE(report->saveFailure);
    std::map<int, std::string> back = slots;
    for (auto& [index, text] : back) std::replace(text.begin(), text.end(), '\0', ' ');
    EXPECT_EQ(testing::monthRecords(dir.read(monthFileName(march))), back);
}

}  // namespace
}  // namespace korvelda::cli
