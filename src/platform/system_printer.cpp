#include "platform/system_printer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/data_files.hpp"
#include "core/posix_calls.hpp"
#include "core/terminal.hpp"
#include "core/unique_fd.hpp"
#include "platform/shell_commands.hpp"
#include "platform/signals.hpp"

namespace korvelda::platform {

namespace {

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string reasonOf(int error) { return std::strerror(error); }

// ---- Waits that an ending signal ends ------------------------------------------------

enum class Wait { Ready, TimedOut, Failed };

// Polls `target` for up to timeoutMs beside the signal wake-up. An ending signal, before or
// during the wait, throws TerminationRequest; other signals only wake it.
Wait pollOrEnd(pollfd& target, int timeoutMs) {
    const std::int64_t end = nowMs() + timeoutMs;
    for (;;) {
        if (const int sig = takeTerminationSignal()) throw TerminationRequest{sig};
        const std::int64_t left = end - nowMs();
        if (left <= 0) return Wait::TimedOut;
        std::array<pollfd, 2> fds = {target, {signalWakeFd(), POLLIN, 0}};
        fds[0].revents = 0;
        const int n = ::poll(fds.data(), signalWakeFd() >= 0 ? 2 : 1, static_cast<int>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return Wait::Failed;
        }
        if (n > 0 && fds[1].revents) drainSignalWake();  // the flag is read at the top
        if (n > 0 && fds[0].revents) {
            target.revents = fds[0].revents;
            return Wait::Ready;
        }
    }
}

// Writes all of bytes to a non-blocking descriptor. Gives up when the other side takes
// nothing for stallMs. The reason on failure.
std::optional<std::string> writeAll(int fd, std::string_view bytes, int stallMs) {
    std::size_t done = 0;
    std::int64_t lastProgress = nowMs();
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            lastProgress = nowMs();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return reasonOf(errno);
        // Full: wait for room. POLLERR or POLLHUP (the reader left) count as ready, and
        // the next write says what happened.
        const std::int64_t left = lastProgress + stallMs - nowMs();
        pollfd p{fd, POLLOUT, 0};
        const Wait w = left > 0 ? pollOrEnd(p, static_cast<int>(left)) : Wait::TimedOut;
        if (w == Wait::TimedOut) return std::string("stopped taking data");
        if (w == Wait::Failed) return reasonOf(errno);
    }
    return std::nullopt;
}

PrintResult appendToPath(const std::string& path, std::string_view bytes,
                         const PrinterLimits& limits) {
    // Non-blocking from the open on: a named pipe with no reader is refused (ENXIO) at
    // once, and a reader or device that stops taking data cannot hold the program.
    UniqueFd fd(openFile(path.c_str(),
                         O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644));
    if (!fd) return PrintResult::notReady(reasonOf(errno));
    if (auto error = writeAll(fd.get(), bytes, limits.stallMs)) {
        return PrintResult::notReady(*error);
    }
    // A failed close: a device that could not take the rest.
    if (const int error = fd.close(); error != 0) return PrintResult::notReady(reasonOf(error));
    return PrintResult::done();
}

std::string endReason(int status) {
    if (WIFEXITED(status))
        return "command exited with status " + std::to_string(WEXITSTATUS(status));
    return "command ended by a signal";
}

PrintResult pipeToCommand(const std::string& command, std::string_view bytes,
                          const PrinterLimits& limits) {
    if (command.find_first_not_of(" \t") == std::string::npos) {
        return PrintResult::notReady("no command");
    }
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) return PrintResult::notReady(reasonOf(errno));
    UniqueFd readEnd(fds[0]), writeEnd(fds[1]);
    addStatusFlags(writeEnd.get(), O_NONBLOCK);
    // Room for the whole job where the system allows it: then handing it over never waits
    // for the command to read.
    constexpr std::size_t kMostRoom = 1 << 20;
    const int room = fileControl(writeEnd.get(), F_GETPIPE_SZ);
    if (room > 0 && bytes.size() > static_cast<std::size_t>(room)) {
        fileControl(writeEnd.get(), F_SETPIPE_SZ,
                    static_cast<int>(bytes.size() < kMostRoom ? bytes.size() : kMostRoom));
    }

    ShellCommand shell;
    shell.script = command.c_str();
    shell.input = readEnd.get();
    const StartedCommand started = startShellCommand(shell, true);
    if (started.status == StartStatus::TableFull) {
        return PrintResult::notReady("too many print commands still running");
    }
    if (started.status == StartStatus::Failed) {
        return PrintResult::notReady(reasonOf(started.error));
    }
    readEnd.close();
    const WatchedCommand watched(started.entry);
    const std::optional<std::string> writeError = writeAll(writeEnd.get(), bytes, limits.stallMs);
    writeEnd.close();

    // A command that fails at once (no such program, no such printer) is told by its exit
    // status; one still running after the grace has taken its job.
    pollfd p{commandEndedFd(), POLLIN, 0};
    const std::int64_t end = nowMs() + limits.graceMs;
    std::optional<int> status;
    while (!(status = watched.endStatus())) {
        const std::int64_t left = end - nowMs();
        if (left <= 0) break;
        const Wait w = pollOrEnd(p, static_cast<int>(left));
        if (w == Wait::TimedOut) continue;  // the status is looked at once more
        if (w == Wait::Failed) break;
        drainCommandEnded();
    }
    // Its exit status says more than the broken pipe its early end may have caused.
    if (status && !(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)) {
        return PrintResult::notReady(endReason(*status));
    }
    if (writeError) return PrintResult::notReady(*writeError);
    return PrintResult::done();
}

}  // namespace

SystemPrinter::SystemPrinter(std::string target, const std::string& dataDir, PrinterLimits limits)
    : target_(target.empty() ? dataPath(dataDir, "LPT1.prn") : std::move(target)),
      limits_(limits) {}

PrintResult SystemPrinter::print(std::string_view bytes) {
    if (!target_.empty() && target_[0] == '|') {
        return pipeToCommand(target_.substr(1), bytes, limits_);
    }
    return appendToPath(target_, bytes, limits_);
}

}  // namespace korvelda::platform
