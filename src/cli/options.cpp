#include "cli/options.hpp"

namespace korvelda::cli {

const char* const kVersionText = "Korvelda 2.10\n";

const char* const kUsageText =
    "Usage: korvelda [-d DIR]                        the organiser\n"
    "       korvelda [-d DIR] --list [DATE [DAYS]]   the appointments of some days\n"
    "       korvelda [-d DIR] --notes                the notes\n"
    "       korvelda [-d DIR] --export-ics [MM-YYYY] the appointments as iCalendar\n"
    "       korvelda [-d DIR] --import-ics FILE      iCalendar events into the book\n"
    "       korvelda [-d DIR] --sync [--dry-run] [--force]\n"
    "                                                two-way sync with a CalDAV server\n"
    "       korvelda --keys | --help | --version\n";

const char* const kHelpText =
    "Usage: korvelda [-d DIR]                        the organiser\n"
    "       korvelda [-d DIR] --list [DATE [DAYS]]   the appointments of some days\n"
    "       korvelda [-d DIR] --notes                the notes\n"
    "       korvelda [-d DIR] --export-ics [MM-YYYY] the appointments as iCalendar\n"
    "       korvelda [-d DIR] --import-ics FILE      iCalendar events into the book\n"
    "       korvelda [-d DIR] --sync [--dry-run] [--force]\n"
    "                                                two-way sync with a CalDAV server\n"
    "       korvelda --keys | --help | --version\n"
    "\n"
    "Korvelda is a desk organiser for an 80x25 terminal: a month calendar with the\n"
    "appointment book of a day, a clock with alarms and an hourly chime, a note pad,\n"
    "and an adding-machine calculator with a paper tape. Started without options it\n"
    "opens on its title screen; any key then shows the main menu.\n"
    "\n"
    "Main menu keys:\n"
    "  F1  Calendar          F2  Note Pad          F3  Time\n"
    "  F4  Print Calendar    F5  Calculator        F10 Quit\n"
    "\n"
    "Files, in the data directory (--dir, else KORVELDA_DIR, else the current one):\n"
    "  Jan85apt.dat      the appointments of one month: years 1900-1999 with two\n"
    "                    digits (Jan85apt.dat), other years with four (Dec2026apt.dat)\n"
    "  notepad.dat       the notes\n"
    "  LPT1.prn          printouts, unless KORVELDA_PRINTER names another place\n"
    "Only one Korvelda works in a directory at a time; it leaves no lock file there.\n"
    "\n"
    "Environment:\n"
    "  KORVELDA_DIR      the data directory when --dir is not given\n"
    "  KORVELDA_PRINTER  where printouts go: a path each printout is appended to (a\n"
    "                    file, or a device such as /dev/usb/lp0), or \"|command\" (such\n"
    "                    as \"|lp\") each printout is piped to as one job\n"
    "  KORVELDA_ALARM    a command run at every alarm and chime, as\n"
    "                    /bin/sh -c \"$KORVELDA_ALARM\" korvelda MESSAGE: $1 is the\n"
    "                    screen's message (\"It is now 9:01:00 AM\", for an appointment\n"
    "                    alarm followed by \" - 9:00 Dentist\"); it is not waited for\n"
    "                    and its output is thrown away. A desktop notification:\n"
    "                    KORVELDA_ALARM='notify-send Korvelda \"$1\"'\n"
    "  TERM              the terminal type; the screen needs at least 80x25\n"
    "\n"
    "Options:\n"
    "  -d, --dir DIR     keep the files in DIR, a directory that exists\n"
    "  --list [DATE [DAYS]]\n"
    "                    print the appointments of DATE (MM-DD-YYYY or YYYY-MM-DD,\n"
    "                    default today) and of the DAYS-1 days after it (DAYS 1-366,\n"
    "                    default 1)\n"
    "  --notes           print the notes in use, each with its number\n"
    "  --export-ics [MM-YYYY]\n"
    "                    print the appointments of that month, or of every month file,\n"
    "                    as one iCalendar calendar\n"
    "  --import-ics FILE merge the events of an iCalendar file (- for standard input)\n"
    "                    into the month files; a slot that holds an appointment keeps\n"
    "                    it, and what is skipped is said on standard error\n"
    "  --sync            one two-way sync of the month files with the CalDAV\n"
    "                    collection of sync.conf in the data directory; --dry-run\n"
    "                    says what it would do, --force goes past the guard that\n"
    "                    stops a run deleting more than half the synced events\n"
    "  --keys            shows the KeyCode and name of each key pressed, until F10:\n"
    "                    for a terminal whose keys do not arrive as they should\n"
    "  -h, --help        this page\n"
    "  -V, --version     the version\n"
    "\n"
    "--list, --notes and --export-ics only read the files: they work while the\n"
    "organiser is open. --import-ics works beside it too: the organiser shows the\n"
    "month on view as imported, or merges it with its own unsaved changes.\n"
    "\n"
    "Exit status: 0 after quitting or printing; 1 when a file could not be saved or\n"
    "read, or another Korvelda works in the directory; 2 for a wrong option, date or\n"
    "directory.\n";

namespace {

bool looksLikeOption(std::string_view arg) { return !arg.empty() && arg.front() == '-'; }

OptionError usageError(std::string message) { return {std::move(message), true}; }
OptionError valueError(std::string message) { return {std::move(message), false}; }

}  // namespace

std::variant<Options, OptionError> parseOptions(std::span<const std::string_view> args,
                                                const Environment& env) {
    Options options;
    std::string_view modeOption;  // as the user spelled it, for a clash
    std::optional<std::string_view> dir;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // The argument after this one when it is a value, not the next option.
        const auto takeValue = [&]() -> std::optional<std::string_view> {
            if (i + 1 < args.size() && !looksLikeOption(args[i + 1])) return args[++i];
            return std::nullopt;
        };

        Mode mode;
        if (arg == "--help" || arg == "-h") {
            mode = Mode::Help;
        } else if (arg == "--version" || arg == "-V") {
            mode = Mode::Version;
        } else if (arg == "--keys") {
            mode = Mode::Keys;
        } else if (arg == "--notes") {
            mode = Mode::Notes;
        } else if (arg == "--list") {
            mode = Mode::List;
            if (const auto date = takeValue()) {
                options.listDate = parseDate(*date);
                if (!options.listDate) {
                    return valueError("not a date: " + std::string(*date) +
                                      " (write MM-DD-YYYY or YYYY-MM-DD, years 1-9999)");
                }
                if (const auto days = takeValue()) {
                    const std::optional<int> n = parseDayCount(*days);
                    if (!n) {
                        return valueError("not a number of days from 1 to 366: " +
                                          std::string(*days));
                    }
                    options.listDays = *n;
                }
            }
        } else if (arg == "--export-ics") {
            mode = Mode::ExportIcs;
            if (const auto month = takeValue()) {
                options.exportMonth = parseMonthOfYear(*month);
                if (!options.exportMonth) {
                    return valueError("not a month: " + std::string(*month) +
                                      " (write MM-YYYY, years 1-9999)");
                }
            }
        } else if (arg == "--import-ics") {
            mode = Mode::ImportIcs;
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return usageError("--import-ics needs a file");
            }
            options.importFile = std::string(args[++i]);
        } else if (arg == "--sync") {
            mode = Mode::Sync;
        } else if (arg == "--dry-run" || arg == "--force") {
            (arg == "--dry-run" ? options.syncDryRun : options.syncForce) = true;
            continue;
        } else if (arg == "--dir" || arg == "-d" || arg.starts_with("--dir=")) {
            if (arg.starts_with("--dir=")) {
                dir = arg.substr(6);
            } else if (i + 1 < args.size()) {
                dir = args[++i];  // a directory may begin with '-'
            } else {
                dir = std::string_view{};
            }
            if (dir->empty()) {
                return usageError(std::string(arg.substr(0, 5)) + " needs a directory");
            }
            continue;
        } else {
            return usageError("unknown option " + std::string(arg));
        }

        if (!modeOption.empty()) {
            return usageError(std::string(modeOption) + " and " + std::string(arg) +
                              " cannot be used together");
        }
        modeOption = arg;
        options.mode = mode;
    }

    if ((options.syncDryRun || options.syncForce) && options.mode != Mode::Sync) {
        return usageError(std::string(options.syncDryRun ? "--dry-run" : "--force") +
                          " goes only with --sync");
    }
    if (dir) {
        options.dataDir = std::string(*dir);
    } else if (!env.dataDir.empty()) {
        options.dataDir = std::string(env.dataDir);
    }
    return options;
}

std::string errorText(const OptionError& error) {
    std::string text = "korvelda: " + error.message + "\n";
    if (error.withUsage) text += kUsageText;
    return text;
}

}  // namespace korvelda::cli
