#include "platform/process_setup.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>

#include "core/posix_calls.hpp"

namespace korvelda::platform {

void ignoreWriteFailureSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int sig : {SIGPIPE, SIGXFSZ}) ::sigaction(sig, &ignore, nullptr);
}

void holdStandardDescriptors() {
    // Each stand-in is opened the way that refuses the descriptor's own direction.
    constexpr std::array<int, 3> kStandInMode = {O_WRONLY, O_RDONLY, O_RDONLY};
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fileControl(fd, F_GETFD) != -1) continue;
        // open gives the lowest free number, which is fd: the ones below it are open.
        const int held =
            openFile("/dev/null", kStandInMode[static_cast<std::size_t>(fd)] | O_NOCTTY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

}  // namespace korvelda::platform
