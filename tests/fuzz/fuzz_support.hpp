// What the fuzz targets share: fuzzed bytes as keys, a prompt driven through the headless
// harness on the main screen, and the checks of what every prompt leaves behind.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../clock/clock_fixture.hpp"
#include "calendar/month_file.hpp"
#include "calendar/month_view.hpp"
#include "clock/time_mode.hpp"
#include "clock/today_box.hpp"
#include "core/month_codec.hpp"
#include "core/note_codec.hpp"
#include "fuzz_check.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"

namespace korvelda::fuzzing {
using namespace korvelda::calendar;
using namespace korvelda::clock;

// Keys as the PC keyboard delivers them: a 0 byte and the byte after it are an extended
// key's scan code, every other byte a character.
inline std::vector<RawKey> keysOf(const std::uint8_t* data, std::size_t size) {
    std::vector<RawKey> keys;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size) {
            keys.push_back(RawKey{0, data[++i]});
        } else {
            keys.push_back(RawKey{data[i], 0});
        }
    }
    return keys;
}

// The main screen in time mode, as the program shows it, on the clock's date.
using testing::timeModeScreen;

struct PromptEnd {
    bool ended = false;  // the prompt returned (after the keys, an Esc is always there)
    KeyCode last = 0;    // the key it read last
};

// Runs prompt(app) on the keys and a final Esc.
template <typename Prompt>
PromptEnd drivePrompt(testing::Harness& h, const std::vector<RawKey>& keys, Prompt prompt) {
    std::vector<RawKey> all = keys;
    all.push_back(RawKey{key::Esc, 0});
    for (const RawKey& k : all) h.terminal.pushKey(k);
    // Every key wait of a prompt is readKey's and takes one key.
    std::size_t waits = 0;
    h.terminal.onWait = [&waits](int) { ++waits; };
    PromptEnd end;
    end.ended = h.drive(prompt);
    h.terminal.onWait = nullptr;
    if (waits > 0 && waits <= all.size()) end.last = translateKey(all[waits - 1]);
    return end;
}

// Row 8 blank from column 25 in normal video, as every question leaves it.
inline bool rowEightClear(const ConsoleState& cs) {
    for (int c = 25; c < ConsoleState::kColumns; ++c) {
        if (cs.cells[8][c].ch != ' ' || cs.cells[8][c].attr != attr::Normal) return false;
    }
    return true;
}

// Every cell outside row 8's columns 25 to 79 as it was.
inline bool sameOutsideRowEight(const ConsoleState& before, const ConsoleState& after) {
    for (int r = 0; r < ConsoleState::kRows; ++r) {
        const int columns = r == 8 ? 25 : ConsoleState::kColumns;
        if (std::memcmp(before.cells[r].data(), after.cells[r].data(), columns * sizeof(Cell)) !=
            0) {
            return false;
        }
    }
    return true;
}

// What each question leaves: row 8 clear, the rest of the screen as it was, the cursor
// hidden and inside the screen.
inline void checkQuestionEnded(const ConsoleState& before, const ConsoleState& after) {
    FUZZ_CHECK(rowEightClear(after), "row 8 is clear from column 25");
    FUZZ_CHECK(sameOutsideRowEight(before, after), "the rest of the screen is as it was");
    FUZZ_CHECK(!after.cursorVisible, "the cursor is hidden");
    FUZZ_CHECK(after.cursorRow >= 0 && after.cursorRow < ConsoleState::kRows &&
                   after.cursorColumn >= 0 && after.cursorColumn < ConsoleState::kColumns,
               "the cursor is on the screen");
}

}  // namespace korvelda::fuzzing
