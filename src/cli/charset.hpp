// Text for the user's terminal or pipe: UTF-8 as it is in a UTF-8 locale, otherwise
// converted to the locale's character set.
#pragma once
#include <string>
#include <string_view>

namespace korvelda::cli {

// Whether a character set name (as nl_langinfo(CODESET) gives it) is UTF-8.
bool isUtf8Codeset(std::string_view codeset);

// UTF-8 text in the character set `codeset`: unchanged when that is UTF-8; otherwise each
// character the set lacks becomes one '?'. A set that cannot be converted to is taken as
// ASCII. (The C locale's set is ASCII.)
std::string toCharset(std::string_view utf8, std::string_view codeset);

}  // namespace korvelda::cli
