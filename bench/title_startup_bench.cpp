// Start-up beside the least a terminal program does: korvelda's settled title screen (fork
// to the last byte of the title screen, once its output has fallen quiet) against
// `tput clear` (fork to the last byte it writes) in the same 80x25 pseudo-terminal, each
// started many times in turn; medians and quartiles. A measurement, not a test:
//   korvelda_title_bench build-release/korvelda [runs]
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pty_driver.hpp"

namespace {

using bench::nowMs;
using bench::Pty;

// How long the output must stay quiet to count as settled; not part of the time measured.
constexpr double kQuietMs = 60;

struct Times {
    double first = -1;    // fork to the first byte
    double settled = -1;  // fork to the last byte before the output fell quiet
    // CPU time the process used until it was ended (it idles once settled; its ending is
    // counted too): the start's own cost, less swayed by whatever else the machine runs.
    double cpu = -1;
};

// When the output of a start began and settled (-1 when nothing came); the child is ended
// and reaped.
Times startTimes(const char* binary, char* const* argv, const char* dir, const char* expect) {
    Pty pty;
    const double t0 = nowMs();
    const pid_t pid = bench::startInPty(pty, binary, argv, dir);
    if (pid < 0) return {};
    Times result;
    if (expect == nullptr || pty.waitFor(expect, 0, 5000) >= 0) {
        // Until kQuietMs pass without a byte, or the output ends.
        const double end = nowMs() + 5000;
        for (double last = -1; last != pty.lastByteAt && nowMs() < end;) {
            last = pty.lastByteAt;
            if (!pty.pump(kQuietMs)) break;
        }
        if (pty.bytes > 0) result = {pty.firstByteAt - t0, pty.lastByteAt - t0};
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    rusage ru{};
    ::wait4(pid, &status, 0, &ru);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    };
    result.cpu = ms(ru.ru_utime) + ms(ru.ru_stime);
    ::close(pty.fd);
    return result;
}

struct Spread {
    double q1, median, q3;
};

Spread spreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) {
        return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
    };
    return {at(0.25), at(0.5), at(0.75)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s path/to/korvelda [runs]\n", argv[0]);
        return 2;
    }
    char binary[PATH_MAX];
    if (!realpath(argv[1], binary)) {
        std::perror(argv[1]);
        return 1;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 40;
    char dir[] = "/tmp/korvelda-bench.XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    char tput[] = "/usr/bin/tput";
    char clear[] = "clear";
    char* const tputArgs[] = {tput, clear, nullptr};
    char* const korveldaArgs[] = {binary, nullptr};

    std::vector<double> title, titleFirst, cleared, titleCpu, clearedCpu;
    for (int i = 0; i < runs; ++i) {
        // In turn, so that both meet the same state of the machine.
        const Times t = startTimes(binary, korveldaArgs, dir, "Press any KEY to continue.");
        const Times c = startTimes(tput, tputArgs, dir, nullptr);
        if (t.settled >= 0) {
            title.push_back(t.settled);
            titleFirst.push_back(t.first);
            titleCpu.push_back(t.cpu);
        }
        if (c.settled >= 0) {
            cleared.push_back(c.settled);
            clearedCpu.push_back(c.cpu);
        }
    }
    std::string cleanup = std::string("rm -rf '") + dir + "'";
    (void)!std::system(cleanup.c_str());
    if (title.empty() || cleared.empty()) {
        std::fprintf(stderr, "no measurement (is %s there?)\n", tput);
        return 1;
    }
    const Spread k = spreadOf(title), f = spreadOf(titleFirst), c = spreadOf(cleared);
    std::printf("settled title screen against tput clear, 80x25 pty, %d runs each\n", runs);
    std::printf("  korvelda title screen:           %.2f ms median (quartiles %.2f-%.2f)\n",
                k.median, k.q1, k.q3);
    std::printf("  korvelda's first byte:           %.2f ms median (quartiles %.2f-%.2f)\n",
                f.median, f.q1, f.q3);
    std::printf("  tput clear:                      %.2f ms median (quartiles %.2f-%.2f)\n",
                c.median, c.q1, c.q3);
    std::printf("  korvelda beyond tput clear:      %.2f ms\n", k.median - c.median);
    const Spread kc = spreadOf(titleCpu), cc = spreadOf(clearedCpu);
    std::printf("  CPU time, korvelda to its title: %.2f ms median; tput clear %.2f ms\n",
                kc.median, cc.median);
    return 0;
}
