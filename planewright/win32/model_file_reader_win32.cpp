/*
 * Reads one little-endian 32-bit word at a given offset of a model file, opening and closing the
 * file on every call. Any failure gives nullopt.
 */
#include "planewright/win32/model_file_reader_win32.h"

#include <windows.h>

#include "common/byte_order.h"

namespace aerolane::planewright {

std::optional<std::uint32_t> Win32ModelFileReader::ReadWord(const std::string& path,
                                                            std::uint32_t offset) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::uint8_t bytes[4] = {};
    DWORD read = 0;
    // Seeking past the end succeeds, so the count of bytes read is what catches a file too short
    // for the word.
    const bool ok =
        SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset &&
        ReadFile(file, bytes, sizeof bytes, &read, nullptr) && read == sizeof bytes;
    CloseHandle(file);
    if (!ok) {
        return std::nullopt;
    }
    return LoadLEUnchecked<std::uint32_t>(bytes);
}

}  // namespace aerolane::planewright
