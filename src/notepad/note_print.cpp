#include "core/app.hpp"
#include "core/printer.hpp"
#include "notepad/note_pad.hpp"

namespace korvelda::notepad {

void printNotes(App& app) {
    PrintJob job(app);
    job.print("\n");
    for (int i = 0; i < 36; ++i) job.putByte(' ');
    job.print("Note Pad\n");
    for (int i = 1; i <= kNoteCount; ++i) {
        job.print("   %2d. ", i);
        const Note note = app.notes[NoteIndex::ofNumber(i)].value_or(Note());
        for (std::uint8_t c : note.text()) job.putByte(c);
        job.print("\n");
    }
    job.putByte(12);
    // Rows 19 to 21 lie free between the frame and the legend.
    if (const PrintResult r = job.close(); !r.printed) reportPrinterFailure(app, 20, 1, r.reason);
}

}  // namespace korvelda::notepad
