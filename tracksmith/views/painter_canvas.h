// The map canvas on a QPainter: widgets, images, printers, SVG and PDF.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <vector>

#include "tracksmith/views/map_canvas.h"

namespace aerolane::tracksmith {

// The icon strip as one image, 31 icons of 9 x 9 side by side, transparent
// where the patterns have no pixel.
const QImage& MapIconStrip();

class PainterCanvas final : public MapCanvas {
public:
    // Draws with `painter`; its pen at this moment is the device's own pen.
    // The painter is given the selected pen only when a line is drawn with
    // it: the map selects a pen and back for every object, most of which
    // draw no line here.
    explicit PainterCanvas(QPainter& painter);

    MapPen SelectPen(MapPen pen) override;
    void DrawPolyline(std::span<const MapPoint> points) override;
    void DrawEllipse(const MapRect& bounds) override;
    void DrawIcon(int index, int left, int top) override;
    void DrawRectangle(const MapRect& rect) override;
    void DrawText(int left, int top, std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void SetScale(double sx, double sy) override;
    void SetClip(const MapRect& rect) override;

private:
    void ApplyPen();

    QPainter& painter_;
    QPen devicePen_;
    MapPen current_ = MapPen::kDevice;
    MapPen applied_ = MapPen::kDevice;  // the painter's pen
    const QImage& strip_;
    std::vector<QPoint> buffer_;
};

}  // namespace aerolane::tracksmith
