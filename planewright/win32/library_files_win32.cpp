/*
 * Gives the converter its library as a readable source and its replacement as a staged file. New
 * content is appended to a temporary file, patched in place where needed, and then moved over the
 * target by ReplaceInto. Both objects own their handle and close it; a staged file that never
 * reached ReplaceInto is deleted with its object. Reads and writes carry explicit offsets, so
 * callers need not track a file position.
 */
#include "planewright/win32/library_files_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace aerolane::planewright {

namespace {

bool SeekTo(HANDLE file, std::uint64_t offset) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0;
}

// Loops until the whole size has arrived, in parts of at most 1 GiB because ReadFile counts in a
// DWORD; 2.5 GiB takes at least three calls. Reading nothing means the end of the file and fails.
bool ReadExactly(HANDLE file, std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
        DWORD read = 0;
        if (ReadFile(file, data, part, &read, nullptr) == 0 || read == 0) {
            return false;
        }
        data += read;
        size -= read;
    }
    return true;
}

bool WriteExactly(HANDLE file, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
        DWORD written = 0;
        // A write that succeeds with zero bytes counts as failure, else the loop would never end.
        // Parts already written stay in the file.
        if (WriteFile(file, data, part, &written, nullptr) == 0 || written == 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

class HandleSource final : public ByteSource {
public:
    HandleSource(HANDLE file, std::uint64_t size) : file_(file), size_(size) {}
    ~HandleSource() override { CloseHandle(file_); }
    HandleSource(const HandleSource&) = delete;
    HandleSource& operator=(const HandleSource&) = delete;

    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        // The offset is checked first so that size_ - offset cannot wrap. With size 100, offset 90
        // allows 10 bytes and refuses 11.
        return offset <= size_ && out.size() <= size_ - offset && SeekTo(file_, offset) &&
               ReadExactly(file_, out.data(), out.size());
    }

private:
    HANDLE file_;
    std::uint64_t size_;
};

// A valid file_ means the temporary file is still pending. After ReplaceInto, successful or not,
// the handle is invalid: further writes are refused and the destructor leaves the disk alone.
class HandleStagedFile final : public StagedFile {
public:
    HandleStagedFile(std::string path, HANDLE file) : path_(std::move(path)), file_(file) {}
    ~HandleStagedFile() override {
        if (file_ != INVALID_HANDLE_VALUE) {
            CloseHandle(file_);
            DeleteFileA(path_.c_str());
        }
    }
    HandleStagedFile(const HandleStagedFile&) = delete;
    HandleStagedFile& operator=(const HandleStagedFile&) = delete;

    std::uint64_t Size() const override { return size_; }
    bool Append(std::span<const std::uint8_t> bytes) override {
        // Seeks to the end each time because WriteAt moves the file position. size_ grows only
        // after a full write, so a retry overwrites the remains of a failed one.
        if (file_ == INVALID_HANDLE_VALUE || !SeekTo(file_, size_) ||
            !WriteExactly(file_, bytes.data(), bytes.size())) {
            return false;
        }
        size_ += bytes.size();
        return true;
    }
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        // Patches only bytes already appended; a range reaching past size_ is refused, so the file
        // never grows here.
        return file_ != INVALID_HANDLE_VALUE && offset <= size_ && bytes.size() <= size_ - offset &&
               SeekTo(file_, offset) && WriteExactly(file_, bytes.data(), bytes.size());
    }
    bool ReplaceInto(const std::string& target) override {
        if (file_ == INVALID_HANDLE_VALUE) {
            return false;
        }
        const bool flushed = FlushFileBuffers(file_) != 0;
        // The handle was opened without sharing, so it must be closed before MoveFileEx can rename
        // the file.
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
        // A read-only library is kept, as Windows keeps it (Wine's move
        // would replace it).
        const DWORD attributes = GetFileAttributesA(target.c_str());
        const bool readOnly =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
        if (!flushed || readOnly ||
            MoveFileExA(path_.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
            // On failure the temporary file is removed here, since the destructor no longer sees a
            // handle to clean up.
            DeleteFileA(path_.c_str());
            return false;
        }
        return true;
    }

private:
    std::string path_;
    HANDLE file_;
    std::uint64_t size_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> Win32LibraryFiles::OpenForReading(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    LARGE_INTEGER size{};
    // Names that open a device or pipe are refused, as these have no fixed size to read against.
    if (GetFileType(file) != FILE_TYPE_DISK || GetFileSizeEx(file, &size) == 0) {
        CloseHandle(file);
        return nullptr;
    }
    return std::make_unique<HandleSource>(file, static_cast<std::uint64_t>(size.QuadPart));
}

bool Win32LibraryFiles::Exists(const std::string& path) {
    // A folder of that name counts as existing too.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::unique_ptr<StagedFile> Win32LibraryFiles::CreateTemporary(const std::string& path) {
    // An old temporary file may have been left read-only.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return std::make_unique<HandleStagedFile>(path, file);
}

bool Win32LibraryFiles::Delete(const std::string& path) {
    // DeleteFile refuses read-only files, so the attribute goes first; the result is ignored
    // because the file may not exist.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (DeleteFileA(path.c_str()) != 0) {
        return true;
    }
    const DWORD error = GetLastError();
    // A file that was not there counts as deleted.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace aerolane::planewright
