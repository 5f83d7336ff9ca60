/*
 * Derives what an object is, and what its list is called, from the slot entry and the parity of
 * the list number alone; no kind is stored here.
 */
#include "tracksmith/document/object_kind.h"

#include <cstdio>

#include "common/airport_header.h"
#include "tracksmith/document/document_strings.h"

namespace aerolane::tracksmith {

ObjectKind ObjectKindOf(std::uint16_t slotEntry, std::uint16_t listIndex) {
    const bool odd = (listIndex & 1U) != 0;
    if (RunwayOf(slotEntry) == kGroundSlotRunway) {
        return odd ? ObjectKind::kGround : ObjectKind::kStatic;
    }
    return odd ? ObjectKind::kTakeoff : ObjectKind::kApproach;
}

const char* SuffixLetter(std::uint8_t suffixIndex) {
    static constexpr const char* kLetters[] = {"", "L", "C", "R", "H"};
    // Indexes above 4 give an empty suffix instead of reading past the table.
    return suffixIndex < std::size(kLetters) ? kLetters[suffixIndex] : "";
}

void FormatListName(std::uint16_t slotEntry, std::uint16_t listIndex, char* out) {
    const bool odd = (listIndex & 1U) != 0;
    if (RunwayOf(slotEntry) == kGroundSlotRunway) {
        const std::string_view text = DocumentString(odd ? IDS_GROUND : IDS_STATICS);
        std::snprintf(out, kListNameSize, "%.*s", static_cast<int>(text.size()), text.data());
        return;
    }
    const std::string_view text = DocumentString(odd ? IDS_TAKEOFF : IDS_APPROACH);
    // Entry 0x2401 in an even list has runway 0x24 = 36 and suffix 1, which gives "36L -
    // Approach". The precision is passed because a string_view need not be zero-terminated.
    std::snprintf(out, kListNameSize, "%d%s - %.*s", static_cast<int>(RunwayOf(slotEntry)),
                  SuffixLetter(SuffixOf(slotEntry)), static_cast<int>(text.size()), text.data());
}

std::string FormatListName(std::uint16_t slotEntry, std::uint16_t listIndex) {
    char buffer[kListNameSize];
    FormatListName(slotEntry, listIndex, buffer);
    return buffer;
}

}  // namespace aerolane::tracksmith
