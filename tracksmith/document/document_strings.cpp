/*
 * Turns a string number into its text by searching a small fixed table from the front; an unknown
 * number gives an empty view, not an error.
 */
#include "tracksmith/document/document_strings.h"

#include <algorithm>
#include <array>

namespace aerolane::tracksmith {

namespace {

struct StringEntry {
    int id;
    std::string_view text;
};

// The size must equal the number of entries: too many do not compile, and a spare place would hold
// id 0 with empty text.
constexpr std::array<StringEntry, 15> kStrings = {{
    {IDS_APPROACH, "Approach"},
    {IDS_TAKEOFF, "Takeoff"},
    {IDS_GROUND, "Ground"},
    {IDS_STATICS, "Statics"},
    {IDS_CONFIRM_EMPTY_FILE,
     "This will leave the airport file empty.\nThe file will be closed and deleted.\nProceed?"},
    {IDS_CONFIRM_DELETE_OBJECT, "About to delete the selected object.\nProceed?"},
    {IDS_FILE_DAMAGED,
     "The file structure is unknown or corrupted.\nAs much data as possible have been read."},
    {IDS_FILE_EMPTY, "The file is empty!\nEmpty files cannot be read."},
    {IDS_UNSUPPORTED_FORMAT, "Unsupported data format!"},
    {IDS_STEP_AIRPORT_PROPERTIES, "Airport Properties"},
    {IDS_STEP_TRACK_PROPERTIES, "Track Properties"},
    {IDS_STEP_STATIC_PROPERTIES, "Static Properties"},
    {IDS_STEP_DELETE_OBJECT, "Delete Object"},
    {IDS_STEP_DELETE_ILS, "Delete ILS Tracks"},
    {IDS_STEP_TRACK_SEGMENT, "Track Segment"},
}};

}  // namespace

std::string_view DocumentString(int id) {
    const auto* it = std::find_if(kStrings.begin(), kStrings.end(),
                                  [id](const StringEntry& entry) { return entry.id == id; });
    // The views point at string literals, so they stay valid for the whole run.
    return it != kStrings.end() ? it->text : std::string_view{};
}

}  // namespace aerolane::tracksmith
