// The hub's default picture "ORB\Banner.SUR" that ships in the module zip:
// a 138 x 258 sky over a runway (the size of the message box's picture frame
// at 8-point MS Sans Serif), a bottom-up 24-bit bitmap with the 40-byte
// header.
#pragma once

#include <cstdint>
#include <vector>

namespace aerolane::samples {

inline constexpr const char* kDefaultPictureFile = "Banner.SUR";
inline constexpr int kDefaultPictureWidth = 138;
inline constexpr int kDefaultPictureHeight = 258;

std::vector<std::uint8_t> DefaultPictureBytes();

}  // namespace aerolane::samples
