// korvelda-tools: the command-line tools that need extra libraries (--export-ics and
// --import-ics through libical, --sync through libcurl and libxml2). korvelda runs it in its own
// place with the same command line, so that the organiser never loads those libraries; its
// messages, output and status are korvelda's.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/front.hpp"
#include "cli/options.hpp"
#include "cli/tool_commands.hpp"
#include "platform/command_line.hpp"
#include "platform/directory_write_lock.hpp"
#include "platform/process_setup.hpp"
#include "platform/sync/sync_command.hpp"
#include "platform/system_clock.hpp"

namespace {

using namespace korvelda;

// --import-ics: the calendar is read first, then merged month by month, each under the data
// directory's write lock. An organiser may be working in the directory: it shows or merges
// what the import wrote.
int importCalendar(const cli::Options& options) {
    if (const auto problem = cli::dataDirProblem(options.dataDir)) {
        platform::complain(*problem, false);
        return 2;
    }
    const Result<std::string> text = cli::readCalendarInput(options.importFile, std::cin);
    if (!text) {
        platform::complain(text.error().message + "; nothing was imported", false);
        return 1;
    }
    platform::DirectoryWriteLock writeLock(options.dataDir);
    const LocalTime now = platform::SystemClock().now();
    const auto began = std::chrono::steady_clock::now();
    const cli::ElapsedTime elapsed = [began] { return std::chrono::steady_clock::now() - began; };
    return platform::finish(
        cli::importCalendar(options, *text, writeLock, {now.year, now.month, now.day}, elapsed));
}

}  // namespace

int main(int argc, char** argv) {
    // korvelda has done these before it ran this program; run on its own, it does them too.
    platform::holdStandardDescriptors();
    platform::ignoreWriteFailureSignals();
    std::setlocale(LC_ALL, "");
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const cli::Environment env = platform::commandEnvironment();
    const auto parsed = cli::parseOptions(args, env);
    if (const auto* error = std::get_if<cli::OptionError>(&parsed)) {
        std::fputs(cli::errorText(*error).c_str(), stderr);
        return 2;
    }
    const cli::Options& options = std::get<cli::Options>(parsed);
    if (!cli::isToolMode(options.mode)) {
        platform::complain("korvelda-tools runs only the options that korvelda hands it", false);
        return 2;
    }
    if (options.mode == cli::Mode::ImportIcs) return importCalendar(options);
    if (options.mode == cli::Mode::Sync) {
        return platform::runSyncCommand(options.dataDir, options.syncDryRun, options.syncForce);
    }
    if (const auto outcome = cli::runToolCommand(options, std::time(nullptr), std::cout)) {
        return platform::finish(*outcome);
    }
    return 2;
}
