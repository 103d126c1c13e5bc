/*
 * Checks how a command line becomes either filled-in Options or an OptionError, and the two texts
 * a user gets back: the error output and the help page. The tests hand lists of arguments to
 * parseOptions through one helper, which pairs them with an environment whose today is fixed. Big
 * tables cover the accepted and rejected lines, one row per line. A smaller test reads single
 * fields for the modes that the first table leaves out. No files are touched, so a name such as
 * cal.ics need not exist.
 */
#include "cli/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvelda::cli {
namespace {

// The last day of a year, so that relative dates must carry over: tomorrow is January 1, 2027, and
// -365 is December 31, 2025.
constexpr Date kToday{2026, 12, 31};

// Today is passed in rather than read from the clock, so the expected dates hold on whatever day
// the tests run. The arguments are views; here they point at string literals, which outlive the
// parsed result.
std::variant<Options, OptionError> parse(std::vector<std::string_view> args,
                                         std::string_view envDir = "") {
    return parseOptions(args, Environment{envDir, kToday});
}

// Labels a failing row with its command line. Each argument gets a blank after it, and an empty
// one shows only as an extra blank.
std::string joined(const std::vector<std::string_view>& args) {
    std::string line;
    for (std::string_view a : args) line += std::string(a) + " ";
    return line;
}

// For lines that must parse. An error is recorded as a failure with its message, and default
// Options go back, so the caller's later checks still run and may fail as well. ASSERT macros
// cannot be used here because they return without a value.
Options parsedOk(std::vector<std::string_view> args) {
    const auto parsed = parse(args);
    if (const auto* e = std::get_if<OptionError>(&parsed)) {
        ADD_FAILURE() << joined(args) << ": " << e->message;
        return {};
    }
    return std::get<Options>(parsed);
}

// Each row states the mode, directory and list values together, so an option that disturbs a field
// it should leave alone fails too.
TEST(Options, EveryOptionAndWhatItSets) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view envDir;
        Mode mode;
        std::string dataDir;
        // Empty when the line names no date; the parser does not put today in its place.
        std::optional<Date> listDate;
        // Stays 1 unless a count follows the date, in the other modes as well.
        int listDays;
    };
    // The place of a signed number decides its meaning. As the first value of --list, +2 is a
    // date, December 31 plus two days, so January 2, 2027; after a date it is a count, so -365 +2
    // means two days from December 31, 2025. A -3 in first place is a date with or without a --
    // before it.
    const Case cases[] = {
        {{}, "", Mode::Organiser, ".", {}, 1},
        {{"--help"}, "", Mode::Help, ".", {}, 1},
        {{"-h"}, "", Mode::Help, ".", {}, 1},
        {{"--version"}, "", Mode::Version, ".", {}, 1},
        {{"-V"}, "", Mode::Version, ".", {}, 1},
        {{"--keys"}, "", Mode::Keys, ".", {}, 1},
        {{"--notes"}, "", Mode::Notes, ".", {}, 1},
        {{"--list"}, "", Mode::List, ".", {}, 1},
        {{"--list", "01-03-1985"}, "", Mode::List, ".", Date{1985, 1, 3}, 1},
        {{"--list", "1985-01-03", "7"}, "", Mode::List, ".", Date{1985, 1, 3}, 7},
        // The values of --list end at the next option.
        {{"--list", "--dir", "/d"}, "", Mode::List, "/d", {}, 1},
        {{"--list", "01-03-1985", "-d", "/d"}, "", Mode::List, "/d", Date{1985, 1, 3}, 1},
        {{"--dir", "/data"}, "", Mode::Organiser, "/data", {}, 1},
        {{"-d", "/data"}, "", Mode::Organiser, "/data", {}, 1},
        {{"--dir=/data"}, "", Mode::Organiser, "/data", {}, 1},
        {{"-d/data"}, "", Mode::Organiser, "/data", {}, 1},
        {{"--di", "/data"}, "", Mode::Organiser, "/data", {}, 1},  // shortened
        {{"-d/d", "--list", "today"}, "", Mode::List, "/d", kToday, 1},
        // Days counted from today, and +N as the days after a date.
        {{"--list", "today"}, "", Mode::List, ".", kToday, 1},
        {{"--list", "tomorrow", "+7"}, "", Mode::List, ".", Date{2027, 1, 1}, 7},
        {{"--list", "yesterday", "3"}, "", Mode::List, ".", Date{2026, 12, 30}, 3},
        {{"--list", "+2"}, "", Mode::List, ".", Date{2027, 1, 2}, 1},
        {{"--list", "-3"}, "", Mode::List, ".", Date{2026, 12, 28}, 1},
        {{"--list", "-365", "+2"}, "", Mode::List, ".", Date{2025, 12, 31}, 2},
        {{"--list", "--", "-3", "7"}, "", Mode::List, ".", Date{2026, 12, 28}, 7},
        {{"-d", "/d", "--list", "--", "01-03-1985"}, "", Mode::List, "/d", Date{1985, 1, 3}, 1},
        {{"--dir", "-odd-name"}, "", Mode::Organiser, "-odd-name", {}, 1},
        {{"--notes", "--dir", "rel/dir"}, "", Mode::Notes, "rel/dir", {}, 1},
        // KORVELDA_DIR stands in for --dir; --dir wins; the last --dir wins.
        {{}, "/env", Mode::Organiser, "/env", {}, 1},
        {{"--dir", "/opt"}, "/env", Mode::Organiser, "/opt", {}, 1},
        {{"-d", "/a", "--dir=/b"}, "", Mode::Organiser, "/b", {}, 1},
    };
    for (const Case& c : cases) {
        const std::string line = joined(c.args);
        const auto parsed = parse(c.args, c.envDir);
        // Ends the test on an error, so the std::get below cannot throw. The message after << is
        // evaluated only on failure, when the variant does hold an OptionError.
        ASSERT_TRUE(std::holds_alternative<Options>(parsed))
            << line << ": " << std::get<OptionError>(parsed).message;
        const Options& o = std::get<Options>(parsed);
        EXPECT_EQ(o.mode, c.mode) << line;
        EXPECT_EQ(o.dataDir, c.dataDir) << line;
        EXPECT_EQ(o.listDate, c.listDate) << line;
        EXPECT_EQ(o.listDays, c.listDays) << line;
    }
}

// Covers the values that belong to one mode each, and the companion options that are accepted
// beside it.
TEST(Options, TheOtherModesAndTheirValues) {
    const Options all = parsedOk({"--export-ics"});
    EXPECT_EQ(all.mode, Mode::ExportIcs);
    // With no month given both ends stay empty, which keeps a full export apart from a range.
    EXPECT_EQ(all.exportFrom, std::nullopt);
    EXPECT_EQ(all.exportTo, std::nullopt);

    // One month is the range of that month; YYYY-MM as well as MM-YYYY.
    const Options one = parsedOk({"--export-ics", "03-2026"});
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(one.exportFrom, (MonthOfYear{2026, 3}));
    EXPECT_EQ(one.exportTo, (MonthOfYear{2026, 3}));
    // The two ends may be spelled differently, and the range may cross a year: November 2026 to
    // January 2027.
    const Options range = parsedOk({"--export-ics", "2026-11", "01-2027"});
    EXPECT_EQ(range.exportFrom, (MonthOfYear{2026, 11}));
    EXPECT_EQ(range.exportTo, (MonthOfYear{2027, 1}));

    // The -30 after --from is its value, not an option: thirty days back from December 31 is
    // December 1, 2026.
    const Options in =
        parsedOk({"--import-ics", "cal.ics", "-d", "/x", "--from", "-30", "--to=2027-06-30"});
    EXPECT_EQ(in.mode, Mode::ImportIcs);
    EXPECT_EQ(in.importFile, "cal.ics");
    EXPECT_EQ(in.dataDir, "/x");
    EXPECT_EQ(in.importFrom, (Date{2026, 12, 1}));
    EXPECT_EQ(in.importTo, (Date{2027, 6, 30}));
    // A lone dash is kept as the file's name and is not reported as an unknown option.
    EXPECT_EQ(parsedOk({"--import-ics", "-"}).importFile, "-");

    const Options search = parsedOk({"--search", "-dentist", "--format=line"});
    EXPECT_EQ(search.mode, Mode::Search);
    EXPECT_EQ(search.searchText, "-dentist");  // the value of --search, whatever it is
    EXPECT_EQ(search.listFormat, ListFormat::Line);
    // Heading is also the default, so this line mainly shows that the word is accepted; the Line
    // case above shows that --format changes the field.
    EXPECT_EQ(parsedOk({"--list", "--format", "heading"}).listFormat, ListFormat::Heading);
    EXPECT_EQ(parsedOk({"--list"}).listFormat, ListFormat::Heading);

    // --lead may stand before the mode it belongs to. Whether it has its --remind can therefore be
    // judged only once the whole line has been read.
    const Options remind = parsedOk({"--lead", "15", "--remind"});
    EXPECT_EQ(remind.mode, Mode::Remind);
    EXPECT_EQ(remind.remindLead, 15);
    EXPECT_EQ(parsedOk({"--remind"}).remindLead, 0);
    // 720 and 0 are the two ends of the accepted range; 721 and -1 are among the errors below.
    EXPECT_EQ(parsedOk({"--remind", "--lead=720"}).remindLead, 720);
    EXPECT_EQ(parsedOk({"--remind", "--lead=0"}).remindLead, 0);

    const Options sync = parsedOk({"--sync", "--dry-run"});
    EXPECT_EQ(sync.mode, Mode::Sync);
    EXPECT_TRUE(sync.syncDryRun);
    EXPECT_FALSE(sync.syncForce);
    EXPECT_TRUE(parsedOk({"--force", "--sync"}).syncForce);
}

// Messages are compared whole, so a change of wording in the parser has to be made here too.
TEST(Options, ErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string_view> args;
        std::string message;
        // True where the line itself is put together wrongly: an unknown, misplaced, clashing or
        // incomplete option. False where a value is in its place but is malformed, out of range or
        // in the wrong order.
        bool withUsage;
    };
    // The ending shared by the date errors, whichever option the date was given to.
    const std::string kDateForms =
        " (write MM-DD-YYYY, YYYY-MM-DD, today, tomorrow, yesterday, +N or -N; years 1-9999)";
    // Some rows turn on how the line is split. In -hx the h is accepted and x is then read as a
    // second short option. After a date, -3 can no longer be a date and is looked up as an option.
    // A mode given twice clashes with itself, while a repeated --dir is allowed. In the last
    // --from row +2 is January 2 and +1 is January 1, so the range runs backwards.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus", true},
        {{"--bogus=1"}, "unknown option --bogus", true},
        {{"extra"}, "unexpected argument extra", true},
        {{"-x"}, "unknown option -x", true},
        {{"-3"}, "unknown option -3", true},  // a date only where --list takes one
        {{"-hx"}, "unknown option -x", true},
        {{"--help=yes"}, "--help takes no value", true},
        {{"--list=today"}, "--list takes no value", true},
        {{"--dirs", "/x"}, "unknown option --dirs", true},
        {{"--list", "01-03-1985", "7", "8"}, "unexpected argument 8", true},
        {{"--list", "today", "-3"}, "unknown option -3", true},
        {{"--list", "-d/d", "today"}, "unexpected argument today", true},  // values end
        {{"--notes", "01-03-1985"}, "unexpected argument 01-03-1985", true},
        {{"--notes", "--", "x"}, "unexpected argument x", true},
        {{"--export-ics", "01-2026", "02-2026", "03-2026"}, "unexpected argument 03-2026", true},
        {{"--remind", "--sync"}, "--remind and --sync cannot be used together", true},
        {{"--lead", "5"}, "--lead goes with --remind", true},
        {{"--list", "--dry-run"}, "--dry-run goes with --sync", true},
        {{"--notes", "--format=line"}, "--format goes with --list or --search", true},
        {{"--list", "--from", "today"}, "--from goes with --import-ics", true},
        {{"--search"}, "--search needs a text", true},
        {{"--search", ""}, "--search needs a text", true},
        {{"--remind", "--lead"}, "--lead needs a number of minutes", true},
        {{"--help", "--version"}, "--help and --version cannot be used together", true},
        {{"--list", "--notes"}, "--list and --notes cannot be used together", true},
        {{"--keys", "--keys"}, "--keys and --keys cannot be used together", true},
        {{"--dir"}, "--dir needs a directory", true},
        {{"-d"}, "-d needs a directory", true},
        {{"--dir="}, "--dir needs a directory", true},
        {{"--dir", ""}, "--dir needs a directory", true},
        {{"-d", ""}, "-d needs a directory", true},
        {{"--import-ics"}, "--import-ics needs a file", true},
        {{"--list", "13-01-2026"}, "not a date: 13-01-2026" + kDateForms, false},
        {{"--list", "02-29-1900"}, "not a date: 02-29-1900" + kDateForms, false},
        {{"--list", "Today"}, "not a date: Today" + kDateForms, false},
        {{"--list", "+"}, "not a date: +" + kDateForms, false},
        {{"--list", "01-03-1985", "0"}, "not a number of days from 1 to 366: 0", false},
        {{"--list", "01-03-1985", "367"}, "not a number of days from 1 to 366: 367", false},
        {{"--list", "today", "+0"}, "not a number of days from 1 to 366: +0", false},
        {{"--export-ics", "13-2026"},
         "not a month: 13-2026 (write MM-YYYY or YYYY-MM, years 1-9999)",
         false},
        {{"--export-ics", "02-2026", "01-2026"},
         "the first month of --export-ics comes after the last",
         false},
        {{"--import-ics", "f", "--from", "+2", "--to", "+1"},
         "the --from date comes after the --to date",
         false},
        {{"--import-ics", "f", "--to", "soon"}, "not a date: soon" + kDateForms, false},
        {{"--remind", "--lead", "721"}, "not a number of minutes from 0 to 720: 721", false},
        {{"--remind", "--lead", "-1"}, "not a number of minutes from 0 to 720: -1", false},
        {{"--list", "--format=json"}, "not a format: json (write line or heading)", false},
    };
    for (const Case& c : cases) {
        const std::string line = joined(c.args);
        const auto parsed = parse(c.args);
        // Stops at a line that was wrongly accepted, since std::get below would throw on it.
        ASSERT_TRUE(std::holds_alternative<OptionError>(parsed)) << line;
        const OptionError& e = std::get<OptionError>(parsed);
        EXPECT_EQ(e.message, c.message) << line;
        EXPECT_EQ(e.withUsage, c.withUsage) << line;
    }
}

TEST(Options, ErrorTextIsOneLineThenThePointerToHelp) {
    // The flag alone adds the second line. Each line carries the program's name and ends in a
    // newline.
    EXPECT_EQ(errorText({"unknown option --bogus", true}),
              "korvelda: unknown option --bogus\nkorvelda: try 'korvelda --help'\n");
    EXPECT_EQ(errorText({"not a number of days from 1 to 366: 0", false}),
              "korvelda: not a number of days from 1 to 366: 0\n");
}

TEST(Options, HelpNamesEveryOptionAndVariable) {
    const std::string help = helpText();
    // Looks for each piece anywhere in the page, so sections can be reordered, but a changed
    // spelling or spacing within a piece fails.
    for (const char* word : {"--dir DIR",
                             "-d,",
                             "--list [DATE [DAYS]]",
                             "--notes",
                             "--keys",
                             "-h, --help",
                             "-V, --version",
                             "MM-DD-YYYY",
                             "YYYY-MM-DD",
                             "today, tomorrow, yesterday",
                             "+N or -N",
                             "--search TEXT",
                             "--format=FORMAT",
                             "--remind",
                             "--lead MINUTES",
                             "--export-ics [FROM [TO]]",
                             "YYYY-MM",
                             "--import-ics FILE",
                             "--from DATE, --to DATE",
                             "--sync",
                             "--dry-run",
                             "--force",
                             "KORVELDA_DIR",
                             "KORVELDA_PRINTER",
                             "KORVELDA_ALARM",
                             "$2"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(help.rfind(kUsageText, 0), 0u) << "the help page opens with the usage";
    // It fits the terminal the organiser needs.
    for (std::size_t at = 0, end; at < help.size(); at = end + 1) {
        end = help.find('\n', at);
        // The length leaves out the newline, so a line of exactly 80 passes and one of 81 fails.
        EXPECT_LE(end - at, 80u) << help.substr(at, end - at);
    }
}

}  // namespace
}  // namespace korvelda::cli
