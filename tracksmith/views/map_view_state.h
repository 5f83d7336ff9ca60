// The state one map view keeps: centre, scale, edges, zoom, the segment points
// of the selected track, the view flags, the scroll bars and the hit list.
// Zoom, centre, categories and density belong to the view alone; nothing here
// is saved or shared between views of a document.
#pragma once

#include <cstdint>
#include <vector>

namespace aerolane::tracksmith {

// View flags.
inline constexpr std::uint32_t kStaticsDensityMask = 0x007;  // 0 off, 1 sparse, 3 normal, 7 dense
inline constexpr std::uint32_t kStaticsSparse = 0x001;
inline constexpr std::uint32_t kStaticsNormal = 0x002;
inline constexpr std::uint32_t kStaticsDense = 0x004;
inline constexpr std::uint32_t kShowApproaches = 0x008;
inline constexpr std::uint32_t kShowTakeoffs = 0x010;
inline constexpr std::uint32_t kShowGround = 0x020;
inline constexpr std::uint32_t kDrawingPass = 0x080;  // drawn icons enter the hit list
inline constexpr std::uint32_t kFromCanMoveBack = 0x100;
inline constexpr std::uint32_t kFromCanAdvance = 0x200;
inline constexpr std::uint32_t kToCanMoveBack = 0x400;
inline constexpr std::uint32_t kToCanAdvance = 0x800;
inline constexpr std::uint32_t kSegmentMoveFlags = 0xF00;
inline constexpr std::uint32_t kInitialViewFlags = 0x3F;

inline constexpr std::int32_t kNoSelection = -2;
inline constexpr std::int32_t kAirportHitIndex = -1;

inline constexpr std::int32_t kMinZoom = 1;
inline constexpr std::int32_t kMaxZoom = 1024;
inline constexpr std::int32_t kInitialZoom = 64;

// A point on the selected track's recorded path. Drawing only compares the
// block pointers.
struct SegmentPoint {
    const std::uint8_t* block = nullptr;     // into the selected track's data, or none
    const std::uint8_t* position = nullptr;  // the position triple the point uses
    double altitude = 0.0;                   // metres
    double speed = 0.0;                      // metres per second
    double time = 0.0;                       // seconds from the start of the track
};

// A 9 x 9 icon square as drawn; index into the map object list, -1 for the
// airport reference point.
struct HitEntry {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t index = 0;
    bool operator==(const HitEntry&) const = default;
};

// One scroll bar in the window system's terms: positions run from minimum to
// maximum - page.
struct ScrollAxis {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t page = 0;
    std::int32_t position = 0;

    // True when the whole range is visible (the bar is shown disabled).
    bool AllVisible() const { return static_cast<std::int64_t>(maximum) - page <= minimum; }
    bool operator==(const ScrollAxis&) const = default;
};

enum class MapAxis { kHorizontal, kVertical };

struct MapViewState {
    std::int32_t centreLongitude = 0;
    std::int32_t centreLatitude = 0;
    std::int32_t selectionIndex = kNoSelection;
    std::int32_t longitudeScale = 1;   // longitude units per latitude unit
    std::int32_t leftEdge = 0;         // longitude at pixel column 0
    std::int32_t topEdge = 0;          // latitude at pixel row 0
    std::int32_t zoom = kInitialZoom;  // latitude units per pixel
    SegmentPoint startPoint;
    SegmentPoint fromPoint;
    SegmentPoint toPoint;
    std::uint32_t viewFlags = kInitialViewFlags;
    std::vector<HitEntry> hitList;
    ScrollAxis horizontal;
    ScrollAxis vertical;
    std::int32_t screenResolution = 0;  // pixels per inch; 0 = unknown

    bool AnyFlag(std::uint32_t mask) const { return (viewFlags & mask) != 0; }
};

}  // namespace aerolane::tracksmith
