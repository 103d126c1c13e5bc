/*
 * Finds, reads, writes and lists the month files of one directory. Both loads build the month's
 * name, resolve it to the spelling on disk and end in the same read; they differ only in whether
 * the store's index or a fresh look does the resolving. The name and stamp that a load returns are
 * what a later save and change check work with.
 */
#include "core/month_store.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "core/month_codec.hpp"

namespace korvelda {

std::string MonthStore::resolveName(const std::string& name, std::int64_t nowSeconds) {
    return index_.resolve(dataDir_, name, nowSeconds);
}

std::string MonthStore::resolveName(const std::string& name) const {
    return resolveDataFileName(dataDir_, name);
}

LoadedMonth MonthStore::load(MonthOfYear which, std::int64_t nowSeconds) {
    return read(which, resolveName(monthFileName(which), nowSeconds));
}

LoadedMonth MonthStore::load(MonthOfYear which) const {
    return read(which, resolveName(monthFileName(which)));
}

LoadedMonth MonthStore::read(MonthOfYear which, std::string fileName) const {
    LoadedMonth loaded;
    loaded.which = which;
    const std::string path = pathOf(fileName);
    // A symbolic link to nothing counts as standing: the save creates its target.
    struct stat st;
    loaded.fileStands = ::lstat(path.c_str(), &st) == 0;
    loaded.fileName = loaded.fileStands ? std::move(fileName) : monthFileName(which);
    // Three outcomes: an error, no file (the month stays empty, with neither stamp nor error), or
    // the contents.
    Result<std::optional<FileContents>> contents = readDataFile(path);
    if (!contents) {
        loaded.readError = contents.error();
        // What stands there unreadable is the same thing until it changes: no reload of the
        // month at every look.
        loaded.stamp = fileStampOf(path);
    } else if (*contents) {
        loaded.month = decodeMonthFile((*contents)->bytes);
        // The stamp that came with these bytes; one looked up now could belong to a newer file.
        loaded.stamp = (*contents)->stamp;
    }
    return loaded;
}

Result<FileStamp> MonthStore::save(const std::string& fileName, const Month& month) const {
    return writeDataFileAtomic(pathOf(fileName), encodeMonthFile(month));
}

std::optional<FileStamp> MonthStore::stampOf(const std::string& fileName) const {
    return fileStampOf(pathOf(fileName));
}

Result<std::vector<MonthOfYear>> MonthStore::months() const {
    const std::unique_ptr<DIR, int (*)(DIR*)> d(
        ::opendir(dataDir_.empty() ? "." : dataDir_.c_str()), ::closedir);
    if (!d) return Error{std::strerror(errno)};
    std::vector<MonthOfYear> found;
    // readdir returns null at the end and on failure alike; only errno tells them apart, so it is
    // cleared first.
    errno = 0;
    while (const dirent* e = ::readdir(d.get())) {
        if (auto my = monthOfFileName(e->d_name)) found.push_back(*my);
    }
    if (errno != 0) return Error{std::strerror(errno)};
    // unique drops only neighbouring duplicates, hence the sort before it.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace korvelda
