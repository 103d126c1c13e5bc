/*
 * Finds a character's CP437 byte: printable ASCII directly, others by table search from 1, so
 * never 0.
 */
#include "platform/cp437.hpp"

namespace korvelda::platform {

int unicodeToCp437(char32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
    for (int b = 1; b < 256; ++b) {
        if (kCp437Glyphs[b] == codePoint) return b;
    }
    return -1;
}

}  // namespace korvelda::platform
