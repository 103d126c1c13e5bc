/*
 * Paints the opening screen from top to bottom as plain text, each row ending in a newline that
 * moves the cursor to the next. It reads the year from the selected day, so the system date must
 * be read first. It neither presents the screen nor waits for a key; the caller does both.
 */
#include "app/title_screen.hpp"

#include <cstdint>
#include <string_view>

#include "core/app.hpp"
#include "core/text_line.hpp"

namespace korvelda::app {

namespace {
constexpr std::string_view kIndent = "                        ";  // the box stands at column 24
constexpr std::string_view kBlankInside = "                                ";

void boxBorder(Console& con, std::uint8_t left, std::uint8_t right) {
    con.write(kIndent);
    con.writeChar(left);
    con.writeRepeated(glyph::DoubleHorizontal, 32);
    con.writeChar(right);
    con.write("\n");
}

// The text must be exactly 32 characters, the width of the border's run, or the right edge shifts;
// with both sides the box spans columns 24 to 57.
void boxRow(Console& con, std::string_view inside) {
    con.write(kIndent);
    con.writeChar(glyph::DoubleVertical);
    con.write(inside);
    con.writeChar(glyph::DoubleVertical);
    con.write("\n");
}
}  // namespace

void showTitleScreen(App& app) {
    Console& con = app.con;
    con.readVideoMode();
    con.clearScreen();
    con.setCursor(0, 0);

    TextLine year;
    // 14 + 4 + 14 fills the 32 columns inside.
    year.repeat(' ', 14).number(app.calendar.view.selected.year, 4).repeat(' ', 14);

    boxBorder(con, glyph::DoubleTopLeft, glyph::DoubleTopRight);
    boxRow(con, "        K O R V E L D A         ");
    boxRow(con, kBlankInside);
    boxRow(con, year);
    boxRow(con, kBlankInside);
    boxRow(con, kBlankInside);
    boxRow(con, "                by              ");
    boxRow(con, kBlankInside);
    boxRow(con, "                Thessamiran     ");
    boxRow(con, kBlankInside);
    boxRow(con, "  Free to use, copy and share.  ");
    boxRow(con, kBlankInside);
    boxRow(con, "          Version  2.10         ");
    boxRow(con, kBlankInside);
    boxBorder(con, glyph::DoubleBottomLeft, glyph::DoubleBottomRight);
    con.write("\n");
    con.write("If you find this program useful, a contribution of $15 ");
    con.write("would be appreciated.\n");
    con.write("\n");
    con.write(kIndent);
    con.write("Thessamiran\n");
    con.write(kIndent);
    con.write("14 Lantern Row\n");
    con.write(kIndent);
    con.write("Brackenford, OR 97999\n");
    con.write("\n");
    con.write(kIndent);
    // No newline here: the text ends on row 22, counted from 0.
    con.write("Press any KEY to continue.");
}

}  // namespace korvelda::app
