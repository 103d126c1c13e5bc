/*
 * Writes month files and notepads into a temporary directory, lists or searches them, and compares
 * the whole text that comes back. A listing holds either its text or an error, and textOf and
 * errorOf turn both outcomes into strings, so one check can show that the other side stayed empty.
 * Agenda listings take a first day and a number of days, searches go through the month files of
 * the directory, and notes come from a single file. The matcher behind text searches is also tried
 * alone, on single slots. Expected times follow from the slot numbers given to recordIndex: slot 1
 * is 8:00 and each further slot is half an hour later.
 */
#include "cli/listing.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/month.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"

namespace korvelda::cli {
namespace {

using korvelda::testing::record;
using korvelda::testing::records;
using korvelda::testing::TempDir;

// For files that are not built from whole appointment records: plain text, or a record spelled out
// byte by byte.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The text of a listing ("" when it failed) and its error ("" when it did not).
std::string textOf(const Listing& l) { return l ? *l : ""; }
// Checking that this is empty matters where the text is empty too: it tells a listing that found
// nothing from one that failed.
std::string errorOf(const Listing& l) { return l ? "" : l.error().message; }

// Slots 9 and 10 are the noon hour, which must read 12 PM and not 0 PM; slot 14 is 14:30 and reads
// 2:30 PM. Hours of one digit get a blank in front, so the texts line up.
TEST(Agenda, ADayInSlotOrderWithTwelveHourTimes) {
    TempDir dir;
    // Written out of slot order: the listing follows the slots, not the file.
    dir.write("Jan85apt.dat", records({record(testing::recordIndex(3, 14), "Dentist"),
                                       record(testing::recordIndex(3, 3), "Staff meeting"),
                                       record(testing::recordIndex(3, 10), "Lunch with Ann"),
                                       record(testing::recordIndex(3, 9), "Noon call"),
                                       record(testing::recordIndex(3, 1), "Early"),
                                       record(testing::recordIndex(3, 22), "Last")}));
    const Listing l = listAgenda(dir.path(), {1985, 1, 3}, 1);
    EXPECT_EQ(errorOf(l), "");
    EXPECT_EQ(textOf(l),
              "Thursday January 3,1985\n"
              " 8:00 AM Early\n"
              " 9:00 AM Staff meeting\n"
              "12:00 PM Noon call\n"
              "12:30 PM Lunch with Ann\n"
              " 2:30 PM Dentist\n"
              " 6:30 PM Last\n");
}

TEST(Agenda, TextIsTrimmedAndEveryByteShownAsItsGlyph) {
    TempDir dir;
    // Two bytes of record number, then five of text. It has to be the last record written, because
    // bytes after it would be read as the rest of its text.
    std::vector<std::uint8_t> cutShort = record(testing::recordIndex(9, 5), "");
    cutShort.resize(2 + 5);  // "     " then the end of the file: the rest reads as 255
    // The split before "end" keeps its 'e' from being read as part of the hex escape. Slots 4 and
    // 5 show that a slot in use but without text is still listed, as its time alone with no blank
    // behind it.
    dir.write("Mar2026apt.dat",
              records({record(testing::recordIndex(9, 1), "Caf\x82 at 10   "),
                       record(testing::recordIndex(9, 2),
                              "bell\x07here\x0d\x0a"
                              "end"),
                       record(testing::recordIndex(9, 3), std::string("nul\0\0", 5)),
                       record(testing::recordIndex(9, 4), ""),  // in use, but blank
                       record(testing::recordIndex(9, 6), "  indented"), cutShort}));
    const Listing l = listAgenda(dir.path(), {2026, 3, 9}, 1);
    EXPECT_EQ(textOf(l),
              "Monday March 9,2026\n"
              " 8:00 AM Café at 10\n"
              " 8:30 AM bell•here♪◙end\n"
              " 9:00 AM nul\n"
              " 9:30 AM\n"
              "10:00 AM\n"
              "10:30 AM   indented\n");
}

// The five days touch two month files. December 29 and January 1 have no appointments and so get
// no heading, and the empty line stands between days that are printed, not after the last.
TEST(Agenda, ASpanCrossesMonthsAndAYearAndSkipsEmptyDays) {
    TempDir dir;
    dir.write("Dec2026apt.dat", records({record(testing::recordIndex(30, 3), "Packing"),
                                         record(testing::recordIndex(31, 21), "Party")}));
    dir.write("JAN2027APT.DAT",
              records({record(testing::recordIndex(2, 1), "Back")}));  // old disk name
    // One month past the span, so a listing that ran on too far would show it.
    dir.write("Feb2027apt.dat", records({record(testing::recordIndex(1, 1), "Not reached")}));
    const Listing l = listAgenda(dir.path(), {2026, 12, 29}, 5);  // Dec 29 to Jan 2
    EXPECT_EQ(errorOf(l), "");
    EXPECT_EQ(textOf(l),
              "Wednesday December 30,2026\n"
              " 9:00 AM Packing\n"
              "\n"
              "Thursday December 31,2026\n"
              " 6:00 PM Party\n"
              "\n"
              "Saturday January 2,2027\n"
              " 8:00 AM Back\n");

    // Two-digit names for 1999, four digits from 2000 on.
    dir.write("Dec99apt.dat", records({record(testing::recordIndex(31, 1), "Last of 1999")}));
    // The names change form between these two neighbouring days, so stepping from one month to the
    // next has to build the file name anew from the year.
    dir.write("Jan2000apt.dat", records({record(testing::recordIndex(1, 1), "First of 2000")}));
    EXPECT_EQ(textOf(listAgenda(dir.path(), {1999, 12, 31}, 2)),
              "Friday December 31,1999\n 8:00 AM Last of 1999\n\n"
              "Saturday January 1,2000\n 8:00 AM First of 2000\n");
}

// A month file has room for a 31st day whatever the month. Two days from April 30 are April 30 and
// May 1; the record for April 31 must neither get a heading nor turn up under May 1.
TEST(Agenda, DaysPastTheMonthsEndAreNotListed) {
    TempDir dir;
    dir.write("Apr2026apt.dat", records({record(testing::recordIndex(30, 1), "Last of April"),
                                         record(testing::recordIndex(31, 1), "No such day")}));
    dir.write("May2026apt.dat", records({record(testing::recordIndex(1, 2), "May Day")}));
    EXPECT_EQ(textOf(listAgenda(dir.path(), {2026, 4, 30}, 2)),
              "Thursday April 30,2026\n 8:00 AM Last of April\n\n"
              "Friday May 1,2026\n 8:30 AM May Day\n");
}

TEST(Agenda, NothingWithoutAppointmentsAndNothingPastTheLastYear) {
    TempDir dir;
    // A month without a file counts as empty, not as an error, even when that holds for the whole
    // span.
    EXPECT_EQ(textOf(listAgenda(dir.path(), {1985, 1, 1}, 366)), "");
    dir.write("Dec9999apt.dat", records({record(testing::recordIndex(31, 1), "The end")}));
    // 366 days would run into the year 10000, which no file name can express. The span ends
    // quietly at December 31, 9999.
    const Listing l = listAgenda(dir.path(), {9999, 12, 31}, 366);
    EXPECT_EQ(errorOf(l), "");
    EXPECT_EQ(textOf(l), "Friday December 31,9999\n 8:00 AM The end\n");
}

TEST(Agenda, AnUnreadableMonthGivesItsNameAndReasonAndNoText) {
    TempDir dir;
    dir.write("Jan85apt.dat", records({record(testing::recordIndex(31, 1), "Readable")}));
    // A directory in a month file's place cannot be read, even by root.
    ASSERT_EQ(::mkdir(dir.file("Feb85apt.dat").c_str(), 0755), 0);
    // The two days are January 31, which can be read, and February 1, which cannot. The text
    // already gathered for January must not come back with the error.
    const Listing l = listAgenda(dir.path(), {1985, 1, 31}, 2);
    EXPECT_EQ(textOf(l), "") << "a listing is printed whole or not at all";
    EXPECT_NE(errorOf(l).find("cannot read " + dir.file("Feb85apt.dat") + ": "), std::string::npos)
        << errorOf(l);
    // Longer than the prefix alone, so a reason follows the file name; its wording is left open
    // because it depends on the system.
    EXPECT_GT(errorOf(l).size(), ("cannot read " + dir.file("Feb85apt.dat") + ": ").size());
}

// Slot 12 is 13:30 here, with no AM or PM. Blanks in front of a text are kept after the one that
// separates it from the time, hence three before "Packing"; a slot without text ends right after
// its time. The tab at the end survives the trimming because it counts as a character.
TEST(AgendaLines, OneAppointmentALineWithTheIsoDateAnd24HourTime) {
    TempDir dir;
    dir.write("Dec2026apt.dat", records({record(testing::recordIndex(31, 22), "Party   "),
                                         record(testing::recordIndex(31, 1), "Early"),
                                         record(testing::recordIndex(31, 12), "tab\there\t"),
                                         record(testing::recordIndex(31, 9), ""),
                                         record(testing::recordIndex(30, 3), "  Packing")}));
    dir.write("Jan2027apt.dat", records({record(testing::recordIndex(2, 10), "Back")}));
    const Listing l = listAgenda(dir.path(), {2026, 12, 29}, 5, ListFormat::Line);
    EXPECT_EQ(errorOf(l), "");
    // No heading and no empty line between days; a tab is its glyph (a character, not a
    // blank), never a tab.
    EXPECT_EQ(textOf(l),
              "2026-12-30 09:00   Packing\n"
              "2026-12-31 08:00 Early\n"
              "2026-12-31 12:00\n"
              "2026-12-31 13:30 tab\u25cbhere\u25cb\n"
              "2026-12-31 18:30 Party\n"
              "2027-01-02 12:30 Back\n");
    // 29 days from December 1 end on the 29th, one day before the first appointment, which pins
    // the count as including the first day.
    EXPECT_EQ(textOf(listAgenda(dir.path(), {2026, 12, 1}, 29, ListFormat::Line)), "");
    // Years before 1000 keep four digits, so the lines sort as text.
    dir.write("Mar0999apt.dat", records({record(testing::recordIndex(5, 4), "Old")}));
    EXPECT_EQ(textOf(listAgenda(dir.path(), {999, 3, 5}, 1, ListFormat::Line)),
              "0999-03-05 09:30 Old\n");
}

// The files are written out of date order and their names would not sort by date either, so the
// order has to come from the year and month each name stands for. notes.txt holds the word but has
// no month file's name, and is passed over.
TEST(Search, EveryMonthFileInDateOrderCapitalsAndSmallLettersAlike) {
    TempDir dir;
    dir.write("Feb2027apt.dat", records({record(testing::recordIndex(3, 2), "dentist again")}));
    dir.write("Dec99apt.dat", records({record(testing::recordIndex(31, 1), "DENTIST"),
                                       record(testing::recordIndex(31, 5), "Lunch")}));
    dir.write("JAN2000APT.DAT", records({record(testing::recordIndex(1, 22), "Call the Dentist"),
                                         record(testing::recordIndex(1, 21), "Not him")}));
    // A day past the month's end is no day; the text found at the very end of a full slot.
    dir.write("Apr2026apt.dat",
              records({record(testing::recordIndex(31, 1), "Dentist"),
                       record(testing::recordIndex(2, 1), "xxxxxxxxxxxxxxxxxxxxxxxxxdentist")}));
    dir.write("notes.txt", bytesOf("Dentist"));
    const Listing lines = searchAgenda(dir.path(), "DeNtIsT", ListFormat::Line);
    EXPECT_EQ(errorOf(lines), "");
    EXPECT_EQ(textOf(lines),
              "1999-12-31 08:00 DENTIST\n"
              "2000-01-01 18:30 Call the Dentist\n"
              "2026-04-02 08:00 xxxxxxxxxxxxxxxxxxxxxxxxxdentist\n"
              "2027-02-03 08:30 dentist again\n");
    // In this form a search prints the day's heading too, but only the appointments that match.
    EXPECT_EQ(textOf(searchAgenda(dir.path(), "again", ListFormat::Heading)),
              "Wednesday February 3,2027\n 8:30 AM dentist again\n");
    EXPECT_EQ(textOf(searchAgenda(dir.path(), "nobody", ListFormat::Line)), "");
}

// The text sought is compared as bytes of the PC set, so a character must first have a byte there.
// If the euro sign were turned into '?' as on import, looking for it would find every question
// mark. Folding stops at A to Z: é is 130 and É is 144, and they stay different.
TEST(Search, OnlyLettersAToZFoldAndACharacterOutsideThePcSetIsFoundNowhere) {
    const auto slot = [](const std::string& text) { return Appointment::of(text); };
    struct Case {
        std::string text;
        std::string slotText;
        bool found;
    };
    // Text of 33 characters cannot stand in a slot of 32, so it matches nothing; cutting it to 32
    // first would wrongly find the slot full of x. A blank at the end of the text sought does
    // count, and meets the slot's padding.
    const Case cases[] = {
        {"caf\u00e9", "CAF\x82", true},   // é is byte 130 both ways
        {"CAF\u00c9", "caf\x82", false},  // É (144) is another byte, as on the screen
        {"\u20ac", "?", false},           // no euro sign in the set: not its '?' either
        {"?", "?", true},
        {"a b", "A B", true},
        {"lunch ", "Lunch", true},  // the blanks after the text are in the slot
        {std::string(33, 'x'), std::string(32, 'x'), false},
        {std::string(32, 'x'), std::string(32, 'X'), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SlotTextMatcher(c.text).matches(slot(c.slotText)), c.found) << c.text;
    }
}

TEST(Search, AnUnreadableMonthFileIsNamedAndNothingPrinted) {
    TempDir dir;
    // This file has a match, so the empty text below shows that a failure elsewhere discards
    // results already found.
    dir.write("Jan85apt.dat", records({record(testing::recordIndex(3, 1), "Dentist")}));
    ASSERT_EQ(::mkdir(dir.file("Feb85apt.dat").c_str(), 0755), 0);
    const Listing l = searchAgenda(dir.path(), "dentist", ListFormat::Line);
    EXPECT_EQ(textOf(l), "");
    // rfind from position 0 can only match at the very start, so this checks the beginning of the
    // message and leaves the system's reason open.
    EXPECT_EQ(errorOf(l).rfind("cannot read " + dir.file("Feb85apt.dat") + ": ", 0), 0u)
        << errorOf(l);
    // A directory that does not exist is an error for a search, not a search without results.
    EXPECT_EQ(
        errorOf(searchAgenda(dir.file("none"), "x", ListFormat::Line)).rfind("cannot read ", 0),
        0u);
}

TEST(Notes, EveryNoteInUseNumberedAndTrimmed) {
    using testing::notes::operator+;
    namespace notes = testing::notes;
    TempDir dir;
    // Written out of order, to show that the numbers and not the places in the file decide the
    // order. Notes run from 1 to 60, so 0 and 61 are left out. Note 30 is in use but blank and
    // keeps its line, with no blank after the point.
    dir.write("notepad.dat", notes::record(12, "twelve") + notes::record(1, "Buy stamps   ") +
                                 notes::record(60, "\x9c 5 for the \x01") + notes::record(30, "") +
                                 notes::record(0, "zero") + notes::record(61, "sixty-one"));
    const Listing l = listNotes(dir.path());
    EXPECT_EQ(errorOf(l), "");
    EXPECT_EQ(textOf(l), "1. Buy stamps\n12. twelve\n30.\n60. £ 5 for the ☺\n");
}

TEST(Notes, MissingIsEmptyAndUnreadableIsNamed) {
    TempDir dir;
    // A directory without a notepad is a normal state: no text and no error.
    EXPECT_EQ(textOf(listNotes(dir.path())), "");
    EXPECT_EQ(errorOf(listNotes(dir.path())), "");

    // The note number takes two bytes, low byte first, so 02 00 is note 2. The length 2 is given
    // because the literal would otherwise end before its 0 byte, and the 'f' of the text would be
    // taken for the high byte.
    dir.write("NOTEPAD.DAT", bytesOf(std::string("\x02\x00", 2) + "found by any case"));
    EXPECT_EQ(textOf(listNotes(dir.path())), "2. found by any case\n");

    // A fresh directory, because the first one already holds a notepad that is found under any
    // case, and a second name beside it would leave open which of them is read.
    TempDir other;
    ASSERT_EQ(::mkdir(other.file("notepad.dat").c_str(), 0755), 0);
    const Listing l = listNotes(other.path());
    EXPECT_EQ(textOf(l), "");
    EXPECT_EQ(errorOf(l).rfind("cannot read " + other.file("notepad.dat") + ": ", 0), 0u)
        << errorOf(l);
}

}  // namespace
}  // namespace korvelda::cli
