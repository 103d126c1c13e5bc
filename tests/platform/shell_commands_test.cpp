#include "platform/shell_commands.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace korvelda::platform {
namespace {

// Until `pid` is gone altogether (not a zombie either), for up to 10 s.
bool reaped(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
        if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Commands of one kind that never end cannot take the whole table: a start told to keep
// entries free is refused once no more would stay free, and exactly those stay for other
// commands (the alarm commands keep 32 for the printer's).
TEST(ShellCommands, ADetachedStartLeavesTheEntriesItIsToldToKeepFree) {
    const char* const hang = "exec sleep 60";
    std::vector<pid_t> started;
    auto startAll = [&](int keepFree) {
        ShellCommand shell;
        shell.script = hang;
        shell.keepFree = keepFree;
        int n = 0;
        for (;;) {
            const StartedCommand s = startShellCommand(shell, false);
            if (s.status != StartStatus::Started) {
                EXPECT_EQ(s.status, StartStatus::TableFull);
                return n;
            }
            started.push_back(s.pid);
            ++n;
        }
    };
    const int alarms = startAll(32);
    const int prints = startAll(0);
    for (pid_t pid : started) ::kill(pid, SIGKILL);
    EXPECT_GT(alarms, 0);
    EXPECT_EQ(prints, 32);
    for (pid_t pid : started) EXPECT_TRUE(reaped(pid)) << pid;
}

}  // namespace
}  // namespace korvelda::platform
