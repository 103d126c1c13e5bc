/*
 * Gathers the settings the options need, locks the data directory, writes a command's result and
 * replaces the process with the helper program. Failures come back as values, an Error for the
 * lock and status 1 for output or the hand-over, so the caller decides how the program ends.
 */
#include "platform/command_line.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/system_clock.hpp"

namespace korvelda::platform {

cli::Environment commandEnvironment() {
    const LocalTime now = SystemClock().now();
    cli::Environment env;
    if (const char* dir = std::getenv("KORVELDA_DIR")) env.dataDir = dir;
    env.today = {now.year, now.month, now.day};
    return env;
}

namespace {

constexpr std::string_view kToolsProgram = "korvelda-tools";

// The folder of the running program ("" when it cannot be found).
std::string ownFolder() {
    std::array<char, PATH_MAX> path{};
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return "";
    const std::string self(path.data(), static_cast<std::size_t>(length));
    // Keeps the last slash, so a program name can be appended directly: "/opt/bin/korvelda" gives
    // "/opt/bin/".
    return self.substr(0, self.rfind('/') + 1);
}

}  // namespace

void complain(const std::string& message, bool terminalGone) {
    // After a hang-up standard error is usually the vanished terminal too.
    if (terminalGone && ::isatty(STDERR_FILENO)) return;
    std::fputs(("korvelda: " + message + "\n").c_str(), stderr);
}

std::string shownDirectory(const std::string& dir) {
    std::array<char, PATH_MAX> buf{};
    // A path that cannot be resolved is shown as given, so the message still names a directory.
    return ::realpath(dir.c_str(), buf.data()) ? std::string(buf.data()) : dir;
}

std::optional<Error> lockDataDirectory(InstanceLock& lock, const std::string& dir) {
    using Status = InstanceLock::Status;
    const InstanceLock::Result locked = lock.acquire(dir, InstanceLock::Role::Organiser);
    if (locked.status == Status::Busy) {
        return Error{"another Korvelda is already working in " + shownDirectory(dir) +
                     "; only one may use its files at a time"};
    }
    if (locked.status == Status::CannotLock) {
        return Error{"cannot lock the directory " + shownDirectory(dir) + ": " +
                     std::strerror(locked.error)};
    }
    return std::nullopt;
}

int finish(const cli::Outcome& outcome) {
    std::fputs(outcome.err.c_str(), stderr);
    std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
    // Output is buffered, so a full disk may show only at the flush; without it a command could
    // report success with its output lost. The 1 then replaces the command's own status.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const std::string message =
            std::string("korvelda: cannot write the output: ") + std::strerror(errno) + "\n";
        std::fputs(message.c_str(), stderr);
        return 1;
    }
    return outcome.status;
}

int runToolsProgram(char** argv) {
    const std::string folder = ownFolder();
    if (folder.empty()) {
        // Never a program of that name in the current directory.
        complain("cannot run korvelda-tools: the folder of this program is not known", false);
        return 1;
    }
    std::string beside = folder;
    beside.append(kToolsProgram);
    std::string installed = folder;
    installed.append(KORVELDA_TOOLS_FROM_BINDIR).append("/").append(kToolsProgram);
    // An executable helper beside this program wins over the installed one. When neither is there,
    // the error names the installed path. execv returns only on failure.
    const std::string& program = ::access(beside.c_str(), X_OK) == 0 ? beside : installed;
    ::execv(program.c_str(), argv);
    complain("cannot run " + program + ": " + std::strerror(errno), false);
    return 1;
}

}  // namespace korvelda::platform
