#include "core/data_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/app.hpp"
#include "core/posix_calls.hpp"

namespace korvelda {

namespace {

constexpr std::string_view kTempPrefix = ".korvelda-save-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempRandomLength = 12;
constexpr std::string_view kTempAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";

// Links followed before a chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;

// A directory's modification time this close to now (or later) may not show a change made
// in the same tick: FAT keeps it to 2 s, some file systems to the second.
constexpr std::int64_t kRecentSeconds = 3;

Error errnoError(int err) { return Error{std::strerror(err)}; }

FileStamp stampOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

// Why a stat of a data file's target refuses it as one, or nullptr for a regular file.
const char* refusal(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    return nullptr;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a save of path replaces: path itself, or the end of its chain of symbolic links
// (which need not exist). False, with errno, for a loop or a link that cannot be read.
bool finalTarget(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::array<char, PATH_MAX> buffer;
        const ssize_t n = ::readlink(target.c_str(), buffer.data(), buffer.size() - 1);
        if (n < 0) return false;
        const std::string link(buffer.data(), static_cast<std::size_t>(n));
        if (link.starts_with('/')) {
            target = link;
        } else {
            const std::string dir = directoryOf(target);
            target = (dir == "/" ? dir : dir + "/") + link;
        }
    }
    errno = ELOOP;
    return false;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void syncDirectory(const std::string& dir) {
    const UniqueFd fd(openFile(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return;
    // The rename is done and the file complete whatever this gives: some file systems
    // cannot sync a directory, and the save must not then be reported as failed.
    (void)::fsync(fd.get());
}

// An open directory stream, closed when it goes; null when it could not be opened.
using DirectoryStream = std::unique_ptr<DIR, int (*)(DIR*)>;
DirectoryStream openDirectory(const std::string& dir) {
    return DirectoryStream(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
}

// Letter case is folded for ASCII letters only, as the old file systems did.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string folded(const std::string& name) {
    std::string f = name;
    for (char& c : f) c = lower(c);
    return f;
}

bool sameWithoutCase(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the index keeps the name: one of the shape of a month file's ("Jan85apt.dat",
// "Dec2026apt.dat") or notepad.dat, in any letter case.
bool indexed(const char* name) {
    const std::size_t length = std::strlen(name);
    if (length == 11) return sameWithoutCase(name, "notepad.dat", 11);
    if (length != 12 && length != 14) return false;
    const std::size_t digits = length - 10;
    if (!isLetter(name[0]) || !isLetter(name[1]) || !isLetter(name[2])) return false;
    for (std::size_t i = 3; i < 3 + digits; ++i) {
        if (!isDigit(name[i])) return false;
    }
    return sameWithoutCase(name + 3 + digits, "apt.dat", 7);
}

// Seconds since 1970-01-01 00:00 local time of a file time.
std::int64_t localSeconds(std::time_t t) {
    tm local{};
    if (!::localtime_r(&t, &local)) return 0;
    return localSecondsOf({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec});
}

}  // namespace

std::string dataPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir == ".") return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

Result<std::optional<FileContents>> readDataFile(const std::string& path, std::size_t maxSize) {
    // What stands under the name is looked at before it is opened: opening a device can
    // have effects of its own, and opening a named pipe can wait for a writer.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return std::optional<FileContents>();
        return errnoError(errno);
    }
    if (const char* why = refusal(st)) return Error{why};
    if (static_cast<std::uint64_t>(st.st_size) > maxSize) return errnoError(EFBIG);
    // O_NONBLOCK: should something else have taken the name meanwhile, the open does not
    // wait for it; the descriptor's own stat decides.
    const UniqueFd fd(openFile(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT) return std::optional<FileContents>();
        return errnoError(errno);
    }
    if (::fstat(fd.get(), &st) != 0) return errnoError(errno);
    if (const char* why = refusal(st)) return Error{why};
    FileContents contents;
    contents.stamp = stampOf(st);
    // A file that grows while it is read is still cut off at one byte past the limit.
    std::array<std::uint8_t, 8192> buffer;
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errnoError(errno);
        }
        if (n == 0) break;
        contents.bytes.insert(contents.bytes.end(), buffer.begin(), buffer.begin() + n);
        if (contents.bytes.size() > maxSize) return errnoError(EFBIG);
    }
    return std::optional<FileContents>(std::move(contents));
}

std::optional<FileStamp> fileStampOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return stampOf(st);
}

bool isTempFileName(const char* name) {
    const std::size_t prefix = kTempPrefix.size(), suffix = kTempSuffix.size();
    if (std::strlen(name) != prefix + kTempRandomLength + suffix) return false;
    if (std::string_view(name, prefix) != kTempPrefix) return false;
    for (std::size_t i = prefix; i < prefix + kTempRandomLength; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    }
    return std::string_view(name + prefix + kTempRandomLength) == kTempSuffix;
}

std::string tempFileName(std::uint64_t random) {
    std::string name(kTempPrefix);
    for (std::size_t i = 0; i < kTempRandomLength; ++i) {
        name.push_back(kTempAlphabet[random % 36]);
        random /= 36;
    }
    return name.append(kTempSuffix);
}

std::uint64_t systemRandom() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, 0) == sizeof value) return value;
    // Without getrandom: /dev/urandom. Failing both, the name is a guessable one, which
    // O_EXCL|O_NOFOLLOW still keeps from being redirected.
    if (const UniqueFd fd(openFile("/dev/urandom", O_RDONLY | O_CLOEXEC)); fd) {
        if (::read(fd.get(), &value, sizeof value) == sizeof value) return value;
    }
    return static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
           reinterpret_cast<std::uintptr_t>(&value);
}

Result<TempFile> createTempFile(const std::string& dir, RandomSource random) {
    // A taken name is tried again with a fresh one, but not for ever: a directory full of
    // planted names (or a random source stuck on one) ends with EEXIST.
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = dataPath(dir, tempFileName(random()));
        UniqueFd fd(openFile(
            path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
        if (fd) return TempFile{std::move(fd), std::move(path)};
        error = errno;
        if (error != EEXIST && error != EINTR) break;
    }
    return errnoError(error);
}

void removeStaleTempFiles(const std::string& dir) {
    const DirectoryStream d = openDirectory(dir);
    if (!d) return;
    const int fd = ::dirfd(d.get());
    while (dirent* e = ::readdir(d.get())) {
        // unlinkat without AT_REMOVEDIR: a symbolic link goes, never what it points to, and
        // a directory of that name stays.
        if (isTempFileName(e->d_name)) (void)::unlinkat(fd, e->d_name, 0);
    }
}

std::optional<std::string> directoryUnwritableReason(const std::string& dir) {
    Result<TempFile> temp = createTempFile(dir.empty() ? "." : dir);
    if (!temp) return temp.error().message;
    temp->fd.close();
    if (::unlink(temp->path.c_str()) != 0) return std::string(std::strerror(errno));
    return std::nullopt;
}

namespace {
// A save with the old file's permissions, or `forced` ones.
Result<FileStamp> writeAtomic(const std::string& path, std::span<const std::uint8_t> data,
                              std::optional<mode_t> forced) {
    std::string target;
    if (!finalTarget(path, target)) return errnoError(errno);
    // The new file takes the old one's permissions (a private file stays private); a new
    // file gets what creating it would have given.
    mode_t mode = 0644 & ~currentUmask();
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0) {
        if (const char* why = refusal(st)) return Error{why};
        mode = st.st_mode & 0777;
    } else if (errno != ENOENT) {
        return errnoError(errno);
    }
    if (forced) mode = *forced;

    const std::string dir = directoryOf(target);
    Result<TempFile> temp = createTempFile(dir);
    if (!temp) return temp.error();
    UniqueFd& fd = temp->fd;
    // Every failure from here on leaves no temporary file behind.
    const auto fail = [&](int err) {
        fd.close();
        ::unlink(temp->path.c_str());
        return errnoError(err);
    };
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    // Where the file system keeps no permissions this may fail; the save goes on regardless.
    (void)::fchmod(fd.get(), mode);
    if (::fsync(fd.get()) != 0) return fail(errno);
    if (::fstat(fd.get(), &st) != 0) return fail(errno);
    const FileStamp written = stampOf(st);
    if (const int err = fd.close(); err != 0) return fail(err);
    if (::rename(temp->path.c_str(), target.c_str()) != 0) return fail(errno);
    syncDirectory(dir);
    return written;
}
}  // namespace

Result<FileStamp> writeDataFileAtomic(const std::string& path, std::span<const std::uint8_t> data) {
    return writeAtomic(path, data, std::nullopt);
}

Result<FileStamp> writePrivateFileAtomic(const std::string& path,
                                         std::span<const std::uint8_t> data) {
    return writeAtomic(path, data, mode_t{0600});
}

namespace {
// The first entry of dir that equals name without regard to case, or name.
std::string scanFor(const std::string& dir, const std::string& name) {
    const DirectoryStream d = openDirectory(dir);
    if (!d) return name;
    std::string found = name;
    while (dirent* e = ::readdir(d.get())) {
        if (std::strlen(e->d_name) == name.size() &&
            sameWithoutCase(e->d_name, name.c_str(), name.size())) {
            found = e->d_name;
            break;
        }
    }
    return found;
}
}  // namespace

std::string resolveDataFileName(const std::string& dir, const std::string& name) {
    struct stat st;
    if (::lstat(dataPath(dir, name).c_str(), &st) == 0) return name;
    return scanFor(dir, name);
}

std::string DataFileIndex::resolve(const std::string& dir, const std::string& name,
                                   std::int64_t nowSeconds) {
    struct stat st;
    if (::lstat(dataPath(dir, name).c_str(), &st) == 0) return name;
    if (!indexed(name.c_str())) return scanFor(dir, name);
    if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return name;
    const bool changed = !built_ || dir != dir_ || st.st_dev != device_ || st.st_ino != inode_ ||
                         st.st_mtim.tv_sec != mtime_.tv_sec || st.st_mtim.tv_nsec != mtime_.tv_nsec;
    const bool recent = localSeconds(st.st_mtim.tv_sec) >= nowSeconds - kRecentSeconds;
    if (changed || recent) {
        dir_ = dir;
        device_ = st.st_dev;
        inode_ = st.st_ino;
        // The time from before the scan: a change during the scan shows as a change later.
        mtime_ = st.st_mtim;
        rebuild(dir);
    }
    const std::string key = folded(name);
    auto it =
        std::lower_bound(names_.begin(), names_.end(), key,
                         [](const auto& entry, const std::string& k) { return entry.first < k; });
    if (it != names_.end() && it->first == key) return it->second;
    return name;
}

void DataFileIndex::rebuild(const std::string& dir) {
    names_.clear();
    built_ = false;
    const DirectoryStream d = openDirectory(dir);
    if (!d) return;
    while (dirent* e = ::readdir(d.get())) {
        if (!indexed(e->d_name)) continue;
        std::string onDisk = e->d_name;
        names_.emplace_back(folded(onDisk), std::move(onDisk));
    }
    // Stable: of names that fold alike, the one listed first stays first.
    std::stable_sort(names_.begin(), names_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    built_ = true;
}

std::int64_t fileSystemNow(App& app) {
    // The clock source's own time: the offset that Reset Date and Reset Time set does not
    // move the file system's clock.
    return localSecondsOf(app.clock.now()) - app.clock.offsetSeconds();
}

std::string findDataFile(App& app, const std::string& name) {
    return app.months.resolveName(name, fileSystemNow(app));
}

}  // namespace korvelda
