#include "platform/alarm_command.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/harness.hpp"

namespace korvelda::platform {
namespace {

using testing::TempDir;

// The whole of a file once a command has written it: until `name` holds a line that
// ends in "end" (up to 10 s).
std::string awaitFile(const TempDir& dir, const std::string& name) {
    for (int i = 0; i < 1000; ++i) {
        const std::vector<std::uint8_t> bytes = dir.read(name);
        const std::string text(bytes.begin(), bytes.end());
        if (text.size() >= 4 && text.compare(text.size() - 4, 4, "end\n") == 0) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(never written)";
}

// Until `pid` is gone altogether (not a zombie either), for up to 10 s.
bool reaped(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
        if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(AlarmCommand, TheMessageArrivesAsDollarOneUntouchedByTheShellAndTheKindAsDollarTwo) {
    TempDir dir;
    AlarmCommand command("printf '%s|%s|%s|%s\\n' \"$0\" \"$1\" \"$2\" \"$#\" > " +
                         dir.file("out") + "; echo end >> " + dir.file("out"));
    const std::string trap = dir.file("x");
    for (const std::string& message : {std::string("It is now 9:01:00 AM"),
                                       "It is now 9:00:00 AM - 9:00 Caf\xc3\xa9 $(touch " + trap +
                                           ") `touch " + trap + "` \"q\" 'a' ;|& *"}) {
        command.notify(message, AlarmKind::Appointment);
        EXPECT_EQ(awaitFile(dir, "out"), "korvelda|" + message + "|appointment|2\nend\n");
        ::unlink(dir.file("out").c_str());
    }
    EXPECT_FALSE(dir.exists("x"));
    for (const AlarmKind kind : {AlarmKind::Alarm, AlarmKind::Chime}) {
        command.notify("It is now 9:00:00 AM", kind);
        EXPECT_EQ(awaitFile(dir, "out"), std::string("korvelda|It is now 9:00:00 AM|") +
                                             alarmKindName(kind) + "|2\nend\n");
        ::unlink(dir.file("out").c_str());
    }
}

// The command starts clean whatever the program has set up for itself: /dev/null for its
// standard input, output and errors, no other descriptor of the program, no signal ignored
// or blocked, and a session of its own (no controlling terminal, so no way to the screen).
TEST(AlarmCommand, StartsDetachedWithNothingOfTheProgram) {
    TempDir dir;
    const int leaked = ::open("/dev/null", O_RDONLY);  // without close-on-exec
    ASSERT_GE(leaked, 3);
    // The program's own standard streams are other files for the while.
    int saved[3];
    for (int fd = 0; fd < 3; ++fd) {
        saved[fd] = ::dup(fd);
        const int other = ::open(dir.file("own" + std::to_string(fd)).c_str(),
                                 O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(other, 0);
        ::dup2(other, fd);
        ::close(other);
    }
    const sighandler_t oldPipe = ::signal(SIGPIPE, SIG_IGN);
    const sighandler_t oldUsr1 = ::signal(SIGUSR1, SIG_IGN);
    sigset_t usr2, oldMask;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    ::pthread_sigmask(SIG_BLOCK, &usr2, &oldMask);

    // Everything is looked at before the shell redirects anything of its own.
    AlarmCommand command(
        "fds=$(for fd in 0 1 2; do readlink /proc/$$/fd/$fd; done);"
        " leak=no; [ -e /proc/$$/fd/" +
        std::to_string(leaked) +
        " ] && leak=yes;"
        // The shell reads its own masks itself: a command of its would read them while the
        // shell may be blocking signals around the fork.
        " masks=; while read -r k v; do case $k in SigBlk:|SigIgn:) masks=\"$masks $v\";;"
        " esac; done < /proc/$$/status;"
        " read pid comm state ppid pgrp session rest < /proc/$$/stat;"
        " own=no; [ \"$session\" = $$ ] && own=yes;"
        " printf '%s\\n' \"$fds\" $leak $masks $own end > " +
        dir.file("out"));
    command.notify("It is now 9:01:00 AM", AlarmKind::Alarm);
    const std::string text = awaitFile(dir, "out");

    ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    ::signal(SIGPIPE, oldPipe);
    ::signal(SIGUSR1, oldUsr1);
    ::close(leaked);
    for (int fd = 0; fd < 3; ++fd) {
        ::dup2(saved[fd], fd);
        ::close(saved[fd]);
    }

    std::istringstream in(text);
    std::string fd0, fd1, fd2, leak, own;
    unsigned long long blocked = ~0ull, ignored = ~0ull;
    in >> fd0 >> fd1 >> fd2 >> leak >> std::hex >> blocked >> ignored >> own;
    EXPECT_EQ(fd0 + " " + fd1 + " " + fd2, "/dev/null /dev/null /dev/null") << text;
    EXPECT_EQ(leak, "no") << "a descriptor of the program reached the command";
    EXPECT_EQ(blocked, 0u);
    // Signals 32 and 33 are the C library's own; it keeps them from a new program.
    EXPECT_EQ(ignored & ~(3ull << 31), 0u) << std::hex << ignored;
    EXPECT_EQ(own, "yes") << "the command shares the program's session";
}

// notify() returns while the command still runs: the command waits for a file that the
// test makes only once notify() is back, and says whether it came or its patience ran out.
// Once it ends it is reaped, though nobody waits for it.
TEST(AlarmCommand, TheProgramGoesOnWhileTheCommandRunsAndItIsReapedAfter) {
    TempDir dir;
    const std::string go = dir.file("go"), out = dir.file("out");
    AlarmCommand command("echo $$ > " + dir.file("pid") + "; i=0; while [ ! -e " + go +
                         " ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done;"
                         " [ -e " +
                         go + " ] && echo released > " + out + " || echo gave-up > " + out +
                         "; echo end >> " + out);
    command.notify("It is now 9:01:00 AM", AlarmKind::Alarm);
    std::ofstream(go) << "go\n";
    EXPECT_EQ(awaitFile(dir, "out"), "released\nend\n");
    pid_t pid = 0;
    std::ifstream(dir.file("pid")) >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(reaped(pid)) << "the command was left a zombie";
}

}  // namespace
}  // namespace korvelda::platform
