// korvelda: the desk organiser on the terminal it is started in.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "platform/curses_terminal.hpp"
#include "platform/instance_lock.hpp"
#include "platform/key_diagnostic.hpp"
#include "platform/signals.hpp"
#include "platform/system_clock.hpp"
#include "platform/system_printer.hpp"
#include "shell/app.hpp"

namespace {

constexpr const char* kVersion = "Korvelda 2.10";

constexpr const char* kUsage = "Usage: korvelda [--help | --version | --keys]\n";

constexpr const char* kHelp =
    "Usage: korvelda [--help | --version | --keys]\n"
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
    "Files, all in the current directory:\n"
    "  Jan85apt.dat      the appointments of one month: years 1900-1999 with two\n"
    "                    digits (Jan85apt.dat), other years with four (Dec2026apt.dat)\n"
    "  notepad.dat       the notes\n"
    "  LPT1.prn          printouts, unless KORVELDA_PRINTER names another place\n"
    "  .korvelda.lock    keeps a second Korvelda out of the same directory\n"
    "\n"
    "Environment:\n"
    "  KORVELDA_PRINTER  where printouts go: a path each printout is appended to (a\n"
    "                    file, or a device such as /dev/usb/lp0), or \"|command\" (such\n"
    "                    as \"|lp\") each printout is piped to as one job\n"
    "  TERM              the terminal type; the screen needs at least 80x25\n"
    "\n"
    "Options:\n"
    "  --help     this page\n"
    "  --version  the version\n"
    "  --keys     shows the KeyCode and name of each key pressed, until F10: for a\n"
    "             terminal whose keys do not arrive as they should\n"
    "\n"
    "Exit status: 0 after quitting; 1 when a file could not be saved or another\n"
    "Korvelda works in the directory; 2 for a wrong option.\n";

std::string currentDirectory() {
    char buf[4096];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

void complain(const std::string& message, bool terminalGone) {
    // After a hang-up standard error is usually the vanished terminal too.
    if (terminalGone && ::isatty(STDERR_FILENO)) return;
    std::fprintf(stderr, "korvelda: %s\n", message.c_str());
}

int run(bool keyDiagnostic) {
    using namespace korvelda;
    AppConfig config;
    config.dataDir = ".";
    const char* printerTarget = std::getenv("KORVELDA_PRINTER");

    platform::InstanceLock lock;
    if (!keyDiagnostic && lock.acquire(config.dataDir) == platform::InstanceLock::Busy) {
        complain("another Korvelda is already working in " + currentDirectory() +
                     "; only one may use its files at a time",
                 false);
        return 1;
    }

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
            status = platform::runKeyDiagnostic(con);
        } else {
            platform::SystemPrinter printer(printerTarget ? printerTarget : "", config.dataDir);
            auto app = std::make_unique<App>(*terminal, clock, printer, config);
            status = runProgram(*app);
            if (status != 0) error = app->saveError;
        }
    } catch (const TerminationRequest&) {
        status = 0;  // the key test has nothing to save
    } catch (const std::exception& e) {
        status = 1;
        error = e.what();
    }
    const bool gone = terminal->hungUp();
    terminal->restore();
    if (!error.empty()) complain(error, gone);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    bool keys = false;
    if (argc > 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (argc == 2) {
        if (std::strcmp(argv[1], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[1], "--version") == 0) {
            std::printf("%s\n", kVersion);
            return 0;
        }
        if (std::strcmp(argv[1], "--keys") != 0) {
            std::fprintf(stderr, "korvelda: unknown option %s\n%s", argv[1], kUsage);
            return 2;
        }
        keys = true;
    }
    return run(keys);
}
