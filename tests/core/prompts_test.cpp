/*
 * Checks how a prompt treats an erasing key, given the answer's length and its first column. The
 * steps share one screen, so the cells expected later depend on the earlier erasures.
 */
#include "core/prompts.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

namespace korvelda {
namespace {

using testing::Harness;

TEST(PromptBackspace, ThreeResultsAtColumn37) {
    Harness h;
    Console& con = h.app.con;
    con.clearScreen();
    con.setCursor(8, 37);
    con.write("abc");
    // Three characters from column 37 end at 37 + 3 - 1 = 39, the cell blanked.
    EXPECT_EQ(promptBackspace(h.app.con, key::Backspace, 3, 37), PromptErase::ErasedLast);
    EXPECT_EQ(h.text(8, 37, 3), "ab ");
    EXPECT_EQ(h.app.cs.cursorColumn, 39);
    EXPECT_TRUE(h.app.cs.cursorVisible);

    EXPECT_EQ(promptBackspace(h.app.con, key::Left, 0, 37), PromptErase::EmptyAnswer);
    EXPECT_EQ(h.text(8, 37, 3), " b ");
    EXPECT_EQ(h.app.cs.cursorColumn, 37);

    EXPECT_EQ(promptBackspace(h.app.con, key::Enter, 2, 37), PromptErase::NotErasing);
    EXPECT_EQ(promptBackspace(h.app.con, key::Backspace, -1, 37), PromptErase::NotErasing);
    EXPECT_EQ(h.text(8, 37, 3), " b ");
}

}  // namespace
}  // namespace korvelda
