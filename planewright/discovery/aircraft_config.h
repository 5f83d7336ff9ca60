// Paths that the aircraft and model configuration files lead to, read as the
// platform's profile reader reads them (an absent key is the text "??").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/profile_source.h"
#include "planewright/discovery/aircraft_files.h"

namespace aerolane::planewright {

inline constexpr const char* kAbsentValue = "??";
// Buffers of the configuration values that make paths.
inline constexpr std::size_t kConfigValueBufferSize = 260;

// A path up to and including its last backslash; empty without one.
std::string FolderOf(std::string_view path);

// The configuration file's folder, the prefix, the key's value (when not
// empty; an absent key gives "??"), the suffix. Cut to 259 characters.
std::string FolderPathOfValue(const ProfileSource& config, std::string_view configPath,
                              std::string_view section, std::string_view key,
                              std::string_view prefix, std::string_view suffix);

// The model file (without extension) a model configuration names: its
// [models] normal in its own folder, or, when [fltsim] alias names another
// folder A, the one of "Aircraft\A\model.cfg" and failing that of
// "A\model.cfg". Nullopt when the path has fewer than two backslashes or no
// usable "normal" is found (absent or empty). Cut to 259 characters.
std::optional<std::string> ModelPath(AircraftFiles& files, const std::string& modelConfigPath);

}  // namespace aerolane::planewright
