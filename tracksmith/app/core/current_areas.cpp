#include "tracksmith/app/core/current_areas.h"

#include <filesystem>
#include <system_error>

#include "common/private_profile.h"
#include "tracksmith/app/core/windows_path.h"

namespace aerolane::tracksmith {

std::vector<AreaRegion> ReadCurrentAreas() {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) {
        return {};
    }
    const auto file = ResolveNoCase(here, kAreasConfigPath);
    // Windows answers with defaults for anything but a readable file.
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
        return {};
    }
    return ReadAreasConfig(LoadPrivateProfile(file->string()));
}

}  // namespace aerolane::tracksmith
