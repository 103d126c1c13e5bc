/*
 * Turns the steps of a calculator key into changes of the tape window's rows and cursor, drawing
 * nothing. Text is written on the last row, the entry line, and finished lines move up when the
 * window rolls. The two halves of a step belong together in order: stepAfter expects the text
 * stepBefore wrote to be still on the entry line.
 */
#include "calculator/tape_window.hpp"

#include <algorithm>

namespace korvelda::calculator {

namespace {

CalcTapeWindow::Row& entryLine(CalcTapeWindow& w) { return w.rows.back(); }

void blankEntryLine(CalcTapeWindow& w) { entryLine(w).fill(' '); }

// The text of a step, up to its terminating NUL.
std::string_view textOf(const CalcStep& s) { return s.text.data(); }

// A completed line on the entry line: the window rolls first for a Total, the number text
// from the line's column, then the kind's mark word.
void showLine(CalcTapeWindow& w, CalcLineKind kind, std::string_view line) {
    // What was typed is wiped before the roll, so a Total leaves an empty row above itself.
    blankEntryLine(w);
    if (kind == CalcLineKind::Total) rollTapeWindow(w);
    writeOnEntryLine(w, tapecolumn::kLine, line);
    switch (kind) {
        case CalcLineKind::Total:
            writeOnEntryLine(w, tapecolumn::kMarkWord, "st");
            break;
        case CalcLineKind::Memory:
            writeOnEntryLine(w, tapecolumn::kMarkWord + 1, "M");
            break;
        case CalcLineKind::MemoryAdd:
            writeOnEntryLine(w, tapecolumn::kMarkWord, "+M");
            break;
        case CalcLineKind::MemorySubtract:
            writeOnEntryLine(w, tapecolumn::kMarkWord, "-M");
            break;
        // A square root gets its mark later, from stepAfter.
        case CalcLineKind::Entry:
        case CalcLineKind::SquareRoot:
            break;
    }
}

}  // namespace

void rollTapeWindow(CalcTapeWindow& w) {
    std::shift_left(w.rows.begin(), w.rows.end(), 1);
    // The shift leaves the last row's old contents behind, so it has to be blanked here.
    blankEntryLine(w);
}

void writeOnEntryLine(CalcTapeWindow& w, int column, std::string_view text) {
    CalcTapeWindow::Row& row = entryLine(w);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int at = column + static_cast<int>(i);
        if (at >= 0 && at < CalcTapeWindow::kColumns) row[static_cast<std::size_t>(at)] = text[i];
    }
    // Characters outside the window are dropped but still counted, so the cursor can end past the
    // last column.
    w.cursorColumn = column + static_cast<int>(text.size());
}

void stepBefore(CalcTapeWindow& w, const CalcStep& s) {
    switch (s.what) {
        case CalcShow::Beep:
            break;
        case CalcShow::Line:
            showLine(w, s.kind, textOf(s));
            break;
        case CalcShow::Error:
            blankEntryLine(w);
            writeOnEntryLine(w, tapecolumn::kError, "ERROR");
            break;
        case CalcShow::Roll:
            rollTapeWindow(w);
            break;
        case CalcShow::Entry:
            blankEntryLine(w);
            // Field 0 starts at column 6, field 8 at column 14, the units digit.
            writeOnEntryLine(w, tapecolumn::kLine + s.field, textOf(s));
            break;
        case CalcShow::EntryCursor:
            w.cursorColumn = tapecolumn::kUnits;
            break;
        case CalcShow::FreshLine:
            rollTapeWindow(w);
            // Needed because rolling does not move the cursor.
            w.cursorColumn = tapecolumn::kUnits;
            break;
    }
}

void stepAfter(CalcTapeWindow& w, const CalcStep& s) {
    if (s.what == CalcShow::Line) {
        // Must precede the roll, which takes the line off the entry line.
        if (s.kind == CalcLineKind::SquareRoot) writeOnEntryLine(w, tapecolumn::kRoot, "SQR");
        rollTapeWindow(w);
    } else if (s.what == CalcShow::Error) {
        rollTapeWindow(w);
    }
}

void applySteps(CalcTapeWindow& w, const CalcOutput& output) {
    for (const CalcStep& s : output) {
        stepBefore(w, s);
        stepAfter(w, s);
    }
}

}  // namespace korvelda::calculator
