// A line of text put together in place, without the heap: words, characters and numbers in
// the widths the screens and printouts give them. What does not fit its room is dropped.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korvelda {

class TextLine {
  public:
    static constexpr std::size_t kRoom = 160;

    TextLine& operator<<(std::string_view text) {
        for (const char c : text) put(c);
        return *this;
    }
    TextLine& operator<<(char c) {
        put(c);
        return *this;
    }
    // A number goes through number(): it is no character.
    TextLine& operator<<(int) = delete;
    TextLine& append(std::string_view text) { return *this << text; }
    // A code page 437 glyph byte.
    TextLine& glyph(std::uint8_t ch) {
        put(static_cast<char>(ch));
        return *this;
    }
    // ch count times.
    TextLine& repeat(char ch, int count) {
        for (int i = 0; i < count; ++i) put(ch);
        return *this;
    }
    // n (0 or more) in decimal, right-aligned in width with fill before it ("%2d", "%02d").
    TextLine& number(int n, int width = 0, char fill = ' ') {
        std::array<char, 12> digits{};
        std::size_t count = 0;
        const bool negative = n < 0;
        long long v = negative ? -static_cast<long long>(n) : n;
        do {
            digits[count++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0);
        const int shown = static_cast<int>(count) + (negative ? 1 : 0);
        if (fill == '0' && negative) put('-');
        for (int i = shown; i < width; ++i) put(fill);
        if (fill != '0' && negative) put('-');
        while (count > 0) put(digits[--count]);
        return *this;
    }
    // n in decimal, left-aligned in width ("%-4d").
    TextLine& numberLeft(int n, int width) {
        const std::size_t start = size_;
        number(n);
        for (int i = static_cast<int>(size_ - start); i < width; ++i) put(' ');
        return *this;
    }

    // n in lower-case hexadecimal, at least width digits with zeros before it ("%016llx").
    TextLine& hex(std::uint64_t n, int width = 0) {
        std::array<char, 16> digits{};
        std::size_t count = 0;
        do {
            digits[count++] = "0123456789abcdef"[n % 16];
            n /= 16;
        } while (n > 0);
        for (int i = static_cast<int>(count); i < width; ++i) put('0');
        while (count > 0) put(digits[--count]);
        return *this;
    }

    std::string_view view() const { return {text_.data(), size_}; }
    operator std::string_view() const { return view(); }
    std::size_t size() const { return size_; }

  private:
    void put(char c) {
        if (size_ < kRoom) text_[size_++] = c;
    }
    std::array<char, kRoom> text_{};
    std::size_t size_ = 0;
};

}  // namespace korvelda
