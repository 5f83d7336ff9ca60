/*
 * Deletes converted textures from the texture folder, for one aircraft or for all of them. For one
 * aircraft, the files found by prefix decide whether the texture log is read at all; its section
 * then leads to further files and goes last. Both ways delete through DeleteFile, which hands no
 * result back.
 */
#include "planewright/conversion/texture_removal.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "planewright/conversion/texture_names.h"
#include "planewright/core/converter_paths.h"

namespace aerolane::planewright {
namespace {

constexpr std::string_view kRenamedExtension = ".LGO";
constexpr const char* kTextureLogFile = "ORB\\Common\\AddBMP.LOG";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Texts of different length compare unequal. The casts are needed because toupper is undefined
    // for the negative values a plain char can hold.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

// "%02d%04d*.LGO" against the long name, case-insensitively as the system's
// file names compare.
bool IsRenamedTextureOf(std::string_view name, std::string_view prefix) {
    // The length test comes first so that the subtraction below cannot wrap and prefix and
    // extension cannot share characters. With the prefix "030012", "03001207.lgo" matches.
    return name.size() >= prefix.size() + kRenamedExtension.size() &&
           EqualsIgnoringCase(name.substr(0, prefix.size()), prefix) &&
           EqualsIgnoringCase(name.substr(name.size() - kRenamedExtension.size()),
                              kRenamedExtension);
}

// The log is a file any program may write: a value is deleted only when it
// names a file of the texture folder itself.
bool IsPlainFileName(std::string_view name) {
    return name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos;
}

void DeleteFile(TextureFiles& files, const std::string& path) {
    // Windows refuses to delete a read-only file, so the attribute has to go first.
    files.ClearReadOnly(path);
    files.Delete(path);
}

}  // namespace

void DeleteAircraftTextures(TextureFiles& files, TextureLog& log, int classNumber, int serial,
                            const std::string& title) {
    const std::string prefix = RenamedTexturePrefix(classNumber, serial);
    bool matched = false;
    for (const std::string& name : files.List(kTextureFolder)) {
        if (IsRenamedTextureOf(name, prefix)) {
            DeleteFile(files, kTextureFolder + name);
            matched = true;
        }
    }
    if (!matched) {
        return;
    }
    const std::string section = TextureLogSection(title);
    // Keys are read from BMP0 upwards and the first empty value ends the list, so entries after a
    // gap are not reached. A value that is no plain file name is skipped without ending the loop.
    for (int n = 0;; ++n) {
        const std::string value = log.Read(section, TextureLogKey(n), kTextureLogValueLength);
        if (value.empty()) {
            break;
        }
        if (IsPlainFileName(value)) {
            DeleteFile(files, kTextureFolder + value);
        }
    }
    // Only now, since the loop above reads its file names from this section.
    log.DeleteSection(section);
}

void DeleteAllTextures(TextureFiles& files) {
    // No name filter applies here: whatever List returns is deleted, renamed texture or not.
    for (const std::string& name : files.List(kTextureFolder)) {
        DeleteFile(files, kTextureFolder + name);
    }
    DeleteFile(files, kTextureLogFile);
}

}  // namespace aerolane::planewright
