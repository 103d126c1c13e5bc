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
    Notes,      // --notes
    ExportIcs,  // --export-ics [MM-YYYY]
    ImportIcs,  // --import-ics FILE
    Sync,       // --sync [--dry-run] [--force]
};

// The environment values the command line depends on.
struct Environment {
    std::string_view dataDir;  // KORVELDA_DIR; empty when unset
};

struct Options {
    Mode mode = Mode::Organiser;
    // --dir DIR, else KORVELDA_DIR, else "." (the current directory).
    std::string dataDir = ".";
    std::optional<Date> listDate;  // nullopt: today
    int listDays = 1;
    std::optional<MonthOfYear> exportMonth;  // nullopt: every month file of the directory
    std::string importFile;
    bool syncDryRun = false;  // --dry-run: say what --sync would do
    bool syncForce = false;   // --force: past the guard against mass deletion
};

// A command line that cannot be carried out: exit status 2.
struct OptionError {
    std::string message;    // without the leading "korvelda: " and the line end
    bool withUsage = true;  // the usage follows the message
};

std::variant<Options, OptionError> parseOptions(std::span<const std::string_view> args,
                                                const Environment& env);

// "korvelda: MESSAGE\n", then the usage when the error asks for it.
std::string errorText(const OptionError& error);

extern const char* const kVersionText;  // "Korvelda 2.10\n"
extern const char* const kUsageText;    // the usage lines
extern const char* const kHelpText;     // --help

}  // namespace korvelda::cli
