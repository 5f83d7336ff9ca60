// A class library read from disk and checked.
#pragma once

#include <optional>
#include <string>

#include "planewright/conversion/class_library_reader.h"

namespace aerolane::bgllib {

struct CheckedLibrary {
    std::uint64_t size = 0;
    planewright::LibraryReport report;
};

// Null when the file cannot be read; `reason` then says why.
std::optional<CheckedLibrary> ReadLibrary(const std::string& path, std::string& reason);

// A title's bytes (Windows-1252 in the simulator) as UTF-8; bytes 0x80-0x9F
// are taken as Latin-1, which keeps every title printable and valid.
std::string TitleText(const std::string& bytes);

}  // namespace aerolane::bgllib
