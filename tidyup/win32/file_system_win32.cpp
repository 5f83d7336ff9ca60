/*
 * Wraps the Win32 file calls and turns their failures into plain results: no entries, no value, or
 * nothing done. Handles are opened and closed within one call, so the object holds no state
 * between calls.
 */
#include "tidyup/win32/file_system_win32.h"

#include <windows.h>

namespace aerolane::tidyup {

std::vector<DirectoryEntry> Win32FileSystem::Find(const std::string& pattern) {
    std::vector<DirectoryEntry> entries;
    WIN32_FIND_DATAA data{};
    HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) {
        return entries;
    }
    // FindFirstFileA has already filled in the first entry, so it is stored before the next one is
    // asked for.
    do {
        entries.push_back(
            {data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileA(search, &data) != FALSE);
    FindClose(search);
    return entries;
}

std::optional<std::size_t> Win32FileSystem::ReadFirstBytes(const std::string& path,
                                                           std::span<unsigned char> buffer) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    // ReadFile may deliver less than was asked, so reading goes on until the buffer is full or
    // nothing more comes; a short file gives a smaller count.
    std::size_t total = 0;
    while (total < buffer.size()) {
        DWORD got = 0;
        if (ReadFile(file, buffer.data() + total, static_cast<DWORD>(buffer.size() - total), &got,
                     nullptr) == FALSE ||
            got == 0) {
            break;
        }
        total += got;
    }
    CloseHandle(file);
    return total;
}

void Win32FileSystem::ClearReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
        return;
    }
    DWORD cleared = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    // FILE_ATTRIBUTE_NORMAL is valid only alone, so it is used just when read-only was the sole
    // attribute.
    if (cleared == 0) {
        cleared = FILE_ATTRIBUTE_NORMAL;
    }
    SetFileAttributesA(path.c_str(), cleared);
}

void Win32FileSystem::Delete(const std::string& path) {
    DeleteFileA(path.c_str());
}

}  // namespace aerolane::tidyup
