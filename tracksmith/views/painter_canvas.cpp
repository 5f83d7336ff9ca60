/*
 * Carries out the map's drawing calls on a QPainter it does not own. Pen selection is lazy:
 * SelectPen only records the choice, and ApplyPen hands it to the painter before a polyline or
 * ellipse. Rectangles and text use the device pen instead and put the painter's pen back, so that
 * applied_ keeps describing the painter's real state.
 */
#include "tracksmith/views/painter_canvas.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <utility>

#include "tracksmith/views/map_icons.h"
#include "tracksmith/views/map_pens.h"

namespace aerolane::tracksmith {

const QImage& MapIconStrip() {
    // Built once, on the first call, and shared by every canvas after that.
    static const QImage strip = [] {
        QImage image(kIconSize * kIconCount, kIconSize, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, and only the set pixels are written below.
        image.fill(Qt::transparent);
        for (int index = 0; index < kIconCount; ++index) {
            const MapIcon& icon = MapIconAt(index);
            const QRgb color = qRgb(icon.color.r, icon.color.g, icon.color.b);
            for (int row = 0; row < kIconSize; ++row) {
                for (int column = 0; column < kIconSize; ++column) {
                    if (icon.IsSet(column, row)) {
                        // Each icon starts index * kIconSize pixels in: with 9-pixel icons, column
                        // 2 of icon 3 lands at x = 29.
                        image.setPixel(index * kIconSize + column, row, color);
                    }
                }
            }
        }
        return image;
    }();
    return strip;
}

PainterCanvas::PainterCanvas(QPainter& painter)
    : painter_(painter), devicePen_(painter.pen()), strip_(MapIconStrip()) {
    // Without a brush, ellipses are drawn as outlines and do not cover the map beneath.
    painter_.setBrush(Qt::NoBrush);
}

// Returns the previous pen so that the caller can select it again afterwards.
MapPen PainterCanvas::SelectPen(MapPen pen) {
    return std::exchange(current_, pen);
}

void PainterCanvas::ApplyPen() {
    if (applied_ != current_) {
        painter_.setPen(current_ == MapPen::kDevice ? devicePen_ : MapPenFor(current_));
        applied_ = current_;
    }
}

void PainterCanvas::DrawPolyline(std::span<const MapPoint> points) {
    ApplyPen();
    // The buffer is a member so that its memory is reused from one polyline to the next.
    buffer_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        buffer_[i] = QPoint(points[i].x, points[i].y);
    }
    painter_.drawPolyline(buffer_.data(), static_cast<int>(buffer_.size()));
}

void PainterCanvas::DrawEllipse(const MapRect& bounds) {
    ApplyPen();
    painter_.drawEllipse(
        QRect(QPoint(bounds.left, bounds.top), QPoint(bounds.right - 1, bounds.bottom - 1)));
}

void PainterCanvas::DrawIcon(int index, int left, int top) {
    if (index < 0 || index >= kIconCount) {
        return;
    }
    painter_.drawImage(QPoint(left, top), strip_,
                       QRect(index * kIconSize, 0, kIconSize, kIconSize));
}

void PainterCanvas::DrawRectangle(const MapRect& rect) {
    // Pen and brush are saved and restored, or the next line would skip setPen and come out in the
    // device pen, and later ellipses would be filled white.
    const QPen pen = painter_.pen();
    const QBrush brush = painter_.brush();
    painter_.setPen(devicePen_);
    painter_.setBrush(Qt::white);
    painter_.drawRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
    painter_.setPen(pen);
    painter_.setBrush(brush);
}

void PainterCanvas::DrawText(int left, int top, std::string_view text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(painter_.font(), painter_.device());
    const QPen pen = painter_.pen();
    painter_.setPen(devicePen_);
    // Qt places text by its baseline, so the ascent is added to the top: top 40 with ascent 12
    // draws at 52.
    painter_.drawText(QPoint(left, top + metrics.ascent()), s);
    painter_.setPen(pen);
}

// The height depends on the font and device alone, so an empty text has the same height as any
// other.
int PainterCanvas::TextHeight(std::string_view text) {
    (void)text;
    const QFontMetrics metrics(painter_.font(), painter_.device());
    return metrics.height();
}

void PainterCanvas::SetScale(double sx, double sy) {
    // Multiplies the painter's present transform, so repeated calls accumulate.
    painter_.scale(sx, sy);
}

void PainterCanvas::SetClip(const MapRect& rect) {
    // Replaces any earlier clip, and the rectangle is read in the coordinates of the scale in
    // force at this call.
    painter_.setClipRect(
        QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
}

}  // namespace aerolane::tracksmith
