#include "app/title_screen.hpp"

#include <cstdio>

#include "core/app.hpp"

namespace korvelda::app {

namespace {
constexpr char kIndent[] = "                        ";  // the box stands at column 24
constexpr char kBlankInside[] = "                                ";

void boxBorder(Console& con, unsigned char left, unsigned char right) {
    con.consolePrint("%s%c", kIndent, left);
    for (int i = 0; i < 32; ++i) con.consolePutChar(205);
    con.consolePrint("%c\n", right);
}

void boxRow(Console& con, const char* inside) {
    con.consolePrint("%s%c%s%c\n", kIndent, 186, inside, 186);
}
}  // namespace

void showTitleScreen(App& app) {
    Console& con = app.con;
    con.readVideoMode();
    con.clearScreen();
    con.setCursor(0, 0);

    char year[40];
    std::snprintf(year, sizeof year, "              %4d              ", app.ps.selYear);

    boxBorder(con, 201, 187);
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
    boxBorder(con, 200, 188);
    con.consolePrint("\n");
    con.consolePrint("If you find this program useful, a contribution of $15 ");
    con.consolePrint("would be appreciated.\n");
    con.consolePrint("\n");
    con.consolePrint("%sThessamiran\n", kIndent);
    con.consolePrint("%s14 Lantern Row\n", kIndent);
    con.consolePrint("%sBrackenford, OR 97999\n", kIndent);
    con.consolePrint("\n");
    con.consolePrint("%sPress any KEY to continue.", kIndent);

    con.readKey();
    con.clearScreen();
}

}  // namespace korvelda::app
