#include "cli/charset.hpp"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace korvelda::cli {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The length of the UTF-8 character that starts with this byte (1 for a stray byte).
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Every character outside ASCII as '?'.
std::string toAscii(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        out.push_back(lead < 0x80 ? utf8[i] : '?');
        i += utf8Length(lead);
    }
    return out;
}

}  // namespace

bool isUtf8Codeset(std::string_view codeset) {
    return equalsIgnoringCase(codeset, "UTF-8") || equalsIgnoringCase(codeset, "UTF8");
}

std::string toCharset(std::string_view utf8, std::string_view codeset) {
    if (isUtf8Codeset(codeset)) return std::string(utf8);
    const std::string target(codeset);
    const iconv_t cd = ::iconv_open(target.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return toAscii(utf8);

    std::string out;
    std::array<char, 256> buffer{};
    char* in = const_cast<char*>(utf8.data());  // iconv's type; it only reads the input
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t done = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int err = errno;
        out.append(buffer.data(), outPtr);
        if (done != static_cast<std::size_t>(-1) || err == E2BIG) continue;
        // A character the set lacks (EILSEQ), or one cut short (EINVAL): one '?' for it.
        out.push_back('?');
        const std::size_t skip = utf8Length(static_cast<unsigned char>(*in));
        const std::size_t n = skip < inLeft ? skip : inLeft;
        in += n;
        inLeft -= n;
    }
    // The sequence that returns a stateful set to its initial state, if it needs one.
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    ::iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer.data(), outPtr);
    ::iconv_close(cd);
    return out;
}

}  // namespace korvelda::cli
