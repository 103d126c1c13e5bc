#include "shell/data_files.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

namespace korvelda {
namespace {

using testing::TempDir;

TEST(DataFiles, NamesMatchWithoutRegardToCaseWhenTheExactOneIsMissing) {
    TempDir dir;
    EXPECT_EQ(resolveDataFileName(dir.path(), "Jan85apt.dat"), "Jan85apt.dat");
    dir.write("JAN85APT.DAT", {1});
    EXPECT_EQ(resolveDataFileName(dir.path(), "Jan85apt.dat"), "JAN85APT.DAT");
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

}  // namespace
}  // namespace korvelda
