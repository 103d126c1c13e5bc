// Building notepad.dat contents from the file's layout, for the note pad's tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/note_table.hpp"

namespace korvelda::notefixtures {

using Bytes = std::vector<std::uint8_t>;

// One record of the file: the index low byte first, then the text padded to 70 bytes.
inline Bytes record(unsigned index, const std::string& text) {
    Bytes r{static_cast<std::uint8_t>(index & 0xFF), static_cast<std::uint8_t>(index >> 8)};
    for (int i = 0; i < 70; ++i) {
        r.push_back(i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[i]) : ' ');
    }
    return r;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::string padded(const std::string& text) {
    return text + std::string(70 - text.size(), ' ');
}

// A note's 70 text bytes.
inline std::string textOf(const NoteLine& line) {
    return std::string(reinterpret_cast<const char*>(line.bytes + 1), 70);
}

}  // namespace korvelda::notefixtures
