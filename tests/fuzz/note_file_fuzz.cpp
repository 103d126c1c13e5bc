// notepad.dat of any bytes: reading keeps inside the sixty notes, the notes write a file
// that reads as the same notes, a well-formed file is written back byte for byte, and
// loading the file from disk gives what reading its bytes gives.
#include "fuzz/fuzz_support.hpp"
#include "notepad/note_file.hpp"

using namespace korvelda;
using namespace korvelda::app;
using namespace korvelda::calendar;
using namespace korvelda::clock;
using namespace korvelda::notepad;

namespace {

bool wellFormed(const std::uint8_t* data, std::size_t size) {
    if (size % kNoteRecordSize != 0) return false;
    unsigned last = 0;
    for (std::size_t at = 0; at < size; at += kNoteRecordSize) {
        const unsigned index = data[at] | (unsigned{data[at + 1]} << 8);
        if (index <= last || index > static_cast<unsigned>(kNoteCount)) return false;
        last = index;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NoteTable notes, again;
    readNoteRecords(notes, data, size);
    for (int i = 1; i <= kNoteCount; ++i) {
        const NoteLine& line = notes.lines[i];
        FUZZ_CHECK(line.bytes[0] == kNoteInUse || line.bytes[0] == kNoteEmpty,
                   "a note is in use or empty");
        FUZZ_CHECK(line.bytes[71] == 13, "a note ends in 13");
    }

    static std::uint8_t out[kNotesFileMaxSize], outAgain[kNotesFileMaxSize];
    const std::size_t n = writeNoteRecords(notes, out);
    FUZZ_CHECK(n % kNoteRecordSize == 0, "whole records are written");
    readNoteRecords(again, out, n);
    FUZZ_CHECK(std::memcmp(notes.lines, again.lines, sizeof notes.lines) == 0,
               "the file written gives the same notes");
    const std::size_t nAgain = writeNoteRecords(again, outAgain);
    FUZZ_CHECK(n == nAgain && std::memcmp(out, outAgain, n) == 0, "writing is stable");
    if (wellFormed(data, size)) {
        FUZZ_CHECK(n == size && (size == 0 || std::memcmp(out, data, size) == 0),
                   "a well-formed file is written back byte for byte");
    }

    // The same bytes through a file on disk.
    static testing::TempDir dir;
    static testing::FakeClock clock;
    static testing::FakeTerminal terminal(clock);
    static testing::RecordingPrinter printer;
    static App app(terminal, clock, printer, AppConfig{dir.path()});
    dir.write("notepad.dat", std::vector<std::uint8_t>(data, data + size));
    loadNotes(app);
    FUZZ_CHECK(app.notes.readError[0] == 0, "the file is read");
    FUZZ_CHECK(std::memcmp(app.notes.lines, notes.lines, sizeof notes.lines) == 0,
               "loading the file gives what reading its bytes gives");
    return 0;
}
