/*
 * Turns "LIST:N" into a list index and an ordinal, finds the object they name, and writes an
 * object's address in the same form. Parsing checks only the form and the list range; whether the
 * object exists shows when FindObject walks the list.
 */
#include "tools/stfile/object_address.h"

#include <charconv>

namespace aerolane::stfile {

namespace {

template <typename T>
std::optional<T> DecimalNumber(std::string_view text) {
    T value{};
    // Signs are refused here because from_chars would read "-1" into an int, and
    // ParseObjectAddress tests the list only against its upper bound.
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return std::nullopt;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: ec reports overflow or no digits, while the end pointer catches
    // trailing text, as in "3x" or the "2:3" left over from "1:2:3".
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<ObjectAddress> ParseObjectAddress(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto list = DecimalNumber<int>(text.substr(0, colon));
    const auto ordinal = DecimalNumber<std::uint32_t>(text.substr(colon + 1));
    if (!list || !ordinal || *list >= kListCount) {
        return std::nullopt;
    }
    return ObjectAddress{*list, *ordinal};
}

tracksmith::TrafficObject* FindObject(const tracksmith::CTracksmithDoc& doc,
                                      const ObjectAddress& address) {
    for (tracksmith::TrafficObject* o = doc.ListHead(address.list); o != nullptr; o = o->Next()) {
        if (o->Ordinal() == address.ordinal) {
            return o;
        }
    }
    return nullptr;
}

std::string FormatObjectAddress(const tracksmith::TrafficObject& object) {
    return std::to_string(object.ListIndex()) + ":" + std::to_string(object.Ordinal());
}

}  // namespace aerolane::stfile
