#include "platform/shell_commands.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

extern char** environ;

namespace korvelda::platform {

namespace {

// An entry is Watched while its starter follows the command, Ended once the handler
// reaped it meanwhile (status holds the wait status), Detached when nobody follows it:
// the handler then frees the entry when it reaps the command.
enum EntryState : int { Free, Watched, Detached, Ended };

struct Entry {
    std::atomic<pid_t> pid{0};
    std::atomic<int> state{Free};
    std::atomic<int> status{0};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "the SIGCHLD handler may only touch lock-free atomics");

constexpr int kEntries = 64;
std::array<Entry, kEntries> entries;
// Becomes readable when a command was reaped.
std::array<int, 2> endedPipe = {-1, -1};

void onChildEnded(int) {
    const int saved = errno;
    bool reaped = false;
    for (Entry& e : entries) {
        const int state = e.state.load();
        if (state != Watched && state != Detached) continue;
        const pid_t pid = e.pid.load();
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != pid) continue;
        reaped = true;
        e.status.store(status);
        int expected = Watched;
        if (!e.state.compare_exchange_strong(expected, Ended)) e.state.store(Free);
    }
    if (reaped) {
        const char b = 0;
        (void)!::write(endedPipe[1], &b, 1);  // a full pipe already wakes the reader
    }
    errno = saved;
}

// Installs the SIGCHLD handler once. False (errno set) when it cannot be.
bool installReaper() {
    if (endedPipe[0] >= 0) return true;
    if (::pipe2(endedPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction sa {};
    sa.sa_handler = onChildEnded;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    if (::sigaction(SIGCHLD, &sa, nullptr) != 0) {
        const int error = errno;
        ::close(endedPipe[0]);
        ::close(endedPipe[1]);
        endedPipe[0] = endedPipe[1] = -1;
        errno = error;
        return false;
    }
    return true;
}

// A free entry, provided keepFree others stay free; null when there is none.
Entry* freeEntry(int keepFree) {
    Entry* found = nullptr;
    int free = 0;
    for (Entry& e : entries) {
        if (e.state.load() != Free) continue;
        if (!found) found = &e;
        ++free;
    }
    return free > keepFree ? found : nullptr;
}

// Owns what posix_spawn is told.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    int error = 0;

    SpawnSetup() {
        if ((error = posix_spawn_file_actions_init(&actions))) return;
        if ((error = posix_spawnattr_init(&attr))) posix_spawn_file_actions_destroy(&actions);
    }
    ~SpawnSetup() {
        if (error) return;
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
};

}  // namespace

StartedCommand startShellCommand(const ShellCommand& command, bool watched) {
    StartedCommand result;
    if (!installReaper()) {
        result.error = errno;
        return result;
    }
    Entry* entry = freeEntry(command.keepFree);
    if (!entry) {
        result.status = StartStatus::TableFull;
        return result;
    }

    SpawnSetup setup;
    if (setup.error) {
        result.error = setup.error;
        return result;
    }
    posix_spawn_file_actions_t* actions = &setup.actions;
    if (command.input >= 0) {
        posix_spawn_file_actions_adddup2(actions, command.input, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(actions, STDOUT_FILENO, STDERR_FILENO);
    // Whatever the program holds open without close-on-exec stays with the program.
    posix_spawn_file_actions_addclosefrom_np(actions, STDERR_FILENO + 1);

    sigset_t defaults, none;
    sigfillset(&defaults);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attr, &defaults);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (command.ownSession) flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&setup.attr, flags);

    constexpr std::size_t kMostArgs = 8;
    if (command.args.size() > kMostArgs) {
        result.error = E2BIG;
        return result;
    }
    std::array<char*, 3 + kMostArgs + 1> argv = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                                                 const_cast<char*>(command.script)};
    for (std::size_t i = 0; i < command.args.size(); ++i) {
        argv[3 + i] = const_cast<char*>(command.args[i]);
    }
    argv[3 + command.args.size()] = nullptr;

    // SIGCHLD waits until the command is in the table, so that its end is never missed.
    sigset_t child, old;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    ::pthread_sigmask(SIG_BLOCK, &child, &old);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, "/bin/sh", actions, &setup.attr, argv.data(), environ);
    if (rc == 0) {
        entry->pid.store(pid);
        entry->state.store(watched ? Watched : Detached);
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (rc != 0) {
        result.error = rc;
        return result;
    }
    result.status = StartStatus::Started;
    result.pid = pid;
    result.entry = static_cast<int>(entry - entries.data());
    return result;
}

WatchedCommand::~WatchedCommand() {
    Entry& e = entries[static_cast<std::size_t>(entry_)];
    int expected = Watched;
    if (!e.state.compare_exchange_strong(expected, Detached)) e.state.store(Free);
}

std::optional<int> WatchedCommand::endStatus() const {
    const Entry& e = entries[static_cast<std::size_t>(entry_)];
    if (e.state.load() != Ended) return std::nullopt;
    return e.status.load();
}

int commandEndedFd() { return endedPipe[0]; }

void drainCommandEnded() {
    std::array<char, 64> buf{};
    while (::read(endedPipe[0], buf.data(), buf.size()) > 0) {
    }
}

}  // namespace korvelda::platform
