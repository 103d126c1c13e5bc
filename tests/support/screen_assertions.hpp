// GoogleTest assertions on whole screens; a failure shows the screens as screenDump does.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/console.hpp"
#include "support/harness.hpp"

namespace korvelda::testing {

// Every cell of `actual` holds the character (a 0 byte counting as a space) and the
// attribute of the same cell of `expected`. A screen is taken with `const ConsoleState
// before = h.app.cs;`.
//   EXPECT_TRUE(sameScreen(h.app.cs, before));
inline ::testing::AssertionResult sameScreen(const ConsoleState& actual,
                                             const ConsoleState& expected) {
    std::string differ;
    for (int r = 0; r < ConsoleState::kRows; ++r) {
        for (int c = 0; c < ConsoleState::kColumns; ++c) {
            const Cell& a = actual.cells[r][c];
            const Cell& e = expected.cells[r][c];
            const bool sameText =
                a.ch == e.ch || (a.ch == 0 && e.ch == ' ') || (a.ch == ' ' && e.ch == 0);
            if (!sameText || a.attr != e.attr) {
                differ += (differ.empty() ? "" : ", ") + std::to_string(r);
                break;
            }
        }
    }
    if (differ.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the screens differ in rows " << differ << "\nthe screen:\n"
           << screenDump(actual) << "the screen expected:\n"
           << screenDump(expected);
}

}  // namespace korvelda::testing
