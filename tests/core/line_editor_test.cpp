#include "core/line_editor.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calendar/appointment_search.hpp"
#include "calendar/calendar_mode.hpp"
#include "calendar/month_prompt.hpp"
#include "clock/time_mode.hpp"
#include "notepad/note_pad.hpp"
#include "support/harness.hpp"

namespace korvelda {
namespace {

using testing::Harness;

// The field's editor fed the scripted keys one at a time until the line ends; nothing when
// the keys run out first.
std::optional<LineResult> typeInto(App& app, const LineField& field, std::span<std::uint8_t> text) {
    LineEditor editor(field, text);
    std::optional<LineResult> ended = editor.start(app.con);
    while (!ended) {
        const std::optional<KeyCode> k = app.con.readKey();
        if (!k) return std::nullopt;
        ended = editor.key(app.con, *k);
    }
    return ended;
}

// The prompts' own fields, each with the quirks of its keys that the prompts' screen tests
// leave unseen. The field's cells and its stored bytes start as `before`; the cell left of
// the field holds '#', which no rule may touch. Keys are typed as their codes: \b Backspace,
// \035 Left, \036 Up, \033 Esc, \r Enter, \t Tab, \322 F1.
TEST(LineEditor, ThePromptsFieldsTakeTheirKeysAsTheyAlwaysHave) {
    struct Case {
        const char* what;
        LineField field;
        const char* before;
        const char* keys;
        LineEnd end;
        int length;
        const char* stored;  // the first bytes of the text afterwards
        const char* cells;   // the field's cells afterwards, from its column
        int bells;
    };
    const Case cases[] = {
        {"appointment: Esc is typed at the first place and beeps after it",
         calendar::appointmentField(11, 7), "Dentist", "\033a\033\r", LineEnd::Enter, 2,
         "\033antist", "\033antist", 1},
        {"appointment: Backspace at the first place touches neither cell nor byte",
         calendar::appointmentField(11, 7), "Dentist", "\b\035\r", LineEnd::Enter, 0, "Dentist",
         "Dentist", 0},
        {"appointment: an erased character's byte stays until it is typed over",
         calendar::appointmentField(11, 46), "Dentist", "Gym\b\035\r", LineEnd::Enter, 1, "Gymtist",
         "G  tist", 0},
        {"note: Backspace at the first place blanks the first cell and keeps the byte",
         notepad::noteField(3), "kept", "\b\033", LineEnd::Esc, 0, "kept", " ept", 0},
        {"search: capitals stored, the keys shown as typed, an F-key a character",
         calendar::kSearchField, "", "dE\3221\r", LineEnd::Enter, 4, "DE\3221", "dE\3221", 0},
        {"month: another key at an empty answer is ignored, its cell kept",
         calendar::kMonthAnswerField, "##", "x\036\033", LineEnd::Esc, 0, "", "##", 0},
        {"chime: another key at an empty answer blanks the first cell", clock::kChimeField, "##",
         "x\033", LineEnd::Esc, 0, "", " #", 0},
        {"chime: another key takes a letter back from a full answer too", clock::kChimeField, "",
         "ohxh\r", LineEnd::Enter, 2, "OH", "oh", 0},
        {"alarm: keys outside 32 to 126 beep", clock::kAlarmTimeField, "", "9\t\322\036\177\r",
         LineEnd::Enter, 1, "9", "9", 4},
        {"lead time: non-digits beep, the key after two digits ends it unused",
         clock::leadTimeField(76), "", "-12x", LineEnd::Full, 2, "12", "12", 1},
        {"lead time: at two digits Backspace still erases and Esc cancels",
         clock::leadTimeField(76), "", "12\b3\033", LineEnd::Esc, 2, "13", "13", 0},
        {"console line: an eleventh character and keys outside 32 to 126 beep",
         clock::consoleLineField(13, 27, 10), "", "12-31-1985x\322\r", LineEnd::Enter, 10,
         "12-31-1985", "12-31-1985", 2},
        {"console line: Backspace and Left as \\b \\b, nothing on an empty line",
         clock::consoleLineField(13, 27, 10), "", "\bab\b\035c\r", LineEnd::Enter, 1, "cb", "c  ",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        Console& con = h.app.con;
        con.clearScreen();
        const LineField& f = c.field;
        std::vector<std::uint8_t> text(static_cast<std::size_t>(f.room), '~');
        std::memcpy(text.data(), c.before, std::strlen(c.before));
        con.setCursor(f.row, f.column - 1);
        con.write(std::string("#") + c.before);
        h.type(c.keys);

        LineResult got;
        ASSERT_TRUE(
            h.drive([&](App& app) { got = typeInto(app, f, text).value_or(LineResult{}); }));
        EXPECT_TRUE(h.terminal.scriptEmpty());
        EXPECT_EQ(got.end, c.end);
        EXPECT_EQ(got.length, c.length);
        const std::size_t n = std::strlen(c.stored);
        EXPECT_EQ(std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n)),
                  c.stored);
        EXPECT_EQ(h.text(f.row, f.column - 1, 1 + static_cast<int>(std::strlen(c.cells))),
                  std::string("#") + c.cells);
        EXPECT_EQ(h.bells(), c.bells);
        EXPECT_TRUE(h.app.cs.cursorVisible);  // hiding it again is the prompt's
    }
}

// A terminal that notes, at every bell, whether the screen it was last shown had the cursor.
class BellWatchingTerminal : public testing::FakeTerminal {
  public:
    using FakeTerminal::FakeTerminal;
    void present(const ConsoleState& s) override {
        FakeTerminal::present(s);
        cursorShown_ = s.cursorVisible;
    }
    void bell() override {
        FakeTerminal::bell();
        cursorAtBells.push_back(cursorShown_);
    }
    std::vector<bool> cursorAtBells;

  private:
    bool cursorShown_ = false;
};

// The appointment beeps with the cursor off the screen and puts it back on the next place;
// the other fields beep with the cursor where it stands.
TEST(LineEditor, TheAppointmentBeepsWithTheCursorHidden) {
    struct Case {
        const char* what;
        LineField field;
        std::vector<bool> cursorAtBells;
        int row, column;  // the cursor afterwards
    };
    const Case cases[] = {
        {"appointment", calendar::appointmentField(11, 7), {false, false}, 11, 9},
        {"alarm time", clock::kAlarmTimeField, {true, true}, 8, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::FakeClock clock({1985, 1, 1, 9, 0, 0, 0});
        BellWatchingTerminal terminal(clock);
        testing::TempDir dir;
        testing::RecordingPrinter printer;
        App app(terminal, clock, printer, AppConfig{dir.path()});
        app.con.clearScreen();
        for (KeyCode k : {KeyCode{'a'}, key::Up, KeyCode{'b'}, key::F2}) {
            terminal.pushKey(RawKey{k, 0});
        }
        std::uint8_t text[32];
        EXPECT_FALSE(typeInto(app, c.field, std::span(text, 32)));  // the keys ran out
        EXPECT_EQ(terminal.cursorAtBells, c.cursorAtBells);
        EXPECT_TRUE(app.cs.cursorVisible);
        EXPECT_EQ(app.cs.cursorRow, c.row);
        EXPECT_EQ(app.cs.cursorColumn, c.column);
    }
}

}  // namespace
}  // namespace korvelda
