/*
 * Checks the key diagnostic from both ends: the name given to a single key code, and the screen
 * run that lists scripted keys until F10.
 */
#include "app/key_diagnostic.hpp"

#include <gtest/gtest.h>

#include "app/main_loop.hpp"
#include "support/harness.hpp"

namespace korvelda::app {
namespace {

TEST(KeyDiagnostic, NamesOfKeyCodes) {
    // 130 is 0x82: a code above ASCII is expected as that one raw byte between quotes, while
    // control code 2 becomes Ctrl+B, B being the second letter.
    const std::pair<KeyCode, const char*> cases[] = {
        {key::Backspace, "Backspace"},
        {key::Enter, "Enter"},
        {key::Esc, "Esc"},
        {key::Right, "Right"},
        {key::Down, "Down"},
        {key::Home, "Home"},
        {key::CtrlEnd, "Ctrl+End"},
        {key::CtrlRight, "Ctrl+Right"},
        {key::CtrlLeft, "Ctrl+Left"},
        {key::F1, "F1"},
        {key::F10, "F10"},
        {key::Other, "other key"},
        {2, "Ctrl+B"},
        {'a', "'a'"},
        {130, "'\x82'"},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(keyName(code).view(), name) << int(code);
    }
}

TEST(KeyDiagnostic, ListsEachKeyUntilF10) {
    testing::Harness h;
    h.keys({key::CtrlLeft, 'q', key::F10});
    // Starts at -1 so that the 0 below can only come from runKeyDiagnostic returning.
    int status = -1;
    ASSERT_TRUE(h.drive([&](App& app) { status = runKeyDiagnostic(app.con); }));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(h.app.cs.cursorVisible);
    // Row 3 held the first key's line, so blanks here show the list was wiped on leaving.
    EXPECT_EQ(h.row(3).substr(0, 40), std::string("                                        "));
}

TEST(KeyDiagnostic, ShowsTheKeysWhileRunning) {
    testing::Harness h;
    h.keys({key::CtrlLeft, 'q'});
    // With no F10 in the script the run does not finish, which leaves the list on the screen to be
    // read.
    EXPECT_FALSE(h.drive([&](App& app) { runKeyDiagnostic(app.con); }));
    EXPECT_EQ(h.text(3, 0, 30), "#1    KeyCode 209  Ctrl+Left  ");
    EXPECT_EQ(h.text(4, 0, 30), "#2    KeyCode 113  'q'        ");
}

}  // namespace
}  // namespace korvelda::app
