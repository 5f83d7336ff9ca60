/*
 * Loads a whole library into memory for the checker, and converts title bytes to UTF-8 for output.
 */
#include "tools/bgllib/library_file.h"

#include <vector>

#include "common/disk_file.h"

namespace aerolane::bgllib {

std::optional<CheckedLibrary> ReadLibrary(const std::string& path, std::string& reason) {
    const auto source = DiskFileSource::Open(path, &reason);
    if (source == nullptr) {
        // The caller names the file; the opener's reason names it too.
        if (const std::string named = path + ": "; reason.starts_with(named)) {
            // For path "a.BGL", a reason "a.BGL: not found" becomes "not found", so the caller's
            // own prefix is not doubled.
            reason.erase(0, named.size());
        }
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(source->Size()));
    if (!source->ReadAt(0, bytes)) {
        reason = "cannot be read";
        return std::nullopt;
    }
    return CheckedLibrary{bytes.size(), planewright::CheckClassLibrary(bytes)};
}

std::string TitleText(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // Two bytes carry the upper two and the lower six bits: 0xE9 gives 0xC3 (0xC0 | 3) and
            // 0xA9 (0x80 | 0x29).
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

}  // namespace aerolane::bgllib
