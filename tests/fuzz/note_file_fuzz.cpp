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
    const Notes notes = decodeNotesFile(std::span(data, size));
    const std::vector<std::uint8_t> out = encodeNotesFile(notes);
    FUZZ_CHECK(out.size() % kNoteRecordSize == 0, "whole records are written");
    FUZZ_CHECK(out.size() <= kNotesFileMaxSize, "no more than sixty records");
    const Notes again = decodeNotesFile(out);
    FUZZ_CHECK(again == notes, "the file written gives the same notes");
    FUZZ_CHECK(encodeNotesFile(again) == out, "writing is stable");
    if (wellFormed(data, size)) {
        FUZZ_CHECK(out.size() == size && (size == 0 || std::memcmp(out.data(), data, size) == 0),
                   "a well-formed file is written back byte for byte");
    }

    // The same bytes through a file on disk.
    static testing::TempDir dir;
    static testing::FakeClock clock;
    static testing::FakeTerminal terminal(clock);
    static testing::RecordingPrinter printer;
    static App app(terminal, clock, printer, AppConfig{dir.path()});
    dir.write("notepad.dat", std::vector<std::uint8_t>(data, data + size));
    loadNotes(app.notes, app.months, app.clock);
    FUZZ_CHECK(!app.notes.readError, "the file is read");
    FUZZ_CHECK(app.notes.notes == notes, "loading the file gives what reading its bytes gives");
    return 0;
}
