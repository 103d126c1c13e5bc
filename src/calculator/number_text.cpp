#include "calculator/number_text.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace korvelda::calculator {

bool formatNumberText(double value, int places, bool minusInFront, NumberText& out) {
    if (places < 0) places = 0;
    if (places > 6) places = 6;
    double v = std::fabs(value) + kDisplayNudge;
    // Far beyond the nine places (or inf, nan): refused before any digit is cut, so that
    // the cut below never meets a value an int cannot hold.
    if (!(v < 1e10)) return false;

    NumberText t;
    auto put = [&t](char c) { t.text[t.length++] = c; };
    if (minusInFront) put('-');
    if (v < 1) {
        for (int i = 0; i < 8; ++i) put(' ');
        put('0');
    } else {
        bool started = false;
        // The weight reaches 1 by repeated division; 0.99 keeps the units place in.
        // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
        for (double w = 100000000.0; w > 0.99; w /= 10) {
            const int d = static_cast<int>(v / w);
            if (d > 9) return false;
            if (d != 0) started = true;
            put(started ? static_cast<char>('0' + d) : ' ');
            v -= d * w;
        }
    }
    if (places == 0) {
        for (int i = 0; i < 7; ++i) put(' ');
    } else {
        t.pointIndex = t.length;
        put('.');
        int written = 0;
        do {
            v *= 10;
            int d = static_cast<int>(v);
            d = d < 0 ? 0 : (d > 9 ? 9 : d);
            v -= d;
            put(static_cast<char>('0' + d));
            ++written;
        } while (written < places && v > 0);
    }
    out = t;
    return true;
}

double readNumberText(std::string_view text) {
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
        skipBlanks();
    }
    // Digits and at most one point, copied with a leading 0 so that ".5" and "12." parse.
    std::array<char, kNumberTextCapacity + 3> number{};
    std::size_t n = 0;
    number[n++] = '0';
    bool point = false, digits = false;
    for (; i < text.size() && n + 1 < number.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number[n++] = c;
    }
    if (!digits) return 0;
    if (number[n - 1] == '.') --n;
    double value = 0;
    std::from_chars(number.data(), number.data() + n, value, std::chars_format::fixed);
    return negative ? -value : value;
}

}  // namespace korvelda::calculator
