// What an object is follows from its runway slot and list: lists 2k and 2k+1
// belong to slot k; the ground slot (runway byte 255) holds statics in its even
// list and ground tracks in its odd list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace aerolane::tracksmith {

enum class ObjectKind : int {
    kApproach = 0,
    kTakeoff = 1,
    kGround = 2,
    kStatic = 3,
};

ObjectKind ObjectKindOf(std::uint16_t slotEntry, std::uint16_t listIndex);

// Runway byte (high half) and suffix index (low half) of a slot entry.
constexpr std::uint8_t RunwayOf(std::uint16_t slotEntry) {
    return static_cast<std::uint8_t>(slotEntry >> 8);
}
constexpr std::uint8_t SuffixOf(std::uint16_t slotEntry) {
    return static_cast<std::uint8_t>(slotEntry & 0xFF);
}

// Suffix letter of a suffix index: "", "L", "C", "R", "H"; "" for unknown ones.
const char* SuffixLetter(std::uint8_t suffixIndex);

inline constexpr std::size_t kListNameSize = 20;

// Display name of a list ("36L - Approach", "Ground", ...), written zero-
// terminated into `out` (kListNameSize characters, truncated if need be).
void FormatListName(std::uint16_t slotEntry, std::uint16_t listIndex, char* out);
std::string FormatListName(std::uint16_t slotEntry, std::uint16_t listIndex);

}  // namespace aerolane::tracksmith
