#include "tracksmith/document/object_kind.h"

#include <cstdio>

#include "common/airport_header.h"
#include "tracksmith/document/document_strings.h"

namespace aerolane::tracksmith {

ObjectKind ObjectKindOf(std::uint16_t slot_entry, std::uint16_t list_index) {
    const bool odd = (list_index & 1U) != 0;
    if (RunwayOf(slot_entry) == kGroundSlotRunway) {
        return odd ? ObjectKind::kGround : ObjectKind::kStatic;
    }
    return odd ? ObjectKind::kTakeoff : ObjectKind::kApproach;
}

const char* SuffixLetter(std::uint8_t suffix_index) {
    static constexpr const char* kLetters[] = {"", "L", "C", "R", "H"};
    return suffix_index < std::size(kLetters) ? kLetters[suffix_index] : "";
}

void FormatListName(std::uint16_t slot_entry, std::uint16_t list_index, char* out) {
    const bool odd = (list_index & 1U) != 0;
    if (RunwayOf(slot_entry) == kGroundSlotRunway) {
        const std::string_view text = DocumentString(odd ? IDS_GROUND : IDS_STATICS);
        std::snprintf(out, kListNameSize, "%.*s", static_cast<int>(text.size()), text.data());
        return;
    }
    const std::string_view text = DocumentString(odd ? IDS_TAKEOFF : IDS_APPROACH);
    std::snprintf(out, kListNameSize, "%d%s - %.*s", static_cast<int>(RunwayOf(slot_entry)),
                  SuffixLetter(SuffixOf(slot_entry)), static_cast<int>(text.size()), text.data());
}

std::string FormatListName(std::uint16_t slot_entry, std::uint16_t list_index) {
    char buffer[kListNameSize];
    FormatListName(slot_entry, list_index, buffer);
    return buffer;
}

}  // namespace aerolane::tracksmith
