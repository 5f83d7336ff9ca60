// What every seed maker does: take the corpus folder from its command line,
// make it, and write each seed there as one file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace aerolane::fuzz {

inline void WriteSeed(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteSeed(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    WriteSeed(path, std::string_view(reinterpret_cast<const char*>(bytes.data()),  // NOLINT
                                     bytes.size()));
}

// The folder named by argv[1], made if missing; `extraArgs` more arguments
// may follow it. Prints `usage` and gives nothing when the count is off.
inline std::optional<std::filesystem::path> SeedFolder(int argc, char** argv, const char* usage,
                                                       int extraArgs = 0) {
    if (argc < 2 || argc > 2 + extraArgs) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return std::nullopt;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace aerolane::fuzz
