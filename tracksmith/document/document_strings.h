// Every user-visible text of the airport document, by string number. The
// application loads its string table from here.
#pragma once

#include <string_view>

namespace aerolane::tracksmith {

enum DocumentStringId : int {
    IDS_APPROACH = 130,
    IDS_TAKEOFF = 131,
    IDS_GROUND = 132,
    IDS_STATICS = 133,
    IDS_CONFIRM_EMPTY_FILE = 137,
    IDS_CONFIRM_DELETE_OBJECT = 138,
    IDS_FILE_DAMAGED = 139,
    IDS_FILE_EMPTY = 140,
    IDS_UNSUPPORTED_FORMAT = 141,
    // Names of the undo steps, for "Undo ..." and "Redo ...".
    IDS_STEP_AIRPORT_PROPERTIES = 150,
    IDS_STEP_TRACK_PROPERTIES = 151,
    IDS_STEP_STATIC_PROPERTIES = 152,
    IDS_STEP_DELETE_OBJECT = 153,
    IDS_STEP_DELETE_ILS = 154,
    IDS_STEP_TRACK_SEGMENT = 155,
};

// Text of one string; empty when the id is unknown.
std::string_view DocumentString(int id);

}  // namespace aerolane::tracksmith
