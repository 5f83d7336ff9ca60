// Titles and texts of boxes given as "id or text": a value below 0x10000 is a
// string id loaded from the caller's module, anything else points at text.
// Loaded strings share one area: the title first, the text right after the
// title's NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace aerolane::nexus {

inline constexpr std::uintptr_t kFirstTextPointer = 0x10000;
inline constexpr std::size_t kBoxTextAreaSize = 1024;

inline bool IsStringId(std::uintptr_t value) {
    return value < kFirstTextPointer;
}

// A module's string table.
class StringSource {
public:
    virtual ~StringSource() = default;
    // Copies string `id` into `buffer` (size > 1) with its NUL, cut to fit;
    // returns the characters copied, 0 (and an empty text) when there is none.
    virtual std::size_t Load(unsigned id, std::span<char> buffer) = 0;
};

struct BoxTexts {
    const char* title;
    const char* text;
};

BoxTexts ResolveBoxTexts(StringSource& strings, std::uintptr_t title, std::uintptr_t text,
                         std::span<char> area);

}  // namespace aerolane::nexus
