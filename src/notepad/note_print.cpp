/*
 * Prints the notes as one page through a print job: a title, then a numbered row per note. Failure
 * shows only when the job is closed, and the user is then asked what to do.
 */
#include "core/app.hpp"
#include "core/printer.hpp"
#include "core/text_line.hpp"
#include "notepad/note_pad.hpp"

namespace korvelda::notepad {

void printNotes(const PrintDesk& desk, const NoteTable& notes) {
    PrintJob job(desk.printer);
    job.write("\n");
    // 36 blanks, the 8 letters of the title and 36 more make 80 columns, so the title is centred.
    for (int i = 0; i < 36; ++i) job.putByte(' ');
    job.write("Note Pad\n");
    for (int i = 1; i <= kNoteCount; ++i) {
        job.write(TextLine().append("   ").number(i, 2).append(". "));
        // A missing note prints as an empty one, so its number keeps its row.
        const Note note = notes[NoteIndex::ofNumber(i)].value_or(Note());
        for (std::uint8_t c : note.text()) job.putByte(c);
        job.write("\n");
    }
    job.putByte(12);
    // Rows 19 to 21 lie free between the frame and the legend.
    if (const PrintResult r = job.close(); !r.printed)
        askAfterPrinterFailure(desk, 20, 1, r.reason);
}

}  // namespace korvelda::notepad
