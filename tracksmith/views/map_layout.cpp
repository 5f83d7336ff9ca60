/*
 * Turns the map's centre and zoom into edges and scroll bars, and keeps them in step when the map
 * scrolls. LayOutMap derives the edges from the centre, fills both bars and hands each to
 * ScrollMapTo, which clamps the position and shifts centre, edge and bar together. ScrollTarget
 * works out an unclamped aim that ScrollMapTo can take. ToScreen reads the edges, so they must be
 * set before it.
 */
#include "tracksmith/views/map_layout.h"

#include <algorithm>
#include <cmath>

#include "common/saturating.h"
#include "common/units.h"

namespace aerolane::tracksmith {
namespace {

constexpr std::int32_t kMinimumLongitudeScale = 107;
constexpr std::int32_t kScrollExtentPerPixel = 512;

// The upper bound is applied last, so it wins if the page is longer than the range. A pane 100
// pixels wide at zoom 1024 has a range of -51200 to 51200 and a page of 102400, which leaves
// -51200 as the one position.
std::int32_t ClampToAxis(const ScrollAxis& axis, std::int32_t position) {
    const std::int64_t upper = static_cast<std::int64_t>(axis.maximum) - axis.page;
    std::int64_t p = std::max<std::int64_t>(position, axis.minimum);
    p = std::min(p, upper);
    return static_cast<std::int32_t>(p);
}

std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

std::int32_t LongitudeScale(std::int32_t latitude) {
    const double c = std::cos(latitude * kLatitudeUnitToRadian);
    // At and beyond the poles the cosine is 0 or negative; such a latitude is
    // no place on the map, and the largest scale keeps the projection defined.
    if (!(c > 0.0)) {
        return INT32_MAX;
    }
    // Adding 0.5 before the truncation rounds to the nearest whole scale.
    const std::int32_t scale = SaturatingTrunc32(kLongitudeUnitsPerMetreAtEquator / c + 0.5);
    return std::max(scale, kMinimumLongitudeScale);
}

// Truncation makes pixel 0 nearly twice as wide as the others: at zoom 4, latitudes from 3 units
// above the top edge to 3 below it give row 0.
MapPoint ToScreen(const MapViewState& state, std::int32_t latitude, std::int32_t longitude) {
    // Zoom and scale are at least 1, so the quotients cannot overflow.
    return {WrapSub(longitude, state.leftEdge) / state.zoom / state.longitudeScale,
            WrapSub(state.topEdge, latitude) / state.zoom};
}

void LayOutMap(MapViewState& state, std::int32_t width, std::int32_t height,
               std::int32_t airportLatitude, std::int32_t airportLongitude) {
    const std::int64_t halfW = width / 2;
    const std::int64_t halfH = height / 2;
    state.leftEdge = WrapAdd(state.centreLongitude, -(halfW * state.longitudeScale * state.zoom));
    state.topEdge = WrapAdd(state.centreLatitude, halfH * state.zoom);

    ScrollAxis& h = state.horizontal;
    h.minimum = Saturate(-static_cast<std::int64_t>(kScrollExtentPerPixel) * width);
    h.maximum = Saturate(static_cast<std::int64_t>(kScrollExtentPerPixel) * width);
    h.page = Saturate(static_cast<std::int64_t>(state.zoom) * width);
    // The bar counts from the airport in latitude units; the remainder dropped here stays in
    // leftEdge. The position must be stored before the ScrollMapTo call, which moves the map by
    // the difference from it.
    h.position = WrapSub(state.leftEdge, airportLongitude) / state.longitudeScale;
    ScrollMapTo(state, MapAxis::kHorizontal, h.position);

    ScrollAxis& v = state.vertical;
    v.minimum = Saturate(-static_cast<std::int64_t>(kScrollExtentPerPixel) * height);
    v.maximum = Saturate(static_cast<std::int64_t>(kScrollExtentPerPixel) * height);
    v.page = Saturate(static_cast<std::int64_t>(state.zoom) * height);
    v.position = WrapSub(airportLatitude, state.topEdge);
    ScrollMapTo(state, MapAxis::kVertical, v.position);
}

bool ScrollMapTo(MapViewState& state, MapAxis axis, std::int32_t position) {
    ScrollAxis& bar = axis == MapAxis::kHorizontal ? state.horizontal : state.vertical;
    const std::int32_t clamped = ClampToAxis(bar, position);
    if (clamped == bar.position) {
        return false;
    }
    const std::int64_t delta = static_cast<std::int64_t>(clamped) - bar.position;
    if (axis == MapAxis::kHorizontal) {
        const std::int64_t units = delta * state.longitudeScale;
        state.centreLongitude = WrapAdd(state.centreLongitude, units);
        state.leftEdge = WrapAdd(state.leftEdge, units);
    } else {
        // Latitude grows northwards while the bar's position grows downwards, hence the opposite
        // sign.
        state.centreLatitude = WrapAdd(state.centreLatitude, -delta);
        state.topEdge = WrapAdd(state.topEdge, -delta);
    }
    bar.position = clamped;
    return true;
}

std::int32_t ScrollTarget(const ScrollAxis& axis, ScrollRequest request, std::int32_t thumb,
                          std::int32_t pixel) {
    std::int64_t line = static_cast<std::uint32_t>(axis.page) / 10U;
    // At zoom 64 a page of 64192 gives a line of 6419, cut to 6400, or 100 pixels. A line shorter
    // than one pixel unit is left alone, as cutting it would give 0 and no movement.
    if (pixel > 1 && line >= pixel) {
        line -= line % pixel;
    }
    std::int64_t target = axis.position;
    switch (request) {
        case ScrollRequest::kLineBack:
            target -= line;
            break;
        case ScrollRequest::kLineForward:
            target += line;
            break;
        case ScrollRequest::kPageBack:
            target -= axis.page;
            break;
        case ScrollRequest::kPageForward:
            target += axis.page;
            break;
        case ScrollRequest::kThumbReleased:
            target = thumb;
            break;
        case ScrollRequest::kIgnored:
            break;
    }
    return Saturate(target);
}

}  // namespace aerolane::tracksmith
