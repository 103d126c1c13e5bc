#include "platform/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/curses_terminal.hpp"

namespace korvelda::platform {
namespace {

struct Outcome {
    Decoded::Status status;
    std::size_t consumed;
    KeyCode code;
};

Outcome decode(const std::string& bytes, int ms = 0, const DecoderOptions& options = {}) {
    const std::vector<std::uint8_t> b(bytes.begin(), bytes.end());
    const Decoded d = decodeKey(b, ms, options);
    return {d.status, d.consumed, d.status == Decoded::Key ? translateKey(d.key) : KeyCode{0}};
}

// Every byte string decodes, all at once, to exactly one key of the expected KeyCode.
void expectKeys(const std::vector<std::pair<std::string, KeyCode>>& table,
                const DecoderOptions& options = {}) {
    for (const auto& [bytes, code] : table) {
        std::string shown;
        for (unsigned char c : bytes)
            shown += c == 27 ? std::string("\\E") : std::string(1, char(c));
        const Outcome o = decode(bytes, 0, options);
        EXPECT_EQ(o.status, Decoded::Key) << shown;
        EXPECT_EQ(o.consumed, bytes.size()) << shown;
        EXPECT_EQ(int(o.code), int(code)) << shown;
    }
}

TEST(KeyDecoder, XtermAndTmuxSequences) {
    expectKeys({
        {"\x1b[A", key::Up},          {"\x1b[B", key::Down},         {"\x1b[C", key::Right},
        {"\x1b[D", key::Left},        {"\x1bOA", key::Up},           {"\x1bOB", key::Down},
        {"\x1bOC", key::Right},       {"\x1bOD", key::Left},         {"\x1b[H", key::Home},
        {"\x1b[F", key::End},         {"\x1bOH", key::Home},         {"\x1bOF", key::End},
        {"\x1b[5~", key::PgUp},       {"\x1b[6~", key::PgDn},        {"\x1b[2~", key::Ins},
        {"\x1b[3~", key::Del},        {"\x1b[1;5H", key::CtrlHome},  {"\x1b[1;5F", key::CtrlEnd},
        {"\x1b[1;5D", key::CtrlLeft}, {"\x1b[1;5C", key::CtrlRight}, {"\x1bOP", key::F1},
        {"\x1bOQ", key::F2},          {"\x1bOR", key::F3},           {"\x1bOS", key::F4},
        {"\x1b[15~", key::F5},        {"\x1b[17~", key::F6},         {"\x1b[18~", key::F7},
        {"\x1b[19~", key::F8},        {"\x1b[20~", key::F9},         {"\x1b[21~", key::F10},
        {"\x1bO5D", key::CtrlLeft},   {"\x1bO5C", key::CtrlRight},
    });
}

TEST(KeyDecoder, Vt220ScreenAndLinuxConsoleSequences) {
    expectKeys({
        {"\x1b[1~", key::Home},
        {"\x1b[4~", key::End},
        {"\x1b[[A", key::F1},
        {"\x1b[[B", key::F2},
        {"\x1b[[C", key::F3},
        {"\x1b[[D", key::F4},
        {"\x1b[[E", key::F5},
        {"\x1b[5;5~", 255},
        {"\x1b[1;5~", key::CtrlHome},
        {"\x1b[4;5~", key::CtrlEnd},
    });
}

TEST(KeyDecoder, RxvtSequences) {
    expectKeys({
        {"\x1b[11~", key::F1},
        {"\x1b[12~", key::F2},
        {"\x1b[13~", key::F3},
        {"\x1b[14~", key::F4},
        {"\x1b[7~", key::Home},
        {"\x1b[8~", key::End},
        {"\x1b[7^", key::CtrlHome},
        {"\x1b[8^", key::CtrlEnd},
        {"\x1bOd", key::CtrlLeft},
        {"\x1bOc", key::CtrlRight},
        {"\x1bOa", 255},
        {"\x1bOb", 255},
        {"\x1b[d", 255},
        {"\x1b[7$", 255},
        {"\x1b[2^", 255},
        {"\x1b[11^", 255},
        {"\x1b\x1b[A", 255},
        {"\x1b[7@", 255},
    });
}

TEST(KeyDecoder, KeysOutsideTheTableAreOneKey255) {
    expectKeys({
        {"\x1b[1;2P", 255},   // Shift+F1, xterm
        {"\x1bO2P", 255},     // Shift+F1, older xterm
        {"\x1b[23~", 255},    // F11 (Shift+F1 on rxvt and the Linux console)
        {"\x1b[24~", 255},    // F12
        {"\x1b[25~", 255},    // Shift+F3 on the Linux console
        {"\x1b[1;5A", 255},   // Ctrl+Up
        {"\x1b[1;2D", 255},   // Shift+Left
        {"\x1b[1;3D", 255},   // Alt+Left
        {"\x1b[1;6D", 255},   // Ctrl+Shift+Left
        {"\x1b[Z", 255},      // Shift+Tab
        {"\x1b[99~", 255},    // nothing known
        {"\x1b[?1;2c", 255},  // an answer the program never asked for
        {"\x1b[200~", 255},   // a paste mark
        {"\x1bOz", 255},
        {"\x1b[[Z", 255},
    });
}

TEST(KeyDecoder, AltAndACharacterAreOneKey255) {
    expectKeys({{"\x1b"
                 "a",
                 255},
                {"\x1b"
                 "A",
                 255},
                {"\x1b"
                 "1",
                 255},
                {"\x1b"
                 "\x7f",
                 255},
                {"\x1b"
                 "\xc3\xa9",
                 255}});
    // Nothing of it is left over for another key.
    const Outcome o = decode("\x1bxq");
    EXPECT_EQ(o.consumed, 2u);
}

TEST(KeyDecoder, EscapeAloneAfter50Milliseconds) {
    EXPECT_EQ(decode("\x1b", 0).status, Decoded::Incomplete);
    EXPECT_EQ(decode("\x1b", 49).status, Decoded::Incomplete);
    const Outcome o = decode("\x1b", 50);
    EXPECT_EQ(o.status, Decoded::Key);
    EXPECT_EQ(o.code, key::Esc);
    EXPECT_EQ(o.consumed, 1u);
    // An unfinished sequence waits the same time, then goes as one unknown key.
    for (const std::string s : {"\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\x1b[1"}) {
        EXPECT_EQ(decode(s, 49).status, Decoded::Incomplete) << s.size();
        const Outcome late = decode(s, 50);
        EXPECT_EQ(late.status, Decoded::Key);
        EXPECT_EQ(late.consumed, s.size());
        EXPECT_EQ(late.code, 255);
    }
    // Esc pressed again at once, or held down, is Esc each time: only a whole key behind
    // an Esc makes one key of both (rxvt's Alt+arrows).
    for (const std::string s : {"\x1b\x1b", "\x1b\x1b\x1b\x1b"}) {
        EXPECT_EQ(decode(s, 49).status, Decoded::Incomplete) << s.size();
        const Outcome late = decode(s, 50);
        EXPECT_EQ(late.status, Decoded::Key);
        EXPECT_EQ(late.consumed, 1u) << s.size();
        EXPECT_EQ(late.code, key::Esc) << s.size();
    }
}

TEST(KeyDecoder, OrdinaryKeys) {
    expectKeys({
        {"a", 'a'},
        {"Z", 'Z'},
        {" ", key::Space},
        {"\x7f", key::Backspace},
        {"\x08", key::Backspace},
        {"\r", key::Enter},
        {"\t", key::Tab},
        {"\x01", 1},
        {"\x13", 0x13},
        {"\n", 10},
        {std::string(1, '\0'), 255},  // Ctrl+@
        {"\x1bOM", key::Enter},       // keypad Enter in application mode
    });
}

TEST(KeyDecoder, SeveralKeysInOneReadComeOneByOne) {
    const std::string bytes = "\x1b[Ax\x1bOP";
    std::vector<std::uint8_t> b(bytes.begin(), bytes.end());
    std::vector<KeyCode> got;
    std::size_t at = 0;
    while (at < b.size()) {
        const Decoded d = decodeKey({b.data() + at, b.size() - at}, 0, {});
        ASSERT_EQ(d.status, Decoded::Key);
        got.push_back(translateKey(d.key));
        at += d.consumed;
    }
    EXPECT_EQ(got, (std::vector<KeyCode>{key::Up, 'x', key::F1}));
}

TEST(KeyDecoder, Utf8InputBecomesCodePage437) {
    expectKeys({
        {"\xc3\xa9", 130},      // é
        {"\xc3\x87", 128},      // Ç
        {"\xc3\xbc", 129},      // ü
        {"\xc2\xa3", 156},      // £
        {"\xe2\x95\x91", 186},  // ║
        // Nor does a glyph whose code is an extended key's KeyCode (200-219).
        {"\xe2\x95\x90", 255},  // ═ (205, Ctrl+End)
        {"\xe2\x96\x88", 255},  // █ (219, F10)
        // A glyph of codes 1-31 is typed text, never a control key: no Ctrl+A, Esc, arrow,
        // Enter, Backspace or bell.
        {"\xe2\x98\xba", 255},  // ☺ (1)
        {"\xe2\x86\x90", 255},  // ← (27, Esc)
        {"\xe2\x96\xb2", 255},  // ▲ (30, Up)
        {"\xe2\x99\xaa", 255},  // ♪ (13, Enter)
        {"\xc2\xa7", 255},      // § (21)
        {"\xe2\x82\xac", 255},  // € has no code
        {"\xf0\x9f\x98\x80", 255},
    });
    EXPECT_EQ(decode("\xc3", 10).status, Decoded::Incomplete);
    const Outcome cut = decode("\xc3", 50);
    EXPECT_EQ(cut.code, 255);
    EXPECT_EQ(cut.consumed, 1u);
    const Outcome stray = decode("\xa9x");
    EXPECT_EQ(stray.code, 255);
    EXPECT_EQ(stray.consumed, 1u);
    const Outcome broken = decode("\xc3x");
    EXPECT_EQ(broken.code, 255);
    EXPECT_EQ(broken.consumed, 1u);
}

TEST(KeyDecoder, Latin1InputWhereTheLocaleIsNotUtf8) {
    DecoderOptions latin1;
    latin1.utf8 = false;
    expectKeys({{"\xe9", 130}, {"\xa3", 156}, {"\xa4", 255}, {"\xb6", 255}}, latin1);
}

TEST(KeyDecoder, KeypadGivesDigitsOnlyWhileAskedTo) {
    DecoderOptions digits;
    digits.keypadDigits = true;
    expectKeys(
        {
            {"\x1bOp", '0'},        {"\x1bOq", '1'},
            {"\x1bOr", '2'},        {"\x1bOs", '3'},
            {"\x1bOt", '4'},        {"\x1bOu", '5'},
            {"\x1bOv", '6'},        {"\x1bOw", '7'},
            {"\x1bOx", '8'},        {"\x1bOy", '9'},
            {"\x1bOn", '.'},        {"\x1bOk", '+'},
            {"\x1bOm", '-'},        {"\x1bOj", '*'},
            {"\x1bOo", '/'},        {"\x1bOM", key::Enter},
            {"\x1bOE", '5'},        {"\x1b[E", '5'},
            {"\x1b[p", '0'},        {"\x1b[y", '9'},
            {"\x1b[n", '.'},        {"\x1b[k", '+'},
            {"\x1b[M", key::Enter}, {"\x1b[A", key::Up},  // the grey arrows stay arrows
        },
        digits);
    expectKeys({
        {"\x1bOp", key::Ins},
        {"\x1bOq", key::End},
        {"\x1bOr", key::Down},
        {"\x1bOs", key::PgDn},
        {"\x1bOt", key::Left},
        {"\x1bOu", 255},
        {"\x1bOv", key::Right},
        {"\x1bOw", key::Home},
        {"\x1bOx", key::Up},
        {"\x1bOy", key::PgUp},
        {"\x1bOn", key::Del},
        {"\x1bOk", '+'},
        {"\x1bOm", '-'},
        {"\x1bOj", '*'},
        {"\x1bOo", '/'},
        {"\x1bOM", key::Enter},
        {"\x1b[q", key::End},
    });
}

TEST(KeyDecoder, TerminfoStringsComeFirst) {
    // A terminal whose entry gives F1 and Home strings of its own.
    const std::vector<KeyString> own = {{"\x1b[OP", {0, 0x3B}}, {"\x1b[1~", {0, 0x4F}}};
    DecoderOptions options;
    options.terminfo = own;
    expectKeys({{"\x1b[OP", key::F1}, {"\x1b[1~", key::End}, {"\x1b[A", key::Up}}, options);
    EXPECT_EQ(decode("\x1b[O", 10, options).status, Decoded::Incomplete);
}

// What each terminal type's own entry says its keys send is known without the entry too:
// the decoder works where TERM names the wrong terminal.
TEST(KeyDecoder, EveryTerminfoKeyOfCommonTerminalsIsKnownWithoutIt) {
    int checked = 0;
    for (const char* term :
         {"xterm", "xterm-256color", "screen", "screen-256color", "tmux", "tmux-256color", "linux",
          "rxvt", "rxvt-unicode", "vt220", "putty", "st-256color", "gnome-256color", "konsole"}) {
        for (const KeyString& ks : terminfoKeys(term)) {
            const std::vector<std::uint8_t> b(ks.bytes.begin(), ks.bytes.end());
            const Decoded d = decodeKey(b, 0, {});
            EXPECT_EQ(d.status, Decoded::Key) << term;
            EXPECT_EQ(d.consumed, b.size()) << term;
            EXPECT_EQ(int(translateKey(d.key)), int(translateKey(ks.key)))
                << term << " " << ks.bytes.substr(1);
            ++checked;
        }
    }
    EXPECT_GT(checked, 100) << checked;  // the common entries were there to be read
}

// Whatever arrives, a timed-out decode always takes at least one byte and never more than
// there are: the key wait cannot stall on garbage.
TEST(KeyDecoder, AnyBytesAreUsedUpOnceTimedOut) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    const std::uint8_t likely[] = {27, '[', 'O', ';', '1', '5', '~', '^', '$', 0xC3, 0xE2, 0x80};
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> b(1 + next() % 12);
        for (auto& byte : b) byte = next() % 3 ? likely[next() % sizeof likely] : next() % 256;
        DecoderOptions options;
        options.keypadDigits = round % 2;
        options.utf8 = round % 3 != 0;
        std::size_t at = 0;
        while (at < b.size()) {
            const Decoded d = decodeKey({b.data() + at, b.size() - at}, 50, options);
            ASSERT_EQ(d.status, Decoded::Key);
            ASSERT_GE(d.consumed, 1u);
            ASSERT_LE(d.consumed, b.size() - at);
            at += d.consumed;
        }
    }
}

}  // namespace
}  // namespace korvelda::platform
