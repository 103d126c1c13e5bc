// The key decoder fed any bytes at any ages, as the terminal backend feeds it: every call
// gives one key of its own bytes or asks for more only while the Escape time runs, a key
// depends on nothing after its bytes, and typed text never turns into a control key.
//
// Input: byte 0 chooses the options (bit 0 keypad digits, bit 1 not UTF-8, bit 2 a terminfo
// table), byte 1 the ages of the successive calls; the rest are the bytes waiting.
#include <span>

#include "fuzz/fuzz_support.hpp"
#include "platform/key_decoder.hpp"

using namespace korvelda;
using platform::Decoded;

namespace {

const platform::KeyString kTerminfo[] = {
    {"\x1bOP", {0, scan::F1}},   {"\x1b[11~", {0, scan::F1}},    {"\x1b[1", {0, scan::F11}},
    {"\x1b[2~", {0, scan::Ins}}, {"\x1b[M", {0, scan::Unknown}}, {"\x1b\x1b", {27, 0}},
    {"\x1b[[A", {0, scan::F1}},  {"\x1bOA", {0, scan::Up}},
};

// The same bytes make the same KeyCode (the program sees nothing of a key but its KeyCode:
// ESC O cut short by another ESC gives scan code 255, alone Alt+O's, and both are 255).
bool sameKey(const Decoded& a, const Decoded& b) {
    return a.status == b.status && a.consumed == b.consumed &&
           translateKey(a.key) == translateKey(b.key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    platform::DecoderOptions options;
    options.keypadDigits = data[0] & 1;
    options.utf8 = !(data[0] & 2);
    if (data[0] & 4) options.terminfo = kTerminfo;
    const int ageBase = data[1];
    std::span<const std::uint8_t> pending(data + 2, size - 2);

    FUZZ_CHECK(platform::decodeKey({}, 0, options).status == Decoded::Nothing,
               "no bytes give nothing");
    for (int call = 0; !pending.empty(); ++call) {
        const int age = (ageBase + 37 * call) % 101;
        Decoded d = platform::decodeKey(pending, age, options);
        if (d.status == Decoded::Incomplete) {
            FUZZ_CHECK(age < platform::kEscTimeoutMs, "a timed-out sequence is never incomplete");
            d = platform::decodeKey(pending, platform::kEscTimeoutMs, options);
            FUZZ_CHECK(d.status == Decoded::Key, "the timeout makes every sequence a key");
        }
        FUZZ_CHECK(d.status == Decoded::Key, "waiting bytes give a key");
        FUZZ_CHECK(d.consumed >= 1 && d.consumed <= pending.size(),
                   "a key is made of waiting bytes");
        FUZZ_CHECK(d.key.ch != 0 || d.key.scan != 0, "a key has a character or a scan code");

        // The key's own bytes, with nothing behind them, give the same key.
        const Decoded alone =
            platform::decodeKey(pending.first(d.consumed), platform::kEscTimeoutMs, options);
        FUZZ_CHECK(sameKey(alone, d), "a key depends only on its own bytes");

        const std::uint8_t first = pending[0];
        if (first >= 0x80) {
            const KeyCode k = translateKey(d.key);
            FUZZ_CHECK(d.key.ch == 0 ? k == key::Other : (k >= 32 && !(k >= 200 && k <= 219)),
                       "a typed character is never a control key or an extended key");
        }
        if (d.key.ch == key::Esc) {
            FUZZ_CHECK(d.consumed == 1 || options.terminfo.size() > 0, "Esc is one byte");
        }
        pending = pending.subspan(d.consumed);
    }
    return 0;
}
