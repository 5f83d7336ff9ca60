/*
 * Builds the airline choices of the object dialogs and finds an area code among them. Names are
 * compared after ASCII case folding, and a position from FindAirline holds only for the list that
 * was searched.
 */
#include "tracksmith/dialogs/forms/airline_list.h"

#include <algorithm>
#include <string_view>

#include "common/ascii_case.h"

namespace aerolane::tracksmith {
namespace {

bool LessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned bytes: where char is signed, bytes from 0x80 up would be negative
        // and sort before the letters.
        return static_cast<unsigned char>(FoldAsciiChar(x)) <
               static_cast<unsigned char>(FoldAsciiChar(y));
    });
}

}  // namespace

std::vector<AreaEntry> BuildAirlineList(const std::vector<AreaRegion>& regions) {
    std::vector<AreaEntry> areas = AllAreas(regions);
    std::stable_sort(areas.begin(), areas.end(), [](const AreaEntry& a, const AreaEntry& b) {
        return LessNoCase(a.name, b.name);
    });
    std::vector<AreaEntry> list;
    list.reserve(areas.size() + 1);
    // Added after the sort, so it stays at index 0 whatever the areas are called.
    list.push_back({kNoAirlineName, kNoAreaCode});
    list.insert(list.end(), areas.begin(), areas.end());
    return list;
}

std::optional<int> FindAirline(const std::vector<AreaEntry>& list, AreaCode code) {
    // With duplicate codes the first entry in list order wins.
    const auto it = std::find_if(list.begin(), list.end(),
                                 [code](const AreaEntry& entry) { return entry.code == code; });
    if (it == list.end()) {
        return std::nullopt;
    }
    return static_cast<int>(it - list.begin());
}

}  // namespace aerolane::tracksmith
