// The calculator's face: the banner, the box with its rolling tape window, the entry line
// at the box's bottom, the key legend, the places prompt, and the paper tape.
#pragma once
#include <cstdint>

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::calculator {

// What a shown line on the tape window is; it decides the word after the mark, the tape
// format and how the window rolls.
enum class CalcLineKind : std::uint8_t {
    Entry,
    Total,
    Memory,
    MemoryAdd,
    MemorySubtract,
    SquareRoot
};

constexpr char kNoMark = 0;  // the Enter line: no mark after the number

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
// Shows entryText as a line of the given kind with the mark after it (kNoMark: none):
// completes the text to six decimal columns, writes it from column 47, adds the kind's
// word, prints it when the tape is on, and rolls the window (SquareRoot: the caller rolls
// after writing "SQR"). entryText then holds the completed line.
void showCalcLine(App& app, CalcLineKind kind, char mark);
// Redraws the entry line: a typed entry with its units digit in column 55 (the point in
// 56), a recalled memory value from column 47. The cursor stays behind the text.
void showEntryLine(App& app);
// F8: asks on row 23 for 0 to 6 places until one is typed.
void setDecimalPlaces(App& app);
// F9: turns the paper tape on (after the printer prompt is answered with Enter) or off.
void toggleTape(App& app);
// Sends entryText as one tape line of the kind to the printer, opened and closed for it.
// A printer that cannot be written is reported on row 3 and the tape goes off.
void printTapeLine(App& app, CalcLineKind kind);

}  // namespace korvelda::calculator
