#include "cli/charset.hpp"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <string>

namespace korvelda::cli {
namespace {

// The character set of a locale, without touching the program's own locale.
std::string codesetOf(const char* name) {
    const locale_t loc = ::newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return "";
    std::string codeset = ::nl_langinfo_l(CODESET, loc);
    ::freelocale(loc);
    return codeset;
}

TEST(Charset, Utf8LocalesTakeTheTextAsItIs) {
    const std::string text = "Caf\u00e9 \u2550\u2022 \u00a3 5\n";
    for (const char* name : {"UTF-8", "utf-8", "UTF8", "utf8"}) {
        EXPECT_TRUE(isUtf8Codeset(name)) << name;
        EXPECT_EQ(toCharset(text, name), text) << name;
    }
    const std::string utf8Locale = codesetOf("C.UTF-8");
    ASSERT_FALSE(utf8Locale.empty()) << "no C.UTF-8 locale";
    EXPECT_EQ(toCharset(text, utf8Locale), text);
}

TEST(Charset, OtherSetsGetOneQuestionMarkForEachMissingCharacter) {
    struct Case {
        std::string codeset;
        std::string in;
        std::string out;
    };
    const std::string c = codesetOf("C");
    ASSERT_FALSE(c.empty());
    EXPECT_FALSE(isUtf8Codeset(c));
    const Case cases[] = {
        // The C locale: ASCII. Two-, three-byte characters are one '?' each.
        {c, "Caf\u00e9 \u2550\u2022 at 9\n", "Caf? ?? at 9\n"},
        {c, "plain text\n", "plain text\n"},
        {c, "", ""},
        // Latin-1 has é and £ but no box drawing.
        {"ISO-8859-1", "Caf\u00e9 \u2550 \u00a3", "Caf\xe9 ? \xa3"},
        // A set iconv does not know is taken as ASCII.
        {"NO-SUCH-CHARSET", "\u00e9\u2550x", "??x"},
    };
    for (const Case& k : cases) EXPECT_EQ(toCharset(k.in, k.codeset), k.out) << k.codeset;

    // Longer than any one conversion buffer.
    std::string many, expected;
    for (int i = 0; i < 1000; ++i) {
        many += "a\u2550";
        expected += "a?";
    }
    EXPECT_EQ(toCharset(many, c), expected);
}

}  // namespace
}  // namespace korvelda::cli
