// The calculator's face: the banner, the box with its rolling tape window, the entry line
// at the box's bottom, the key legend, the places prompt, and the paper tape. It draws the
// steps the calculator's model gives for each key.
#pragma once
#include <cstdint>
#include <optional>

#include "calculator/calculator_engine.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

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

// " NUMERIC KEY PAD IS ACTIVE" in reverse video on row 1.
void showCalculatorBanner(App& app);
// The box (rows 5-24, columns 40-69) and the key legend at column 0.
void drawCalculatorFrame(App& app);
// The tape window rolls up one line; row 23 comes up blank.
void scrollTapeWindow(App& app);
// Draws the steps of one key in their order (each Line also goes to the paper tape while it
// is on).
void showCalcOutput(App& app, const CalcOutput& output);
// Shows a completed line (number text, blank, mark) of the given kind: writes it from
// column 47 (a Total after a roll), adds the kind's word ("SQR" after the printing), prints
// it when the tape is on, and rolls the window.
void showCalcLine(App& app, CalcLineKind kind, const char* line);
// Redraws the entry line: the text from its place in the number field (a typed entry with
// its units digit in column 55 and the point in 56, a recalled memory value from column
// 47). The cursor stays behind the text.
void showEntryLine(App& app, int field, const char* text);
// "ERROR" on the entry line, a beep, and the window rolls up.
void showCalcError(App& app);
// F8: asks on row 23 for 0 to 6 places.
void askDecimalPlaces(App& app);
// The key that answers it: 0 to 6 gives the places and takes the question away; any other
// key beeps and asks again.
std::optional<int> answerDecimalPlaces(App& app, KeyCode key);
// F9: turns the paper tape off, or asks for the printer (true: a key is to answer it).
bool toggleTape(App& app);
// The key that answers the printer question: Enter turns the tape on, any other key leaves it
// off.
void answerPrinterReady(App& app, KeyCode key);
// Sends a completed line as one tape line of the kind to the printer, opened and closed for
// it. A printer that cannot be written is reported on row 3 and the tape goes off.
void printTapeLine(App& app, CalcLineKind kind, const char* line);

}  // namespace korvelda::calculator
