// What a month change costs from key to screen, in an empty data directory and in one that
// holds 20,000 other files: korvelda in an 80x25 pseudo-terminal, calendar mode, F2 (next
// month) pressed again and again, each time until the screen's output has ended. A
// measurement, not a test:
//   korvelda_month_bench build/korvelda [changes]
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pty_driver.hpp"

namespace {

using bench::nowMs;
using bench::Pty;

struct Result {
    bool ok = false;
    double startMs = 0;  // fork to the complete title screen (the start-up load included)
    std::vector<double> changes;
};

Result measure(const char* binary, const std::string& dir, int changes) {
    Result r;
    Pty pty;
    const double t0 = nowMs();
    const pid_t pid = bench::startInPty(pty, binary, dir.c_str());
    if (pid < 0) return r;
    if (pty.waitFor("Press any KEY to continue.", 0, 10000) >= 0) {
        r.startMs = nowMs() - t0;
        pty.send("x");
        if (pty.waitFor("<F10> Quit", 0, 5000) >= 0) {
            pty.send("\x1bOP");  // F1: calendar mode
            if (pty.waitFor("Move Hour", 0, 5000) >= 0) {
                // The start touched the directory (its check that a file can be saved
                // there); a lookup reads the directory again while that time is recent.
                pty.pump(3500);
                r.ok = true;
                for (int i = 0; i < changes && r.ok; ++i) {
                    const double sent = nowMs();
                    pty.send("\x1bOQ");  // F2: next month
                    r.ok = pty.untilQuiet(30, 5000);
                    r.changes.push_back(pty.lastByteAt - sent);
                }
            }
        }
    }
    pty.send("\x1b[21~");  // F10: the main menu
    pty.pump(100);
    pty.send("\x1b[21~");  // F10: quit
    int status = 0;
    const double quitAt = nowMs();
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (nowMs() - quitAt > 5000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        pty.pump(5);
    }
    close(pty.fd);
    return r;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

bool makeFiles(const std::string& dir, int count) {
    for (int i = 0; i < count; ++i) {
        char name[64];
        // Half of them data files of other programs, which the index of .dat names holds.
        std::snprintf(name, sizeof name, "/other%05d.%s", i, i % 2 ? "dat" : "txt");
        const int fd = open((dir + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return false;
        close(fd);
    }
    return true;
}

void removeTree(const std::string& dir) {
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) {
                unlink((dir + "/" + e->d_name).c_str());
            }
        }
        closedir(d);
    }
    rmdir(dir.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s path/to/korvelda [changes]\n", argv[0]);
        return 2;
    }
    char binary[PATH_MAX];
    if (!realpath(argv[1], binary)) {
        std::perror(argv[1]);
        return 1;
    }
    const int changes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 120;
    const int others[] = {0, 20000};
    double medians[2] = {-1, -1};
    std::printf(
        "korvelda month change (calendar F2), key to the end of the screen's output, "
        "%d changes\n",
        changes);
    for (int k = 0; k < 2; ++k) {
        char dir[] = "/tmp/korvelda-month-bench.XXXXXX";
        if (!mkdtemp(dir)) {
            std::perror("mkdtemp");
            return 1;
        }
        if (!makeFiles(dir, others[k])) {
            std::perror("creating the other files");
            removeTree(dir);
            return 1;
        }
        const Result r = measure(binary, dir, changes);
        removeTree(dir);
        if (!r.ok) {
            std::printf("  %5d other files: the run did not go as scripted\n", others[k]);
            return 1;
        }
        medians[k] = percentile(r.changes, 0.5);
        std::printf(
            "  %5d other files: median %.2f ms, 10%% %.2f ms, 90%% %.2f ms "
            "(title screen %.1f ms after fork)\n",
            others[k], medians[k], percentile(r.changes, 0.1), percentile(r.changes, 0.9),
            r.startMs);
    }
    const double ratio = medians[1] / medians[0];
    std::printf("  beside 20,000 files / empty: %.2fx (%s 1.5x)\n", ratio,
                ratio <= 1.5 ? "within" : "over");
    return 0;
}
