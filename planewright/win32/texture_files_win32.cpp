/*
 * Plain file operations for textures, with Exists and List leaving folders out. Copy and List
 * report failure through their result, while ClearReadOnly and Delete give none.
 */
#include "planewright/win32/texture_files_win32.h"

#include <windows.h>

namespace aerolane::planewright {

bool Win32TextureFiles::Exists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32TextureFiles::Copy(const std::string& source, const std::string& destination) {
    // FALSE lets an existing destination be overwritten. The copy takes over the source's
    // attributes, read-only included.
    return CopyFileA(source.c_str(), destination.c_str(), FALSE) != FALSE;
}

void Win32TextureFiles::ClearReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
        return;
    }
    DWORD cleared = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    // An attribute word of zero is not a valid setting; a file that was only read-only (0x1)
    // becomes FILE_ATTRIBUTE_NORMAL, while 0x21 simply becomes 0x20.
    if (cleared == 0) {
        cleared = FILE_ATTRIBUTE_NORMAL;
    }
    SetFileAttributesA(path.c_str(), cleared);
}

void Win32TextureFiles::Delete(const std::string& path) {
    DeleteFileA(path.c_str());
}

std::vector<std::string> Win32TextureFiles::List(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data{};
    // The pattern is appended directly, so folder must already end in a separator. The names
    // returned carry no folder.
    HANDLE search = FindFirstFileA((folder + "*.*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.emplace_back(data.cFileName);
        }
    } while (FindNextFileA(search, &data) != FALSE);
    FindClose(search);
    return names;
}

}  // namespace aerolane::planewright
