#include "tracksmith/views/image_canvas.h"

#include <cstdlib>

#include "tracksmith/views/icon_raster.h"
#include "tracksmith/views/line_raster.h"
#include "tracksmith/views/map_pens.h"

namespace aerolane::tracksmith {
namespace {

bool HasOpaque32BitPixels(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

PixelRows RowsOf(uchar* bits, qsizetype bytesPerLine, int width, int height) {
    return {reinterpret_cast<std::uint32_t*>(bits),
            bytesPerLine / static_cast<qsizetype>(sizeof(QRgb)), width, height};
}

bool Neighbours(MapPoint a, MapPoint b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

}  // namespace

ImageCanvas::ImageCanvas(QImage& image) : painter_(&image), painterCanvas_(painter_) {
    // The painter has detached the image by now, so these are its pixels.
    direct_ = painter_.isActive() && HasOpaque32BitPixels(image.format()) &&
              painter_.deviceTransform().isIdentity();
    if (direct_) {
        // A clip at the image's own bounds changes no pixel, but it puts
        // QPainter's one-pixel lines on its fast path (without one, Qt 6.4
        // blends them pixel by pixel).
        painter_.setClipRect(image.rect());
        bits_ = image.bits();
        stride_ = image.bytesPerLine();
        width_ = image.width();
        height_ = image.height();
    }
}

ImageCanvas::~ImageCanvas() = default;

MapPen ImageCanvas::SelectPen(MapPen pen) {
    const MapPen previous = painterCanvas_.SelectPen(pen);
    if (pen != pen_) {
        pen_ = pen;
        // A pass switches pens twice per track; the pen's colour is looked up
        // once per canvas (no pen of ours is fully clear, so 0 is unknown).
        QRgb& known = colours_[static_cast<std::size_t>(pen) % colours_.size()];
        if (known == 0) {
            known = MapPenFor(pen).color().rgba();
        }
        colour_ = known;
        // The device's own pen may be anything, and only opaque pens replace
        // what they cover.
        penWritesPixels_ = pen != MapPen::kDevice && qAlpha(colour_) == 255;
    }
    return previous;
}

void ImageCanvas::DrawPolyline(std::span<const MapPoint> points) {
    if (!direct_ || !penWritesPixels_) {
        painterCanvas_.DrawPolyline(points);
        return;
    }
    // Steps of at most one pixel cover exactly their two ends, and a line
    // that never leaves its first pixel shows nothing at all.
    std::size_t i = 1;
    while (i < points.size() && points[i] == points[0]) {
        ++i;
    }
    if (i == points.size()) {
        return;
    }
    // Longer steps get QPainter's pixels from our own rasteriser.
    const PixelRows rows = RowsOf(bits_, stride_, width_, height_);
    run_.clear();
    MapPoint last = points[0];
    bool plotted = false;
    for (; i < points.size(); ++i) {
        const MapPoint p = points[i];
        if (p == last) {
            continue;
        }
        if (Neighbours(last, p)) {
            if (run_.size() >= 2) {
                RasterPolyline(rows, colour_, run_);
            }
            run_.clear();
            if (!plotted) {
                Plot(last);
            }
            Plot(p);
            plotted = true;
        } else {
            if (run_.empty()) {
                run_.push_back(last);
            }
            run_.push_back(p);
            plotted = false;
        }
        last = p;
    }
    if (run_.size() >= 2) {
        RasterPolyline(rows, colour_, run_);
    }
}

void ImageCanvas::DrawEllipse(const MapRect& bounds) {
    painterCanvas_.DrawEllipse(bounds);
}

void ImageCanvas::DrawIcon(int index, int left, int top) {
    if (!direct_) {
        painterCanvas_.DrawIcon(index, left, top);
        return;
    }
    RasterIcon(RowsOf(bits_, stride_, width_, height_), index, left, top);
}

void ImageCanvas::DrawRectangle(const MapRect& rect) {
    painterCanvas_.DrawRectangle(rect);
}

void ImageCanvas::DrawText(int left, int top, std::string_view text) {
    painterCanvas_.DrawText(left, top, text);
}

int ImageCanvas::TextHeight(std::string_view text) {
    return painterCanvas_.TextHeight(text);
}

void ImageCanvas::SetScale(double sx, double sy) {
    direct_ = false;
    painterCanvas_.SetScale(sx, sy);
}

void ImageCanvas::SetClip(const MapRect& rect) {
    direct_ = false;
    painterCanvas_.SetClip(rect);
}

}  // namespace aerolane::tracksmith
