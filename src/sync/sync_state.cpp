/*
 * Turns the sync state into lines of text and back. Each line is a set of blank-separated fields,
 * so the writer escapes blanks and control bytes in free text and the parser can split a line
 * before it decodes it. The parser stops at the first fault and returns its line number instead of
 * a partly filled state. A closing "end" line shows that the text is whole. The text hash and the
 * readable form of a slot stand apart from this format.
 */
#include "sync/sync_state.hpp"

#include <charconv>
#include <vector>

#include "core/dates.hpp"
#include "core/text_line.hpp"

namespace korvelda::sync {

namespace {

// An empty string becomes "-", because fields() drops empty fields and the count on the line would
// no longer match. A string that is just "-" is therefore written "%2D"; "a b%" becomes
// "a%20b%25". Bytes above 127 pass unchanged.
std::string escapeField(std::string_view s) {
    if (s.empty()) return "-";
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= ' ' || b == '%' || b == 127 || (out.empty() && c == '-' && s.size() == 1)) {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses escapeField; nullopt means a '%' without two hex digits after it, while an empty string
// is a valid result.
std::optional<std::string> unescapeField(std::string_view s) {
    if (s == "-") return std::string();
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return std::nullopt;
        const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Runs of blanks count as one separator. The views point into the line, so they last only as long
// as its text.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    while (!line.empty()) {
        const std::size_t blank = line.find(' ');
        if (blank != 0) out.push_back(line.substr(0, blank));
        if (blank == std::string_view::npos) break;
        line.remove_prefix(blank + 1);
    }
    return out;
}

// The whole string must be the number: from_chars stops at the first character it can't use, so
// "12x" is refused by the check on the end pointer.
template <typename T>
std::optional<T> number(std::string_view s, int base = 10) {
    T n{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n, base);
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return n;
}

// "YYYYMMDD-SS" (slot 1..22) or "-" for none.
std::string slotField(const std::optional<SlotKey>& slot) {
    if (!slot) return "-";
    TextLine text;
    text.number(slot->year, 4, '0').number(slot->month, 2, '0').number(slot->day, 2, '0') << '-';
    text.number(slot->slot, 2, '0');
    return std::string(text.view());
}

// The outer optional is empty for a malformed field, the inner one for a valid "-", which means no
// slot.
std::optional<std::optional<SlotKey>> parseSlotField(std::string_view s) {
    if (s == "-") return std::optional<SlotKey>{};
    // The fixed length keeps the substr offsets below in range: "20240315-04" splits into 2024,
    // 03, 15 and 04.
    if (s.size() != 11 || s[8] != '-') return std::nullopt;
    const auto year = number<int>(s.substr(0, 4)), month = number<int>(s.substr(4, 2)),
               day = number<int>(s.substr(6, 2)), slot = number<int>(s.substr(9, 2));
    if (!year || !month || !day || !slot) return std::nullopt;
    if (*year < kFirstYear || *year > kLastYear || !isGregorianDate(*year, *month, *day)) {
        return std::nullopt;
    }
    if (*slot < 1 || *slot > 22) return std::nullopt;
    return std::optional<SlotKey>{SlotKey{*year, *month, *day, *slot}};
}

StateError lineError(int line, const char* what) {
    return {"line " + std::to_string(line) + ": " + what};
}

}  // namespace

std::string slotKeyText(const SlotKey& key) {
    TextLine text;
    text.number(key.year, 4, '0') << '-';
    text.number(key.month, 2, '0') << '-';
    text.number(key.day, 2, '0') << ' ';
    // Slots are half hours counted from 1 at 08:00: slot 4 gives 8 + 3 / 2 = 9 and 3 % 2 * 30 =
    // 30, so 09:30; slot 22 gives 18:30.
    text.number(8 + (key.slot - 1) / 2, 2, '0') << ':';
    text.number((key.slot - 1) % 2 * 30, 2, '0');
    return std::string(text.view());
}

// 64-bit FNV-1a; the multiplication wraps by design.
std::uint64_t textHash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : text) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string encodeState(const SyncState& state) {
    std::string out = "korvelda-sync-state " + std::to_string(kStateVersion) + "\n";
    out += "url " + escapeField(state.url) + "\n";
    out += "token " + escapeField(state.token) + "\n";
    for (const auto& [href, entry] : state.events) {
        const TextLine hash = TextLine().hex(entry.hash, 16);
        out += "event " + escapeField(href) + " " + escapeField(entry.etag) + " " +
               slotField(entry.slot) + " " + std::string(hash.view()) + "\n";
    }
    out += "end\n";
    return out;
}

std::variant<SyncState, StateError> parseState(std::string_view text) {
    SyncState state;
    int lineNumber = 0;
    bool sawEnd = false;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        // The unfinished line isn't counted yet, hence the + 1.
        if (nl == std::string_view::npos) return lineError(lineNumber + 1, "line cut short");
        const std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl + 1);
        ++lineNumber;
        if (sawEnd) return lineError(lineNumber, "text after the end");
        const std::vector<std::string_view> f = fields(line);
        if (lineNumber == 1) {
            if (f.size() != 2 || f[0] != "korvelda-sync-state") {
                return lineError(lineNumber, "not a sync state file");
            }
            // An unreadable version gives nullopt, which never equals the constant, so it is
            // refused here too.
            if (number<int>(f[1]) != kStateVersion) return lineError(lineNumber, "unknown version");
            continue;
        }
        if (f.empty()) return lineError(lineNumber, "empty line");
        if (f[0] == "end" && f.size() == 1) {
            sawEnd = true;
        } else if ((f[0] == "url" || f[0] == "token") && f.size() == 2) {
            const auto value = unescapeField(f[1]);
            if (!value) return lineError(lineNumber, "bad escape");
            (f[0] == "url" ? state.url : state.token) = *value;
        } else if (f[0] == "event" && f.size() == 5) {
            const auto href = unescapeField(f[1]), etag = unescapeField(f[2]);
            const auto slot = parseSlotField(f[3]);
            // Exactly 16 digits, as encodeState pads them; a shortened hash is refused rather than
            // read as a smaller number.
            const auto hash = f[4].size() == 16 ? number<std::uint64_t>(f[4], 16) : std::nullopt;
            if (!href || !etag || href->empty()) return lineError(lineNumber, "bad href or etag");
            if (!slot) return lineError(lineNumber, "bad slot");
            if (!hash) return lineError(lineNumber, "bad hash");
            // emplace leaves an existing entry alone and reports false, so a repeated href is an
            // error, compared after decoding.
            if (!state.events.emplace(*href, StateEntry{*etag, *slot, *hash}).second) {
                return lineError(lineNumber, "an event twice");
            }
        } else {
            return lineError(lineNumber, "unknown line");
        }
    }
    if (lineNumber == 0) return lineError(1, "empty file");
    if (!sawEnd) return lineError(lineNumber, "no end line: the file is cut short");
    return state;
}

}  // namespace korvelda::sync
