// The month files of one data directory: the one reader and writer of them for the
// organiser, the listings, the iCalendar commands and whatever else keeps them in step.
//
// A month is found under its built name (monthFileName) or, when that is missing, under a
// name that equals it without regard to case (JAN85APT.DAT from an old disk), and saved
// back under the name it was found by. Reads refuse what is no regular file; saves are
// atomic (data_files.hpp). Nothing here locks: a caller that must not race another writer
// holds its lock around load, merge and save.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data_files.hpp"
#include "core/dates.hpp"
#include "core/error.hpp"
#include "core/month.hpp"

namespace korvelda {

// A month as the store read it, with what saving it back needs.
struct LoadedMonth {
    MonthOfYear which;
    // Empty when no file stands there or it could not be read.
    Month month;
    // The name to save under: the one found in the directory, else the built one.
    std::string fileName;
    // Whether something stands under fileName (a symbolic link to nothing too: the save
    // creates its target).
    bool fileStands = false;
    // The file as it stood when it was read (or refused); none when nothing stood there.
    std::optional<FileStamp> stamp;
    // Why a file that stands there could not be read: the month above is then not the
    // file's, and must not be saved over it.
    std::optional<Error> readError;
};

class MonthStore {
  public:
    explicit MonthStore(std::string dataDir) : dataDir_(std::move(dataDir)) {}

    const std::string& dataDir() const { return dataDir_; }
    // dataDir/name.
    std::string pathOf(const std::string& name) const { return dataPath(dataDir_, name); }

    // The name under which `name` stands in the directory (DataFileIndex::resolve), through
    // the store's index of the directory; for a program that looks names up again and
    // again. nowSeconds: the local time now, in seconds since 1970-01-01 00:00 local time.
    std::string resolveName(const std::string& name, std::int64_t nowSeconds);
    // The same by one look at the directory, for a single lookup (the command line).
    std::string resolveName(const std::string& name) const;

    // The month's file, read. Missing: an empty month. Unreadable: an empty month and
    // readError. The first form looks the name up through the index.
    LoadedMonth load(MonthOfYear which, std::int64_t nowSeconds);
    LoadedMonth load(MonthOfYear which) const;

    // Writes month as the file `fileName` of the directory (atomically: the old file stays
    // whole on failure). The stamp of the file written, or why it could not be.
    Result<FileStamp> save(const std::string& fileName, const Month& month) const;

    // The file's stamp as it stands now (through symbolic links); none when nothing stands
    // there or it cannot be looked at.
    std::optional<FileStamp> stampOf(const std::string& fileName) const;
    // Whether the month's file is another than the one loaded: replaced (every save, by any
    // program, is a new file), created, removed, or written in place (its size or its
    // modification time, to the nanosecond the file system keeps, changed).
    bool changedOnDisk(const LoadedMonth& loaded) const {
        return stampOf(loaded.fileName) != loaded.stamp;
    }

    // The months that have a file in the directory, in calendar order, each once (names
    // that differ only in case count as one month); or why the directory cannot be read.
    Result<std::vector<MonthOfYear>> months() const;

  private:
    LoadedMonth read(MonthOfYear which, std::string fileName) const;

    std::string dataDir_;
    DataFileIndex index_;
};

}  // namespace korvelda
