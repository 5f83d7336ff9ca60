/*
 * Looks up a settings file relative to the airport file's folder and passes it to the shared
 * profile readers. When the lookup finds nothing, the result is mode 0 or an empty area list, not
 * an error.
 */
#include "tools/stfile/folder_settings.h"

#include <optional>

#include "common/private_profile.h"
#include "common/tempo_settings.h"
#include "tracksmith/app/core/windows_path.h"

namespace aerolane::stfile {

namespace {

std::optional<std::filesystem::path> Beside(const std::filesystem::path& file,
                                            std::string_view relative) {
    std::filesystem::path folder = file.parent_path();
    // A bare name such as "a.st" has an empty parent path; "." makes the lookup start in the
    // current directory.
    if (folder.empty()) {
        folder = ".";
    }
    return tracksmith::ResolveNoCase(folder, relative);
}

}  // namespace

int InternalModeBeside(const std::filesystem::path& file) {
    const auto ini = Beside(file, kTempoIniPath);
    return ini ? static_cast<int>(ReadInternalMode(LoadPrivateProfile(ini->string()))) : 0;
}

std::vector<AreaRegion> AreasBeside(const std::filesystem::path& file) {
    const auto cfg = Beside(file, kAreasConfigPath);
    return cfg ? ReadAreasConfig(LoadPrivateProfile(cfg->string())) : std::vector<AreaRegion>{};
}

}  // namespace aerolane::stfile
