// Maps the converter's paths (relative to the simulator's main folder, with
// backslashes) to a folder on this machine, for tools and tests.
#pragma once

#include <filesystem>
#include <string_view>

namespace aerolane::planewright {

// Each backslash becomes a separator, and each name loses trailing dots and
// spaces as Windows drops them ("model." is the folder "model"); "." and ".."
// stay.
std::filesystem::path MapSimulatorPath(const std::filesystem::path& mainFolder,
                                       std::string_view path);

}  // namespace aerolane::planewright
