/*
 * Carries out the registry's file operations on a real folder: each call maps its backslash path
 * below the main folder and then works on the result. File system errors come back as nullopt,
 * false or a shorter list. Nothing is kept between calls but the folder's path.
 */
#include "planewright/registry/folder_registry_storage.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "common/disk_file.h"
#include "planewright/registry/simulator_folder.h"

namespace aerolane::planewright {

std::optional<std::vector<std::uint8_t>> FolderRegistryStorage::Read(const std::string& path) {
    std::ifstream in(MapSimulatorPath(mainFolder_, path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool FolderRegistryStorage::Replace(const std::string& path, ByteSpan bytes) {
    return SafeSave(MapSimulatorPath(mainFolder_, path),
                    [&](ByteSink& sink) { return sink.Append(bytes); })
        .ok;
}

std::vector<std::string> FolderRegistryStorage::ListFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened leaves the list empty. increment sets error anew, so an entry
    // whose type cannot be read is skipped and only a failed step ends the loop.
    for (std::filesystem::directory_iterator it(MapSimulatorPath(mainFolder_, folder), error), end;
         !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) {
            names.push_back(it->path().filename().string());
        }
    }
    return names;
}

bool FolderRegistryStorage::Delete(const std::string& path) {
    const std::filesystem::path target = MapSimulatorPath(mainFolder_, path);
    std::error_code error;
    // A failure here is ignored, since remove sets error again and decides the result.
    std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, error);
    return std::filesystem::remove(target, error) && !error;
}

}  // namespace aerolane::planewright
