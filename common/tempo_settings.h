// The playback interface's settings "Tempo.INI" as the editor and the
// converter read them.
#pragma once

#include <cstdint>

#include "common/profile_source.h"

namespace aerolane {

// Relative to the current directory (the target simulator's ORB\Common).
inline constexpr const char* kTempoIniPath = ".\\Tempo.INI";

// InternalMode: integer "Internal" of section "Defaults", default 0; nonzero
// turns on the internal-only features.
inline std::uint32_t ReadInternalMode(const ProfileSource& tempo) {
    return tempo.GetInt("Defaults", "Internal", 0);
}

}  // namespace aerolane
