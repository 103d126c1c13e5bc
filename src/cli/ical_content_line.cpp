#include "cli/ical_content_line.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace korvelda::cli {

void appendEscapedText(std::string& out, std::string_view text) {
    // The bytes written otherwise than as they are.
    static constexpr std::array<bool, 256> special = [] {
        std::array<bool, 256> table{};
        for (const char c : {'\0', '\n', '\r', '\b', '\f', '\\', ';', ','}) {
            table.at(static_cast<unsigned char>(c)) = true;
        }
        return table;
    }();
    std::size_t run = 0;  // the start of the bytes written as they are
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!special.at(static_cast<unsigned char>(c))) continue;
        out.append(text.substr(run, i - run));
        run = i + 1;
        if (c == '\0') return;
        if (c == '\n') {
            out.append("\\n");
        } else if (c == '\\' || c == ';' || c == ',') {
            out.push_back('\\');
            out.push_back(c);
        }
    }
    out.append(text.substr(run));
}

namespace {

constexpr std::size_t kMaxLine = 75;
constexpr std::string_view kLineEnd = "\r\n";

// A content line and its CR LF, as one text.
struct LineWithEnd {
    std::string_view line;
    std::size_t size() const { return line.size() + kLineEnd.size(); }
    char operator[](std::size_t i) const {
        return i < line.size() ? line[i] : kLineEnd[i - line.size()];
    }
    void appendTo(std::string& out, std::size_t from, std::size_t to) const {
        if (from < line.size()) out.append(line.substr(from, std::min(to, line.size()) - from));
        if (to > line.size()) {
            const std::size_t endFrom = std::max(from, line.size()) - line.size();
            out.append(kLineEnd.substr(endFrom, to - line.size() - endFrom));
        }
    }
};

bool isFoldPoint(char c) { return c == ';' || c == ':' || c == ' '; }

bool startsUtf8Character(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b & 0x80) == 0 || (b & 0xC0) == 0xC0;
}

// Where the piece of `text` that starts at `start` ends.
std::size_t pieceEnd(const LineWithEnd& text, std::size_t start) {
    if (text.size() - start < kMaxLine) return text.size();
    for (std::size_t pos = start + kMaxLine - 2; pos > start; --pos) {
        if (isFoldPoint(text[pos])) return pos + 1;
    }
    for (std::size_t pos = start + kMaxLine - 1; pos > start; --pos) {
        if (startsUtf8Character(text[pos])) return pos;
    }
    return start + kMaxLine - 1;
}

}  // namespace

void appendFoldedLine(std::string& out, std::string_view line) {
    const LineWithEnd text{line};
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = pieceEnd(text, start);
        // A piece that holds the rest of the line holds its line end too: counted in the
        // octets, the CR LF would be cut in two or stand alone on a line of its own.
        if (end >= line.size()) end = text.size();
        if (start != 0) out.append("\r\n ");
        text.appendTo(out, start, end);
        start = end;
    }
}

}  // namespace korvelda::cli
