/*
 * Carries out one sync from the command line: it checks the directory, loads the configuration,
 * finds a password, takes the sync lock, then hands the engine a request and a transport. The
 * password comes from the configured command when there is one, otherwise from ~/.netrc, and both
 * finders answer with a Secret. The first problem ends the command, is said on standard error and
 * decides the exit status. The settings must be complete before the transport is built, because
 * its constructor takes them and starts the run's clock.
 */
#include "platform/sync/sync_command.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <variant>

#include "cli/front.hpp"
#include "core/data_files.hpp"
#include "core/posix_calls.hpp"
#include "platform/directory_write_lock.hpp"
#include "platform/instance_lock.hpp"
#include "platform/sync/curl_transport.hpp"
#include "sync/sync_config.hpp"
#include "sync/sync_engine.hpp"

namespace korvelda::platform {

namespace {

// A password command may ask through a pinentry; longer than this it is not waited for.
constexpr int kPasswordCommandSeconds = 120;

void say(const std::string& line) { std::fputs(("korvelda: " + line + "\n").c_str(), stderr); }

// Has three outcomes: a value, a problem, or neither. Neither means that no password was found,
// which is an error only if a user name is set.
struct Secret {
    std::optional<std::string> value;
    std::string problem;  // why there is none, when value is empty
    int status = 2;       // the exit status for the problem
};

// The first line of what the command prints, run by /bin/sh with no terminal input.
Secret runPasswordCommand(const std::string& command) {
    Secret s;
    std::array<int, 2> fds{};
    // Close-on-exec keeps both pipe ends out of the command; the copy that dup2 puts on its
    // standard output does not inherit the flag and stays open.
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
        s.problem = std::string("cannot run the password-command: ") + std::strerror(errno);
        s.status = 1;
        return s;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        s.problem = std::string("cannot run the password-command: ") + std::strerror(errno);
        s.status = 1;
        ::close(fds[0]);
        ::close(fds[1]);
        return s;
    }
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        // Standard input becomes /dev/null, so the command cannot wait for typed input there.
        // Standard error is left as it is, so its messages still reach the user.
        const int null = openFile("/dev/null", O_RDONLY);
        if (null >= 0) ::dup2(null, STDIN_FILENO);
        const std::array<char*, 4> argv = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                                           const_cast<char*>(command.c_str()), nullptr};
        ::execv("/bin/sh", argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent has just closed its own write end; while that stayed open, read would never
    // report the end of the output.
    std::string out;
    // One deadline for all the reading, so output that trickles in does not extend the wait.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(kPasswordCommandSeconds);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        // A signal only interrupts the wait; the next round works out the time left anew.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            // Zero means that time ran out. A poll error also ends the loop, but the command is
            // then judged by its exit status.
            timedOut = ready == 0;
            break;
        }
        std::array<char, 512> buf{};
        const ssize_t n = ::read(fds[0], buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Past 64 KiB the output is still read but dropped, so that a talkative command does not
        // block on a full pipe. With reads of 512 bytes, out ends at 65535 + 512 bytes at most.
        if (out.size() < 65536) out.append(buf.data(), static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // The kill has to come before the wait below, which would otherwise last as long as the
    // command does.
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        s.problem = "the password-command gave no password within " +
                    std::to_string(kPasswordCommandSeconds) + " s";
        s.status = 1;
        return s;
    }
    // Output of a failed command is not used, even if it looks like a password. An end by a signal
    // is reported as status 128.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        s.problem = "the password-command failed (status " +
                    std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128) + ")";
        return s;
    }
    // Without a newline, nl is npos and substr takes everything. "abc\r\nnote" gives "abc" once
    // the carriage return is dropped too.
    const std::size_t nl = out.find('\n');
    s.value = out.substr(0, nl);
    if (!s.value->empty() && s.value->back() == '\r') s.value->pop_back();
    return s;
}

// ~/.netrc's entry for the host; refused when others may read the file.
Secret netrcPassword(const std::string& host, std::string& user) {
    // Returned as it is, with neither value nor problem, when there is no HOME, no file, no entry
    // for the host, an empty password or a different login.
    Secret s;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return s;
    const std::string path = std::string(home) + "/.netrc";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return s;
    const auto read = readDataFile(path);
    if (!read || !*read) {
        if (!read) s.problem = "cannot read ~/.netrc: " + read.error().message;
        return s;
    }
    const std::vector<std::uint8_t>& bytes = (*read)->bytes;
    const auto entry = sync::netrcEntryFor(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), host);
    if (!entry || entry->password.empty()) return s;
    // Tested only once a usable entry is found, so a readable file that has nothing for this host
    // does not stop the sync. Mode 0640 is refused for its group read bit, 0600 passes.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        s.problem = "~/.netrc may be read by others: chmod 600 ~/.netrc";
        return s;
    }
    // A configured user must match the entry's login, but an entry without a login serves any
    // user. With no user configured, the login is passed back through the reference.
    if (!user.empty() && !entry->login.empty() && entry->login != user) return s;
    if (user.empty()) user = entry->login;
    s.value = entry->password;
    return s;
}

}  // namespace

int runSyncCommand(const std::string& dataDir, bool dryRun, bool force) {
    if (const auto problem = cli::dataDirProblem(dataDir)) {
        say(*problem);
        return 2;
    }
    auto loaded = sync::loadSyncConfig(dataDir);
    if (const auto* e = std::get_if<sync::ConfigError>(&loaded)) {
        say(e->message);
        return 2;
    }
    sync::SyncRequest request;
    request.config = std::get<sync::SyncConfig>(std::move(loaded));
    const auto url = sync::splitUrl(request.config.url);

    CurlSettings settings;
    settings.user = request.config.user;
    settings.caFile = request.config.caFile;
    settings.connectTimeout = request.config.connectTimeout;
    settings.runTimeout = request.config.runTimeout;
    // The two sources are not combined: when a password-command is set, ~/.netrc is not consulted
    // even if the command fails.
    Secret secret = request.config.passwordCommand.empty()
                        ? netrcPassword(url->host, settings.user)
                        : runPasswordCommand(request.config.passwordCommand);
    if (!secret.problem.empty()) {
        say(secret.problem);
        return secret.status;
    }
    if (secret.value) {
        // Basic authentication sends the password in readable form, so this is settled before the
        // transport exists and anything can be sent.
        if (url->scheme == "http" && !sync::isLoopbackHost(url->host)) {
            say("sync.conf: a password goes over plain http:// only to this machine (127.0.0.1, "
                "::1, localhost); use https://");
            return 2;
        }
        // Happens with a password-command and no user line, or with a ~/.netrc entry that has no
        // login.
        if (settings.user.empty()) {
            say("sync.conf: a password was found but no user: add a user line");
            return 2;
        }
        settings.password = *secret.value;
    } else if (!settings.user.empty()) {
        say("no password for " + settings.user +
            ": add a password-command to sync.conf or the server to ~/.netrc");
        return 2;
    }

    // One sync at a time in a directory (the timer's and one typed, say); an organiser and
    // the other writers go on beside it, each month written under the short write lock.
    InstanceLock lock;
    // Taken after the password is found, so a prompt left waiting does not keep another sync out.
    const InstanceLock::Result locked = lock.acquire(dataDir, InstanceLock::Role::Sync);
    if (locked.status != InstanceLock::Status::Held) {
        say(locked.status == InstanceLock::Status::Busy
                ? "sync: another sync is running in this directory; nothing was done"
                : std::string("sync: cannot lock the directory: ") + std::strerror(locked.error));
        return 1;
    }
    DirectoryWriteLock writeLock(dataDir);
    // The request holds only a pointer, so writeLock must outlive runSync.
    request.writeLock = dryRun ? nullptr : &writeLock;

    // Built this late so that the up to 120 s spent on a password command do not count against the
    // run's timeout.
    CurlTransport transport(settings);
    request.dataDir = dataDir;
    request.dryRun = dryRun;
    request.force = force;
    request.now = std::time(nullptr);
    request.random = systemRandom;
    const auto began = std::chrono::steady_clock::now();
    // The steady clock keeps the elapsed time right even if the wall clock is set during the run.
    request.elapsed = [began] { return std::chrono::steady_clock::now() - began; };
    const sync::SyncOutcome outcome = sync::runSync(request, transport);
    std::fputs(outcome.dryRunText.c_str(), stdout);
    // Flushed before the report, so that the two keep their order when both streams go to one
    // place.
    std::fflush(stdout);
    for (const std::string& line : sync::reportLines(outcome, dryRun)) say(line);
    if (outcome.status != 0) say("sync: " + outcome.reason);
    return outcome.status;
}

}  // namespace korvelda::platform
