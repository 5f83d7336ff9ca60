// The surface the map draws on. The drawing core speaks only to this
// interface, so projection, walking and drawing run without a window; a
// QPainter implementation serves the screen, images, printers, SVG and PDF.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace aerolane::tracksmith {

// The device's own pen plus the seven shared map pens.
enum class MapPen : std::uint8_t {
    kDevice = 0,  // whatever the device had before the map selected one
    kApproach,
    kApproachSelected,
    kTakeoff,
    kTakeoffSelected,
    kGround,
    kGroundSelected,
    kBlack,  // range rings and the From-To part of the selected track
};

struct MapPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const MapPoint&) const = default;
};

// Corners in device units; right and bottom are the far corner.
struct MapRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const MapRect&) const = default;
};

class MapCanvas {
public:
    virtual ~MapCanvas() = default;

    // Makes `pen` current and returns the pen that was current.
    virtual MapPen SelectPen(MapPen pen) = 0;
    // A connected line through the points with the current pen.
    virtual void DrawPolyline(std::span<const MapPoint> points) = 0;
    // The outline of the ellipse inside `bounds`, with the current pen.
    virtual void DrawEllipse(const MapRect& bounds) = 0;
    // Icon `index` of the map icon strip with its top-left pixel at (left, top).
    virtual void DrawIcon(int index, int left, int top) = 0;
    // A rectangle with the device's own outline and white fill.
    virtual void DrawRectangle(const MapRect& rect) = 0;
    // UTF-8 text with its top-left corner at (left, top), in the device's font.
    virtual void DrawText(int left, int top, std::string_view text) = 0;
    virtual int TextHeight(std::string_view text) = 0;

    // Page mapping for printing: logical units times (sx, sy) give device
    // units; clipping is in logical units.
    virtual void SetScale(double sx, double sy) = 0;
    virtual void SetClip(const MapRect& rect) = 0;

protected:
    MapCanvas() = default;
    MapCanvas(const MapCanvas&) = default;
    MapCanvas& operator=(const MapCanvas&) = default;
};

}  // namespace aerolane::tracksmith
