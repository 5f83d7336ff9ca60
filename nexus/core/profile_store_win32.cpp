/*
 * Passes reads and writes straight to the system's private-profile functions, with no cache.
 */
#include "nexus/core/profile_store_win32.h"

#include <windows.h>

namespace aerolane::nexus {

std::uint32_t Win32ProfileStore::ReadUnsigned(const char* section, const char* key,
                                              std::uint32_t fallback) {
    // A fallback of 0xFFFFFFFF goes in as INT -1 and comes back unchanged as unsigned.
    return GetPrivateProfileIntA(section, key, static_cast<INT>(fallback), path_.c_str());
}

std::string Win32ProfileStore::ReadText(const char* section, const char* key) const {
    char text[1024] = {};
    // n leaves out the terminator; a text over 1023 characters is cut to fit.
    const DWORD n = GetPrivateProfileStringA(section, key, "", text, sizeof text, path_.c_str());
    return std::string(text, n);
}

void Win32ProfileStore::WriteText(const char* section, const char* key, const char* value) {
    // A null value deletes the key instead of storing an empty text.
    WritePrivateProfileStringA(section, key, value, path_.c_str());
}

}  // namespace aerolane::nexus
