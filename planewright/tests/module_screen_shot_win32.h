// The whole screen saved as a 24-bit BMP, for the converter dialog's
// screenshots (taken only when PLANEWRIGHT_SHOT_DIR names a folder).
#pragma once

#include <filesystem>
#include <string>

namespace aerolane::planewright::testing {

// Saves the screen as `name`.bmp in PLANEWRIGHT_SHOT_DIR; nothing without it.
void ModuleShotWhenAsked(const std::string& name);

}  // namespace aerolane::planewright::testing
