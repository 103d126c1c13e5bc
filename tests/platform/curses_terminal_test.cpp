#include "platform/curses_terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace korvelda::platform {
namespace {

TEST(TerminalType, OnlyTypesThatCanPositionTheCursorAreUsed) {
    struct Case {
        const char* term;
        std::optional<std::string> problem;
    } cases[] = {
        {"xterm-256color", std::nullopt},
        {"screen", std::nullopt},
        {"vt100", std::nullopt},
        {"linux", std::nullopt},
        {"dumb", "the terminal type dumb cannot position the cursor or clear the screen"},
        {"no-such-terminal", "cannot use the terminal type no-such-terminal"},
        {"", "cannot use the terminal type (TERM is not set)"},
        {nullptr, "cannot use the terminal type (TERM is not set)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terminalTypeProblem(c.term), c.problem) << (c.term ? c.term : "(null)");
    }
}

// A pseudo-terminal stands in for the user's: gone only once its other end has closed, not
// while keys wait unread in it.
TEST(TerminalGone, OnlyATerminalWhoseOtherEndClosedIsGone) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(slave, 0);

    EXPECT_FALSE(terminalGone(slave));
    ASSERT_EQ(::write(master, "x\n", 2), 2);  // a line typed and not yet read
    EXPECT_FALSE(terminalGone(slave));
    char typed[4];
    EXPECT_EQ(::read(slave, typed, sizeof typed), 2);  // the probe took nothing away

    ::close(master);
    EXPECT_TRUE(terminalGone(slave));
    ::close(slave);
    EXPECT_TRUE(terminalGone(slave));  // a descriptor that is closed: nothing to give back
}

}  // namespace
}  // namespace korvelda::platform
