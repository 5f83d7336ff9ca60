#include "nexus/ui/box_texts.h"

#include <algorithm>

namespace aerolane::nexus {
namespace {

constexpr char kEmpty[] = "";

// The string loaded at the start of `room`; the characters used, its NUL
// included, in *used.
const char* LoadInto(StringSource& strings, std::uintptr_t id, std::span<char> room,
                     std::size_t* used) {
    if (room.size() < 2) {
        *used = 0;
        return kEmpty;
    }
    room[0] = '\0';
    const std::size_t n = std::min(strings.Load(static_cast<unsigned>(id), room), room.size() - 1);
    room[n] = '\0';
    *used = n + 1;
    return room.data();
}

}  // namespace

BoxTexts ResolveBoxTexts(StringSource& strings, std::uintptr_t title, std::uintptr_t text,
                         std::span<char> area) {
    area = area.first(std::min(area.size(), kBoxTextAreaSize));
    // The arguments are pointers unless they are ids; that is their contract.
    BoxTexts out{reinterpret_cast<const char*>(title),  // NOLINT(performance-no-int-to-ptr)
                 reinterpret_cast<const char*>(text)};  // NOLINT(performance-no-int-to-ptr)
    std::size_t used = 0;
    if (IsStringId(title)) {
        out.title = LoadInto(strings, title, area, &used);
    }
    if (IsStringId(text)) {
        std::size_t ignored = 0;
        out.text = LoadInto(strings, text, area.subspan(used), &ignored);
    }
    return out;
}

}  // namespace aerolane::nexus
