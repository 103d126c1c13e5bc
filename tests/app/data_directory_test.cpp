// The data directory as the whole program meets it: what start-up cleans up and says, and
// what an unexpected error at the top of the run still saves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <set>
#include <string>

#include "app/main_loop.hpp"
#include "core/app.hpp"
#include "core/data_files.hpp"
#include "support/harness.hpp"
#include "support/recording_printer.hpp"
#include "support/records.hpp"

namespace korvelda {
using namespace korvelda::app;
namespace {

using testing::entriesOf;
using testing::Harness;

// The data directory read-only for the program for as long as it lives: for root, whom
// permissions do not stop, by running with another user's rights meanwhile.
class ReadOnlyDirectory {
  public:
    explicit ReadOnlyDirectory(const std::string& dir) : dir_(dir), root_(::geteuid() == 0) {
        ::chmod(dir_.c_str(), 0555);
        if (root_) {
            EXPECT_EQ(::seteuid(65534), 0);
        }
    }
    ~ReadOnlyDirectory() {
        if (root_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
        ::chmod(dir_.c_str(), 0700);
    }

  private:
    std::string dir_;
    bool root_;
};

TEST(DataDirectory, OneThatCannotBeSavedInIsSaidOnRowEightAfterTheTitleUntilTheNextKey) {
    const std::string message = "Cannot save here: Permission denied";
    {
        Harness h;  // still on the title screen: nothing said yet
        ReadOnlyDirectory readOnly(h.dir.path());
        EXPECT_EQ(h.run(), -1);
        EXPECT_EQ(h.bells(), 0);
        EXPECT_NE(h.text(8, 25, static_cast<int>(message.size())), message);
    }
    {
        Harness h;
        h.keys({'x'});
        ReadOnlyDirectory readOnly(h.dir.path());
        EXPECT_EQ(h.run(), -1);
        EXPECT_EQ(h.text(8, 25, 55), message + std::string(55 - message.size(), ' '));
        EXPECT_EQ(h.bells(), 1);
        EXPECT_EQ(h.row(23).substr(0, 14), " <F1> Calendar");
    }
    {
        Harness h;  // the next key takes it away, and does its own work
        h.keys({'x', key::F1});
        ReadOnlyDirectory readOnly(h.dir.path());
        EXPECT_EQ(h.run(), -1);
        EXPECT_EQ(h.text(8, 25, 55), std::string(55, ' '));
        EXPECT_EQ(h.app.mode, mode::Calendar);
        EXPECT_EQ(h.bells(), 1);
    }
    {
        Harness h;  // a directory that can be saved in says nothing and keeps nothing
        h.keys({'x'});
        EXPECT_EQ(h.run(), -1);
        EXPECT_EQ(h.text(8, 25, 55), std::string(55, ' '));
        EXPECT_EQ(h.bells(), 0);
        EXPECT_TRUE(entriesOf(h.dir.path()).empty());
    }
}

// Held by this program from the start, the directory's temporary files of its own pattern
// are left from a run that ended during a save: they go, and nothing else does.
TEST(DataDirectory, StaleTemporaryFilesAreRemovedAtStart) {
    Harness h;
    h.dir.write(tempFileName(42), {1, 2});
    h.dir.write(".korvelda-save-notmine.tmp", {3});
    h.dir.write("Jan85apt.dat", testing::record(1, "kept"));
    EXPECT_EQ(h.run(), -1);  // on the title screen
    EXPECT_EQ(entriesOf(h.dir.path()),
              (std::set<std::string>{".korvelda-save-notmine.tmp", "Jan85apt.dat"}));
}

// A named pipe under the month's name neither holds up the start nor is replaced: the month
// shows empty, and leaving it after an edit is refused with the reason, the edit kept.
TEST(DataDirectory, AMonthChangeAwayFromARefusedFileSaysWhyAndStays) {
    Harness h;
    ASSERT_EQ(::mkfifo(h.dir.file("Jan85apt.dat").c_str(), 0600), 0);
    h.keys({'x', key::F1, key::Ins}).type("Dentist\r").keys({key::F2});
    EXPECT_EQ(h.run(), -1);
    const std::string message = "Cannot save Jan85apt.dat: not a regular file";
    EXPECT_EQ(h.text(8, 25, 55), message + std::string(55 - message.size(), ' '));
    EXPECT_EQ(h.bells(), 1);
    EXPECT_EQ(h.app.calendar.view.selected.month, 1);
    EXPECT_EQ(h.text(11, 7, 7), "Dentist");
    struct stat st;
    ASSERT_EQ(::lstat(h.dir.file("Jan85apt.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A key wait that throws what no part of the program expects, as an allocation that fails.
class FailingTerminal : public testing::FakeTerminal {
  public:
    using FakeTerminal::FakeTerminal;
    bool waitKey(int timeoutMs, RawKey& key) override {
        if (scriptEmpty()) throw std::bad_alloc();
        return FakeTerminal::waitKey(timeoutMs, key);
    }
};

// An exception that reaches the top of the run ends it with status 1, but only after the
// month (changed) and the notes are saved; its error says what happened for standard error.
TEST(DataDirectory, AnUnexpectedErrorSavesWhatCanBeSavedAndEndsWithStatus1) {
    for (const bool monthBlocked : {false, true}) {
        testing::FakeClock clock({1985, 1, 1, 9, 0, 0, 0});
        FailingTerminal terminal(clock);
        testing::TempDir dir;
        testing::RecordingPrinter printer;
        App app(terminal, clock, printer, AppConfig{dir.path()});
        if (monthBlocked) {
            ASSERT_EQ(::mkdir(dir.file("Jan85apt.dat").c_str(), 0700), 0);
        }
        auto keys = [&](std::initializer_list<KeyCode> codes) {
            for (KeyCode c : codes) terminal.pushKey(testing::rawKeyFor(c));
        };
        auto type = [&](const std::string& text) {
            for (char c : text) terminal.pushKey(RawKey{static_cast<std::uint8_t>(c), 0});
        };
        keys({'x', key::F1, key::Ins});
        type("Dentist\r");
        keys({key::F10, key::F2, key::Ins});
        type("Call the bank\r");
        keys({key::F10});

        const RunEnd end = runProgram(app);
        EXPECT_EQ(end.status, 1) << monthBlocked;
        ASSERT_TRUE(end.error) << monthBlocked;
        EXPECT_EQ(dir.read("notepad.dat"), testing::notes::record(1, "Call the bank"))
            << monthBlocked;
        const std::string prefix = "stopped by an unexpected error: std::bad_alloc; ";
        if (monthBlocked) {
            EXPECT_EQ(end.error->message, prefix + "Cannot save Jan85apt.dat: Is a directory");
        } else {
            EXPECT_EQ(end.error->message, prefix + "the month and the notes were saved");
            EXPECT_EQ(dir.read("Jan85apt.dat"), testing::record(1, "Dentist"));
        }
    }
}

}  // namespace
}  // namespace korvelda
