// korvelda: the desk organiser on the terminal it is started in.
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/key_diagnostic.hpp"
#include "app/main_loop.hpp"
#include "cli/front.hpp"
#include "cli/options.hpp"
#include "cli/tool_commands.hpp"
#include "core/app.hpp"
#include "core/text_line.hpp"
#include "platform/alarm_command.hpp"
#include "platform/command_line.hpp"
#include "platform/curses_terminal.hpp"
#include "platform/directory_write_lock.hpp"
#include "platform/instance_lock.hpp"
#include "platform/process_setup.hpp"
#include "platform/reminder_loop.hpp"
#include "platform/signals.hpp"
#include "platform/system_clock.hpp"
#include "platform/system_printer.hpp"

namespace {

using korvelda::platform::complain;
using korvelda::platform::lockDataDirectory;

int run(bool keyDiagnostic, const std::string& dataDir) {
    using namespace korvelda;
    AppConfig config;
    config.dataDir = dataDir;
    const char* printerTarget = std::getenv("KORVELDA_PRINTER");
    // Unset or empty: no command runs at the alarms.
    const char* alarmCommand = std::getenv("KORVELDA_ALARM");

    if (!keyDiagnostic) {
        // The calendar cannot show a date outside its years: such a clock is refused before
        // anything is locked, read or drawn.
        const LocalTime now = platform::SystemClock().now();
        if (!yearInCalendar(now.year)) {
            TextLine text;
            text << "the system clock says ";
            text.number(now.year, 4, '0') << '-';
            text.number(now.month, 2, '0') << '-';
            text.number(now.day, 2, '0') << "; the calendar runs from the year ";
            text.number(kFirstYear) << " to ";
            text.number(kLastYear);
            complain(std::string(text.view()), false);
            return 1;
        }
    }

    platform::InstanceLock lock;
    if (!keyDiagnostic) {
        if (const std::optional<Error> refused = lockDataDirectory(lock, config.dataDir)) {
            complain(refused->message, false);
            return 1;
        }
    }
    platform::DirectoryWriteLock writeLock(config.dataDir);
    config.writeLock = &writeLock;

    platform::installSignalHandlers();
    std::unique_ptr<platform::CursesTerminal> terminal;
    try {
        terminal = std::make_unique<platform::CursesTerminal>();
    } catch (const std::exception& e) {
        complain(e.what(), false);
        return 1;
    }
    platform::SystemClock clock;
    int status = 0;
    std::string error;
    try {
        if (keyDiagnostic) {
            ConsoleState cs;
            ProgramClock programClock(clock);
            Console con(cs, *terminal, programClock);
            status = app::runKeyDiagnostic(con);
        } else {
            platform::SystemPrinter printer(printerTarget ? printerTarget : "", config.dataDir);
            std::optional<platform::AlarmCommand> notifier;
            if (alarmCommand && *alarmCommand) notifier.emplace(alarmCommand);
            auto app = std::make_unique<App>(*terminal, clock, printer, config,
                                             notifier ? &*notifier : nullptr);
            app::RunEnd end = app::runProgram(*app);
            status = end.status;
            if (end.error) error = std::move(end.error->message);
        }
    } catch (const TerminationRequest&) {
        status = 0;  // the key test has nothing to save
    } catch (const std::exception& e) {
        status = 1;
        error = e.what();
    }
    terminal->restore();
    const bool gone = terminal->hungUp();
    if (!error.empty()) complain(error, gone);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvelda;
    // Before any command runs, so that every one of them, present and future, has it.
    platform::holdStandardDescriptors();
    platform::ignoreWriteFailureSignals();
    // Only the parts of the locale the program uses: the character set (the screen's
    // glyphs, curses, --list) and the language of the system's error texts. Numbers, dates
    // and sorting are the program's own, so loading the other categories (a file each) would
    // only delay the first screen.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const cli::Environment env = platform::commandEnvironment();
    const auto parsed = cli::parseOptions(args, env);
    if (const auto* error = std::get_if<cli::OptionError>(&parsed)) {
        std::fputs(cli::errorText(*error).c_str(), stderr);
        return 2;
    }
    const cli::Options& options = std::get<cli::Options>(parsed);
    // The tools that need extra libraries run in the helper program, with this command line.
    if (cli::isToolMode(options.mode)) return platform::runToolsProgram(argv);

    if (const auto outcome =
            cli::runTextCommand(options, env.today, std::time(nullptr), ::nl_langinfo(CODESET))) {
        return platform::finish(*outcome);
    }
    if (options.mode == cli::Mode::Remind) {
        if (const auto problem = cli::dataDirProblem(options.dataDir)) {
            complain(*problem, false);
            return 2;
        }
        const char* alarmCommand = std::getenv("KORVELDA_ALARM");
        return platform::runReminder(options.dataDir, options.remindLead,
                                     alarmCommand ? alarmCommand : "");
    }
    if (options.mode == cli::Mode::Sync) {
        complain("this Korvelda cannot do that yet", false);
        return 1;
    }
    if (options.mode == cli::Mode::Organiser) {
        if (const auto problem = cli::dataDirProblem(options.dataDir)) {
            complain(*problem, false);
            return 2;
        }
    }
    return run(options.mode == cli::Mode::Keys, options.dataDir);
}
