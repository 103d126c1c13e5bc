#include "platform/system_printer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/signals.hpp"
#include "core/data_files.hpp"
#include "core/terminal.hpp"

extern char** environ;

namespace korvelda::platform {

namespace {

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string reasonOf(int error) { return std::strerror(error); }

// Owns one descriptor.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes it now; a failed close (a device that could not take the rest) gives errno.
    int close() {
        const int r = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

// ---- The commands that are still running --------------------------------------------
//
// Every print command is entered in this table before it can end; the SIGCHLD handler
// reaps exactly these (waitpid of each one's own pid, WNOHANG) and never anybody else's
// children. A slot is Watched while print() waits for the command's early end, Ended once
// the handler reaped it meanwhile (status holds the wait status), Detached once print()
// no longer cares: the handler then frees the slot when it reaps the command.

enum ChildState : int { Free, Watched, Detached, Ended };

struct TrackedChild {
    std::atomic<pid_t> pid{0};
    std::atomic<int> state{Free};
    std::atomic<int> status{0};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "the SIGCHLD handler may only touch lock-free atomics");

constexpr int kMaxCommands = 32;
TrackedChild trackedChildren[kMaxCommands];
// Becomes readable when a tracked command was reaped.
int childWake[2] = {-1, -1};

void onChildEnded(int) {
    const int saved = errno;
    bool reaped = false;
    for (TrackedChild& c : trackedChildren) {
        const int state = c.state.load();
        if (state != Watched && state != Detached) continue;
        const pid_t pid = c.pid.load();
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != pid) continue;
        reaped = true;
        c.status.store(status);
        int expected = Watched;
        if (!c.state.compare_exchange_strong(expected, Ended)) c.state.store(Free);
    }
    if (reaped) {
        const char b = 0;
        (void)!::write(childWake[1], &b, 1);  // a full pipe already wakes the reader
    }
    errno = saved;
}

// Installs the SIGCHLD handler once. False (errno set) when it cannot be.
bool installChildReaper() {
    if (childWake[0] >= 0) return true;
    if (::pipe2(childWake, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction sa {};
    sa.sa_handler = onChildEnded;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    if (::sigaction(SIGCHLD, &sa, nullptr) != 0) {
        const int error = errno;
        ::close(childWake[0]);
        ::close(childWake[1]);
        childWake[0] = childWake[1] = -1;
        errno = error;
        return false;
    }
    return true;
}

void drainChildWake() {
    char buf[64];
    while (::read(childWake[0], buf, sizeof buf) > 0) {
    }
}

// One running command that print() watches; when print() is done with it (returned or
// thrown) it is left to the handler.
class WatchedCommand {
  public:
    explicit WatchedCommand(TrackedChild& child) : child_(child) {}
    ~WatchedCommand() {
        int expected = Watched;
        if (!child_.state.compare_exchange_strong(expected, Detached)) child_.state.store(Free);
    }
    WatchedCommand(const WatchedCommand&) = delete;
    WatchedCommand& operator=(const WatchedCommand&) = delete;
    std::optional<int> endStatus() const {
        if (child_.state.load() != Ended) return std::nullopt;
        return child_.status.load();
    }

  private:
    TrackedChild& child_;
};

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
        pollfd fds[2] = {target, {signalWakeFd(), POLLIN, 0}};
        fds[0].revents = 0;
        const int n = ::poll(fds, signalWakeFd() >= 0 ? 2 : 1, static_cast<int>(left));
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
    Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                 0644));
    if (fd.get() < 0) return PrintResult::notReady(reasonOf(errno));
    if (auto error = writeAll(fd.get(), bytes, limits.stallMs)) {
        return PrintResult::notReady(*error);
    }
    if (fd.close() != 0) return PrintResult::notReady(reasonOf(errno));
    return PrintResult::done();
}

std::string endReason(int status) {
    if (WIFEXITED(status))
        return "command exited with status " + std::to_string(WEXITSTATUS(status));
    return "command ended by a signal";
}

// Starts `/bin/sh -c command` with its standard input on `input`, its output and errors
// on /dev/null, the signals the program ignores back at their defaults and no signal
// blocked, and enters it in `slot` before it can end. The posix_spawn error, or 0.
int startCommand(const std::string& command, int input, TrackedChild& slot) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (const int rc = posix_spawn_file_actions_init(&actions)) return rc;
    if (const int rc = posix_spawnattr_init(&attr)) {
        posix_spawn_file_actions_destroy(&actions);
        return rc;
    }
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                    const_cast<char*>(command.c_str()), nullptr};
    // SIGCHLD waits until the command is in the table, so that its end is never missed.
    sigset_t child, old;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    ::pthread_sigmask(SIG_BLOCK, &child, &old);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
    if (rc == 0) {
        slot.pid.store(pid);
        slot.state.store(Watched);
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

PrintResult pipeToCommand(const std::string& command, std::string_view bytes,
                          const PrinterLimits& limits) {
    if (command.find_first_not_of(" \t") == std::string::npos) {
        return PrintResult::notReady("no command");
    }
    if (!installChildReaper()) return PrintResult::notReady(reasonOf(errno));
    TrackedChild* slot = nullptr;
    for (TrackedChild& c : trackedChildren) {
        if (c.state.load() == Free) {
            slot = &c;
            break;
        }
    }
    if (!slot) return PrintResult::notReady("too many print commands still running");

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return PrintResult::notReady(reasonOf(errno));
    Fd readEnd(fds[0]), writeEnd(fds[1]);
    ::fcntl(writeEnd.get(), F_SETFL, ::fcntl(writeEnd.get(), F_GETFL) | O_NONBLOCK);
    // Room for the whole job where the system allows it: then handing it over never waits
    // for the command to read.
    constexpr std::size_t kMostRoom = 1 << 20;
    const int room = ::fcntl(writeEnd.get(), F_GETPIPE_SZ);
    if (room > 0 && bytes.size() > static_cast<std::size_t>(room)) {
        ::fcntl(writeEnd.get(), F_SETPIPE_SZ,
                static_cast<int>(bytes.size() < kMostRoom ? bytes.size() : kMostRoom));
    }

    if (const int rc = startCommand(command, readEnd.get(), *slot)) {
        return PrintResult::notReady(reasonOf(rc));
    }
    readEnd.close();
    const WatchedCommand watched(*slot);
    const std::optional<std::string> writeError = writeAll(writeEnd.get(), bytes, limits.stallMs);
    writeEnd.close();

    // A command that fails at once (no such program, no such printer) is told by its exit
    // status; one still running after the grace has taken its job.
    pollfd p{childWake[0], POLLIN, 0};
    const std::int64_t end = nowMs() + limits.graceMs;
    std::optional<int> status;
    while (!(status = watched.endStatus())) {
        const std::int64_t left = end - nowMs();
        if (left <= 0) break;
        const Wait w = pollOrEnd(p, static_cast<int>(left));
        if (w == Wait::TimedOut) continue;  // the status is looked at once more
        if (w == Wait::Failed) break;
        drainChildWake();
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
