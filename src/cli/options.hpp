// The command line: what the user asked for and where the data directory is. The parser is
// pure: main reads the environment and hands in the values it needs.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/date_arg.hpp"

namespace korvelda::cli {

enum class Mode {
    Organiser,  // no option: the full-screen program
    Help,       // --help, -h
    Version,    // --version, -V
    Keys,       // --keys: the key diagnostic
    List,       // --list [DATE [DAYS]]
    Search,     // --search TEXT
    Notes,      // --notes
    ExportIcs,  // --export-ics [FROM [TO]]
    ImportIcs,  // --import-ics FILE [--from DATE] [--to DATE]
    Remind,     // --remind [--lead MINUTES]
    Sync,       // --sync [--dry-run] [--force]
};

// How --list and --search print an appointment.
enum class ListFormat {
    Heading,  // a heading for each day, then " 9:00 AM Dentist" lines
    Line,     // "2026-12-31 09:00 Dentist", one appointment a line
};

// The environment values the command line depends on.
struct Environment {
    std::string_view dataDir;  // KORVELDA_DIR; empty when unset
    Date today;                // the system clock's date: the days counted from today
};

constexpr int kMaxRemindLead = 720;  // minutes

struct Options {
    Mode mode = Mode::Organiser;
    // --dir DIR, else KORVELDA_DIR, else "." (the current directory).
    std::string dataDir = ".";
    std::optional<Date> listDate;  // nullopt: today
    int listDays = 1;
    ListFormat listFormat = ListFormat::Heading;  // --format, for --list and --search
    std::string searchText;                       // --search TEXT, never empty
    // --export-ics FROM [TO]: the months FROM to TO, both included (TO is FROM when only
    // FROM is given, never before it); both nullopt: every month file of the directory.
    std::optional<MonthOfYear> exportFrom, exportTo;
    std::string importFile;
    // --from DATE, --to DATE of --import-ics; nullopt: the import's own window.
    std::optional<Date> importFrom, importTo;
    int remindLead = 0;       // --lead MINUTES of --remind, 0 to kMaxRemindLead
    bool syncDryRun = false;  // --dry-run of --sync
    bool syncForce = false;   // --force of --sync
};

// A command line that cannot be carried out: exit status 2.
struct OptionError {
    std::string message;  // without the leading "korvelda: " and the line end
    // A second line points to --help (for an option or argument that is not understood;
    // a wrong value says its form in the message itself).
    bool withUsage = true;
};

// The arguments after the program's name, parsed as getopt_long does: "-dDIR", "-d DIR",
// "--dir=DIR", "--dir DIR", long options shortened as long as they stay unambiguous, "--"
// ends the options. The values of --list and --export-ics are the arguments that follow
// them; "-N" there is a date, not an option.
std::variant<Options, OptionError> parseOptions(std::span<const std::string_view> args,
                                                const Environment& env);

// "korvelda: MESSAGE\n", then "korvelda: try 'korvelda --help'\n" when the error asks for it.
std::string errorText(const OptionError& error);

extern const char* const kVersionText;  // "Korvelda 2.10\n"
extern const char* const kUsageText;    // the usage lines, with which --help opens
const std::string& helpText();          // --help: the usage lines, then the rest

}  // namespace korvelda::cli
