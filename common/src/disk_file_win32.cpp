/*
 * Provides the disk operations on Win32 handles and wraps the handles in C streams, so that the
 * shared code can use stdio. Each wrapping step passes ownership on: first a handle, then a
 * descriptor, then a stream, and only the outermost one may be closed. A save asks MayReplace,
 * writes through the stream from CreateNew, calls SyncToDisk, closes the stream and ends with
 * ReplaceWith. Unnamed files are not offered here, so a save works with a named temporary from the
 * start.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>

#include "common/src/disk_platform.h"

namespace aerolane::disk {

namespace {

std::string SystemText(DWORD code) {
    char text[256] = {};
    // IGNORE_INSERTS leaves placeholders such as %1 alone, as there are no arguments to fill them.
    // A code without a text gives length 0 and so an empty message.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
    std::string message(text, length);
    // System texts end in a full stop and a line break, which would stand in the way of the code
    // appended below.
    while (!message.empty() &&
           (message.back() == '\r' || message.back() == '\n' || message.back() == '.')) {
        message.pop_back();
    }
    if (message.empty()) {
        message = "system error";
    }
    return message + " (error " + std::to_string(code) + ")";
}

}  // namespace

std::FILE* OpenForReading(const std::filesystem::path& path, std::uint64_t& size,
                          std::string& reason) {
    const std::string name = path.string();
    const DWORD attributes = GetFileAttributesA(name.c_str());
    // CreateFileA would refuse a folder with no more than an access error. When the attributes
    // cannot be read, the open below supplies the reason.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = "a folder, not a file";
        return nullptr;
    }
    // Without FILE_SHARE_DELETE the file cannot be deleted or replaced while this handle is open.
    HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = SystemText(GetLastError());
        return nullptr;
    }
    // Names such as CON or a pipe open as something other than a disk file.
    LARGE_INTEGER length{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        reason = "a device or pipe, not a file";
        return nullptr;
    }
    if (GetFileSizeEx(handle, &length) == 0) {
        // The error is read before CloseHandle, which may overwrite it.
        reason = SystemText(GetLastError());
        CloseHandle(handle);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY | _O_RDONLY);
    if (fd == -1) {
        CloseHandle(handle);
        reason = "no file descriptor left";
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "rb");
    if (file == nullptr) {
        // The descriptor owns the handle by now and _close closes both; a CloseHandle as well
        // would close it twice.
        _close(fd);
        reason = "no stream left";
        return nullptr;
    }
    size = static_cast<std::uint64_t>(length.QuadPart);
    return file;
}

bool MayReplace(const std::filesystem::path& target, std::string& reason) {
    const DWORD attributes = GetFileAttributesA(target.string().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // A missing folder also counts as a free name; creating the temporary there fails next and
        // reports it.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return true;
        }
        reason = SystemText(error);
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = "a folder, not a file";
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        reason = "the file is read-only";
        return false;
    }
    return true;
}

std::FILE* CreateUnnamed(const std::filesystem::path& /*folder*/) {
    return nullptr;
}

bool GiveName(std::FILE* /*file*/, const std::filesystem::path& /*path*/, bool& exists,
              std::string& reason) {
    // With exists false a caller's retry loop ends at once instead of trying more names.
    exists = false;
    reason = "not supported";
    return false;
}

bool SeekTo(std::FILE* file, std::uint64_t offset) {
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}

bool SeekToEnd(std::FILE* file) {
    return _fseeki64(file, 0, SEEK_END) == 0;
}

std::FILE* CreateNew(const std::filesystem::path& path, bool& exists, std::string& reason) {
    const std::string name = path.string();
    // No sharing: nobody reads or replaces the file while it is half written.
    HANDLE handle = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Only a taken name sets exists, which makes SafeSave try another one; any other error
        // ends its attempts.
        exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        reason = SystemText(error);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY);
    if (fd == -1) {
        CloseHandle(handle);
        // The empty file is already on the disk and would stay behind. It was opened without
        // sharing, so it can be deleted only after its handle is closed.
        DeleteFileA(name.c_str());
        reason = "no file descriptor left";
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        _close(fd);
        DeleteFileA(name.c_str());
        reason = "no stream left";
    }
    return file;
}

bool SyncToDisk(std::FILE* file, std::string& reason) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    // FlushFileBuffers needs write access, which the handle from CreateNew has.
    if (handle == INVALID_HANDLE_VALUE || !FlushFileBuffers(handle)) {
        reason = SystemText(GetLastError());
        return false;
    }
    return true;
}

bool ReplaceWith(const std::filesystem::path& temporary, const std::filesystem::path& target,
                 std::string& reason) {
    const std::string from = temporary.string();
    const std::string to = target.string();
    const DWORD attributes = GetFileAttributesA(to.c_str());
    // The new file takes the old one's attributes (MayReplace refused a
    // read-only one).
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // Set before the move, so that the new file does not appear under the target's name with
        // other attributes.
        SetFileAttributesA(from.c_str(), attributes);
    }
    // Write-through: the call returns once the move is on the disk.
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ==
        0) {
        // Kept now, because the next call may change the last error.
        const DWORD error = GetLastError();
        // The caller removes the temporary; it must not be read-only then.
        SetFileAttributesA(from.c_str(), FILE_ATTRIBUTE_NORMAL);
        reason = SystemText(error);
        return false;
    }
    return true;
}

}  // namespace aerolane::disk
