// The texts of the three status bar panes that show the selected track's
// segment: the From point, the To point and the time between them. The
// bullet is the one character of the editor's code page shown as U+2022;
// the texts are UTF-8.
#pragma once

#include <string>

#include "tracksmith/views/map_view_state.h"

namespace aerolane::tracksmith {

// "•--: 1000ft, 120.5kts, 3'5\"", or "•--:" without a From point.
std::string FromPaneText(const MapViewState& state);
// "--•: ..." with the To values, or "--•:".
std::string ToPaneText(const MapViewState& state);
// "•--•: 3'5\"" from the From time to the To time, or "•--•:" when either
// point is missing.
std::string SegmentPaneText(const MapViewState& state);

// The text of pane ID_INDICATOR_FROM, ID_INDICATOR_TO or ID_INDICATOR_SPAN;
// empty for any other id.
std::string StatusPaneText(const MapViewState& state, int paneId);

}  // namespace aerolane::tracksmith
