// Reading and writing the data files: byte for byte, names matched without regard to case
// when the exact one is missing, saves that replace the old file only when complete.
//
// Only regular files are data files: a named pipe, a device or a directory standing under a
// data file's name is never opened for reading (nothing can block or run without end) and
// never replaced. A data file that is a symbolic link stays one: its target is saved.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "core/unique_fd.hpp"

namespace korvelda {
class ProgramClock;

// dir/name (just name for the current directory).
std::string dataPath(const std::string& dir, const std::string& name);

// No valid data file comes near this size (a full month is 23,188 bytes); a larger one is
// never read.
constexpr std::size_t kDataFileMaxSize = std::size_t{1} << 20;

// What identifies a file as it stood: a save by anyone replaces the file (a new inode), and
// any other write changes its size or its modification time.
struct FileStamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0;
    // The modification time as the file system keeps it: seconds (any year a clock can
    // give, the year 1 too) and the nanoseconds within that second.
    std::int64_t mtimeSeconds = 0, mtimeNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// A data file's whole contents, and its stamp as it was read.
struct FileContents {
    std::vector<std::uint8_t> bytes;
    FileStamp stamp;
};

// Reads the whole file: its contents; nothing when no file stands there (a symbolic link to
// nothing included); or why what stands there cannot be read ("Permission denied", "not a
// regular file", "File too large"). What is not a regular file, or is larger than maxSize
// (kDataFileMaxSize for the organiser's files), is refused without a byte read.
Result<std::optional<FileContents>> readDataFile(const std::string& path,
                                                 std::size_t maxSize = kDataFileMaxSize);

// The stamp of the file at path (through symbolic links) as it stands now; none when
// nothing stands there or it cannot be looked at.
std::optional<FileStamp> fileStampOf(const std::string& path);

// Saves data as the file at path: a temporary file in the directory of the file (of the
// final target, when path is a symbolic link, so that the link stays), written with the old
// file's permissions, synced and renamed over it; then the directory is synced. A link to
// nothing gets its target created. Gives the stamp of the file written. On failure, or when
// the target stands but is no regular file, the old file is unchanged, no temporary file is
// left, and the error says why.
Result<FileStamp> writeDataFileAtomic(const std::string& path, std::span<const std::uint8_t> data);
// The same for a file only its owner may read: mode 0600, whatever the old file's was.
Result<FileStamp> writePrivateFileAtomic(const std::string& path,
                                         std::span<const std::uint8_t> data);

// A save's temporary files are named ".korvelda-save-" + 12 characters of [0-9a-z] + ".tmp",
// a name no user file has; the 12 characters spell a random number.
bool isTempFileName(const char* name);
std::string tempFileName(std::uint64_t random);

// Where the random numbers of temporary names come from; tests give their own sequence.
using RandomSource = std::function<std::uint64_t()>;
std::uint64_t systemRandom();

struct TempFile {
    UniqueFd fd;       // open for writing
    std::string path;  // dir/name
};
// A new, empty temporary file in dir, made with O_CREAT|O_EXCL|O_NOFOLLOW and mode 0600:
// a name that is taken (by a planted file or symbolic link, say) is never opened, another
// name is tried instead. The error is the errno of the last attempt.
Result<TempFile> createTempFile(const std::string& dir, RandomSource random = systemRandom);

// Removes every entry of dir that has the temporary pattern. Called at start, while this
// program holds the directory's write lock (core/write_lock.hpp), so that no other writer is
// in the middle of a save: such files are left by a run that ended mid-save.
void removeStaleTempFiles(const std::string& dir);

// Why nothing can be saved in dir (a temporary file cannot be created and removed there),
// or nothing when it can.
std::optional<std::string> directoryUnwritableReason(const std::string& dir);

// The name under which `name` stands in dir, found by one look at the directory: the name
// itself when an entry of that name exists, otherwise the first entry that equals it
// without regard to case, otherwise `name`. For a single lookup (the command line); the
// organiser's repeated lookups go through a DataFileIndex.
std::string resolveDataFileName(const std::string& dir, const std::string& name);

// The names of a directory's data files (those of the shape of a month file's, and
// notepad.dat, in any letter case), kept folded to lower case, so that a name missing in its
// exact form is found without reading the whole directory. Rebuilt when the directory (its
// identity or its modification time) changes, and at every lookup while that time is so
// recent that a change in the same tick of a coarse file-system clock would not show in it.
class DataFileIndex {
  public:
    // The name under which `name` stands in dir: the name itself when an entry of that name
    // exists, otherwise the first entry of the directory that equals it without regard to
    // case, otherwise `name`. nowSeconds: the local time now, in seconds since 1970-01-01
    // 00:00 local time.
    std::string resolve(const std::string& dir, const std::string& name, std::int64_t nowSeconds);

  private:
    void rebuild(const std::string& dir);

    bool built_ = false;
    std::string dir_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    timespec mtime_{};
    // (folded name, name on disk), sorted by the folded name; of names that fold alike the
    // first one the directory lists.
    std::vector<std::pair<std::string, std::string>> names_;
};

// The time of the clock's source without the program's offset, as the file system counts
// it: seconds since 1970-01-01 00:00 local time.
std::int64_t fileSystemNow(ProgramClock& clock);

}  // namespace korvelda
