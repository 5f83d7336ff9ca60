/*
 * Does the texture file operations below one root folder, each resolving its path first. File
 * system errors go to a local error code instead of an exception, and show as false or a shorter
 * list, or not at all.
 */
#include "planewright/conversion/folder_texture_files.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace aerolane::planewright {

namespace fs = std::filesystem;

FolderTextureFiles::FolderTextureFiles(fs::path root) : root_(std::move(root)) {}

fs::path FolderTextureFiles::Resolve(const std::string& path) const {
    std::string relative = path;
    std::ranges::replace(relative, '\\', '/');
    return root_ / relative;
}

bool FolderTextureFiles::Exists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(Resolve(path), error);
}

bool FolderTextureFiles::Copy(const std::string& source, const std::string& destination) {
    std::error_code error;
    return fs::copy_file(Resolve(source), Resolve(destination),
                         fs::copy_options::overwrite_existing, error);
}

void FolderTextureFiles::ClearReadOnly(const std::string& path) {
    std::error_code error;
    // Adds the owner's write bit and leaves the other permissions as they are.
    fs::permissions(Resolve(path), fs::perms::owner_write, fs::perm_options::add, error);
}

void FolderTextureFiles::Delete(const std::string& path) {
    std::error_code error;
    fs::remove(Resolve(path), error);
}

std::vector<std::string> FolderTextureFiles::List(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list; an error while stepping ends the list
    // with the names found so far.
    for (fs::directory_iterator it(Resolve(folder), error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error)) {
            names.push_back(it->path().filename().string());
        }
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::ranges::sort(names);
    return names;
}

}  // namespace aerolane::planewright
