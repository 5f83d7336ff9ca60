/*
 * Finds fields in a finished entry and formats addresses as hex text. Both SetAddress overloads
 * end in HexAddress, so a pointer and an integer of equal value give the same string.
 */
#include "simhost/core/host_event.h"

#include <cstdint>
#include <cstdio>

namespace aerolane::simhost {

const LogValue* LogEntry::Field(const std::string& name) const {
    // If a name was set twice, the first value is returned.
    for (const LogField& field : fields) {
        if (field.name == name) {
            return &field.value;
        }
    }
    return nullptr;
}

std::string HexAddress(std::uint64_t value) {
    // The longest result is 18 characters plus the terminator.
    char text[24];
    if (value > 0xFFFFFFFFu) {
        std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(value));
    } else {
        std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(value));
    }
    return text;
}

Event& Event::SetAddress(std::string name, std::uint64_t value) {
    return Set(std::move(name), HexAddress(value));
}

Event& Event::SetAddress(std::string name, const void* value) {
    return SetAddress(std::move(name),
                      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(value)));
}

}  // namespace aerolane::simhost
