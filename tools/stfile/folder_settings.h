// The editor reads the Areas configuration and Tempo.INI from its current
// directory, the folder that holds the airport files; stfile reads them from
// the folder of the file it edits. Names are matched as the editor matches
// them on Linux (any case).
#pragma once

#include <filesystem>
#include <vector>

#include "common/areas_config.h"

namespace aerolane::stfile {

// InternalMode from Tempo.INI beside `file`; 0 without one.
int InternalModeBeside(const std::filesystem::path& file);

// The Areas configuration beside `file`; empty without one.
std::vector<AreaRegion> AreasBeside(const std::filesystem::path& file);

}  // namespace aerolane::stfile
