/*
 * Builds the status pane texts from the map view state. The pane id picks one of three builders;
 * each starts with a fixed label and appends values just when the points it needs have a block.
 * Nothing is kept between calls, so a text is as current as the state passed in.
 */
#include "tracksmith/views/status_texts.h"

#include <cmath>
#include <cstdio>

#include "common/units.h"
#include "tracksmith/commands/command_ids.h"

namespace aerolane::tracksmith {
namespace {

constexpr const char* kBullet = "\u2022";

// Whole seconds as minutes and seconds, the seconds not padded: 3'5".
std::string MinutesSeconds(double seconds) {
    // Cuts towards zero instead of rounding: 185.9 becomes 185 and shows as 3'5". A negative time
    // carries its sign into both parts, so -65 shows as -1'-5".
    const auto whole = static_cast<long long>(std::trunc(seconds));
    char text[48];
    std::snprintf(text, sizeof text, "%lld'%lld\"", whole / 60, whole % 60);
    return text;
}

std::string PointValues(const SegmentPoint& point) {
    char text[96];
    std::snprintf(text, sizeof text, "%.0fft, %.1fkts, ", MetresToFeet(point.altitude),
                  MetresPerSecondToKnots(point.speed));
    return text + MinutesSeconds(point.time);
}

}  // namespace

std::string FromPaneText(const MapViewState& state) {
    std::string text = std::string(kBullet) + "--:";
    if (state.fromPoint.block != nullptr) {
        text += " " + PointValues(state.fromPoint);
    }
    return text;
}

std::string ToPaneText(const MapViewState& state) {
    std::string text = std::string("--") + kBullet + ":";
    if (state.toPoint.block != nullptr) {
        text += " " + PointValues(state.toPoint);
    }
    return text;
}

std::string SegmentPaneText(const MapViewState& state) {
    std::string text = std::string(kBullet) + "--" + kBullet + ":";
    if (state.fromPoint.block != nullptr && state.toPoint.block != nullptr) {
        // Subtracts the full times before cutting to seconds, so the span can differ from the
        // shown times: 10.9 and 12.1 show as 10 and 12 seconds, their span as 1.
        text += " " + MinutesSeconds(state.toPoint.time - state.fromPoint.time);
    }
    return text;
}

std::string StatusPaneText(const MapViewState& state, int paneId) {
    switch (paneId) {
        case ID_INDICATOR_FROM:
            return FromPaneText(state);
        case ID_INDICATOR_TO:
            return ToPaneText(state);
        case ID_INDICATOR_SPAN:
            return SegmentPaneText(state);
        default:
            return {};
    }
}

}  // namespace aerolane::tracksmith
