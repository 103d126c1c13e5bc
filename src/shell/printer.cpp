/*
 * Collects a printout in memory and sends it in one go when the job is closed, either appended to
 * a path or piped into a shell command. PrintJob picks its target when it is built; print and
 * putByte only add to the buffer, and close does all the output. The buffer is not emptied by
 * close, so a second close would send the same bytes again. When close fails, error() holds the
 * reason, in a form that reportPrinterFailure can put on the console.
 */
#include "shell/printer.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "shell/app.hpp"
#include "shell/data_files.hpp"

namespace korvelda {

PrintJob::PrintJob(const App& app)
    : target_(app.config.printerTarget.empty() ? dataPath(app.config.dataDir, "LPT1.prn")
                                               : app.config.printerTarget) {}

void PrintJob::print(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // vsnprintf returns the length it wanted, not what fitted: 2000 wanted leaves 1023 characters
    // in text, so one call adds no more than that from the format. A negative result adds nothing.
    const int length = n < 0 ? 0 : (n < static_cast<int>(sizeof text) ? n : sizeof text - 1);
    for (int i = 0; i < length; ++i) {
        if (text[i] == '\n') bytes_.push_back('\r');
        bytes_.push_back(text[i]);
    }
}

void PrintJob::putByte(std::uint8_t byte) { bytes_.push_back(static_cast<char>(byte)); }

namespace {
// Loops because write may take only part of the bytes; a signal that interrupts it before any byte
// went out leads to another try, not a failure.
bool writeAll(int fd, const std::string& bytes, std::string& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Runs the command through /bin/sh with the printout on its standard input.
bool pipeToCommand(const std::string& command, const std::string& bytes, std::string& error) {
    int fds[2];
    // Close-on-exec keeps the write end out of the command, which would otherwise hold its own
    // input open and never see it end.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        error = std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::dup2(fds[0], 0);
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
        }
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[0]);
    // A command that exits early must not kill the program with SIGPIPE.
    struct sigaction ignore{}, old{};
    // Set after the fork on purpose: an ignored signal stays ignored across exec, so the command
    // would inherit it.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    bool ok = writeAll(fds[1], bytes, error);
    ::close(fds[1]);
    ::sigaction(SIGPIPE, &old, nullptr);
    int status = 0;
    // The write end must be closed before this wait, or a command that reads to the end of its
    // input would never exit.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A command that failed says more than the broken pipe its early end may have caused.
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        error = WIFEXITED(status) ? "command exited with status " +
                                        std::to_string(WEXITSTATUS(status))
                                  : "command ended by a signal";
        ok = false;
    }
    return ok;
}
}  // namespace

bool PrintJob::close() {
    error_.clear();
    if (!target_.empty() && target_[0] == '|') {
        return pipeToCommand(target_.substr(1), bytes_, error_);
    }
    // Opened without waiting: a named pipe with no reader is refused (ENXIO) instead of
    // blocking the program where no signal could end it. The writes then wait as usual.
    int fd = ::open(target_.c_str(),
                    O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bool ok = writeAll(fd, bytes_, error_);
    // Some write errors only show up at close; an earlier reason from writeAll is kept.
    if (::close(fd) != 0 && ok) {
        error_ = std::strerror(errno);
        ok = false;
    }
    return ok;
}

void reportPrinterFailure(App& app, int row, int column, const std::string& reason) {
    Console& con = app.con;
    con.setCursor(row, column);
    char message[81];
    std::snprintf(message, sizeof message, "Printer not ready: %s", reason.c_str());
    const int room = ConsoleState::kColumns - column;
    // Ends short of the right edge so that the cursor stays on this row; the same length later
    // blanks exactly the cells written.
    const int length = static_cast<int>(std::strlen(message)) < room
                           ? static_cast<int>(std::strlen(message))
                           : room - 1;
    for (int i = 0; i < length; ++i) con.consolePutChar(static_cast<std::uint8_t>(message[i]));
    con.consolePutChar(7);
    con.readKey();
    con.setCursor(row, column);
    for (int i = 0; i < length; ++i) con.consolePutChar(' ');
}

}  // namespace korvelda
