// The calculator's face: the banner, the box with its tape window (the entry line at its
// bottom), the key legend, the questions of F8 and F9, and the paper tape's printout of a
// line.
//
// The painters take the console (and the state they show, as const); they change no state.
// The tape window is painted from CalculatorState::tapeWindow, which the key handler steps
// through each key's changes (tape_window.hpp).
#pragma once
#include <string>
#include <string_view>

#include "calculator/calculator_engine.hpp"
#include "core/calculator_state.hpp"
#include "core/console.hpp"

namespace korvelda::calculator {

namespace calcscreen {
constexpr int kTapeTop = 8, kTapeBottom = 23, kTapeLeft = 41, kTapeRight = 68;
constexpr int kEntryRow = 23;  // the entry line: the tape window's bottom row
constexpr int kLegendTapeRow = 21;
// "Printer not ready": below the banner and above the box, clear of every frame.
constexpr int kPrinterReportRow = 3;
}  // namespace calcscreen

// " NUMERIC KEY PAD IS ACTIVE" in reverse video on row 1.
void showCalculatorBanner(Console& con);
// The box (rows 5-24, columns 40-69) and the key legend at column 0, the tape OFF.
void drawCalculatorFrame(Console& con);
// The legend's F9 entry as calc.tapeOn says: "ON" in reverse video, "OFF" in normal video.
void showTapeLegend(Console& con, const CalculatorState& calc);
// The tape window as the state says, every cell of it in normal video, and the cursor to
// its column of the entry line.
void paintTapeWindow(Console& con, const CalcTapeWindow& window);
// The whole calculator screen as the state says, on any screen: the banner, the box with the
// tape window, the legend, the open question, and the cursor where the next key finds it.
void paintCalculatorScreen(Console& con, const CalculatorState& calc);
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
