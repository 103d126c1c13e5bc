/*
 * Draws the calculator on a text console and forms the text of a printed tape line. A full repaint
 * works from back to front: cleared screen, banner, box and legend, then the parts that depend on
 * the state, so later steps overwrite what earlier ones drew. The painters of the legend entry,
 * tape rows and questions each touch only their own cells. The printout does not use the console:
 * it is returned as a string for the caller to send.
 */
#include "calculator/calculator_display.hpp"

#include <array>
#include <string_view>

namespace korvelda::calculator {

using namespace calcscreen;

// The window is 23 - 8 + 1 = 16 rows by 28 columns. paintTapeWindow puts row i of the model on
// screen row kTapeTop + i, so a size changed on one side only would leave rows stale or overrun
// the box.
static_assert(kTapeBottom - kTapeTop + 1 == CalcTapeWindow::kRows);
static_assert(kTapeRight - kTapeLeft + 1 == CalcTapeWindow::kColumns);

namespace {

// Writes text with the given attribute from (row, column), then one cell holding 0 (shown as
// a blank) after it.
void putTextAndEnd(Console& con, int row, int column, std::string_view text,
                   std::uint8_t attribute) {
    con.putAttrText(row, column, text, attribute);
    static constexpr std::array<std::uint8_t, 1> kEnd = {0};
    con.putAttrText(row, column + static_cast<int>(text.size()), kEnd, attribute);
}

// A 30-character box row: left corner or side, 28 fill characters, right corner or side.
void boxRow(Console& con, int row, std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
    con.setCursor(row, 40);
    con.writeChar(left);
    con.writeRepeated(fill, 28);
    con.writeChar(right);
}

// What the tape prints before and after a line of the given kind.
struct TapeLineFrame {
    std::string_view before, after;
};

TapeLineFrame tapeFrame(CalcLineKind kind) {
    switch (kind) {
        case CalcLineKind::Entry:
            return {"", "\n"};
        case CalcLineKind::Total:
            return {"\n", "  st\n"};
        case CalcLineKind::Memory:
            return {"", "  M\n\n"};
        case CalcLineKind::MemoryAdd:
            return {"", "  +M\n\n"};
        case CalcLineKind::MemorySubtract:
            return {"", "  -M\n\n"};
        case CalcLineKind::SquareRoot:
            return {"", " SQR\n"};
    }
    // A kind without a case above prints as an entry does.
    return {"", "\n"};
}

// Both texts are 19 characters, so either one fully covers the other and its attribute; the
// closing blank falls in column 19, before <F10> at column 22.
constexpr std::string_view kTapeOnLegend = "<F9> Print Tape ON ";
constexpr std::string_view kTapeOffLegend = "<F9> Print Tape OFF";

}  // namespace

void showCalculatorBanner(Console& con) {
    putTextAndEnd(con, 1, 23, " NUMERIC KEY PAD IS ACTIVE", attr::Reverse);
}

void drawCalculatorFrame(Console& con) {
    using namespace glyph;
    boxRow(con, 5, DoubleTopLeft, DoubleHorizontal, DoubleTopRight);
    con.setCursor(6, 40);
    con.writeChar(DoubleVertical);
    con.write("         Calculator         ");
    con.writeChar(DoubleVertical);
    boxRow(con, 7, DoubleVerticalSingleRight, SingleHorizontal, DoubleVerticalSingleLeft);
    for (int row = kTapeTop; row <= kTapeBottom; ++row) {
        boxRow(con, row, DoubleVertical, ' ', DoubleVertical);
    }
    boxRow(con, 24, DoubleBottomLeft, DoubleHorizontal, DoubleBottomRight);

    static constexpr std::array<std::string_view, 5> legend = {
        "<F1> + Memory         <F2> - Memory", "<F3> Display Memory   <F4> Clear Memory",
        "<F5> Recall Memory    <F6> Clear",    "<F7> Square Root      <F8> Set Decimal",
        "<F9> Print Tape OFF   <F10> Quit",
    };
    for (std::size_t i = 0; i < legend.size(); ++i) {
        // Rows 13, 15, 17, 19 and 21; the last must stay equal to kLegendTapeRow, where
        // showTapeLegend overwrites the F9 entry.
        con.write(13 + 2 * static_cast<int>(i), 0, legend[i]);
    }
}

void showTapeLegend(Console& con, const CalculatorState& calc) {
    if (calc.tapeOn) {
        putTextAndEnd(con, kLegendTapeRow, 0, kTapeOnLegend, attr::Reverse);
    } else {
        putTextAndEnd(con, kLegendTapeRow, 0, kTapeOffLegend, attr::Normal);
    }
}

void paintTapeWindow(Console& con, const CalcTapeWindow& window) {
    for (int i = 0; i < CalcTapeWindow::kRows; ++i) {
        const CalcTapeWindow::Row& row = window.rows[static_cast<std::size_t>(i)];
        con.putAttrText(kTapeTop + i, kTapeLeft, std::string_view(row.data(), row.size()),
                        attr::Normal);
    }
    con.setCursor(kEntryRow, kTapeLeft + window.cursorColumn);
}

void paintCalculatorScreen(Console& con, const CalculatorState& calc) {
    con.clearScreen();
    showCalculatorBanner(con);
    drawCalculatorFrame(con);
    // Must follow the frame, which writes the OFF text. answerPrinter sets this flag when the tape
    // goes on, and switchTape leaves it set when the tape goes off.
    if (calc.tapeLegendRewritten) showTapeLegend(con, calc);
    paintTapeWindow(con, calc.tapeWindow);
    // Comes before the question, because the printer question hides the cursor again.
    con.showCursor();
    switch (calc.question) {
        case CalcQuestion::None:
            break;
        case CalcQuestion::DecimalPlaces:
            showPlacesQuestion(con);
            break;
        case CalcQuestion::PrinterReady:
            showPrinterQuestion(con);
            break;
    }
}

void showPlacesQuestion(Console& con) { con.write(kEntryRow, 0, "Set Decimal place (0 - 6)"); }

// The question fills columns 0 to 24, so blanking up to column 26 removes it and stays clear of
// the box at column 40.
void clearPlacesQuestion(Console& con) { con.scrollWindowUp(0, kEntryRow, 0, kEntryRow, 26); }

void showPrinterQuestion(Console& con) {
    con.hideCursor();
    con.write(6, 0,
              "Turn your printer On.\nPress <ENTER> when ready.\nPress any other key to Abort.");
}

void clearPrinterQuestion(Console& con) {
    con.showCursor();
    con.scrollWindowUp(0, 6, 0, 8, 32);
}

// A Total line "5" gives 13 10, "5", "  st", 13 10. A newline inside the line itself is expanded
// in the same way.
std::string tapePrintout(CalcLineKind kind, std::string_view line) {
    const TapeLineFrame frame = tapeFrame(kind);
    std::string bytes;
    for (const std::string_view part : {frame.before, line, frame.after}) {
        for (const char c : part) {
            if (c == '\n') bytes.push_back('\r');
            bytes.push_back(c);
        }
    }
    return bytes;
}

}  // namespace korvelda::calculator
