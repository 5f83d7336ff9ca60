#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/src/disk_platform.h"

namespace aerolane::disk {

namespace {

// Makes the rename itself durable. Best effort: not every file system can.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder, not a file";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "a socket, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device, not a file";
    }
    return "not a regular file";
}

}  // namespace

std::FILE* OpenForReading(const std::filesystem::path& path, std::uint64_t& size,
                          std::string& reason) {
    // Looked at first, so that no device sees an open; then checked again on
    // the open file, which O_NONBLOCK keeps from waiting should a pipe have
    // taken the name in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        reason = std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = KindOf(info.st_mode);
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = std::strerror(errno);
        return nullptr;
    }
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = KindOf(info.st_mode);
        ::close(fd);
        return nullptr;
    }
    // Reads of a regular file never wait; plain blocking reads from here.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return file;
}

bool MayReplace(const std::filesystem::path& target, std::string& reason) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        reason = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = KindOf(info.st_mode);
        return false;
    }
    // The mode bits too: the superuser passes access() for any file, but a
    // file nobody may write was made read-only on purpose.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::access(target.c_str(), W_OK) != 0) {
        reason = "the file is read-only";
        return false;
    }
    return true;
}

std::FILE* CreateUnnamed(const std::filesystem::path& folder) {
#ifdef O_TMPFILE
    // The finished file is named through /proc/self/fd; without it (a chroot,
    // some containers) only a privileged call could name it, so the save
    // takes the named temporary from the start.
    if (::access("/proc/self/fd", X_OK) != 0) {
        return nullptr;
    }
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = ::open(where.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        ::close(fd);
    }
    return file;
#else
    static_cast<void>(folder);
    return nullptr;
#endif
}

bool GiveName(std::FILE* file, const std::filesystem::path& path, bool& exists,
              std::string& reason) {
    const int fd = fileno(file);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        exists = errno == EEXIST;
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

bool SeekTo(std::FILE* file, std::uint64_t offset) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool SeekToEnd(std::FILE* file) {
    return fseeko(file, 0, SEEK_END) == 0;
}

std::FILE* CreateNew(const std::filesystem::path& path, bool& exists, std::string& reason) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) {
        exists = errno == EEXIST;
        reason = std::strerror(errno);
    }
    return file;
}

bool SyncToDisk(std::FILE* file, std::string& reason) {
    if (::fsync(fileno(file)) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

bool ReplaceWith(const std::filesystem::path& temporary, const std::filesystem::path& target,
                 std::string& reason) {
    std::error_code ec;
    const auto status = std::filesystem::status(target, ec);
    if (!ec && std::filesystem::exists(status)) {
        std::filesystem::permissions(temporary, status.permissions(), ec);
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    SyncFolder(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
    return true;
}

}  // namespace aerolane::disk
