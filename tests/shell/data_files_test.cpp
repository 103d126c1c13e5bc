/*
 * Drives data file lookup and saving against real files in temporary directories, one directory
 * per test. Each test sets up a file, calls the function, then checks the answer and, for a save,
 * reads the disk back too.
 */
#include "shell/data_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/harness.hpp"

namespace korvelda {
namespace {

using testing::TempDir;

TEST(DataFiles, NamesMatchWithoutRegardToCaseWhenTheExactOneIsMissing) {
    TempDir dir;
    EXPECT_EQ(resolveDataFileName(dir.path(), "Jan85apt.dat"), "Jan85apt.dat");
    dir.write("JAN85APT.DAT", {1});
    EXPECT_EQ(resolveDataFileName(dir.path(), "Jan85apt.dat"), "JAN85APT.DAT");
    // Both spellings now stand side by side, which needs a case-sensitive file system; the exact
    // one must win.
    dir.write("Jan85apt.dat", {2});
    EXPECT_EQ(resolveDataFileName(dir.path(), "Jan85apt.dat"), "Jan85apt.dat");
}

TEST(DataFiles, AtomicWriteReplacesTheFileOrLeavesItAlone) {
    TempDir dir;
    dir.write("f.dat", {1, 2, 3});
    const std::uint8_t next[] = {9, 10, 13, 26};
    std::string reason;
    ASSERT_TRUE(writeDataFileAtomic(dir.file("f.dat"), next, sizeof next, reason));
    EXPECT_EQ(dir.read("f.dat"), (std::vector<std::uint8_t>{9, 10, 13, 26}));

    // A target whose directory is a regular file cannot be written, even by root.
    EXPECT_FALSE(writeDataFileAtomic(dir.file("f.dat") + "/x", next, sizeof next, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(dir.read("f.dat"), (std::vector<std::uint8_t>{9, 10, 13, 26}));
}

// A file kept private (or read-only) stays so when it is saved again.
TEST(DataFiles, AtomicWriteKeepsThePermissionsOfTheOldFile) {
    TempDir dir;
    const std::uint8_t bytes[] = {1, 2};
    std::string reason;
    for (mode_t mode : {0600, 0640, 0444}) {
        // chmod sets the exact bits whatever the umask is. 0444 comes last, so no later round has
        // to rewrite a read-only file here.
        dir.write("f.dat", {0});
        ASSERT_EQ(::chmod(dir.file("f.dat").c_str(), mode), 0);
        ASSERT_TRUE(writeDataFileAtomic(dir.file("f.dat"), bytes, sizeof bytes, reason));
        struct stat st;
        ASSERT_EQ(::stat(dir.file("f.dat").c_str(), &st), 0);
        // 07777 drops the file type bits that st_mode also carries.
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(dir.read("f.dat"), (std::vector<std::uint8_t>{1, 2}));
    }
}

}  // namespace
}  // namespace korvelda
