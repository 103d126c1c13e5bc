#include "core/data_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "support/harness.hpp"
#include "support/stand_ins.hpp"

namespace korvelda {
namespace {

using testing::entriesOf;
using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Seconds since 1970 (local) of two moments far from any file of this machine: a "now"
// long after the directory's time, and one before it (a time from the future is recent).
const std::int64_t kLongAfter = localSecondsOf({2090, 1, 1});
const std::int64_t kLongBefore = localSecondsOf({1980, 1, 1});

void setDirectoryTime(const std::string& dir, std::time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
}

TEST(DataFileIndex, NamesMatchWithoutRegardToCaseWhenTheExactOneIsMissing) {
    TempDir dir;
    DataFileIndex index;
    EXPECT_EQ(index.resolve(dir.path(), "Jan85apt.dat", kLongBefore), "Jan85apt.dat");
    dir.write("JAN85APT.DAT", {1});
    EXPECT_EQ(index.resolve(dir.path(), "Jan85apt.dat", kLongBefore), "JAN85APT.DAT");
    EXPECT_EQ(index.resolve(dir.path(), "jan85apt.DAT", kLongBefore), "JAN85APT.DAT");
    dir.write("Jan85apt.dat", {2});
    EXPECT_EQ(index.resolve(dir.path(), "Jan85apt.dat", kLongBefore), "Jan85apt.dat");
    // A symbolic link to nothing stands under its name all the same.
    ASSERT_EQ(::symlink("nowhere", dir.file("NOTEPAD.DAT").c_str()), 0);
    EXPECT_EQ(index.resolve(dir.path(), "notepad.dat", kLongBefore), "NOTEPAD.DAT");
    // A name of another shape than the data files' is looked for all the same.
    dir.write("LPT1.PRN", {});
    EXPECT_EQ(index.resolve(dir.path(), "lpt1.prn", kLongBefore), "LPT1.PRN");
    EXPECT_EQ(index.resolve(dir.path(), "Jan2026apt.dat", kLongBefore), "Jan2026apt.dat");
    dir.write("jan2026APT.DAT", {});
    EXPECT_EQ(index.resolve(dir.path(), "Jan2026apt.dat", kLongBefore), "jan2026APT.DAT");
}

// The directory is read again only when its time changes, or while that time is too recent
// to show a change made in the same tick. A file slipped in under an unchanged time shows
// that the lookup does not read the directory each time.
TEST(DataFileIndex, IsReadAgainOnlyWhenTheDirectoryTimeChangesOrIsRecent) {
    TempDir dir, other;
    DataFileIndex index;
    setDirectoryTime(dir.path(), 1'000'000'000);
    EXPECT_EQ(index.resolve(dir.path(), "Feb85apt.dat", kLongAfter), "Feb85apt.dat");

    dir.write("FEB85APT.DAT", {1});
    setDirectoryTime(dir.path(), 1'000'000'000);
    EXPECT_EQ(index.resolve(dir.path(), "Feb85apt.dat", kLongAfter), "Feb85apt.dat");
    // The exact name never needs the index.
    dir.write("Mar85apt.dat", {1});
    setDirectoryTime(dir.path(), 1'000'000'000);
    EXPECT_EQ(index.resolve(dir.path(), "Mar85apt.dat", kLongAfter), "Mar85apt.dat");
    // A time as recent as now may hide a change: read again.
    EXPECT_EQ(index.resolve(dir.path(), "Feb85apt.dat", kLongBefore), "FEB85APT.DAT");

    ASSERT_EQ(::unlink(dir.file("FEB85APT.DAT").c_str()), 0);
    setDirectoryTime(dir.path(), 1'000'000'001);
    EXPECT_EQ(index.resolve(dir.path(), "Feb85apt.dat", kLongAfter), "Feb85apt.dat");

    // Another directory is another index.
    other.write("FEB85APT.DAT", {1});
    setDirectoryTime(other.path(), 1'000'000'001);
    EXPECT_EQ(index.resolve(other.path(), "Feb85apt.dat", kLongAfter), "FEB85APT.DAT");
    EXPECT_EQ(index.resolve(dir.path(), "Feb85apt.dat", kLongAfter), "Feb85apt.dat");
}

TEST(DataFiles, AtomicWriteReplacesTheFileOrLeavesItAlone) {
    TempDir dir;
    dir.write("f.dat", {1, 2, 3});
    const std::uint8_t next[] = {9, 10, 13, 26};
    const Result<FileStamp> written = writeDataFileAtomic(dir.file("f.dat"), next);
    ASSERT_TRUE(written);
    EXPECT_EQ(dir.read("f.dat"), (Bytes{9, 10, 13, 26}));
    // The stamp is that of the file now standing.
    EXPECT_EQ(fileStampOf(dir.file("f.dat")), *written);
    EXPECT_EQ(written->size, 4);

    // A target whose directory is a regular file cannot be written, even by root.
    const Result<FileStamp> refused = writeDataFileAtomic(dir.file("f.dat") + "/x", next);
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().message.empty());
    EXPECT_EQ(dir.read("f.dat"), (Bytes{9, 10, 13, 26}));
    EXPECT_EQ(entriesOf(dir.path()), std::set<std::string>{"f.dat"});
}

// A file kept private (or read-only) stays so when it is saved again.
TEST(DataFiles, AtomicWriteKeepsThePermissionsOfTheOldFile) {
    TempDir dir;
    const std::uint8_t bytes[] = {1, 2};
    for (mode_t mode : {0600, 0640, 0444}) {
        dir.write("f.dat", {0});
        ASSERT_EQ(::chmod(dir.file("f.dat").c_str(), mode), 0);
        ASSERT_TRUE(writeDataFileAtomic(dir.file("f.dat"), bytes));
        EXPECT_EQ(modeOf(dir.file("f.dat")), mode) << std::oct << mode;
        EXPECT_EQ(dir.read("f.dat"), (Bytes{1, 2}));
    }
    // A new file gets what creating it gives, not the temporary file's 0600.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(writeDataFileAtomic(dir.file("new.dat"), bytes));
    ::umask(mask);
    EXPECT_EQ(modeOf(dir.file("new.dat")), 0644u);
}

// Nothing that is not a regular file is read, and nothing blocks: a named pipe with or
// without a writer, a device that never ends, a directory, a file larger than any data file.
TEST(DataFiles, ReadingRefusesWhatIsNoRegularFileOrTooLarge) {
    for (const testing::StandIn& c : testing::kStandInsForADataFile) {
        TempDir dir;
        c.make(dir.file("f.dat"));
        const Result<std::optional<FileContents>> r = readDataFile(dir.file("f.dat"));
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.error().message, c.reason) << c.what;
    }

    // A pipe that a writer holds open would block a plain read for ever.
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("p.dat").c_str(), 0600), 0);
    const int writer = ::open(dir.file("p.dat").c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    EXPECT_FALSE(readDataFile(dir.file("p.dat")));
    ::close(writer);
}

TEST(DataFiles, ReadingGivesTheWholeFileOrSaysItIsMissing) {
    TempDir dir;
    const Result<std::optional<FileContents>> none = readDataFile(dir.file("none.dat"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    ASSERT_EQ(::symlink("nowhere", dir.file("dangling.dat").c_str()), 0);
    const Result<std::optional<FileContents>> dangling = readDataFile(dir.file("dangling.dat"));
    ASSERT_TRUE(dangling);
    EXPECT_FALSE(*dangling);
    EXPECT_FALSE(fileStampOf(dir.file("dangling.dat")));

    Bytes full(1 << 20);  // the largest file read
    for (std::size_t i = 0; i < full.size(); ++i) full[i] = static_cast<std::uint8_t>(i * 7);
    dir.write("full.dat", full);
    const Result<std::optional<FileContents>> r = readDataFile(dir.file("full.dat"));
    ASSERT_TRUE(r && *r);
    EXPECT_EQ((*r)->bytes, full);
    EXPECT_EQ(fileStampOf(dir.file("full.dat")), (*r)->stamp);
}

// A file time far outside the range of 64-bit nanoseconds (the year 1 of a faked clock, the
// year 9999) still gives a stamp, and one that tells the times apart.
TEST(DataFiles, AStampTellsFileTimesApartFromTheYear1ToThe9999) {
    TempDir dir;
    dir.write("f.dat", {1});
    std::optional<FileStamp> stamps[2];
    const time_t times[2] = {-62135596800, 253402300799};  // 0001-01-01, 9999-12-31 23:59:59
    for (int i = 0; i < 2; ++i) {
        const timespec both[2] = {{times[i], 0}, {times[i], 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("f.dat").c_str(), both, 0), 0);
        stamps[i] = fileStampOf(dir.file("f.dat"));
        ASSERT_TRUE(stamps[i]);
    }
    EXPECT_NE(stamps[0], stamps[1]);
}

// A data file that is a symbolic link (into a synced folder, say) stays a link: its target
// is replaced, in the target's directory, with the target's permissions.
TEST(DataFiles, SavingThroughASymbolicLinkReplacesItsTarget) {
    TempDir data, synced;
    synced.write("notes.dat", {1});
    ASSERT_EQ(::chmod(synced.file("notes.dat").c_str(), 0640), 0);
    // An absolute link to a relative one: the chain is followed to its end.
    ASSERT_EQ(::symlink("notes.dat", synced.file("current.dat").c_str()), 0);
    ASSERT_EQ(::symlink(synced.file("current.dat").c_str(), data.file("notepad.dat").c_str()), 0);

    const std::uint8_t bytes[] = {4, 5, 6};
    const Result<FileStamp> saved = writeDataFileAtomic(data.file("notepad.dat"), bytes);
    ASSERT_TRUE(saved) << saved.error().message;
    // The stamp is the target's, seen through the links.
    EXPECT_EQ(fileStampOf(data.file("notepad.dat")), *saved);
    EXPECT_TRUE(isLink(data.file("notepad.dat")));
    EXPECT_TRUE(isLink(synced.file("current.dat")));
    EXPECT_EQ(synced.read("notes.dat"), (Bytes{4, 5, 6}));
    EXPECT_EQ(modeOf(synced.file("notes.dat")), 0640u);
    EXPECT_EQ(entriesOf(data.path()), std::set<std::string>{"notepad.dat"});
    EXPECT_EQ(entriesOf(synced.path()), (std::set<std::string>{"current.dat", "notes.dat"}));
}

// A link to nothing keeps pointing where it did: the save creates its target there, and says
// why when it cannot.
TEST(DataFiles, SavingThroughALinkToNothingCreatesTheTarget) {
    TempDir data, synced;
    ASSERT_EQ(::symlink((synced.path() + "/new.dat").c_str(), data.file("a.dat").c_str()), 0);
    ASSERT_EQ(::symlink((synced.path() + "/gone/new.dat").c_str(), data.file("b.dat").c_str()), 0);
    ASSERT_EQ(::symlink("c.dat", data.file("c.dat").c_str()), 0);  // a loop

    const std::uint8_t bytes[] = {8};
    ASSERT_TRUE(writeDataFileAtomic(data.file("a.dat"), bytes));
    EXPECT_TRUE(isLink(data.file("a.dat")));
    EXPECT_EQ(synced.read("new.dat"), Bytes{8});

    EXPECT_EQ(writeDataFileAtomic(data.file("b.dat"), bytes).error().message,
              std::strerror(ENOENT));
    EXPECT_EQ(writeDataFileAtomic(data.file("c.dat"), bytes).error().message, std::strerror(ELOOP));
    EXPECT_TRUE(isLink(data.file("b.dat")));
    EXPECT_TRUE(isLink(data.file("c.dat")));
    EXPECT_EQ(entriesOf(data.path()), (std::set<std::string>{"a.dat", "b.dat", "c.dat"}));
    EXPECT_EQ(entriesOf(synced.path()), std::set<std::string>{"new.dat"});
}

TEST(DataFiles, SavingNeverReplacesWhatIsNoRegularFile) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.dat").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.file("dir.dat").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("pipe.dat", dir.file("link.dat").c_str()), 0);
    const std::uint8_t bytes[] = {1};
    for (const char* name : {"pipe.dat", "link.dat"}) {
        const Result<FileStamp> r = writeDataFileAtomic(dir.file(name), bytes);
        ASSERT_FALSE(r) << name;
        EXPECT_EQ(r.error().message, "not a regular file") << name;
    }
    const Result<FileStamp> r = writeDataFileAtomic(dir.file("dir.dat"), bytes);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, std::strerror(EISDIR));
    struct stat st;
    ASSERT_EQ(::lstat(dir.file("pipe.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(entriesOf(dir.path()), (std::set<std::string>{"dir.dat", "link.dat", "pipe.dat"}));
}

// Names that are taken, by a planted symbolic link or file, are passed over: neither what a
// link points to nor a planted file is ever opened.
TEST(DataFiles, TemporaryFilesTakeOnlyNewNames) {
    TempDir dir, elsewhere;
    elsewhere.write("victim", {1, 2, 3});
    ASSERT_EQ(::symlink(elsewhere.file("victim").c_str(), dir.file(tempFileName(1)).c_str()), 0);
    dir.write(tempFileName(2), {4});
    ASSERT_EQ(::symlink("missing", dir.file(tempFileName(3)).c_str()), 0);
    std::uint64_t next = 1;
    Result<TempFile> temp = createTempFile(dir.path(), [&] { return next++; });
    ASSERT_TRUE(temp) << temp.error().message;
    EXPECT_EQ(temp->path, dir.file(tempFileName(4)));
    EXPECT_EQ(modeOf(temp->path), 0600u);
    ASSERT_EQ(::write(temp->fd.get(), "x", 1), 1);
    EXPECT_EQ(temp->fd.close(), 0);
    EXPECT_EQ(elsewhere.read("victim"), (Bytes{1, 2, 3}));
    EXPECT_EQ(dir.read(tempFileName(2)), Bytes{4});
    EXPECT_FALSE(elsewhere.exists("missing"));
    EXPECT_FALSE(dir.exists("missing"));

    // A source that gives only taken names ends the attempt, with nothing touched.
    const Result<TempFile> none = createTempFile(dir.path(), [] { return std::uint64_t{1}; });
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, std::strerror(EEXIST));
    EXPECT_EQ(elsewhere.read("victim"), (Bytes{1, 2, 3}));

    // The names have the pattern and differ from one save to the next.
    EXPECT_TRUE(isTempFileName(tempFileName(systemRandom()).c_str()));
    EXPECT_NE(tempFileName(systemRandom()), tempFileName(systemRandom()));
}

// Of a save's temporary files only what has their exact pattern is removed, a link
// without what it points to; user files of similar names stay.
TEST(DataFiles, StaleTemporaryFilesAreRemovedAndNothingElse) {
    TempDir dir, elsewhere;
    elsewhere.write("victim", {1});
    dir.write(tempFileName(11), {1});
    dir.write(tempFileName(~std::uint64_t{0}), {1});
    ASSERT_EQ(::symlink(elsewhere.file("victim").c_str(), dir.file(tempFileName(12)).c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file(tempFileName(13)).c_str(), 0700), 0);
    const std::set<std::string> kept = {
        tempFileName(13),  // a directory
        "notes.tmp",
        ".korvelda-save-ABCDEFGHIJKL.tmp",
        ".korvelda-save-abc.tmp",
        ".korvelda-save-aaaaaaaaaaaaa.tmp",
        "x.korvelda-save-aaaaaaaaaaaa.tmp",
        ".korvelda-save-aaaaaaaaaaaa.tmp~",
        ".korvelda-save-aaaaaaaaaaaa",
        ".korvelda.lock",
        "Jan85apt.dat",
    };
    for (const std::string& name : kept) {
        if (name != tempFileName(13)) dir.write(name, {2});
    }
    removeStaleTempFiles(dir.path());
    EXPECT_EQ(entriesOf(dir.path()), kept);
    EXPECT_EQ(elsewhere.read("victim"), Bytes{1});
}

// A clock far from today (a test under faketime, an old disk) gives files times that no
// count of nanoseconds since 1970 holds (it ends in 1677 and 2262): the stamp keeps them
// whole. Times the file system here cannot keep are left out.
TEST(DataFiles, StampsHoldTheFileTimesOfEveryYear) {
    TempDir dir;
    dir.write("f.dat", {1});
    const std::int64_t kYear1 = -62135596800, kYear2400 = 13569465600, kYear9999 = 253402300799;
    int held = 0;
    for (const std::int64_t seconds : {kYear1, kYear2400, kYear9999, std::int64_t{0}}) {
        const timespec times[2] = {{seconds, 5}, {seconds, 999'999'999}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("f.dat").c_str(), times, 0), 0);
        struct stat st {};
        ASSERT_EQ(::stat(dir.file("f.dat").c_str(), &st), 0);
        if (st.st_mtim.tv_sec != seconds) continue;  // beyond this file system's range
        ++held;
        const std::optional<FileStamp> stamp = fileStampOf(dir.file("f.dat"));
        ASSERT_TRUE(stamp);
        EXPECT_EQ(stamp->mtimeSeconds, seconds);
        EXPECT_EQ(stamp->mtimeNanoseconds, st.st_mtim.tv_nsec);
        const timespec later[2] = {{seconds, 5}, {seconds + 1, 999'999'999}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("f.dat").c_str(), later, 0), 0);
        EXPECT_NE(fileStampOf(dir.file("f.dat")), stamp) << seconds;
    }
    EXPECT_GE(held, 1);
}

// Descriptors open in this process.
int openDescriptors() {
    int n = 0;
    for (const std::string& name : entriesOf("/proc/self/fd")) n += name.empty() ? 0 : 1;
    return n;
}

// Every path of a read and a save, the failing ones too, closes what it opened.
TEST(DataFiles, ReadsAndSavesLeaveNoDescriptorOpen) {
    TempDir dir;
    dir.write("f.dat", {1, 2, 3});
    ASSERT_EQ(::mkfifo(dir.file("pipe.dat").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.file("dir.dat").c_str(), 0700), 0);
    const std::uint8_t bytes[] = {4, 5};
    const int before = openDescriptors();
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(readDataFile(dir.file("f.dat")));
        EXPECT_TRUE(readDataFile(dir.file("none.dat")));
        EXPECT_FALSE(readDataFile(dir.file("pipe.dat")));
        EXPECT_FALSE(readDataFile(dir.file("dir.dat")));
        EXPECT_TRUE(writeDataFileAtomic(dir.file("f.dat"), bytes));
        EXPECT_FALSE(writeDataFileAtomic(dir.file("dir.dat"), bytes));
        EXPECT_FALSE(writeDataFileAtomic(dir.file("f.dat") + "/x", bytes));
        EXPECT_FALSE(directoryUnwritableReason(dir.path()));
        EXPECT_FALSE(createTempFile(dir.path(), [] { return std::uint64_t{7}; }) &&
                     createTempFile(dir.path(), [] { return std::uint64_t{7}; }));
        removeStaleTempFiles(dir.path());
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST(UniqueFd, ClosesWhenItGoesAndMovesItsDescriptor) {
    int raw = -1;
    {
        UniqueFd outer;
        {
            UniqueFd fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
            ASSERT_TRUE(fd);
            raw = fd.get();
            outer = std::move(fd);
            EXPECT_FALSE(fd);  // NOLINT(bugprone-use-after-move): what a move leaves
        }
        EXPECT_EQ(::fcntl(raw, F_GETFD), FD_CLOEXEC);  // still open, now outer's
        EXPECT_EQ(outer.close(), 0);
        EXPECT_EQ(::fcntl(raw, F_GETFD), -1);
        EXPECT_EQ(outer.close(), 0);  // a second close is nothing
    }
}

}  // namespace
}  // namespace korvelda
