/*
 * Makes the names that texture copying relies on: renamed files, their variants, and the sections
 * and keys of the texture log. The functions are pure, so the same input gives the same name
 * whenever a file or section has to be found again.
 */
#include "planewright/conversion/texture_names.h"

#include <cstdio>

namespace aerolane::planewright {

std::string RenamedTextureName(int classNumber, int serial, int counter) {
    char name[32];
    // Class 2, serial 15 and counter 7 give "02001507.LGO". The widths are minimums, so counter
    // 100 makes the name one character longer.
    std::snprintf(name, sizeof name, "%02d%04d%02d.LGO", classNumber, serial, counter);
    return name;
}

std::string RenamedTexturePrefix(int classNumber, int serial) {
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "%02d%04d", classNumber, serial);
    return prefix;
}

std::string VariantPath(std::string_view path, std::string_view suffix) {
    const std::size_t nameStart = path.find_last_of('\\');
    const std::size_t dot = path.find_last_of('.');
    std::string result(path);
    // A dot before the last backslash belongs to a folder, so the suffix goes at the end.
    // Otherwise "WOOD.BMP" with "_SP" becomes "WOOD_SP.BMP".
    if (dot == std::string_view::npos || (nameStart != std::string_view::npos && dot < nameStart)) {
        return result.append(suffix);
    }
    return result.insert(dot, suffix);
}

std::string TextureLogSection(std::string_view title) {
    std::string section(title);
    for (char& c : section) {
        const auto byte = static_cast<unsigned char>(c);
        // Brackets would break the section header of a profile file. "Jet 2 [A]" becomes
        // "Jet_2__A_", since a space also sorts below '('.
        if (byte < '(' || byte > 'z' || c == '[' || c == ']') {
            c = '_';
        }
    }
    return section;
}

std::string TextureLogKey(int n) {
    return "BMP" + std::to_string(n);
}

}  // namespace aerolane::planewright
