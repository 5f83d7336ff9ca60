// "LIST:N" on the command line: an object by its list index (0-31) and its
// 0-based ordinal in that list, as `stfile dump` prints them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tracksmith/document/tracksmith_doc.h"

namespace aerolane::stfile {

struct ObjectAddress {
    int list = 0;
    std::uint32_t ordinal = 0;
};

// Nothing unless the text is two decimal numbers around a colon, the list
// below 32.
std::optional<ObjectAddress> ParseObjectAddress(std::string_view text);

// The object there, or null.
tracksmith::TrafficObject* FindObject(const tracksmith::CTracksmithDoc& doc,
                                      const ObjectAddress& address);

// "3:0", as the address is written.
std::string FormatObjectAddress(const tracksmith::TrafficObject& object);

}  // namespace aerolane::stfile
