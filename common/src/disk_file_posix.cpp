#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/src/disk_platform.h"

namespace aerolane::tracksmith::disk {

namespace {

// Makes the rename itself durable. Best effort: not every file system can.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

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

}  // namespace aerolane::tracksmith::disk
