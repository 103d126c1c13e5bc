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
#include <iostream>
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
#include "core/app.hpp"
#include "platform/alarm_command.hpp"
#include "platform/curses_terminal.hpp"
#include "platform/instance_lock.hpp"
#include "platform/signals.hpp"
#include "platform/sync/sync_command.hpp"
#include "platform/system_clock.hpp"
#include "platform/system_printer.hpp"

namespace {

// The data directory as a message names it: its full path where that can be found.
std::string shownDirectory(const std::string& dir) {
    char buf[PATH_MAX];
    return ::realpath(dir.c_str(), buf) ? std::string(buf) : dir;
}

void complain(const std::string& message, bool terminalGone) {
    // After a hang-up standard error is usually the vanished terminal too.
    if (terminalGone && ::isatty(STDERR_FILENO)) return;
    std::fprintf(stderr, "korvelda: %s\n", message.c_str());
}

// Takes the data directory's lock for this program; false, with the message said, when
// another Korvelda holds it or it cannot be locked. `after` ends the message.
bool lockDataDirectory(korvelda::platform::InstanceLock& lock, const std::string& dir,
                       const char* after) {
    using Status = korvelda::platform::InstanceLock::Status;
    const korvelda::platform::InstanceLock::Result locked = lock.acquire(dir);
    if (locked.status == Status::Busy) {
        complain("another Korvelda is already working in " + shownDirectory(dir) +
                     "; only one may use its files at a time" + after,
                 false);
        return false;
    }
    if (locked.status == Status::CannotLock) {
        complain("cannot lock the directory " + shownDirectory(dir) + ": " +
                     std::strerror(locked.error) + after,
                 false);
        return false;
    }
    return true;
}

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
            char text[128];
            std::snprintf(text, sizeof text,
                          "the system clock says %04d-%02d-%02d; the calendar runs from the "
                          "year %d to %d",
                          now.year, now.month, now.day, kFirstYear, kLastYear);
            complain(text, false);
            return 1;
        }
    }

    platform::InstanceLock lock;
    if (!keyDiagnostic && !lockDataDirectory(lock, config.dataDir, "")) return 1;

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
            status = app::runProgram(*app);
            if (status != 0) error = app->saveError;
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

// Writes what a command prints; false when standard output could not take it all.
bool emit(const korvelda::cli::Outcome& outcome) {
    std::fputs(outcome.err.c_str(), stderr);
    std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

// What a command prints, then its status; 1 when standard output could not take it all.
int finish(const korvelda::cli::Outcome& outcome) {
    if (!emit(outcome)) {
        std::fprintf(stderr, "korvelda: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return outcome.status;
}

// --import-ics: the calendar is read first, then merged while this program holds the data
// directory's lock, as the organiser does: while another Korvelda works there nothing is
// written.
int importCalendar(const korvelda::cli::Options& options) {
    using namespace korvelda;
    if (const auto problem = cli::dataDirProblem(options.dataDir)) {
        complain(*problem, false);
        return 2;
    }
    const cli::CalendarInput input = cli::readCalendarInput(options.importFile, std::cin);
    if (!input.ok) {
        complain(input.error + "; nothing was imported", false);
        return 1;
    }
    platform::InstanceLock lock;
    if (!lockDataDirectory(lock, options.dataDir, "; nothing was imported")) return 1;
    return finish(cli::importCalendar(options, input.text));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvelda;
    std::setlocale(LC_ALL, "");
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    cli::Environment env;
    if (const char* dir = std::getenv("KORVELDA_DIR")) env.dataDir = dir;
    const auto parsed = cli::parseOptions(args, env);
    if (const auto* error = std::get_if<cli::OptionError>(&parsed)) {
        std::fputs(cli::errorText(*error).c_str(), stderr);
        return 2;
    }
    const cli::Options& options = std::get<cli::Options>(parsed);

    const LocalTime now = platform::SystemClock().now();
    if (const auto outcome = cli::runTextCommand(options, {now.year, now.month, now.day},
                                                 std::time(nullptr), ::nl_langinfo(CODESET))) {
        return finish(*outcome);
    }
    if (options.mode == cli::Mode::ImportIcs) return importCalendar(options);
    if (options.mode == cli::Mode::Sync) {
        return platform::runSyncCommand(options.dataDir, options.syncDryRun, options.syncForce);
    }
    if (options.mode == cli::Mode::Organiser) {
        if (const auto problem = cli::dataDirProblem(options.dataDir)) {
            complain(*problem, false);
            return 2;
        }
    }
    return run(options.mode == cli::Mode::Keys, options.dataDir);
}
