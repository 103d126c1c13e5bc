/*
 * Checks how the notes are decoded from and encoded to notepad.dat, and how loading and saving
 * treat the file on disk. The first tests work on bytes alone; the later ones use a harness with
 * its own data directory, or run the whole program on queued keys. The failure tests share one
 * concern: a save that cannot be completed must leave what is on disk as it was and keep the typed
 * notes in memory. Failures are provoked with special files, a lowered file size limit and a
 * second writer.
 */
#include "notepad/note_file.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/note_codec.hpp"
#include "support/harness.hpp"
#include "support/other_writer.hpp"
#include "support/records.hpp"
#include "support/screen_text.hpp"

namespace korvelda {
using namespace korvelda::notepad;
namespace {

using testing::Harness;
using namespace testing::notes;
using testing::padded;

void setNote(NoteTable& notes, int number, const std::string& text) {
    notes[NoteIndex::ofNumber(number)] = Note::of(text);
}

bool isEmpty(const std::optional<Note>& note) { return !note.has_value(); }

// Each record is two index bytes, low byte first, and 70 bytes of text. The cases pin what the
// decoder does with indices out of range, repeated records and a file cut off inside a record.
TEST(NoteFile, LoadsRecordsByTheirIndex) {
    const std::string text60(60, 'x');
    struct Case {
        const char* what;
        Bytes file;
        // Expected notes in use (index, 70 text bytes); all others empty.
        std::vector<std::pair<int, std::string>> notes;
    };
    // 9 characters and 61 bytes of 255 fill the 70 bytes of a note whose record ends early.
    std::string shortText = "cut short" + std::string(61, '\xFF');
    const Case cases[] = {
        {"empty file", {}, {}},
        {"two records",
         record(3, "three") + record(47, "forty-seven"),
         {{3, padded("three", 70)}, {47, padded("forty-seven", 70)}}},
        {"line ends and end-of-file byte kept",
         record(5,
                "a\nb\rc\x1a"
                "d"),
         {{5, padded("a\nb\rc\x1a"
                     "d",
                     70)}}},
        {"index 0, 61 and 257 skipped",
         record(0, "zero") + record(61, "sixty-one") + record(257, "257") + record(2, "two"),
         {{2, padded("two", 70)}}},
        {"later record wins",
         record(8, "first") + record(8, "second"),
         {{8, padded("second", 70)}}},
        {"short last record: missing bytes are 255",
         record(1, "one") + Bytes{4, 0, 'c', 'u', 't', ' ', 's', 'h', 'o', 'r', 't'},
         {{1, padded("one", 70)}, {4, shortText}}},
        {"index alone at the end",
         record(1, "one") + Bytes{60, 0},
         {{1, padded("one", 70)}, {60, std::string(70, '\xFF')}}},
        {"odd byte at the end ignored", record(1, "one") + Bytes{9}, {{1, padded("one", 70)}}},
    };
    for (const Case& c : cases) {
        NoteTable notes;
        notes.notes = decodeNotesFile(c.file);
        // Sized one larger than the note count because notes are numbered from 1; entry 0 stays
        // unused.
        std::vector<bool> inUse(kNoteCount + 1, false);
        for (const auto& [index, text] : c.notes) {
            inUse[static_cast<std::size_t>(index)] = true;
            ASSERT_TRUE(noteOf(notes, index)) << c.what;
            EXPECT_EQ(textOf(noteOf(notes, index)), text) << c.what;
        }
        // Notes the case does not list must be empty, so a record stored under a wrong index fails
        // here. For example, 257 is the bytes 1 1, and a decoder that used just the low byte would
        // fill note 1.
        for (int i = 1; i <= kNoteCount; ++i) {
            if (!inUse[static_cast<std::size_t>(i)]) {
                EXPECT_TRUE(isEmpty(noteOf(notes, i))) << c.what << " note " << i;
            }
        }
    }
}

TEST(NoteFile, WritesNotesInUseInIndexOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> notes;
        Bytes file;
    };
    // Notes 47 and 3 are set in that order to show that the file follows the index and not the
    // order of entry.
    const Case cases[] = {
        {"empty pad gives 0 bytes", {}, {}},
        {"notes 3 and 47",
         {{47, "forty-seven"}, {3, "three"}},
         record(3, "three") + record(47, "forty-seven")},
        {"bytes 10, 13 and 26 unchanged", {{60, "x\ny\rz\x1a"}}, record(60, "x\ny\rz\x1a")},
    };
    for (const Case& c : cases) {
        NoteTable notes;
        for (const auto& [index, text] : c.notes) setNote(notes, index, text);
        EXPECT_EQ(encodeNotesFile(notes.notes), c.file) << c.what;
    }
}

TEST(NoteFile, SaveAndLoadRoundTrip) {
    Harness h;
    setNote(h.app.notes, 3, "three");
    setNote(h.app.notes, 47, "forty-seven");
    // The length 5 is given because the text holds a zero byte. These are bytes that text-mode
    // file handling could change or take for an end.
    setNote(h.app.notes, 12, std::string("\n\r\x1a\x00\xff", 5));
    ASSERT_EQ(saveNotes(h.app.notes, h.app.months, h.app.config.writeLock), std::nullopt);
    const Bytes file = h.dir.read("notepad.dat");
    // Three notes in use, at 2 + 70 bytes each, make 216 bytes; empty notes take no room.
    EXPECT_EQ(file.size(), 3u * 72);
    EXPECT_EQ(file, record(3, "three") + record(12, std::string("\n\r\x1a\x00\xff", 5)) +
                        record(47, "forty-seven"));

    // A second harness starts with an empty pad, so its notes can come only from the file copied
    // into its directory.
    Harness again;
    again.dir.write("notepad.dat", file);
    loadNotes(again.app.notes, again.app.months, again.app.clock);
    for (int i = 1; i <= kNoteCount; ++i) {
        EXPECT_EQ(noteOf(again.app.notes, i), noteOf(h.app.notes, i)) << i;
    }
}

// A missing file is not a read error: the pad can still be saved, unlike one whose file exists but
// could not be read.
TEST(NoteFile, MissingFileIsAnEmptyPadAndSavesZeroBytes) {
    Harness h;
    loadNotes(h.app.notes, h.app.months, h.app.clock);
    for (int i = 1; i <= kNoteCount; ++i) EXPECT_TRUE(isEmpty(noteOf(h.app.notes, i)));
    ASSERT_EQ(saveNotes(h.app.notes, h.app.months, h.app.config.writeLock), std::nullopt);
    ASSERT_TRUE(h.dir.exists("notepad.dat"));
    EXPECT_TRUE(h.dir.read("notepad.dat").empty());
}

TEST(NoteFile, UpperCaseNameIsReadAndSavedUnderItsOwnName) {
    Harness h;
    h.dir.write("NOTEPAD.DAT", record(7, "from an old disk"));
    loadNotes(h.app.notes, h.app.months, h.app.clock);
    EXPECT_EQ(textOf(noteOf(h.app.notes, 7)), padded("from an old disk", 70));
    setNote(h.app.notes, 8, "added");
    ASSERT_EQ(saveNotes(h.app.notes, h.app.months, h.app.config.writeLock), std::nullopt);
    // The save goes to the name that was found. On a file system that tells case apart, a new
    // lower-case file would leave two notepads side by side.
    EXPECT_EQ(h.dir.read("NOTEPAD.DAT"), record(7, "from an old disk") + record(8, "added"));
    EXPECT_FALSE(h.dir.exists("notepad.dat"));
}

// A notepad.dat that is there but cannot be read loads as an empty pad; saving that pad
// would replace the file and lose its notes, so the quit is refused and says why. The
// failures happen for root as well: a directory, a link to /proc/self/mem, which opens but
// whose read at offset 0 fails with EIO, and what is never read at all: a named pipe (whose
// open would wait for a writer), a device without end, a file larger than any notepad.dat.
TEST(NoteFile, AFileThatCannotBeReadIsNeverReplaced) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"a directory", [](const std::string& path) { ::mkdir(path.c_str(), 0755); },
         "Is a directory"},
        {"a read that fails",
         [](const std::string& path) { ::symlink("/proc/self/mem", path.c_str()); },
         "Input/output error"},
        {"a named pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); },
         "not a regular file"},
        {"a link to /dev/zero",
         [](const std::string& path) { ::symlink("/dev/zero", path.c_str()); },
         "not a regular file"},
        {"a file of 1 MiB and a byte",
         [](const std::string& path) {
             ::symlink("big", path.c_str());  // a link to a regular file is read as one
             // Begins with a valid record, so reading even the start of the file would put "a
             // note" into the pad.
             Bytes big = record(1, "a note");
             // 1,048,577 bytes, one more than 1 MiB.
             big.resize((1 << 20) + 1, ' ');
             // The link's target "big" is relative, so it is looked up in the link's own
             // directory, where this file is made.
             std::FILE* f = std::fopen((path.substr(0, path.rfind('/')) + "/big").c_str(), "wb");
             std::fwrite(big.data(), 1, big.size(), f);
             std::fclose(f);
         },
         "File too large"},
    };
    for (const Case& c : cases) {
        Harness h;
        c.make(h.dir.file("notepad.dat"));
        // The first F10 leaves the notes for the main menu; the second asks to quit, which tries
        // the save.
        h.keys({key::Enter, key::F2, key::Ins}).type("typed\r").keys({key::F10, key::F10});
        EXPECT_EQ(h.run(), -1) << c.what;  // still in the main menu
        const std::string message = std::string("Cannot save notepad.dat: not read: ") + c.reason;
        EXPECT_EQ(h.text(8, 25, static_cast<int>(message.size())), message) << c.what;
        struct stat st;
        // lstat looks at the entry itself. stat would follow the links, and the one to "big" would
        // count as a regular file even when nothing had replaced it.
        ASSERT_EQ(::lstat(h.dir.file("notepad.dat").c_str(), &st), 0) << c.what;
        EXPECT_FALSE(S_ISREG(st.st_mode)) << c.what << ": the file was replaced";
        for (int i = 2; i <= 60; ++i) EXPECT_TRUE(isEmpty(noteOf(h.app.notes, i))) << c.what << i;
        // The refused quit keeps what was typed.
        EXPECT_EQ(textOf(noteOf(h.app.notes, 1)), padded("typed", 70)) << c.what;
    }
}

TEST(NoteFile, SavingKeepsTheFilesPermissions) {
    Harness h;
    h.dir.write("notepad.dat", record(1, "private"));
    ASSERT_EQ(::chmod(h.dir.file("notepad.dat").c_str(), 0600), 0);
    loadNotes(h.app.notes, h.app.months, h.app.clock);
    ASSERT_EQ(saveNotes(h.app.notes, h.app.months, h.app.config.writeLock), std::nullopt);
    struct stat st;
    ASSERT_EQ(::stat(h.dir.file("notepad.dat").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions. A save that put a new file
    // with default permissions in place would fail here.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(h.dir.read("notepad.dat"), record(1, "private"));
}

// Lowers the file size limit for one test; a write past it fails with EFBIG.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Going past the limit also raises SIGXFSZ, which by default ends the process. Ignoring it
        // lets the write return EFBIG, the error the tests look for.
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = old_;
        // Only the soft limit is lowered; with the hard limit untouched, the destructor can raise
        // it again without privileges.
        lower.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST(NoteFile, FailedSaveKeepsTheOldFileAndSaysWhy) {
    Harness h;
    const Bytes old = record(1, "keep me");
    h.dir.write("notepad.dat", old);
    loadNotes(h.app.notes, h.app.months, h.app.clock);
    // With note 1 from the file, ten notes are in use: 720 bytes, well over the 100 allowed below,
    // while the old file has 72.
    for (int i = 2; i <= 10; ++i) setNote(h.app.notes, i, "more");
    std::optional<Error> error;
    {
        // The limit holds for the whole process, so this block ends it before the checks below
        // run.
        FileSizeLimit limit(100);
        error = saveNotes(h.app.notes, h.app.months, h.app.config.writeLock);
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Cannot save notepad.dat: File too large");
    EXPECT_EQ(h.dir.read("notepad.dat"), old);
    {
        testing::OtherWriter other(h.dir.path());  // past the save's bound
        error = saveNotes(h.app.notes, h.app.months, h.app.config.writeLock);
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Cannot save notepad.dat: another program is writing");
    EXPECT_EQ(h.dir.read("notepad.dat"), old);
    // Neither failure lost the notes in memory, so the same call now writes all ten.
    EXPECT_EQ(saveNotes(h.app.notes, h.app.months, h.app.config.writeLock),
              std::nullopt);  // once the other program is done
    Bytes saved = old;
    for (unsigned i = 2; i <= 10; ++i) saved = saved + record(i, "more");
    EXPECT_EQ(h.dir.read("notepad.dat"), saved);
}

TEST(NoteFile, QuitWithAFailedSaveStaysThenSecondF10ExitsWithStatus1) {
    // Both runs fail the first quit in the same way; the second run then presses F10 once more.
    for (const bool secondF10 : {false, true}) {
        Harness h;
        h.keys({key::Enter, key::F2, key::Ins}).type("unsaved\r").keys({key::F10, key::F10});
        if (secondF10) h.keys({key::F10});
        int status;
        {
            // One record takes 72 bytes, so a limit of 10 makes the save fail.
            FileSizeLimit limit(10);
            status = h.run();
        }
        if (!secondF10) {
            EXPECT_EQ(status, -1);  // still in the main menu, waiting for a key
            EXPECT_EQ(h.text(8, 25, 40), "Cannot save notepad.dat: File too large ");
        } else {
            EXPECT_EQ(status, 1);
        }
        // No file existed before, so a failed save must not leave a partial one under this name,
        // whether the program stayed or ended.
        EXPECT_FALSE(h.dir.exists("notepad.dat"));
    }
}

}  // namespace
}  // namespace korvelda
