// The map canvas on a 32-bit image, for full drawing passes. A pass over a
// large airport draws a million track points, most of them on a pixel the
// line already covers; QPainter spends far more per point and per pixel than
// the pixel itself costs. So the map's own one-pixel track lines, where
// consecutive points are at most one pixel apart, and its icons go straight
// into the image's pixels, giving the pixels QPainter would give, and so do
// longer steps (through line_raster.h); rings, text and anything under a
// transform or a clip go through a QPainter on the same image.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRgb>
#include <array>
#include <vector>

#include "tracksmith/views/map_canvas.h"
#include "tracksmith/views/painter_canvas.h"

namespace aerolane::tracksmith {

class ImageCanvas final : public MapCanvas {
public:
    // Paints on `image` until destroyed; the device pen is QPainter's default.
    explicit ImageCanvas(QImage& image);
    ~ImageCanvas() override;
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;

    // True while lines and icons are written into the pixels (a 32-bit
    // format, no transform, no clip).
    bool WritesPixels() const { return direct_; }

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
    void Plot(MapPoint p) const {
        if (static_cast<unsigned>(p.x) < static_cast<unsigned>(width_) &&
            static_cast<unsigned>(p.y) < static_cast<unsigned>(height_)) {
            reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(p.y) * stride_)[p.x] = colour_;
        }
    }

    QPainter painter_;
    PainterCanvas painterCanvas_;
    bool direct_ = false;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    MapPen pen_ = MapPen::kDevice;
    QRgb colour_ = 0;
    bool penWritesPixels_ = false;
    std::array<QRgb, static_cast<std::size_t>(MapPen::kBlack) + 1> colours_{};
    std::vector<MapPoint> run_;  // consecutive longer steps, drawn by QPainter
};

}  // namespace aerolane::tracksmith
