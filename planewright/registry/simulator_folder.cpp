/*
 * Builds a path on this machine from a backslash path, one name at a time.
 */
#include "planewright/registry/simulator_folder.h"

#include <string>

namespace aerolane::planewright {

std::filesystem::path MapSimulatorPath(const std::filesystem::path& mainFolder,
                                       std::string_view path) {
    std::filesystem::path out = mainFolder;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string name(path.substr(start, end - start));
        // Stripping dots would turn "." and ".." into nothing, so they are kept out of it.
        if (name != "." && name != "..") {
            while (!name.empty() && (name.back() == '.' || name.back() == ' ')) {
                name.pop_back();
            }
        }
        // Doubled or closing backslashes give empty names, which are dropped: "ORB\Common\" adds
        // only ORB and Common.
        if (!name.empty()) {
            out /= name;
        }
        start = end + 1;
    }
    return out;
}

}  // namespace aerolane::planewright
