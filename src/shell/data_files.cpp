/*
 * Finds, reads and replaces files in the data directory. Names are joined to the directory by
 * dataPath, and resolveDataFileName uses it to look for an existing file whatever its letter case.
 * A save goes to a temporary file that is renamed over the old one only when complete, so a reader
 * sees either the old content or the new.
 */
#include "shell/data_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvelda {

std::string dataPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir == ".") return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string resolveDataFileName(const std::string& dir, const std::string& name) {
    struct stat st;
    // An exact match wins over one that differs in case. With no match at all the name comes back
    // unchanged, ready for creating the file.
    if (::stat(dataPath(dir, name).c_str(), &st) == 0) return name;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return name;
    std::string found = name;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

bool readDataFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::uint8_t buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // close may change errno, and the caller needs the read's error.
            const int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

bool writeDataFileAtomic(const std::string& path, const std::uint8_t* data, std::size_t size,
                         std::string& reason) {
    // It sits in the target's directory because rename cannot cross file systems; the process id
    // keeps two programs' temporary files apart.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // The new file takes the old one's permissions (a private file stays private). Where
    // the file system keeps no permissions this may fail; the save goes on regardless.
    struct stat old;
    if (::stat(path.c_str(), &old) == 0) (void)::fchmod(fd, old.st_mode & 0777);
    auto fail = [&](int err) {
        reason = std::strerror(err);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        // A write may take only part of the data; the loop goes on from there.
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0) return fail(errno);
    // Some file systems report a failed write only at close. The descriptor is not closed again,
    // so fail() is not used from here on.
    if (::close(fd) != 0) {
        reason = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace korvelda
