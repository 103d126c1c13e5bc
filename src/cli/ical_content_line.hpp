// iCalendar content lines written without a library, byte for byte as libical writes them:
// the escaping of a TEXT value and the folding of a line.
#pragma once
#include <string>
#include <string_view>

namespace korvelda::cli {

// Appends `text` as a TEXT value: a backslash before each '\\', ';' and ',', a line feed as
// "\n", carriage returns, backspaces and form feeds left out, every other byte (a tab, a
// double quote, UTF-8) as it is. The text ends at a first NUL, as a C string does.
void appendEscapedText(std::string& out, std::string_view text);

// Appends the content line `line` (no CR LF of its own) with its CR LF, folded as libical
// folds it: the line and its CR LF are cut into pieces of at most 74 octets, each piece after
// the first preceded by CR LF and a space. A piece that would be longer ends after the last
// ';', ':' or ' ' among its first 74 octets but the first, or else before the last byte
// among its first 75 (but the first) that starts a UTF-8 character, or else after 74 octets.
// Unlike libical, a piece that holds the rest of the line also holds its CR LF: libical cuts
// "...\r" CR LF " \n" or puts the CR LF alone on a line " \r\n" where the count falls so.
void appendFoldedLine(std::string& out, std::string_view line);

}  // namespace korvelda::cli
