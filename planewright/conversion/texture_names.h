// Names the texture step derives: renamed files, variant files and the
// texture log's section of an aircraft.
#pragma once

#include <string>
#include <string_view>

namespace aerolane::planewright {

// "%02d%04d%02d.LGO": class, serial, counter of the conversion.
std::string RenamedTextureName(int classNumber, int serial, int counter);

// "%02d%04d": the prefix every renamed texture of one aircraft carries.
std::string RenamedTexturePrefix(int classNumber, int serial);

// The path with `suffix` put before the last '.' of its file name (at the end
// when the file name has none).
std::string VariantPath(std::string_view path, std::string_view suffix);

// The title with every byte outside '(' to 'z', and every '[' and ']',
// replaced by '_'.
std::string TextureLogSection(std::string_view title);

// "BMP%d".
std::string TextureLogKey(int n);

}  // namespace aerolane::planewright
