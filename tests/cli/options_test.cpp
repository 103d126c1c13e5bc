#include "cli/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvelda::cli {
namespace {

std::variant<Options, OptionError> parse(std::vector<std::string_view> args,
                                         std::string_view envDir = "") {
    return parseOptions(args, Environment{envDir});
}

TEST(Options, EveryOptionAndWhatItSets) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view envDir;
        Mode mode;
        std::string dataDir;
        std::optional<Date> listDate;
        int listDays;
    };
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
        {{"--dir", "-odd-name"}, "", Mode::Organiser, "-odd-name", {}, 1},
        {{"--notes", "--dir", "rel/dir"}, "", Mode::Notes, "rel/dir", {}, 1},
        // KORVELDA_DIR stands in for --dir; --dir wins; the last --dir wins.
        {{}, "/env", Mode::Organiser, "/env", {}, 1},
        {{"--dir", "/opt"}, "/env", Mode::Organiser, "/opt", {}, 1},
        {{"-d", "/a", "--dir=/b"}, "", Mode::Organiser, "/b", {}, 1},
    };
    for (const Case& c : cases) {
        std::string line;
        for (std::string_view a : c.args) line += std::string(a) + " ";
        const auto parsed = parse(c.args, c.envDir);
        ASSERT_TRUE(std::holds_alternative<Options>(parsed))
            << line << ": " << std::get<OptionError>(parsed).message;
        const Options& o = std::get<Options>(parsed);
        EXPECT_EQ(o.mode, c.mode) << line;
        EXPECT_EQ(o.dataDir, c.dataDir) << line;
        EXPECT_EQ(o.listDate, c.listDate) << line;
        EXPECT_EQ(o.listDays, c.listDays) << line;
    }
}

TEST(Options, InterchangeOptionsAreParsed) {
    const auto all = parse({"--export-ics"});
    ASSERT_TRUE(std::holds_alternative<Options>(all));
    EXPECT_EQ(std::get<Options>(all).mode, Mode::ExportIcs);
    EXPECT_EQ(std::get<Options>(all).exportMonth, std::nullopt);

    const auto one = parse({"--export-ics", "03-2026"});
    ASSERT_TRUE(std::holds_alternative<Options>(one));
    EXPECT_EQ(std::get<Options>(one).exportMonth, (MonthOfYear{2026, 3}));

    const auto in = parse({"--import-ics", "cal.ics", "-d", "/x"});
    ASSERT_TRUE(std::holds_alternative<Options>(in));
    EXPECT_EQ(std::get<Options>(in).mode, Mode::ImportIcs);
    EXPECT_EQ(std::get<Options>(in).importFile, "cal.ics");
    EXPECT_EQ(std::get<Options>(in).dataDir, "/x");
}

TEST(Options, ErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string_view> args;
        std::string message;
        bool withUsage;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus", true},
        {{"extra"}, "unknown option extra", true},
        {{"-x"}, "unknown option -x", true},
        {{"--help=yes"}, "unknown option --help=yes", true},
        {{"--dirs", "/x"}, "unknown option --dirs", true},
        {{"--list", "01-03-1985", "7", "8"}, "unknown option 8", true},
        {{"--notes", "01-03-1985"}, "unknown option 01-03-1985", true},
        {{"--help", "--version"}, "--help and --version cannot be used together", true},
        {{"--list", "--notes"}, "--list and --notes cannot be used together", true},
        {{"--keys", "--keys"}, "--keys and --keys cannot be used together", true},
        {{"--dir"}, "--dir needs a directory", true},
        {{"-d"}, "-d needs a directory", true},
        {{"--dir="}, "--dir needs a directory", true},
        {{"--dir", ""}, "--dir needs a directory", true},
        {{"--import-ics"}, "--import-ics needs a file", true},
        {{"--list", "13-01-2026"},
         "not a date: 13-01-2026 (write MM-DD-YYYY or YYYY-MM-DD, years 1-9999)",
         false},
        {{"--list", "02-29-1900"},
         "not a date: 02-29-1900 (write MM-DD-YYYY or YYYY-MM-DD, years 1-9999)",
         false},
        {{"--list", "01-03-1985", "0"}, "not a number of days from 1 to 366: 0", false},
        {{"--list", "01-03-1985", "367"}, "not a number of days from 1 to 366: 367", false},
        {{"--export-ics", "13-2026"}, "not a month: 13-2026 (write MM-YYYY, years 1-9999)", false},
    };
    for (const Case& c : cases) {
        std::string line;
        for (std::string_view a : c.args) line += std::string(a) + " ";
        const auto parsed = parse(c.args);
        ASSERT_TRUE(std::holds_alternative<OptionError>(parsed)) << line;
        const OptionError& e = std::get<OptionError>(parsed);
        EXPECT_EQ(e.message, c.message) << line;
        EXPECT_EQ(e.withUsage, c.withUsage) << line;
    }
}

TEST(Options, ErrorTextIsOneLineThenTheUsage) {
    EXPECT_EQ(errorText({"unknown option --bogus", true}),
              std::string("korvelda: unknown option --bogus\n") + kUsageText);
    EXPECT_EQ(errorText({"not a number of days from 1 to 366: 0", false}),
              "korvelda: not a number of days from 1 to 366: 0\n");
}

TEST(Options, HelpNamesEveryOptionAndVariable) {
    const std::string help = kHelpText;
    for (const char* word : {"--dir DIR", "-d,", "--list [DATE [DAYS]]", "--notes", "--keys",
                             "-h, --help", "-V, --version", "MM-DD-YYYY", "YYYY-MM-DD",
                             "KORVELDA_DIR", "KORVELDA_PRINTER", "KORVELDA_ALARM"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(help.rfind(kUsageText, 0), 0u) << "the help page opens with the usage";
}

}  // namespace
}  // namespace korvelda::cli
