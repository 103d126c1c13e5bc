/*
 * Turns the command line into an Options value or an OptionError, and holds the usage and help
 * texts. parseOptions makes a Parser for one run: its loop hands each code from getopt_long to
 * step, plain arguments go to value, and finish checks the combinations once everything has been
 * read. step and value are tied together by expecting_, which says what the next plain argument
 * would mean. The first error ends the parse. getopt_long keeps its position and results in
 * globals (optind, optarg, optopt), so two parses must not run at the same time.
 */
#include "cli/options.hpp"

#include <getopt.h>

#include <array>
#include <string>
#include <vector>

namespace korvelda::cli {

const char* const kVersionText = "Korvelda 2.10\n";

// Nothing ties these texts to the parser: a new option needs an entry in kLongOptions, a case in
// Parser::step, and its lines here and in kHelpBody.
const char* const kUsageText =
    "Usage: korvelda [-d DIR]                          the organiser\n"
    "       korvelda [-d DIR] --list [DATE [DAYS]] [--format=line|heading]\n"
    "       korvelda [-d DIR] --search TEXT [--format=line|heading]\n"
    "       korvelda [-d DIR] --notes\n"
    "       korvelda [-d DIR] --remind [--lead MINUTES]\n"
    "       korvelda [-d DIR] --export-ics [FROM [TO]]\n"
    "       korvelda [-d DIR] --import-ics FILE [--from DATE] [--to DATE]\n"
    "       korvelda [-d DIR] --sync [--dry-run] [--force]\n"
    "       korvelda --keys | --help | --version\n";

// What --help prints after the usage lines.
const char* const kHelpBody =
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
    "                    digits (Jan85apt.dat), other years with four\n"
    "                    (Dec2026apt.dat)\n"
    "  notepad.dat       the notes\n"
    "  LPT1.prn          printouts, unless KORVELDA_PRINTER names another place\n"
    "Only one Korvelda works in a directory at a time; it leaves no lock file there.\n"
    "\n"
    "Environment:\n"
    "  KORVELDA_DIR      the data directory when --dir is not given\n"
    "  KORVELDA_PRINTER  where printouts go: a path each printout is appended to (a\n"
    "                    file, or a device such as /dev/usb/lp0), or \"|command\" (such\n"
    "                    as \"|lp\") each printout is piped to as one job\n"
    "  KORVELDA_ALARM    a command run at every alarm and chime, as /bin/sh -c\n"
    "                    \"$KORVELDA_ALARM\" korvelda MESSAGE KIND: $1 is the screen's\n"
    "                    message (\"It is now 9:01:00 AM\", for an appointment alarm\n"
    "                    followed by \" - 9:00 Dentist\"), $2 what rang: alarm,\n"
    "                    appointment or chime; it is not waited for and its output is\n"
    "                    thrown away. A desktop notification:\n"
    "                    KORVELDA_ALARM='notify-send Korvelda \"$1\"'\n"
    "  TERM              the terminal type; the screen needs at least 80x25\n"
    "\n"
    "Options:\n"
    "  -d, --dir DIR     keep the files in DIR, a directory that exists (also -dDIR,\n"
    "                    --dir=DIR)\n"
    "  --list [DATE [DAYS]]\n"
    "                    print the appointments of DATE (default today) and of the\n"
    "                    DAYS-1 days after it (DAYS 1-366, default 1, also +DAYS).\n"
    "                    DATE is MM-DD-YYYY, YYYY-MM-DD, today, tomorrow, yesterday,\n"
    "                    +N or -N (N days from today): --list today +7\n"
    "  --search TEXT     print the appointments of every month file whose text holds\n"
    "                    TEXT, capitals and small letters alike, in date order\n"
    "  --format=FORMAT   how --list and --search print: heading (a heading for each\n"
    "                    day, the default) or line (\"2026-12-31 09:00 Dentist\", one\n"
    "                    appointment a line, for scripts and status bars)\n"
    "  --notes           print the notes in use, each with its number\n"
    "  --remind          without the screen: at each appointment's start run\n"
    "                    KORVELDA_ALARM (or print the message on standard output,\n"
    "                    one line each), following the month files as they change,\n"
    "                    until SIGTERM, SIGINT or SIGHUP; one per directory\n"
    "  --lead MINUTES    with --remind: that many minutes (0-720, default 0) before\n"
    "                    each start\n"
    "  --export-ics [FROM [TO]]\n"
    "                    print the appointments of the month FROM, or of the months\n"
    "                    FROM to TO, or of every month file, as one iCalendar\n"
    "                    calendar (a month is MM-YYYY or YYYY-MM)\n"
    "  --import-ics FILE merge the events of an iCalendar file (- for standard input)\n"
    "                    into the month files; a slot that holds an appointment keeps\n"
    "                    it, and what is skipped is said on standard error\n"
    "  --from DATE, --to DATE\n"
    "                    with --import-ics: the days over which a recurring event is\n"
    "                    expanded (default from the first day of the month twelve\n"
    "                    months back to the last day of the month 24 months ahead);\n"
    "                    DATE as for --list\n"
    "  --sync            synchronise the month files with the CalDAV collection of\n"
    "                    sync.conf in the data directory\n"
    "  --dry-run         with --sync: say what would change, change nothing\n"
    "  --force           with --sync: go on where it would otherwise stop\n"
    "  --keys            shows the KeyCode and name of each key pressed, until F10:\n"
    "                    for a terminal whose keys do not arrive as they should\n"
    "  -h, --help        this page\n"
    "  -V, --version     the version\n"
    "  --                ends the options: what follows are values (--list -- -3)\n"
    "\n"
    "--list, --search, --notes and --export-ics only read the files: they work while\n"
    "the organiser is open. --import-ics works beside it too: the organiser shows the\n"
    "month on view as imported, or merges it with its own unsaved changes.\n"
    "\n"
    "Exit status: 0 after quitting or printing (--list and --search also when they\n"
    "found nothing); 1 when a file could not be saved or read, or another Korvelda\n"
    "works in the directory; 2 for a wrong option, date or directory.\n";

const std::string& helpText() {
    // Joined on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string text = std::string(kUsageText) + kHelpBody;
    return text;
}

namespace {

// The codes getopt_long gives the options without a short form.
enum LongOnly : int {
    // Starting above the range of a character keeps these codes apart from the option letters and
    // from the 1, '?' and ':' that getopt_long returns. kKeys must stay the smallest, since
    // unknown() tests optopt >= kKeys.
    kKeys = 256,
    kList,
    kSearch,
    kNotes,
    kExportIcs,
    kImportIcs,
    kRemind,
    kLead,
    kSync,
    kDryRun,
    kForce,
    kFormat,
    kFrom,
    kTo,
};

// --list and --export-ics are declared without an argument although values may follow them: those
// values are optional arguments of their own, which come back with code 1 and go to value(). With
// optional_argument getopt_long would accept them only in the --list=DATE form. The row of nulls
// ends the table, as getopt_long requires.
constexpr auto kLongOptions = std::to_array<option>({
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"dir", required_argument, nullptr, 'd'},
    {"keys", no_argument, nullptr, kKeys},
    {"list", no_argument, nullptr, kList},
    {"search", required_argument, nullptr, kSearch},
    {"notes", no_argument, nullptr, kNotes},
    {"export-ics", no_argument, nullptr, kExportIcs},
    {"import-ics", required_argument, nullptr, kImportIcs},
    {"remind", no_argument, nullptr, kRemind},
    {"lead", required_argument, nullptr, kLead},
    {"sync", no_argument, nullptr, kSync},
    {"dry-run", no_argument, nullptr, kDryRun},
    {"force", no_argument, nullptr, kForce},
    {"format", required_argument, nullptr, kFormat},
    {"from", required_argument, nullptr, kFrom},
    {"to", required_argument, nullptr, kTo},
    {nullptr, 0, nullptr, 0},
});
// '-': the other arguments come back in order (code 1), so that they can be the values of
// the option before them; ':': a missing value is told apart from an unknown option.
constexpr const char* kShortOptions = "-:hVd:";

// "-x" for the letter x (built without `"-" + std::string`, of which GCC 12 makes a
// false -Wrestrict warning once optimised).
std::string shortOption(int letter) { return std::string{'-', static_cast<char>(letter)}; }

// The option of a code as the user would write it.
std::string optionName(int code) {
    if (code == 'd') return "--dir";
    for (const option& o : kLongOptions) {
        // The closing row has a null name, which must not reach the string concatenation, so the
        // name is tested first.
        if (o.name && o.val == code) return std::string("--") + o.name;
    }
    // Reached for a code that has no long name.
    return shortOption(code);
}

// What a value of the option is, for "OPTION needs ...".
const char* valueName(int code) {
    // Called for options that require a value; of those in kLongOptions, --from and --to are left
    // for the default.
    switch (code) {
        case 'd':
            return "a directory";
        case kImportIcs:
            return "a file";
        case kSearch:
            return "a text";
        case kLead:
            return "a number of minutes";
        case kFormat:
            return "a format (line or heading)";
        default:
            return "a date";
    }
}

// "-3", "-12": a date before today where a date may stand, never an option.
bool isDaysBefore(std::string_view arg) {
    // The length test keeps a lone "-" out. "-3" and "-12" pass, "-d" and "-3x" do not.
    return arg.size() > 1 && arg.front() == '-' &&
           arg.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
}

// The flag makes errorText add the pointer to --help: set when the options themselves are misused,
// clear when just a value is wrong and the message already says what is accepted.
OptionError usageError(std::string message) { return {std::move(message), true}; }
OptionError valueError(std::string message) { return {std::move(message), false}; }

// Begins with a blank because it is appended directly to the rejected argument.
const char* const kDateForms =
    " (write MM-DD-YYYY, YYYY-MM-DD, today, tomorrow, yesterday, +N or -N; years 1-9999)";

// The argument list as getopt_long takes it: writable strings and a null at the end.
class ArgumentVector {
  public:
    explicit ArgumentVector(std::span<const std::string_view> args) {
        // getopt_long takes element 0 for the program name and starts reading at element 1.
        strings_.emplace_back("korvelda");
        for (std::string_view a : args) strings_.emplace_back(a);
        // The pointers are collected only once all strings are in place: a growing vector moves
        // its strings, and a short string keeps its characters inside the object, so earlier
        // pointers would dangle.
        for (std::string& s : strings_) pointers_.push_back(s.data());
        pointers_.push_back(nullptr);
    }
    // The closing null pointer is not counted, as with the argc of main.
    int count() const { return static_cast<int>(strings_.size()); }
    char** data() { return pointers_.data(); }

  private:
    std::vector<std::string> strings_;
    // These point into strings_, so strings_ must not change after construction, and a copy of the
    // object would still point into the one it was copied from.
    std::vector<char*> pointers_;
};

// The parse itself: each option or value in turn.
class Parser {
  public:
    explicit Parser(const Environment& env) : env_(env) {}

    // Meant to be called once per Parser: the options and flags gathered are members and are not
    // reset here.
    std::variant<Options, OptionError> run(std::span<const std::string_view> args) {
        ArgumentVector argv(args);
        // getopt_long keeps its place in the C library: start it afresh (0, not 1, also
        // resets its state inside a grouped short option).
        optind = 0;
        // getopt_long is to print no messages of its own; errors go back to the caller as an
        // OptionError.
        opterr = 0;
        for (;;) {
            // A "-N" that follows --list is its date: taken before getopt_long reads it as
            // an option. Only at an argument's start: --list and a date are whole arguments.
            if (expecting_ == Expect::ListDate && optind > 0 && optind < argv.count() &&
                isDaysBefore(argv.data()[optind])) {
                // argv[optind] is the argument getopt_long would read next. For "--list -3 +7"
                // optind is 2 after --list: "-3" is taken as the date here, optind becomes 3, and
                // "+7" then arrives through getopt_long with code 1. Without this step "-3" would
                // be reported as an unknown option.
                if (auto error = value(argv.data()[optind])) return *error;
                ++optind;
                continue;
            }
            const int code =
                getopt_long(argv.count(), argv.data(), kShortOptions, kLongOptions.data(), nullptr);
            // -1 comes at the end of the arguments or at a "--", which getopt_long steps over,
            // leaving optind at the first argument behind it.
            if (code == -1) break;
            if (auto error = step(code, argv)) return *error;
        }
        // After "--" every argument is a value.
        for (int i = optind; i < argv.count(); ++i) {
            if (auto error = value(argv.data()[i])) return *error;
        }
        return finish();
    }

  private:
    // What the next plain argument would be. --list leads to ListDate, then ListDays, then
    // Nothing; --export-ics to ExportFrom, then ExportTo, then Nothing. Each of these values may
    // be left out, so no state has to be used up before the parse ends.
    enum class Expect { Nothing, ListDate, ListDays, ExportFrom, ExportTo };

    std::optional<OptionError> step(int code, ArgumentVector& argv) {
        // optarg is null for an option without a value, and a string_view must not be built from a
        // null pointer.
        const std::string_view arg = optarg ? std::string_view(optarg) : std::string_view{};
        // Must come before the reset below, because value() needs to know what the previous option
        // still expects.
        if (code == 1) return value(arg);
        // Any further option ends the values of the one before it: in "--list --format=line today"
        // the last word is refused as an unexpected argument.
        expecting_ = Expect::Nothing;
        switch (code) {
            case '?':
                return unknown(argv);
            case ':':
                // getopt_long leaves the code of the option that lacks its value in optopt. A
                // final "-d" gives "-d needs a directory", a final "--search" gives "--search
                // needs a text".
                return usageError(spelled(argv, optopt) + " needs " + valueName(optopt));
            case 'h':
                return mode(Mode::Help, "--help");
            case 'V':
                return mode(Mode::Version, "--version");
            case kKeys:
                return mode(Mode::Keys, "--keys");
            case kNotes:
                return mode(Mode::Notes, "--notes");
            case kRemind:
                return mode(Mode::Remind, "--remind");
            case kSync:
                return mode(Mode::Sync, "--sync");
            case kList:
                // Has to follow the reset above, which would otherwise clear it.
                expecting_ = Expect::ListDate;
                return mode(Mode::List, "--list");
            case kExportIcs:
                expecting_ = Expect::ExportFrom;
                return mode(Mode::ExportIcs, "--export-ics");
            case kSearch:
                // `--search=` counts as having a value for getopt_long, though an empty one. It is
                // refused here because SlotTextMatcher would find an empty text in every
                // appointment.
                if (arg.empty()) return usageError("--search needs a text");
                options_.searchText = std::string(arg);
                return mode(Mode::Search, "--search");
            case kImportIcs:
                if (arg.empty()) return usageError("--import-ics needs a file");
                // A lone "-" arrives here like any other name, since getopt_long takes the
                // argument after a required_argument option whatever it begins with.
                options_.importFile = std::string(arg);
                return mode(Mode::ImportIcs, "--import-ics");
            case 'd':
                if (arg.empty()) return usageError(spelled(argv, 'd') + " needs a directory");
                // Not a mode, so it combines with each of them; when it is given more than once,
                // the last one counts.
                dir_ = std::string(arg);
                return std::nullopt;
            case kLead:
                return lead(arg);
            case kFormat:
                // Recorded separately because listFormat cannot tell an explicit --format=heading
                // from the default; finish() uses it to refuse --format in other modes.
                formatGiven_ = true;
                if (arg == "line") {
                    options_.listFormat = ListFormat::Line;
                } else if (arg == "heading") {
                    options_.listFormat = ListFormat::Heading;
                } else {
                    return valueError("not a format: " + std::string(arg) +
                                      " (write line or heading)");
                }
                return std::nullopt;
            case kFrom:
            case kTo: {
                // Relative dates count from the day handed in with the Environment. A value such
                // as "-3" needs no special step here as it does after --list, because getopt_long
                // has already taken it as the option's required value.
                const std::optional<Date> date = parseDate(arg, env_.today);
                if (!date) return valueError("not a date: " + std::string(arg) + kDateForms);
                (code == kFrom ? options_.importFrom : options_.importTo) = date;
                return std::nullopt;
            }
            case kDryRun:
                options_.syncDryRun = true;
                return std::nullopt;
            case kForce:
                options_.syncForce = true;
                return std::nullopt;
            default:
                // Each option in kLongOptions has a case above; a new entry without one ends up
                // here and is reported as unknown.
                return usageError("unknown option " + optionName(code));
        }
    }

    // An argument that is no option: the next value of the option before it, if it takes one.
    std::optional<OptionError> value(std::string_view arg) {
        switch (expecting_) {
            case Expect::ListDate:
                options_.listDate = parseDate(arg, env_.today);
                if (!options_.listDate) {
                    return valueError("not a date: " + std::string(arg) + kDateForms);
                }
                // A date has been read, so a further plain argument is now the number of days, not
                // a second date.
                expecting_ = Expect::ListDays;
                return std::nullopt;
            case Expect::ListDays: {
                // "+7" after a date is the same as 7.
                std::optional<int> n = parseDayOffset(arg);
                if (!n) n = parseDayCount(arg);
                if (!n) {
                    return valueError("not a number of days from 1 to 366: " + std::string(arg));
                }
                options_.listDays = *n;
                expecting_ = Expect::Nothing;
                return std::nullopt;
            }
            case Expect::ExportFrom:
            case Expect::ExportTo: {
                const std::optional<MonthOfYear> month = parseMonthOfYear(arg);
                if (!month) {
                    return valueError("not a month: " + std::string(arg) +
                                      " (write MM-YYYY or YYYY-MM, years 1-9999)");
                }
                // Both ends of the range share this case and its message. After the second month
                // nothing more is expected, so a third one is refused as an unexpected argument.
                if (expecting_ == Expect::ExportFrom) {
                    options_.exportFrom = month;
                    expecting_ = Expect::ExportTo;
                } else {
                    options_.exportTo = month;
                    expecting_ = Expect::Nothing;
                }
                return std::nullopt;
            }
            case Expect::Nothing:
                break;
        }
        // Reached by an argument that follows no option taking plain values, and by one too many
        // after --list or --export-ics.
        return usageError("unexpected argument " + std::string(arg));
    }

    // The option just read as the user wrote it ("-d" or "--dir"; a shortened long option
    // by its full name).
    static std::string spelled(ArgumentVector& argv, int code) {
        // The value of "-d DIR" or "--dir DIR" is an argument of its own, after the option's.
        const int at =
            optarg && optind >= 2 && optarg == argv.data()[optind - 1] ? optind - 2 : optind - 1;
        // The comparison above is between pointers, not texts: it asks whether optarg is a whole
        // argument or a part of one. For `-d ""` optind is 3 and optarg is argv[2], so the option
        // is argv[1]. For `--dir=` optarg points into argv[1] itself and optind is 2, which gives
        // argv[1] again.
        const std::string_view arg = argv.data()[at];
        // A shortened "--di" is reported as "--dir", while "-d" stays "-d".
        return arg.starts_with("--") ? optionName(code) : shortOption(code);
    }

    std::optional<OptionError> unknown(ArgumentVector& argv) {
        // optopt is 0 for a long option that does not exist, the option's code for one that
        // was given a value it does not take ("--help=yes": no short option with a code of
        // its own is ever unknown), and the letter of an unknown short option.
        const std::string_view arg = argv.data()[optind - 1];
        // The name is cut at the '=': "--foo=3" is reported as "--foo". Without one, find returns
        // npos and the whole argument is kept. A shortening that fits several options, such as
        // "--s" for --search and --sync, is reported the same way.
        if (optopt == 0)
            return usageError("unknown option " + std::string(arg.substr(0, arg.find('='))));
        // 'd' is not tested because --dir takes a value, so it cannot fail by being given one.
        if (optopt == 'h' || optopt == 'V' || optopt >= kKeys) {
            return usageError(optionName(optopt) + " takes no value");
        }
        return usageError("unknown option " + shortOption(optopt));
    }

    // A non-empty modeOption_ marks that a mode was already chosen, so a repeated option clashes
    // with itself too. Callers pass the long name: "-h --keys" gives "--help and --keys cannot be
    // used together".
    std::optional<OptionError> mode(Mode m, std::string_view spelled) {
        if (!modeOption_.empty()) {
            return usageError(modeOption_ + " and " + std::string(spelled) +
                              " cannot be used together");
        }
        modeOption_ = std::string(spelled);
        options_.mode = m;
        return std::nullopt;
    }

    std::optional<OptionError> lead(std::string_view arg) {
        // At most four digits reach std::stoi, so it can neither throw nor overflow. "0720" is
        // accepted as 720, while "00720", "+5" and an empty value become -1 and fail the range
        // test below.
        const bool decimal = !arg.empty() && arg.size() <= 4 &&
                             arg.find_first_not_of("0123456789") == std::string_view::npos;
        const int minutes = decimal ? std::stoi(std::string(arg)) : -1;
        if (minutes < 0 || minutes > kMaxRemindLead) {
            // The limit is written out in this message and in the help text; both must follow a
            // change of kMaxRemindLead.
            return valueError("not a number of minutes from 0 to 720: " + std::string(arg));
        }
        options_.remindLead = minutes;
        // Needed besides the value, since an explicit 0 is valid and equals the default.
        leadGiven_ = true;
        return std::nullopt;
    }

    // The options that only go with one mode, the order of the ranges, the directory.
    std::variant<Options, OptionError> finish() {
        // These checks wait until everything has been read, so the order of the options does not
        // matter: "--lead 10 --remind" works like "--remind --lead 10".
        const Mode m = options_.mode;
        if (leadGiven_ && m != Mode::Remind) return usageError("--lead goes with --remind");
        if (formatGiven_ && m != Mode::List && m != Mode::Search) {
            return usageError("--format goes with --list or --search");
        }
        // When both dates are given outside --import-ics, the message names --from alone.
        if ((options_.importFrom || options_.importTo) && m != Mode::ImportIcs) {
            return usageError(std::string(options_.importFrom ? "--from" : "--to") +
                              " goes with --import-ics");
        }
        if ((options_.syncDryRun || options_.syncForce) && m != Mode::Sync) {
            return usageError(std::string(options_.syncDryRun ? "--dry-run" : "--force") +
                              " goes with --sync");
        }
        // Compared only when both ends were given on the command line. Equal dates pass and make a
        // range of one day.
        if (options_.importFrom && options_.importTo &&
            calendarDay(options_.importFrom->year, options_.importFrom->month,
                        options_.importFrom->day) > calendarDay(options_.importTo->year,
                                                                options_.importTo->month,
                                                                options_.importTo->day)) {
            return valueError("the --from date comes after the --to date");
        }
        // A single month is both ends of the range: "--export-ics 2026-03" exports March alone.
        // This must precede the comparison below, which dereferences exportTo. Without a FROM both
        // stay empty, which stands for every month file.
        if (options_.exportFrom && !options_.exportTo) options_.exportTo = options_.exportFrom;
        if (options_.exportFrom && *options_.exportFrom > *options_.exportTo) {
            return valueError("the first month of --export-ics comes after the last");
        }
        // --dir wins over the directory of the Environment, and an empty one there counts as not
        // given. With neither, dataDir keeps the default it has in Options.
        if (dir_) {
            options_.dataDir = *dir_;
        } else if (!env_.dataDir.empty()) {
            options_.dataDir = std::string(env_.dataDir);
        }
        return options_;
    }

    // Held by reference, so the Environment must outlive the Parser; in parseOptions the parser
    // lasts for a single expression.
    const Environment& env_;
    Options options_;
    Expect expecting_ = Expect::Nothing;
    std::string modeOption_;  // the mode's option as the user spelled it, for a clash
    // Kept out of options_ until finish(), which has to know whether --dir was given before it
    // turns to the Environment.
    std::optional<std::string> dir_;
    bool leadGiven_ = false;
    bool formatGiven_ = false;
};

}  // namespace

// `args` must not include the program name, since ArgumentVector puts its own in front. Each call
// uses a new Parser, so nothing carries over from an earlier parse.
std::variant<Options, OptionError> parseOptions(std::span<const std::string_view> args,
                                                const Environment& env) {
    return Parser(env).run(args);
}

std::string errorText(const OptionError& error) {
    std::string text = "korvelda: " + error.message + "\n";
    // A lone "--lead 10" prints "korvelda: --lead goes with --remind" and then this hint; a wrong
    // date prints its message alone.
    if (error.withUsage) text += "korvelda: try 'korvelda --help'\n";
    return text;
}

}  // namespace korvelda::cli
