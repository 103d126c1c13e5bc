#include "platform/reminder_loop.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "cli/reminder.hpp"
#include "platform/alarm_command.hpp"
#include "platform/instance_lock.hpp"
#include "platform/shell_commands.hpp"
#include "platform/system_clock.hpp"

namespace korvelda::platform {

namespace {

void say(const std::string& message) {
    std::fputs(("korvelda: " + message + "\n").c_str(), stderr);
}

// A descriptor, closed when this goes.
class OwnedFd {
  public:
    explicit OwnedFd(int fd) : fd_(fd) {}
    ~OwnedFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// The ending signals, blocked and read from a descriptor: a wait sees them at once.
sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

enum class Written { Yes, Ended, Failed };

// One line to standard output, waiting for room as long as it takes, but never past an
// ending signal. Failed with errno set.
Written writeLine(const std::string& line, int signals) {
    std::size_t done = 0;
    while (done < line.size()) {
        std::array<pollfd, 2> p = {{{STDOUT_FILENO, POLLOUT, 0}, {signals, POLLIN, 0}}};
        if (::poll(p.data(), p.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return Written::Failed;
        }
        if (p[1].revents & POLLIN) return Written::Ended;
        if (p[0].revents & (POLLERR | POLLNVAL)) {
            errno = (p[0].revents & POLLNVAL) ? EBADF : EPIPE;
            return Written::Failed;
        }
        const ssize_t n = ::write(STDOUT_FILENO, line.data() + done, line.size() - done);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return Written::Failed;
        }
        done += static_cast<std::size_t>(n);
    }
    return Written::Yes;
}

// An alarm command that is running, and what it was told.
struct Running {
    std::unique_ptr<WatchedCommand> command;
    std::string message;
};

// A command that has ended: a failure is said with its status.
void sayIfFailed(int status, const std::string& message) {
    std::string text;
    if (WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        if (code == 0) return;
        text = "the alarm command failed with status " + std::to_string(code) +
               (code == 127 ? " (command not found)" : "");
    } else if (WIFSIGNALED(status)) {
        text = "the alarm command was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
               ::strsignal(WTERMSIG(status)) + ")";
    } else {
        return;
    }
    say(text + " for: " + message);
}

// Commands that never end are given up after this many, left to the reaper: the oldest
// first, its failure no longer said.
constexpr std::size_t kMostFollowed = 16;

class Ringer {
  public:
    Ringer(const std::string& command, int signals) : signals_(signals) {
        if (!command.empty()) command_.emplace(command);
    }

    // False when the reminder has to end: a signal came, or standard output went away.
    bool ring(const std::string& message, int& status) {
        if (command_) {
            runCommand(message);
            return true;
        }
        switch (writeLine(message + "\n", signals_)) {
            case Written::Yes:
                outputFailed_ = false;
                return true;
            case Written::Ended:
                status = 0;
                return false;
            case Written::Failed:
                break;
        }
        const int error = errno;
        if (error == EPIPE) {
            say("cannot write the reminders: " + std::string(std::strerror(error)));
            status = 1;
            return false;
        }
        if (!outputFailed_) say("cannot write the reminders: " + std::string(std::strerror(error)));
        outputFailed_ = true;
        return true;
    }

    // Says the failures of the commands that ended since.
    void collectEnded() {
        for (auto it = running_.begin(); it != running_.end();) {
            if (const std::optional<int> status = it->command->endStatus()) {
                sayIfFailed(*status, it->message);
                it = running_.erase(it);
            } else {
                ++it;
            }
        }
    }

  private:
    void runCommand(const std::string& message) {
        const StartedCommand started = command_->startWatched(message, AlarmKind::Appointment);
        switch (started.status) {
            case StartStatus::Started:
                if (running_.size() >= kMostFollowed) running_.pop_front();
                running_.push_back({std::make_unique<WatchedCommand>(started.entry), message});
                return;
            case StartStatus::TableFull:
                say("too many alarm commands are still running; none was started for: " + message);
                return;
            case StartStatus::Failed:
                say("cannot run the alarm command: " + std::string(std::strerror(started.error)) +
                    "; for: " + message);
                return;
        }
    }

    int signals_;
    std::optional<AlarmCommand> command_;
    std::deque<Running> running_;
    bool outputFailed_ = false;
};

// Milliseconds from `now` until just after the next minute begins.
int msToNextMinute(const LocalTime& now) {
    constexpr int kPastTheMinute = 20;  // so that the clock read then is surely in it
    return (59 - now.second) * 1000 + (1000 - now.millisecond) + kPastTheMinute;
}

}  // namespace

int runReminder(const std::string& dataDir, int leadMinutes, const std::string& alarmCommand) {
    // main has held the closed standard descriptors and ignores SIGPIPE (process_setup.hpp):
    // a closed output is a failed write (EBADF), a reader gone one too (EPIPE).
    const sigset_t ending = endingSignals();
    ::pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    const OwnedFd signals(::signalfd(-1, &ending, SFD_CLOEXEC | SFD_NONBLOCK));
    if (signals.get() < 0) {
        say("cannot wait for signals: " + std::string(std::strerror(errno)));
        return 1;
    }

    InstanceLock lock;
    const InstanceLock::Result locked = lock.acquire(dataDir, InstanceLock::Role::Reminder);
    std::array<char, PATH_MAX> shown{};
    const std::string where = ::realpath(dataDir.c_str(), shown.data()) ? shown.data() : dataDir;
    if (locked.status == InstanceLock::Status::Busy) {
        say("a reminder is already running for " + where + "; only one may run there");
        return 1;
    }
    if (locked.status == InstanceLock::Status::CannotLock) {
        say("cannot lock the directory " + where + ": " + std::strerror(locked.error));
        return 1;
    }

    SystemClock clock;
    cli::Reminder reminder(dataDir, leadMinutes);
    Ringer ringer(alarmCommand, signals.get());
    for (;;) {
        const LocalTime now = clock.now();
        const cli::ReminderStep step = reminder.step(now);
        for (const std::string& problem : step.problems) say(problem);
        for (const std::string& message : step.messages) {
            int status = 0;
            if (!ringer.ring(message, status)) return status;
        }
        ringer.collectEnded();

        std::array<pollfd, 2> p = {{{signals.get(), POLLIN, 0}, {commandEndedFd(), POLLIN, 0}}};
        if (::poll(p.data(), p.size(), msToNextMinute(clock.now())) < 0 && errno != EINTR) {
            say("cannot wait: " + std::string(std::strerror(errno)));
            return 1;
        }
        if (p[0].revents & POLLIN) return 0;  // an ending signal
        if (p[1].revents & POLLIN) drainCommandEnded();
    }
}

}  // namespace korvelda::platform
