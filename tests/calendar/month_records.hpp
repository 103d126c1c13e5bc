// Month file records built from their layout: the slot index low byte first, then 32 text
// bytes (the text padded with spaces).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace korvelda::testing {

inline std::vector<std::uint8_t> record(unsigned index, const std::string& text = "") {
    std::vector<std::uint8_t> r{static_cast<std::uint8_t>(index & 0xFF),
                                static_cast<std::uint8_t>(index >> 8)};
    for (std::size_t k = 0; k < 32; ++k) {
        r.push_back(k < text.size() ? static_cast<std::uint8_t>(text[k]) : ' ');
    }
    return r;
}

inline std::vector<std::uint8_t> records(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace korvelda::testing
