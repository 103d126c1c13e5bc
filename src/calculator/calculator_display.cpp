#include "calculator/calculator_display.hpp"

#include <array>
#include <cstring>
#include <string_view>

#include "core/app.hpp"
#include "core/printer.hpp"

namespace korvelda::calculator {

using namespace calcscreen;

namespace {

// Writes text (with its terminating NUL, which shows as a blank) one cell at a time with
// the given attribute from (row, column).
void putAttrText(App& app, int row, int column, const char* text, std::uint8_t attribute) {
    Console& con = app.con;
    ConsoleState& cs = con.state();
    const std::uint8_t saved = cs.DisplayAttribute;
    cs.DisplayAttribute = attribute;
    const std::size_t n = std::strlen(text) + 1;
    for (std::size_t i = 0; i < n; ++i) {
        con.setCursor(row, column + static_cast<int>(i));
        con.putAttrChar(static_cast<std::uint8_t>(text[i]));
    }
    cs.DisplayAttribute = saved;
}

void blankEntryRow(App& app) {
    app.con.scrollWindowUp(0, kEntryRow, kTapeLeft, kEntryRow, kTapeRight);
}

// A 30-character box row: left corner or side, 28 fill characters, right corner or side.
void boxRow(App& app, int row, std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
    app.con.setCursor(row, 40);
    app.con.writeChar(left);
    app.con.writeRepeated(fill, 28);
    app.con.writeChar(right);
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
    return {"", "\n"};
}

constexpr const char* kTapeOnLegend = "<F9> Print Tape ON ";
constexpr const char* kTapeOffLegend = "<F9> Print Tape OFF";

}  // namespace

void showCalculatorBanner(App& app) {
    putAttrText(app, 1, 23, " NUMERIC KEY PAD IS ACTIVE", attr::Reverse);
}

void drawCalculatorFrame(App& app) {
    Console& con = app.con;
    using namespace glyph;
    boxRow(app, 5, DoubleTopLeft, DoubleHorizontal, DoubleTopRight);
    con.setCursor(6, 40);
    con.writeChar(DoubleVertical);
    con.write("         Calculator         ");
    con.writeChar(DoubleVertical);
    boxRow(app, 7, DoubleVerticalSingleRight, SingleHorizontal, DoubleVerticalSingleLeft);
    for (int row = kTapeTop; row <= kTapeBottom; ++row) {
        boxRow(app, row, DoubleVertical, ' ', DoubleVertical);
    }
    boxRow(app, 24, DoubleBottomLeft, DoubleHorizontal, DoubleBottomRight);

    static constexpr std::array<std::string_view, 5> legend = {
        "<F1> + Memory         <F2> - Memory", "<F3> Display Memory   <F4> Clear Memory",
        "<F5> Recall Memory    <F6> Clear",    "<F7> Square Root      <F8> Set Decimal",
        "<F9> Print Tape OFF   <F10> Quit",
    };
    for (std::size_t i = 0; i < legend.size(); ++i) {
        con.write(13 + 2 * static_cast<int>(i), 0, legend[i]);
    }
}

void scrollTapeWindow(App& app) {
    app.con.scrollWindowUp(1, kTapeTop, kTapeLeft, kTapeBottom, kTapeRight);
}

void showCalcOutput(App& app, const CalcOutput& output) {
    Console& con = app.con;
    for (const CalcStep& s : output) {
        switch (s.what) {
            case CalcShow::Beep:
                con.writeChar(7);
                break;
            case CalcShow::Line:
                showCalcLine(app, s.kind, s.text.data());
                break;
            case CalcShow::Error:
                showCalcError(app);
                break;
            case CalcShow::Roll:
                scrollTapeWindow(app);
                break;
            case CalcShow::Entry:
                showEntryLine(app, s.field, s.text.data());
                break;
            case CalcShow::EntryCursor:
                con.setCursor(kEntryRow, kEntryColumn);
                break;
            case CalcShow::FreshLine:
                scrollTapeWindow(app);
                con.setCursor(kEntryRow, kEntryColumn);
                con.showCursor();
                break;
        }
    }
}

void showCalcLine(App& app, CalcLineKind kind, const char* line) {
    Console& con = app.con;
    blankEntryRow(app);
    if (kind == CalcLineKind::Total) scrollTapeWindow(app);
    con.setCursor(kEntryRow, kLineColumn);
    con.write(line);
    switch (kind) {
        case CalcLineKind::Total:
            con.setCursor(kEntryRow, 66);
            con.write("st");
            break;
        case CalcLineKind::Memory:
            con.setCursor(kEntryRow, 67);
            con.write("M");
            break;
        case CalcLineKind::MemoryAdd:
            con.setCursor(kEntryRow, 66);
            con.write("+M");
            break;
        case CalcLineKind::MemorySubtract:
            con.setCursor(kEntryRow, 66);
            con.write("-M");
            break;
        case CalcLineKind::Entry:
        case CalcLineKind::SquareRoot:
            break;
    }
    if (app.calc.tapeOn) printTapeLine(app, kind, line);
    if (kind == CalcLineKind::SquareRoot) {
        con.setCursor(kEntryRow, 65);
        con.write("SQR");
    }
    scrollTapeWindow(app);
}

void showEntryLine(App& app, int field, const char* text) {
    blankEntryRow(app);
    app.con.setCursor(kEntryRow, kLineColumn + field);
    app.con.write(text);
}

void showCalcError(App& app) {
    Console& con = app.con;
    blankEntryRow(app);
    con.setCursor(kEntryRow, kErrorColumn);
    con.write("ERROR");
    con.writeChar(7);
    scrollTapeWindow(app);
}

void askDecimalPlaces(App& app) {
    app.con.setCursor(kEntryRow, 0);
    app.con.write("Set Decimal place (0 - 6)");
}

std::optional<int> answerDecimalPlaces(App& app, KeyCode k) {
    Console& con = app.con;
    if (k < '0' || k > '6') {
        con.writeChar(7);
        askDecimalPlaces(app);
        return std::nullopt;
    }
    con.scrollWindowUp(0, kEntryRow, 0, kEntryRow, 26);
    return k - '0';
}

bool toggleTape(App& app) {
    CalculatorState& c = app.calc;
    Console& con = app.con;
    if (c.tapeOn) {
        c.tapeOn = false;
        putAttrText(app, kLegendTapeRow, 0, kTapeOffLegend, attr::Normal);
        return false;
    }
    c.tapeOn = true;
    con.hideCursor();
    con.setCursor(6, 0);
    con.write("Turn your printer On.\nPress <ENTER> when ready.\nPress any other key to Abort.");
    return true;
}

void answerPrinterReady(App& app, KeyCode k) {
    Console& con = app.con;
    con.showCursor();
    con.scrollWindowUp(0, 6, 0, 8, 32);
    if (k != key::Enter) {
        app.calc.tapeOn = false;
        return;
    }
    putAttrText(app, kLegendTapeRow, 0, kTapeOnLegend, attr::Reverse);
}

void printTapeLine(App& app, CalcLineKind kind, const char* line) {
    PrintJob job(app);
    const TapeLineFrame frame = tapeFrame(kind);
    job.write(frame.before).write(line).write(frame.after);
    const PrintResult result = job.close();
    if (result.printed) return;

    // The report stands on a row that nothing else of this screen uses; only the cursor has
    // to be put back where the calculator had it.
    const ConsoleState& cs = app.con.state();
    const int row = cs.cursorRow, column = cs.cursorColumn;
    const bool visible = cs.cursorVisible;
    reportPrinterFailure(app, kPrinterReportRow, 0, result.reason);

    // A printer that is not there would be reported again at every line: the tape goes
    // off, as the legend now says; F9 asks for the printer again.
    app.calc.tapeOn = false;
    putAttrText(app, kLegendTapeRow, 0, kTapeOffLegend, attr::Normal);
    app.con.setCursor(row, column);
    if (visible)
        app.con.showCursor();
    else
        app.con.hideCursor();
}

}  // namespace korvelda::calculator
