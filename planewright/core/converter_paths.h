// Where the converter's files live, relative to the simulator's main folder.
#pragma once

namespace aerolane::planewright {

inline constexpr const char* kSceneryFolder = "ORB\\Aerlan\\Scenery\\";
inline constexpr const char* kTextureFolder = "ORB\\Aerlan\\Texture\\";
inline constexpr const char* kClassLibraryFormat = "%sVEXOTr%02d.BGL";  // folder, class
inline constexpr const char* kRemoveTemporary = "ORB\\Aerlan\\Scenery\\Temp.MCv";
inline constexpr const char* kTextureLogPath = "ORB\\Common\\AddBMP";  // profile kind 28
inline constexpr int kClassCount = 15;

}  // namespace aerolane::planewright
