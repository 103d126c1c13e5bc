// Start-up and idle cost of korvelda in an 80x25 pseudo-terminal: time to the first complete
// screen, bytes written and wakeups per idle second, CPU while idle as a percent of one core,
// and peak resident memory. A measurement, not a test:
//   korvelda_bench build/korvelda [idle-seconds]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "pty_driver.hpp"

namespace {

using bench::nowMs;
using bench::Pty;

// CPU time of a process in milliseconds (schedstat is in nanoseconds; stat in ticks).
double cpuMs(pid_t pid) {
    std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    if (sched >> ns) return ns / 1e6;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atof(field.c_str());
        if (i == 15) stime = std::atof(field.c_str());
    }
    return (utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Times the process has blocked (voluntary context switches): a program that waits in one
// blocking call at a time wakes once for each. Being preempted while it runs (by the reader
// of its output, say) is no wakeup and is not counted.
long wakeups(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
    }
    return -1;
}

long peakRssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s path/to/korvelda [idle-seconds]\n", argv[0]);
        return 2;
    }
    char binary[4096];
    if (!realpath(argv[1], binary)) {
        std::perror(argv[1]);
        return 1;
    }
    const double idleSeconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    char dir[] = "/tmp/korvelda-bench.XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }

    Pty pty;
    const double t0 = nowMs();
    const pid_t pid = bench::startInPty(pty, binary, dir);
    if (pid < 0) return 1;

    // The title screen is complete when its last line has been written.
    const double title = pty.waitFor("Press any KEY to continue.", 0, 5000);
    const double firstScreen = title < 0 ? -1 : nowMs() - t0;
    pty.pump(100);
    const std::size_t mark = pty.seen.size();
    const double keyAt = nowMs();
    pty.send("x");
    const double menu = pty.waitFor("<F10> Quit", mark, 5000);
    const double mainScreen = menu < 0 ? -1 : nowMs() - keyAt;

    pty.pump(1500);  // let the main screen settle
    const long bytesBefore = pty.bytes;
    const double cpuBefore = cpuMs(pid);
    const long wakeupsBefore = wakeups(pid);
    const double idleStart = nowMs();
    pty.pump(idleSeconds * 1000);
    const double idleMs = nowMs() - idleStart;
    const double cpuIdle = cpuMs(pid) - cpuBefore;
    const long idleWakeups = wakeups(pid) - wakeupsBefore;
    const long idleBytes = pty.bytes - bytesBefore;
    const long rssKb = peakRssKb(pid);

    pty.send("\x1b[21~");  // F10
    int status = 0;
    rusage ru{};
    const double quitAt = nowMs();
    while (wait4(pid, &status, WNOHANG, &ru) == 0) {
        if (nowMs() - quitAt > 5000) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &ru);
            break;
        }
        pty.pump(5);
    }
    close(pty.fd);
    std::string cleanup = std::string("rm -rf '") + dir + "'";
    (void)!std::system(cleanup.c_str());

    std::printf("korvelda in an 80x25 pty (TERM=xterm-256color), %.1f s idle\n", idleMs / 1000);
    std::printf("  first complete screen (title):   %.2f ms after fork\n", firstScreen);
    std::printf("  key to main screen:              %.2f ms\n", mainScreen);
    std::printf("  idle output:                     %.1f bytes/s (%ld bytes)\n",
                static_cast<double>(idleBytes) / (idleMs / 1000), idleBytes);
    std::printf("  idle wakeups:                    %.2f per second (%ld)\n",
                static_cast<double>(idleWakeups) / (idleMs / 1000), idleWakeups);
    std::printf("  idle CPU:                        %.4f %% of a core\n", 100.0 * cpuIdle / idleMs);
    std::printf("  peak RSS:                        %ld KiB (at exit %ld KiB)\n", rssKb,
                ru.ru_maxrss);
    std::printf("  exit status after F10:           %d\n",
                WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
    return 0;
}
