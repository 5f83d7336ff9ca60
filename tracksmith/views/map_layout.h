// Projection, layout and scrolling of the map. All integer divisions
// truncate toward zero. Longitudes and edges are angles that wrap at a full
// turn, so their sums and differences are taken modulo 2^32.
#pragma once

#include <cstdint>

#include "tracksmith/views/map_canvas.h"
#include "tracksmith/views/map_view_state.h"

namespace aerolane::tracksmith {

// Longitude units per latitude unit at `latitude`: the width of one latitude
// unit (about a metre) east-west. At least 107; saturates near the poles.
std::int32_t LongitudeScale(std::int32_t latitude);

// Pixel of a latitude and longitude (integer parts). Dividing by the zoom
// first and then by the scale, as the map always has.
MapPoint ToScreen(const MapViewState& state, std::int32_t latitude, std::int32_t longitude);

// Sets the edges from the centre for a pane of width x height pixels, sets
// both scroll bars and pulls the centre back into their ranges.
void LayOutMap(MapViewState& state, std::int32_t width, std::int32_t height,
               std::int32_t airportLatitude, std::int32_t airportLongitude);

// Moves the map so that `axis` shows `position` (clamped to the bar's
// range). False when the clamped position is the current one.
bool ScrollMapTo(MapViewState& state, MapAxis axis, std::int32_t position);

// What a scroll bar action asks for.
enum class ScrollRequest {
    kLineBack,
    kLineForward,
    kPageBack,
    kPageForward,
    kThumbReleased,
    kIgnored,  // thumb dragging, top, bottom, end of scroll
};

// The position a scroll request aims at (before clamping), or the current
// position for ignored requests. `thumb` is used by kThumbReleased only. A
// line is a tenth of the page, down to a whole number of `pixel` units (the
// zoom) when the page holds ten of them, so that the map moves by whole
// pixels and what was drawn can be shown again.
std::int32_t ScrollTarget(const ScrollAxis& axis, ScrollRequest request, std::int32_t thumb,
                          std::int32_t pixel = 1);

// Angle arithmetic modulo 2^32.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int64_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) +
                                     static_cast<std::uint32_t>(static_cast<std::uint64_t>(b)));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace aerolane::tracksmith
