/*
 * Runs the command-line front inside the test process: argument lists become Options, and a
 * command turns those into an outcome holding a status, standard output text and standard error
 * text. Text commands, the export and the import have separate entry points, and the tests call
 * the one that fits the mode. Data lives in temporary directories, while today, the current time
 * and the character set are passed in, so results do not depend on the machine's clock or locale.
 * An import also needs a write lock on its target directory, made before the call.
 */
#include "cli/front.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "cli/tool_commands.hpp"
#include "core/month.hpp"
#include "platform/directory_write_lock.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"

namespace korvelda::cli {
namespace {

using korvelda::testing::record;
using korvelda::testing::TempDir;

// Used both when the options are parsed and when commands run, so relative days such as "-2" and
// the default day of a list start from the same date.
constexpr Date kToday{1985, 1, 3};
constexpr std::time_t kNow = 473562000;  // 1985-01-03 01:00 UTC

// Parses arguments that are expected to be valid. If parsing fails, the test is marked as failed
// and default Options are returned, since std::get on the wrong alternative would throw and hide
// the reason.
Options optionsFor(std::vector<std::string_view> args, std::string_view envDir = "") {
    auto parsed = parseOptions(args, Environment{envDir, kToday});
    EXPECT_TRUE(std::holds_alternative<Options>(parsed));
    return std::holds_alternative<Options>(parsed) ? std::get<Options>(parsed) : Options{};
}

TEST(Front, ScreenModesAreLeftToTheCaller) {
    // An empty result means that runTextCommand does not handle the mode, which differs from a
    // command that ran and printed nothing.
    EXPECT_FALSE(runTextCommand(optionsFor({}), kToday, kNow, "UTF-8"));
    EXPECT_FALSE(runTextCommand(optionsFor({"--keys"}), kToday, kNow, "UTF-8"));
    // The import takes the directory's lock first: the caller's work.
    EXPECT_FALSE(runTextCommand(optionsFor({"--import-ics", "x.ics"}), kToday, kNow, "UTF-8"));
    // The helper program's: the export is never made by the organiser's own program.
    EXPECT_FALSE(runTextCommand(optionsFor({"--export-ics"}), kToday, kNow, "UTF-8"));
    const auto help = runTextCommand(optionsFor({"-h"}), kToday, kNow, "UTF-8");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->status, 0);
    EXPECT_EQ(help->out, helpText());
    const auto version = runTextCommand(optionsFor({"-V"}), kToday, kNow, "UTF-8");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->out, "Korvelda 2.10\n");
}

TEST(Front, ListDefaultsToTodayAndConvertsToTheLocale) {
    TempDir dir;
    // The file holds code page 437 bytes: 0x82 is é and 0xCD is the double line. Day 3, slot 3 is
    // the 9:00 entry of kToday.
    dir.write("Jan85apt.dat", record(testing::recordIndex(3, 3), "Caf\x82 \xcd"));
    const Options options = optionsFor({"--list", "--dir", dir.path()});
    const auto utf8 = runTextCommand(options, kToday, kNow, "UTF-8");
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->status, 0);
    EXPECT_EQ(utf8->out, "Thursday January 3,1985\n 9:00 AM Café ═\n");
    EXPECT_EQ(utf8->err, "");
    // This is the name that the C locale gives for ASCII. The same options now yield one question
    // mark for each of the two characters that ASCII lacks.
    const auto ascii = runTextCommand(options, kToday, kNow, "ANSI_X3.4-1968");
    ASSERT_TRUE(ascii);
    EXPECT_EQ(ascii->out, "Thursday January 3,1985\n 9:00 AM Caf? ?\n");
    // Another day has nothing: no output, still status 0.
    const auto other = runTextCommand(options, {1985, 1, 4}, kNow, "UTF-8");
    // The options were parsed with January 3rd as today, yet the list is empty: without a date
    // argument, the day comes from the one passed to runTextCommand.
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 0);
    EXPECT_EQ(other->out, "");
}

TEST(Front, TheDataDirectoryComesFromTheVariableUnlessGiven) {
    TempDir env, given;
    env.write("notepad.dat", {1, 0, 'e', 'n', 'v'});
    given.write("notepad.dat", {1, 0, 'd', 'i', 'r'});
    EXPECT_EQ(runTextCommand(optionsFor({"--notes"}, env.path()), kToday, kNow, "UTF-8")->out,
              "1. env\n");
    // Both directories are usable and hold different notes, so the output shows which one was
    // read: -d wins over the variable.
    EXPECT_EQ(runTextCommand(optionsFor({"--notes", "-d", given.path()}, env.path()), kToday, kNow,
                             "UTF-8")
                  ->out,
              "1. dir\n");
}

TEST(Front, FailuresGoToStandardErrorWithTheirStatus) {
    TempDir dir;
    dir.write("file", {'x'});
    // A directory under the file's name exists but cannot be read as a file, even by root, whom
    // permission bits would not stop.
    ASSERT_EQ(::mkdir(dir.file("notepad.dat").c_str(), 0755), 0);
    dir.write("Jan85apt.dat", record(testing::recordIndex(3, 3), "Readable"));
    // January is readable and February is not, so the export meets a good month before the one
    // that fails.
    ASSERT_EQ(::mkdir(dir.file("Feb85apt.dat").c_str(), 0755), 0);
    struct Case {
        std::vector<std::string_view> args;
        int status;
        // Just the start is compared, so the rows can leave out the system's own wording at the
        // end of a message.
        std::string errStart;
    };
    const std::string missing = dir.file("missing");
    const std::string file = dir.file("file");
    // Status 2 goes with a data directory that cannot be used, status 1 with a file inside a
    // usable one that cannot be read.
    const Case cases[] = {
        {{"--list", "-d", missing},
         2,
         "korvelda: cannot use " + missing + " as the data directory: No such file"},
        {{"--notes", "-d", file},
         2,
         "korvelda: cannot use " + file + " as the data directory: not a directory\n"},
        {{"--notes", "-d", dir.path()}, 1, "korvelda: cannot read " + dir.file("notepad.dat")},
        {{"--export-ics", "-d", missing},
         2,
         "korvelda: cannot use " + missing + " as the data directory: No such file"},
        // Nothing half made reaches standard output: the month that cannot be read fails it.
        {{"--export-ics", "-d", dir.path()},
         1,
         "korvelda: Cannot read " + dir.file("Feb85apt.dat")},
    };
    for (const Case& c : cases) {
        const Options options = optionsFor(c.args);
        std::ostringstream calendar;
        // The export belongs to runToolCommand and writes to the stream given to it; the other
        // modes return their text in the outcome. Both paths must satisfy the same checks below.
        const auto outcome = isToolMode(options.mode)
                                 ? runToolCommand(options, kNow, calendar)
                                 : runTextCommand(options, kToday, kNow, "UTF-8");
        ASSERT_TRUE(outcome) << c.errStart;
        // The stream has to stay empty even where January could be read, so the output cannot be
        // written month by month as the files are loaded.
        EXPECT_EQ(calendar.str(), "") << c.errStart;
        EXPECT_EQ(outcome->status, c.status) << c.errStart;
        EXPECT_EQ(outcome->out, "") << c.errStart;
        // rfind with position 0 can match at the very beginning only, which makes this a "starts
        // with" test.
        EXPECT_EQ(outcome->err.rfind(c.errStart, 0), 0u) << outcome->err;
    }
    EXPECT_FALSE(::access(missing.c_str(), F_OK) == 0) << "a missing directory is not made";
}

// The export is UTF-8 whatever the locale (iCalendar has no other character set: it is not
// even told the locale), and the import reads what it wrote back into another directory.
TEST(Front, TheCalendarGoesOutWholeAndComesBackIn) {
    TempDir from, into;
    from.write("Jan85apt.dat", record(testing::recordIndex(3, 3), "Caf\x82"));
    std::ostringstream calendar;
    const auto exported =
        runToolCommand(optionsFor({"--export-ics", "01-1985", "-d", from.path()}), kNow, calendar);
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->status, 0);
    // The calendar text goes to the stream, so the outcome's own output stays empty.
    EXPECT_EQ(exported->out, "");
    EXPECT_NE(calendar.str().find("SUMMARY:Caf\u00e9\r\n"), std::string::npos) << calendar.str();
    // The time stamp is kNow in UTC, 01:00 on January 3rd, which keeps the exported text the same
    // on every run.
    EXPECT_NE(calendar.str().find("DTSTAMP:19850103T010000Z\r\n"), std::string::npos);

    std::istringstream in(calendar.str());
    // The name "-" selects the stream passed in, which takes the place of standard input here.
    const Result<std::string> input = readCalendarInput("-", in);
    ASSERT_TRUE(input) << input.error().message;
    platform::DirectoryWriteLock writeLock(into.path());
    const Outcome imported = importCalendar(optionsFor({"--import-ics", "-", "-d", into.path()}),
                                            *input, writeLock, kToday, {});
    EXPECT_EQ(imported.status, 0) << imported.err;
    // The import reports on standard error even when it succeeds, so the status, not an empty
    // error text, tells success from failure.
    EXPECT_EQ(imported.err, "korvelda: Added 1 appointment.\n");
    // The whole files are compared, so the character 0x82 must survive the way to UTF-8 and back,
    // and the record must return to the same day and slot.
    EXPECT_EQ(into.read("Jan85apt.dat"), from.read("Jan85apt.dat"));
}

// The months and the days of the command line reach the tools: the export's range, and the
// import's window written as days from today.
TEST(Front, TheExportsMonthsAndTheImportsDaysAreTheCommandLines) {
    TempDir dir;
    for (const char* name : {"Nov84apt.dat", "Dec84apt.dat", "Jan85apt.dat", "Feb85apt.dat"}) {
        // Each month's single appointment is named after its file, for example "Nov84", so the
        // summaries in the export reveal which months were included.
        dir.write(name, record(testing::recordIndex(3, 3), std::string(name, 5)));
    }
    std::ostringstream calendar;
    // The range is given in both month styles and includes both ends: December and January appear,
    // while November and February, just outside it, do not.
    const auto exported = runToolCommand(
        optionsFor({"--export-ics", "1984-12", "01-1985", "-d", dir.path()}), kNow, calendar);
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->status, 0) << exported->err;
    std::string summaries;
    for (std::size_t at = calendar.str().find("SUMMARY:"); at != std::string::npos;
         at = calendar.str().find("SUMMARY:", at + 1)) {
        // "SUMMARY:" is eight characters long, so the five-letter month name starts at offset 8
        // from the match.
        summaries += calendar.str().substr(at + 8, 5) + " ";
    }
    EXPECT_EQ(summaries, "Dec84 Jan85 ");

    // A weekly meeting on Mondays since December 3rd, 1984, taken from January 1st (two days
    // before today) to January 14th (eleven days after): the 7th and the 14th.
    TempDir into;
    const std::string weekly =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:w\r\n"
        "DTSTART:19841203T090000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Weekly\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    platform::DirectoryWriteLock writeLock(into.path());
    const Outcome imported = importCalendar(
        optionsFor({"--import-ics", "-", "-d", into.path(), "--from", "-2", "--to", "+11"}), weekly,
        writeLock, kToday, {});
    EXPECT_EQ(imported.status, 0) << imported.err;
    // Only the beginning of the report is fixed here; more text may follow the count.
    EXPECT_EQ(imported.err.rfind("korvelda: Added 2 appointments.\n", 0), 0u) << imported.err;
    const std::map<int, std::string> january = testing::monthRecords(into.read("Jan85apt.dat"));
    EXPECT_EQ(january.size(), 2u);
    // The meeting starts at 09:00, which is slot 3, on both Mondays.
    EXPECT_EQ(january.count(testing::recordIndex(7, 3)), 1u);
    EXPECT_EQ(january.count(testing::recordIndex(14, 3)), 1u);
    // The series begins in December, but those dates lie before the window, so no file may be
    // created for that month.
    EXPECT_FALSE(into.exists("Dec84apt.dat"));

    // One end past the other's default: the window runs from it for the default's length,
    // never backwards.
    TempDir later;
    platform::DirectoryWriteLock laterLock(later.path());
    const Outcome shifted =
        importCalendar(optionsFor({"--import-ics", "-", "-d", later.path(), "--from", "+1200"}),
                       weekly, laterLock, kToday, {});
    EXPECT_EQ(shifted.status, 0) << shifted.err;
    // 1200 days after January 3rd, 1985 is April 17th, 1988. The end lies 743 days after that, so
    // giving a late start moves the end along with it.
    EXPECT_NE(shifted.err.find("Recurring events followed from 1988-04-17 to 1990-04-30"),
              std::string::npos)
        << shifted.err;
}

TEST(Front, ACalendarFileThatCannotBeReadIsSaidSo) {
    TempDir dir;
    std::istringstream none;
    const Result<std::string> missing = readCalendarInput(dir.file("none.ics"), none);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message,
              "cannot read " + dir.file("none.ics") + ": No such file or directory");
    // On Linux a directory can be opened for reading and the error comes with the first read, so a
    // check at opening time alone would miss this case.
    const Result<std::string> directory = readCalendarInput(dir.path(), none);
    ASSERT_FALSE(directory);
    EXPECT_EQ(directory.error().message, "cannot read " + dir.path() + ": Is a directory");
    std::istringstream text("BEGIN:VCALENDAR\r\n");
    // The same call with "-" returns the stream's bytes unchanged, including the CR LF line end.
    const Result<std::string> piped = readCalendarInput("-", text);
    ASSERT_TRUE(piped);
    EXPECT_EQ(*piped, "BEGIN:VCALENDAR\r\n");
}

// No value means that the directory can be used. Otherwise the result is the bare message, without
// the program name and line end that the commands add when they print it.
TEST(Front, DataDirectoryCheck) {
    TempDir dir;
    dir.write("file", {'x'});
    EXPECT_EQ(dataDirProblem(dir.path()), std::nullopt);
    EXPECT_EQ(dataDirProblem("."), std::nullopt);
    EXPECT_EQ(dataDirProblem(dir.file("file")),
              "cannot use " + dir.file("file") + " as the data directory: not a directory");
    EXPECT_EQ(
        dataDirProblem(dir.file("none")),
        "cannot use " + dir.file("none") + " as the data directory: No such file or directory");
}

}  // namespace
}  // namespace korvelda::cli
