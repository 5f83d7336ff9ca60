/*
 * Carries out the library file operations with POSIX calls below one root folder; each path goes
 * through Map, which turns backslashes into slashes. Reading goes through an FdSource, which owns
 * its descriptor and keeps the size found at opening. Writing goes to an FdStagedFile: Append and
 * WriteAt fill the temporary file, then ReplaceInto syncs, closes and renames it over the target.
 * After that call the staged file takes no more writes, whatever the result.
 */
#include "planewright/conversion/folder_library_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace aerolane::planewright {

namespace {

class FdSource final : public ByteSource {
public:
    FdSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~FdSource() override { ::close(fd_); }
    FdSource(const FdSource&) = delete;
    FdSource& operator=(const FdSource&) = delete;

    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        // Compared by subtraction so that offset plus length cannot overflow; a range past the
        // size seen at opening fails before any read.
        if (offset > size_ || out.size() > size_ - offset) {
            return false;
        }
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done,
                                      static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // Zero means the file now ends before the size seen at opening; without this test the
            // loop would never finish.
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_;
    std::uint64_t size_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    std::size_t done = 0;
    // pwrite may take fewer bytes than asked, so the loop goes on from done until all are written.
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

class FdStagedFile final : public StagedFile {
public:
    FdStagedFile(const FolderLibraryFiles& files, std::filesystem::path path, int fd)
        : files_(files), path_(std::move(path)), fd_(fd) {}
    ~FdStagedFile() override {
        // ReplaceInto sets fd_ to -1, so only a file it was never called on is closed and deleted
        // here.
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(path_.c_str());
        }
    }
    FdStagedFile(const FdStagedFile&) = delete;
    FdStagedFile& operator=(const FdStagedFile&) = delete;

    std::uint64_t Size() const override { return size_; }
    bool Append(std::span<const std::uint8_t> bytes) override {
        if (fd_ < 0 || !WriteAll(fd_, bytes, size_)) {
            return false;
        }
        // Grows only after a full write, so an Append after a failed one starts at the same offset
        // again.
        size_ += bytes.size();
        return true;
    }
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        return fd_ >= 0 && offset <= size_ && bytes.size() <= size_ - offset &&
               WriteAll(fd_, bytes, offset);
    }
    bool ReplaceInto(const std::string& target) override {
        if (fd_ < 0) {
            return false;
        }
        const std::filesystem::path to = files_.Map(target);
        // On the disk before it takes the library's name.
        const bool synced = ::fsync(fd_) == 0;
        const bool closed = ::close(fd_) == 0;
        // Set before the rename, so on either outcome the destructor neither closes the descriptor
        // again nor deletes by a name that is no longer its own.
        fd_ = -1;
        // A library the user may not write is kept, as on Windows.
        const bool readOnly = ::access(to.c_str(), F_OK) == 0 && ::access(to.c_str(), W_OK) != 0;
        if (!synced || !closed || readOnly || ::rename(path_.c_str(), to.c_str()) != 0) {
            ::unlink(path_.c_str());
            return false;
        }
        // Syncs the folder so that the rename itself reaches the disk. The new library is already
        // in place, so a failure here does not change the result.
        const int folder = ::open(to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return true;
    }

private:
    const FolderLibraryFiles& files_;
    std::filesystem::path path_;
    int fd_;
    std::uint64_t size_ = 0;
};

}  // namespace

std::filesystem::path FolderLibraryFiles::Map(const std::string& path) const {
    std::string relative = path;
    for (char& c : relative) {
        if (c == '\\') {
            c = '/';
        }
    }
    return root_ / relative;
}

std::unique_ptr<ByteSource> FolderLibraryFiles::OpenForReading(const std::string& path) {
    // Not blocking on a pipe of that name; only regular files are libraries.
    const int fd = ::open(Map(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FdSource>(fd, static_cast<std::uint64_t>(status.st_size));
}

bool FolderLibraryFiles::Exists(const std::string& path) {
    std::error_code error;
    // Links are not followed, so a dangling one counts as there, and so does a name whose state
    // cannot be read; only a definite not-found gives false.
    return std::filesystem::symlink_status(Map(path), error).type() !=
           std::filesystem::file_type::not_found;
}

std::unique_ptr<StagedFile> FolderLibraryFiles::CreateTemporary(const std::string& path) {
    std::filesystem::path file = Map(path);
    ::unlink(file.c_str());
    // O_EXCL makes the open fail if the name is taken again after the unlink, so a staged file
    // always starts new and empty.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return nullptr;
    }
    return std::make_unique<FdStagedFile>(*this, std::move(file), fd);
}

bool FolderLibraryFiles::Delete(const std::string& path) {
    const std::filesystem::path file = Map(path);
    return ::unlink(file.c_str()) == 0 || errno == ENOENT;
}

}  // namespace aerolane::planewright
