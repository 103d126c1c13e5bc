// The calculator's face: the banner, the box with its rolling tape window, the entry line
// at the box's bottom, the key legend, the questions of F8 and F9, and the paper tape's
// printout of a line. It draws the steps the calculator's model gives for each key.
//
// The painters take the console (and the registers they show, as const); they change no
// register. The tape window is drawn as it rolls: the lines scrolled off are gone.
#pragma once
#include <string>
#include <string_view>

#include "calculator/calculator_engine.hpp"
#include "core/console.hpp"

namespace korvelda::calculator {

namespace calcscreen {
constexpr int kTapeTop = 8, kTapeBottom = 23, kTapeLeft = 41, kTapeRight = 68;
constexpr int kEntryRow = 23;     // the entry line: the tape window's bottom row
constexpr int kEntryColumn = 55;  // the units digit of a typed entry
constexpr int kLineColumn = 47;   // the first character of a shown line
constexpr int kErrorColumn = 51;
constexpr int kLegendTapeRow = 21;
// "Printer not ready": below the banner and above the box, clear of every frame.
constexpr int kPrinterReportRow = 3;
}  // namespace calcscreen

// Where each completed line also goes: the paper tape, which prints it while it is on.
class TapeSink {
  public:
    virtual ~TapeSink() = default;
    virtual void print(CalcLineKind kind, std::string_view line) = 0;
};

// " NUMERIC KEY PAD IS ACTIVE" in reverse video on row 1.
void showCalculatorBanner(Console& con);
// The box (rows 5-24, columns 40-69) and the key legend at column 0, the tape OFF.
void drawCalculatorFrame(Console& con);
// The legend's F9 entry as calc.tapeOn says: "ON" in reverse video, "OFF" in normal video.
void showTapeLegend(Console& con, const CalculatorState& calc);
// The tape window rolls up one line; row 23 comes up blank.
void scrollTapeWindow(Console& con);
// Draws the steps of one key in their order; each Line goes to the tape too, after its mark
// is shown and before the window rolls.
void showCalcOutput(Console& con, const CalcOutput& output, TapeSink& tape);
// Redraws the entry line: the text from its place in the number field (a typed entry with
// its units digit in column 55 and the point in 56, a recalled memory value from column
// 47). The cursor stays behind the text.
void showEntryLine(Console& con, int field, std::string_view text);
// "ERROR" on the entry line, a beep, and the window rolls up.
void showCalcError(Console& con);
// F8's question on row 23: 0 to 6 places; and the row blank again once it is answered.
void showPlacesQuestion(Console& con);
void clearPlacesQuestion(Console& con);
// F9's question on rows 6 to 8 (the cursor hidden), and those rows blank again (the cursor
// shown) once it is answered.
void showPrinterQuestion(Console& con);
void clearPrinterQuestion(Console& con);

// The printout of one completed line of the kind: the line with what the tape prints before
// and after it, each new line 13 10.
std::string tapePrintout(CalcLineKind kind, std::string_view line);

}  // namespace korvelda::calculator
