/*
 * Serves the aircraft scan from real folders, mapping each simulator path below the main folder
 * with MapSimulatorPath. Failures come back as nullopt or a shorter list.
 */
#include "planewright/discovery/folder_aircraft_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "planewright/registry/simulator_folder.h"

namespace aerolane::planewright {

std::optional<std::vector<FolderEntry>> FolderAircraftFiles::Search(const std::string& pattern) {
    // Only the part before the last backslash counts; the pattern after it is not applied.
    const std::size_t cut = pattern.rfind('\\');
    const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut);
    const std::filesystem::path path = MapSimulatorPath(mainFolder_, folder);
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    // The error-code forms do not throw. A failed step ends the listing with the entries gathered
    // so far, and an entry whose type cannot be read counts as no folder.
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
         it.increment(error)) {
        entries.push_back({it->path().filename().string(), it->is_directory(error)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    // The iterator leaves out "." and "..". They go in after the sort, since a name such as "!x"
    // would sort before them.
    entries.insert(entries.begin(), {{".", true}, {"..", true}});
    return entries;
}

std::optional<std::string> FolderAircraftFiles::ReadFile(const std::string& path) {
    std::ifstream in(MapSimulatorPath(mainFolder_, path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reaching the end of the file is normal; only a real read error discards the bytes.
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace aerolane::planewright
