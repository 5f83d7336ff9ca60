// Reading a class library: the index walk that Write and Remove rely on, and
// the full check of index against data that bgllib and the fuzz target use.
// Every field is range-checked before it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "planewright/conversion/class_library_layout.h"

namespace aerolane::planewright {

struct IndexEntry {
    std::uint32_t offset = 0;  // from the end of the header
    ObjectId id{};
    std::uint16_t classNumber = 0;
    std::uint16_t slot = 0;
};

// The entries from the first up to the one whose offset is 0, at most all
// 256. `index` is the 5120-byte index; a shorter span gives what fits.
std::vector<IndexEntry> WalkIndex(ByteSpan index);

// Where each object's bytes lie in a file of `fileSize` bytes: from its offset
// to the next entry's, the last to the end. Null when an object would start
// before the objects, run backwards or lie outside the file.
struct ObjectSpan {
    std::uint64_t start = 0;  // in the file
    std::uint64_t size = 0;
};
std::optional<std::vector<ObjectSpan>> ObjectSpans(const std::vector<IndexEntry>& entries,
                                                   std::uint64_t fileSize);

struct LibraryObjectInfo {
    IndexEntry entry;
    ObjectSpan span;
    // From the object's own header, when its span holds one.
    bool hasHeader = false;
    std::uint32_t codeOffset = 0;
    std::uint32_t codeSize = 0;
    std::uint32_t airA = 0;
    std::string title;  // bytes as stored
};

enum class LibraryVerdict { kIntact, kDamaged, kNotALibrary };

struct LibraryReport {
    LibraryVerdict verdict = LibraryVerdict::kNotALibrary;
    std::uint16_t headerClass = 0;
    std::vector<LibraryObjectInfo> objects;  // every entry of the list
    std::vector<std::string> problems;       // what makes it damaged, or not a library
};

// Not a library: shorter than header and index, or without the fixed opening
// bytes. Damaged: any other header byte not as written, entries out of file
// order or outside it, an entry after the end of the list, an ill-formed or
// repeated ID, an object whose own header disagrees with its entry or span.
LibraryReport CheckClassLibrary(ByteSpan file);

}  // namespace aerolane::planewright
