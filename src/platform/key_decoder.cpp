#include "platform/key_decoder.hpp"

#include <array>
#include <string_view>

#include "core/cp437.hpp"

namespace korvelda::platform {

namespace {

using Bytes = std::span<const std::uint8_t>;
constexpr std::uint8_t ESC = 27;
constexpr std::size_t kMaxSequence = 32;  // longer is garbage: given up as one key

constexpr RawKey ext(std::uint8_t s) { return RawKey{0, s}; }
constexpr RawKey chr(std::uint8_t c) { return RawKey{c, 0}; }
constexpr RawKey kUnknown = ext(scan::Unknown);

constexpr Decoded key(std::size_t consumed, RawKey k) { return {Decoded::Key, consumed, k}; }
constexpr Decoded incomplete() { return {Decoded::Incomplete, 0, {}}; }

// The keys that terminals report by name, and the PC scan codes they have alone and with
// Ctrl, Shift or Alt (0: the PC has no such key, 255).
// clang-format off
enum Named : std::uint8_t {
    Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Begin,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, NamedCount
};
// clang-format on

struct ScanSet {
    std::uint8_t plain, ctrl, shift, alt;
};

constexpr std::array<ScanSet, NamedCount> kNamedScans = {{
    {0x48, 0x8D, 0, 0x98},    {0x50, 0x91, 0, 0xA0},    {0x4B, 0x73, 0, 0x9B},
    {0x4D, 0x74, 0, 0x9D},    {0x47, 0x77, 0, 0x97},    {0x4F, 0x75, 0, 0x9F},
    {0x49, 0x84, 0, 0x99},    {0x51, 0x76, 0, 0xA1},    {0x52, 0x92, 0, 0xA2},
    {0x53, 0x93, 0, 0xA3},    {0x4C, 0x8F, 0, 0},       {0x3B, 0x5E, 0x54, 0x68},
    {0x3C, 0x5F, 0x55, 0x69}, {0x3D, 0x60, 0x56, 0x6A}, {0x3E, 0x61, 0x57, 0x6B},
    {0x3F, 0x62, 0x58, 0x6C}, {0x40, 0x63, 0x59, 0x6D}, {0x41, 0x64, 0x5A, 0x6E},
    {0x42, 0x65, 0x5B, 0x6F}, {0x43, 0x66, 0x5C, 0x70}, {0x44, 0x67, 0x5D, 0x71},
    {0x85, 0x89, 0x87, 0x8B}, {0x86, 0x8A, 0x88, 0x8C},
}};

// Modifier bits as terminals number them (the parameter is 1 + these).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

RawKey namedKey(Named n, int mods) {
    const ScanSet& s = kNamedScans[n];
    std::uint8_t code = 0;
    if (mods == 0)
        code = s.plain;
    else if (mods == kCtrl)
        code = s.ctrl;
    else if (mods == kShift)
        code = s.shift;
    else if (mods == kAlt)
        code = s.alt;
    return ext(code ? code : scan::Unknown);
}

// The modifier bits of a "1 + bits" parameter; anything else counts as a modifier we do not
// know (the key becomes 255).
int modifierBits(int parameter) {
    if (parameter <= 1) return 0;
    return parameter - 1 > 15 ? 0xFF : parameter - 1;
}

// The keypad's application sequences share their final byte between SS3 and CSI forms.
bool keypadKey(std::uint8_t final, bool digits, RawKey& out) {
    static constexpr std::string_view kFinals = "pqrstuvwxy";
    static constexpr std::array<Named, 10> kWithoutNumLock = {Ins,   End,   Down, PgDn, Left,
                                                              Begin, Right, Home, Up,   PgUp};
    for (int i = 0; i < 10; ++i) {
        if (final == static_cast<std::uint8_t>(kFinals[i])) {
            out =
                digits ? chr(static_cast<std::uint8_t>('0' + i)) : namedKey(kWithoutNumLock[i], 0);
            return true;
        }
    }
    switch (final) {
        case 'n':
            out = digits ? chr('.') : namedKey(Del, 0);
            return true;
        case 'M':
            out = chr(13);
            return true;
        case 'k':
            out = chr('+');
            return true;
        case 'm':
            out = chr('-');
            return true;
        case 'j':
            out = chr('*');
            return true;
        case 'o':
            out = chr('/');
            return true;
        case 'X':
            out = chr('=');
            return true;
        case 'l':
            out = chr(',');
            return true;
        default:
            return false;
    }
}

// The VT220 numbers of CSI n ~ (with rxvt's 7 and 8 for Home and End).
bool tildeKey(int n, Named& out) {
    switch (n) {
        case 1:
        case 7:
            out = Home;
            return true;
        case 2:
            out = Ins;
            return true;
        case 3:
            out = Del;
            return true;
        case 4:
        case 8:
            out = End;
            return true;
        case 5:
            out = PgUp;
            return true;
        case 6:
            out = PgDn;
            return true;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            out = static_cast<Named>(F1 + (n - 11));
            return true;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            out = static_cast<Named>(F6 + (n - 17));
            return true;
        case 23:
            out = F11;
            return true;
        case 24:
            out = F12;
            return true;
        default:
            return false;  // F13 and up (Shift+F1 on some terminals), paste marks...
    }
}

// The key a final byte of a cursor-key sequence names (CSI and SS3 alike).
bool cursorKey(std::uint8_t final, Named& out) {
    switch (final) {
        case 'A':
            out = Up;
            return true;
        case 'B':
            out = Down;
            return true;
        case 'C':
            out = Right;
            return true;
        case 'D':
            out = Left;
            return true;
        case 'H':
            out = Home;
            return true;
        case 'F':
            out = End;
            return true;
        case 'E':
        case 'G':
            out = Begin;
            return true;
        case 'P':
            out = F1;
            return true;
        case 'Q':
            out = F2;
            return true;
        case 'R':
            out = F3;
            return true;
        case 'S':
            out = F4;
            return true;
        default:
            return false;
    }
}

struct Sequence {
    std::array<int, 4> params = {0, 0, 0, 0};
    int count = 0;     // parameters seen
    bool odd = false;  // private markers, intermediates, too many parameters
    std::uint8_t final = 0;
    std::size_t length = 0;  // bytes including ESC and the final
};

enum class Scan { Done, Incomplete, Broken };

// Parameters and final byte of ESC [ ... or ESC O ..., starting at bytes[2].
Scan scanSequence(Bytes bytes, Sequence& seq) {
    std::size_t i = 2;
    bool inParam = false;
    for (; i < bytes.size() && i < kMaxSequence; ++i) {
        const std::uint8_t b = bytes[i];
        if (b >= '0' && b <= '9') {
            if (!inParam) {
                if (seq.count == 4)
                    seq.odd = true;
                else
                    ++seq.count;
                inParam = true;
            }
            if (seq.count <= 4) {
                int& p = seq.params[seq.count - 1];
                if (p < 10000) p = p * 10 + (b - '0');
            }
        } else if (b == ';') {
            if (!inParam) {
                if (seq.count == 4)
                    seq.odd = true;
                else
                    ++seq.count;
            }
            inParam = false;
        } else if (b == '$' && bytes[1] == '[') {
            // rxvt ends Shift+key sequences with '$'.
            seq.final = b;
            seq.length = i + 1;
            return Scan::Done;
        } else if (b >= 0x3A && b <= 0x3F) {
            seq.odd = true;  // ':' sub-parameters, '<' '=' '>' '?' private markers
        } else if (b >= 0x20 && b <= 0x2F) {
            seq.odd = true;  // intermediate bytes
        } else if (b >= 0x40 && b <= 0x7E) {
            seq.final = b;
            seq.length = i + 1;
            return Scan::Done;
        } else {
            seq.length = i;  // a control byte cuts the sequence short
            return Scan::Broken;
        }
    }
    if (i >= kMaxSequence) {
        seq.length = i;
        return Scan::Broken;
    }
    return Scan::Incomplete;
}

RawKey csiKey(const Sequence& s, bool keypadDigits) {
    const int first = s.count >= 1 ? s.params[0] : 0;
    const int mods = s.count >= 2 ? modifierBits(s.params[1]) : 0;
    if (s.odd || s.count > 2) return kUnknown;
    Named n{};
    RawKey k{};
    switch (s.final) {
        case '~':
            return tildeKey(first, n) ? namedKey(n, mods) : kUnknown;
        case '^':  // rxvt: Ctrl
            return s.count == 1 && tildeKey(first, n) ? namedKey(n, kCtrl) : kUnknown;
        case '$':  // rxvt: Shift
            return s.count == 1 && tildeKey(first, n) ? namedKey(n, kShift) : kUnknown;
        case '@':  // rxvt: Ctrl+Shift
            return kUnknown;
        case 'a':
        case 'b':
        case 'c':
        case 'd':  // rxvt: Shift+arrows
            return s.count == 0 ? namedKey(static_cast<Named>(Up + (s.final - 'a')), kShift)
                                : kUnknown;
        case 'Z':  // Shift+Tab: the PC's scan code 15 with character 0
            return ext(0x0F);
        default:
            break;
    }
    if (cursorKey(s.final, n)) {
        if (n == Begin && keypadDigits && mods == 0) return chr('5');
        return namedKey(n, mods);
    }
    if (s.count == 0 && keypadKey(s.final, keypadDigits, k)) return k;
    return kUnknown;
}

RawKey ss3Key(const Sequence& s, bool keypadDigits) {
    if (s.odd || s.count > 2) return kUnknown;
    // Old xterms put the modifier as the only parameter (ESC O 5 P); newer ones as 1;m.
    const int mods = s.count == 0 ? 0 : modifierBits(s.params[s.count - 1]);
    Named n{};
    RawKey k{};
    if (s.final >= 'a' && s.final <= 'd') {  // rxvt: Ctrl+arrows
        static constexpr std::array<Named, 4> kArrows = {Up, Down, Right, Left};
        return s.count == 0 ? namedKey(kArrows[s.final - 'a'], kCtrl) : kUnknown;
    }
    if (cursorKey(s.final, n)) {
        if (n == Begin && keypadDigits && mods == 0) return chr('5');
        return namedKey(n, mods);
    }
    if (keypadKey(s.final, keypadDigits, k)) return mods == 0 ? k : kUnknown;
    return kUnknown;
}

// Alt+letter and Alt+digit carry the PC's scan codes (which the key table turns into 255).
RawKey altKey(std::uint8_t ch) {
    static constexpr std::string_view kLetters =
        "qwertyuiop"
        "asdfghjkl"
        "zxcvbnm";
    static constexpr std::array<std::uint8_t, 26> kLetterScans = {
        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1E, 0x1F, 0x20,
        0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
    const std::uint8_t lower = (ch >= 'A' && ch <= 'Z') ? static_cast<std::uint8_t>(ch + 32) : ch;
    for (int i = 0; i < 26; ++i) {
        if (lower == static_cast<std::uint8_t>(kLetters[i])) return ext(kLetterScans[i]);
    }
    if (ch >= '1' && ch <= '9') return ext(static_cast<std::uint8_t>(0x78 + (ch - '1')));
    if (ch == '0') return ext(0x81);
    return kUnknown;
}

// A typed character outside ASCII: its code page 437 code. The glyphs of codes 1-31 and
// of the extended keys' codes 200-219 give 255, so that typed or pasted text never acts as
// Esc, an arrow, Enter, Backspace, Del or a function key.
RawKey characterKey(char32_t codePoint) {
    const int b = unicodeToCp437(codePoint);
    if (b < 32 || (b >= key::Home && b <= key::F10)) return kUnknown;
    return chr(static_cast<std::uint8_t>(b));
}

// One character that does not start with ESC.
Decoded decodeCharacter(Bytes bytes, bool timedOut, bool utf8) {
    const std::uint8_t b = bytes[0];
    if (b == 127 || b == 8) return key(1, chr(8));
    if (b == 0) return key(1, ext(0x03));  // Ctrl+@: the PC's character 0, scan code 3
    if (b < 128) return key(1, chr(b));
    if (!utf8) return key(1, characterKey(b));

    std::size_t length = 0;
    char32_t cp = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        cp = b & 0x07;
    } else
        return key(1, kUnknown);  // a stray continuation byte or an invalid lead

    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return timedOut ? key(i, kUnknown) : incomplete();
        if ((bytes[i] & 0xC0) != 0x80) return key(i, kUnknown);
        cp = (cp << 6) | (bytes[i] & 0x3F);
    }
    return key(length, characterKey(cp));
}

Decoded decodeTerminfo(Bytes bytes, bool timedOut, const DecoderOptions& options) {
    const KeyString* best = nullptr;
    bool prefix = false;
    for (const KeyString& ks : options.terminfo) {
        const std::string& s = ks.bytes;
        if (s.size() < 2 || static_cast<std::uint8_t>(s[0]) != ESC) continue;
        const std::size_t n = s.size() < bytes.size() ? s.size() : bytes.size();
        bool same = true;
        for (std::size_t i = 0; i < n && same; ++i)
            same = static_cast<std::uint8_t>(s[i]) == bytes[i];
        if (!same) continue;
        if (s.size() <= bytes.size()) {
            if (!best || s.size() > best->bytes.size()) best = &ks;
        } else {
            prefix = true;
        }
    }
    if (best) return key(best->bytes.size(), best->key);
    if (prefix && !timedOut) return incomplete();
    return {};
}

Decoded decodeEscape(Bytes bytes, int msSinceLastByte, const DecoderOptions& options) {
    const bool timedOut = msSinceLastByte >= kEscTimeoutMs;
    if (bytes.size() == 1) return timedOut ? key(1, chr(ESC)) : incomplete();

    const Decoded fromTerminfo = decodeTerminfo(bytes, timedOut, options);
    if (fromTerminfo.status != Decoded::Nothing) return fromTerminfo;

    const std::uint8_t second = bytes[1];
    if (second == ESC) {
        // ESC before a whole key: that key with Alt (rxvt sends Alt+arrows so). Before a
        // lone Esc it is the Esc key itself, pressed twice quickly or held down.
        const Decoded rest = decodeEscape(bytes.subspan(1), msSinceLastByte, options);
        if (rest.status != Decoded::Key) return rest;
        if (rest.consumed == 1 && rest.key.ch == ESC) return key(1, chr(ESC));
        return key(rest.consumed + 1, kUnknown);
    }
    if (second == '[' || second == 'O') {
        if (bytes.size() == 2) return timedOut ? key(2, altKey(second)) : incomplete();
        if (second == '[' && bytes[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
            if (bytes.size() == 3) return timedOut ? key(3, kUnknown) : incomplete();
            const std::uint8_t f = bytes[3];
            if (f >= 'A' && f <= 'E')
                return key(4, namedKey(static_cast<Named>(F1 + (f - 'A')), 0));
            return key(f >= 0x40 && f <= 0x7E ? 4 : 3, kUnknown);
        }
        Sequence seq;
        switch (scanSequence(bytes, seq)) {
            case Scan::Incomplete:
                return timedOut ? key(bytes.size(), kUnknown) : incomplete();
            case Scan::Broken:
                return key(seq.length, kUnknown);
            case Scan::Done:
                break;
        }
        return key(seq.length, second == '[' ? csiKey(seq, options.keypadDigits)
                                             : ss3Key(seq, options.keypadDigits));
    }
    // ESC and a character at once: Alt and that character, one key.
    const Decoded ch = decodeCharacter(bytes.subspan(1), timedOut, options.utf8);
    if (ch.status != Decoded::Key) return ch;
    return key(ch.consumed + 1, second < 128 ? altKey(second) : kUnknown);
}

}  // namespace

Decoded decodeKey(std::span<const std::uint8_t> bytes, int msSinceLastByte,
                  const DecoderOptions& options) {
    if (bytes.empty()) return {};
    if (bytes[0] == ESC) return decodeEscape(bytes, msSinceLastByte, options);
    return decodeCharacter(bytes, msSinceLastByte >= kEscTimeoutMs, options.utf8);
}

}  // namespace korvelda::platform
