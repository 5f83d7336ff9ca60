// Deleting the textures of one converted aircraft (Remove) and of all of
// them (the reset of converted aircraft). Nothing is reported; missing files
// are ignored.
#pragma once

#include <string>

#include "planewright/conversion/texture_files.h"
#include "planewright/conversion/texture_log.h"

namespace aerolane::planewright {

// Longest texture log value read back.
inline constexpr std::size_t kTextureLogValueLength = 240;

// Deletes the aircraft's "%02d%04d*.LGO" files; when there were any, also
// the files its log section names, then the section.
void DeleteAircraftTextures(TextureFiles& files, TextureLog& log, int classNumber, int serial,
                            const std::string& title);

// Every file of the texture folder, then the texture log.
void DeleteAllTextures(TextureFiles& files);

}  // namespace aerolane::planewright
