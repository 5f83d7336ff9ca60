/*
 * Deletes a product's files below the simulator folder named by a stored path. RunCleanup opens
 * the key, CleanUpFromKey reads the path and makes it a root ending in a backslash, and
 * DeleteProductFiles runs a DeleteMatching pass for each name pattern. Nothing is deleted until
 * the path has been read and found non-empty; failures before that are shown through
 * ErrorReporter, while the results of single deletions are not looked at.
 */
#include "tidyup/core/cleanup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "common/airport_header.h"
#include "tidyup/core/airport_check.h"
#include "tidyup/core/name_pattern.h"

namespace aerolane::tidyup {
namespace {

// Head room the buffer for the folder value gets beyond the stored size.
constexpr std::size_t kPathSlack = 31;
constexpr int kTextureClassCount = 16;

// Deletes every file (never a folder) in folder whose long name matches
// pattern and which accept approves.
template <typename Accept>
void DeleteMatching(FileSystem& files, const std::string& folder, std::string_view pattern,
                    Accept accept) {
    const std::string search = folder + std::string(pattern);
    for (const DirectoryEntry& entry : files.Find(search)) {
        // The name is tested again here, so whatever Find returns beyond the pattern is left
        // alone.
        if (entry.isDirectory || !MatchesNamePattern(entry.name, pattern)) {
            continue;
        }
        const std::string path = folder + entry.name;
        if (!accept(entry.name, path)) {
            continue;
        }
        // Windows refuses to delete a read-only file, so the attribute has to go first.
        files.ClearReadOnly(path);
        files.Delete(path);
    }
}

void DeleteMatching(FileSystem& files, const std::string& folder, std::string_view pattern) {
    DeleteMatching(files, folder, pattern,
                   [](const std::string&, const std::string&) { return true; });
}

void DeleteProductFiles(FileSystem& files, const std::string& root) {
    DeleteMatching(files, root + "Scenery\\", "VEXOTr??.BGL");

    const std::string texture = root + "Texture\\";
    for (int cls = 0; cls < kTextureClassCount; ++cls) {
        std::array<char, 16> pattern{};
        std::snprintf(pattern.data(), pattern.size(), "%02d0?????.LGO", cls);
        DeleteMatching(files, texture, pattern.data());
    }

    const std::string common = root + "ORB\\Common\\";
    DeleteMatching(
        files, common, "*.ST", [&files](const std::string& name, const std::string& path) {
            if (name.starts_with('_')) {
                return false;
            }
            std::array<unsigned char, aerolane::kAirportHeaderSize> header{};
            const auto read = files.ReadFirstBytes(path, header);
            // An unreadable file is kept, and so is one too short for a header; the min keeps
            // first() within the array.
            return read &&
                   IsGeneratedOnlyAirport(std::span(header).first(std::min(*read, header.size())));
        });
    // Needs its own pass because the one above skips names starting with an underscore.
    DeleteMatching(files, common, "_TEMP.ST");
    DeleteMatching(files, common, "*.REG");
    // Station files are named class (two digits) + slot (four digits).
    DeleteMatching(files, common, "*.STA", [](const std::string& name, const std::string&) {
        // Index 2 is the first slot digit, so only slots below 1000 go: 050123.STA is deleted,
        // 051234.STA stays.
        return name.size() >= 3 && name[2] == '0';
    });

    DeleteMatching(files, root + "ORB\\Aerlan\\", "Aerlan.*");
}

std::unique_ptr<char[]> AllocatePathBuffer(std::uint32_t storedSize, std::size_t& capacity) {
    // The capacity is passed on as a 32-bit size.
    if (storedSize > std::numeric_limits<std::uint32_t>::max() - kPathSlack) {
        return nullptr;
    }
    // A stored size of 20 gives 51 zeroed bytes; a failed allocation returns null instead of
    // throwing.
    capacity = std::size_t{storedSize} + kPathSlack;
    return std::unique_ptr<char[]>(new (std::nothrow) char[capacity]());
}

void CleanUpFromKey(SimulatorKey& key, FileSystem& files, ErrorReporter& errors) {
    const auto size = key.PathSize();
    if (!size) {
        errors.ShowError(kRegistryErrorText);
        return;
    }
    std::size_t capacity = 0;
    const std::unique_ptr<char[]> buffer = AllocatePathBuffer(*size, capacity);
    if (!buffer) {
        errors.ShowError(kOutOfMemoryText);
        return;
    }
    // The slack keeps one zero byte after whatever the read stores.
    const auto read = key.ReadPath(buffer.get(), static_cast<std::uint32_t>(capacity - 1));
    if (!read) {
        errors.ShowError(kRegistryErrorText);
        return;
    }
    const std::string_view stored(buffer.get(), capacity - 1);
    // Cuts at the first zero byte; without one, find gives npos and substr takes the whole view.
    std::string root(stored.substr(0, stored.find('\0')));
    // An empty folder would put every pattern at the root of the drive.
    if (root.empty()) {
        errors.ShowError(kRegistryErrorText);
        return;
    }
    if (root.back() != '\\') {
        root += '\\';
    }
    DeleteProductFiles(files, root);
}

}  // namespace

void RunCleanup(SimulatorKey& key, FileSystem& files, ErrorReporter& errors) {
    if (!key.Open()) {
        errors.ShowError(kRegistryErrorText);
        return;
    }
    // This returns early on errors without closing the key, so Close follows here for each of its
    // outcomes.
    CleanUpFromKey(key, files, errors);
    key.Close();
}

}  // namespace aerolane::tidyup
