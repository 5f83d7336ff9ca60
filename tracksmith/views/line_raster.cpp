#include "tracksmith/views/line_raster.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

// The steps below are those of Qt's cosmetic stroker (aliased, solid), so
// that the same end points give the same pixels: end points clipped in
// floating point to a pixel beyond the bounds, then 26.6 fixed point; a
// 16.16 walk along the longer axis from pixel centre to pixel centre; half a
// pixel more at capped ends and where a line turns back on itself; one pixel
// less where a step starts on the pixel the last one ended on, one more
// where it would leave a gap.

namespace aerolane::tracksmith {
namespace {

enum Direction : int {
    kNoDirection = 0,
    kTopToBottom = 0x1,
    kBottomToTop = 0x2,
    kLeftToRight = 0x4,
    kRightToLeft = 0x8,
    kVerticalMask = 0x3,
    kHorizontalMask = 0xc,
};

constexpr int kCapBegin = 0x1;
constexpr int kCapEnd = 0x2;

struct Pixel {
    int x = 0;
    int y = 0;
    bool operator==(const Pixel&) const = default;
};

int To26Dot6(double v) {
    return static_cast<int>(v * 64.0);
}

int Divide16Dot16(int numerator, int denominator) {
    // The same quotient either way; the narrow division is the quicker.
    if (std::abs(numerator) <= 0x7fff) {
        return numerator * 65536 / denominator;
    }
    return static_cast<int>(static_cast<std::int64_t>(numerator) * 65536 / denominator);
}

int SwapCaps(int caps) {
    return ((caps & kCapBegin) << 1) | ((caps & kCapEnd) >> 1);
}

// Half a pixel more at each capped end.
void CapAdjust(int caps, int& from, int& to, int& across, int step) {
    if ((caps & kCapBegin) != 0) {
        from -= 32;
        across -= step >> 1;
    }
    if ((caps & kCapEnd) != 0) {
        to += 32;
    }
}

// What the pixels between two steps need: a dropped first pixel (it is the
// last one's), one more (the turn would leave a gap), or a shift of half a
// pixel across (a step on in the same direction would leave a gap).
enum class Joint { kNone, kDrop, kInsert, kShift };

class Stroker {
public:
    Stroker(const PixelRows& rows, std::uint32_t colour)
        : rows_(rows),
          colour_(colour),
          xMin_(-1.0),
          xMax_(rows.width + 1.0),
          yMin_(-1.0),
          yMax_(rows.height + 1.0) {}

    // Returns false only for a step that drew nothing and was shorter than
    // a pixel (the next one then starts where this one started).
    bool Stroke(MapPoint from, MapPoint to, int caps);
    void CalculateLastPoint(double rx1, double ry1, double rx2, double ry2);

private:
    bool Inside(MapPoint p) const {
        return p.x >= xMin_ && p.x <= xMax_ && p.y >= yMin_ && p.y <= yMax_;
    }
    bool ClipLine(double& x1, double& y1, double& x2, double& y2);
    Joint JointWith(Pixel first, int dir, bool axisAligned) const;
    // Pixels (across >> 16, along) for along in [from, to), `across` moving
    // by `step`: a column-major walk if `vertical`, else row-major.
    void Walk(int from, int to, int across, int step, bool vertical) const;

    PixelRows rows_;
    std::uint32_t colour_;
    double xMin_;
    double xMax_;
    double yMin_;
    double yMax_;
    int lastDir_ = kNoDirection;
    Pixel lastPixel_{INT_MIN, INT_MIN};
    bool lastAxisAligned_ = false;
};

// Returns true if the whole line lies outside.
bool Stroker::ClipLine(double& x1, double& y1, double& x2, double& y2) {
    if (x1 < xMin_) {
        if (x2 <= xMin_) {
            lastPixel_.x = INT_MIN;
            return true;
        }
        y1 += (y2 - y1) / (x2 - x1) * (xMin_ - x1);
        x1 = xMin_;
    } else if (x1 > xMax_) {
        if (x2 >= xMax_) {
            lastPixel_.x = INT_MIN;
            return true;
        }
        y1 += (y2 - y1) / (x2 - x1) * (xMax_ - x1);
        x1 = xMax_;
    }
    if (x2 < xMin_) {
        lastPixel_.x = INT_MIN;
        y2 += (y2 - y1) / (x2 - x1) * (xMin_ - x2);
        x2 = xMin_;
    } else if (x2 > xMax_) {
        lastPixel_.x = INT_MIN;
        y2 += (y2 - y1) / (x2 - x1) * (xMax_ - x2);
        x2 = xMax_;
    }

    if (y1 < yMin_) {
        if (y2 <= yMin_) {
            lastPixel_.x = INT_MIN;
            return true;
        }
        x1 += (x2 - x1) / (y2 - y1) * (yMin_ - y1);
        y1 = yMin_;
    } else if (y1 > yMax_) {
        if (y2 >= yMax_) {
            lastPixel_.x = INT_MIN;
            return true;
        }
        x1 += (x2 - x1) / (y2 - y1) * (yMax_ - y1);
        y1 = yMax_;
    }
    if (y2 < yMin_) {
        lastPixel_.x = INT_MIN;
        x2 += (x2 - x1) / (y2 - y1) * (yMin_ - y2);
        y2 = yMin_;
    } else if (y2 > yMax_) {
        lastPixel_.x = INT_MIN;
        x2 += (x2 - x1) / (y2 - y1) * (yMax_ - y2);
        y2 = yMax_;
    }
    return false;
}

Joint Stroker::JointWith(Pixel first, int dir, bool axisAligned) const {
    if (lastPixel_.x == INT_MIN) {
        return Joint::kNone;
    }
    if (first == lastPixel_) {
        return Joint::kDrop;
    }
    const bool cornerCut =
        axisAligned && lastAxisAligned_ && lastPixel_.x != first.x && lastPixel_.y != first.y;
    const bool gap = std::abs(lastPixel_.x - first.x) > 1 || std::abs(lastPixel_.y - first.y) > 1;
    if (lastDir_ != dir && (cornerCut || gap)) {
        return Joint::kInsert;
    }
    if (lastDir_ == dir && std::abs(lastPixel_.x - first.x) <= 1 &&
        std::abs(lastPixel_.y - first.y) > 1) {
        return Joint::kShift;
    }
    return Joint::kNone;
}

void Stroker::Walk(int from, int to, int across, int step, bool vertical) const {
    // At least one pixel, as the stroker's own loop tests only after one.
    to = std::max(to, from + 1);
    const int alongSize = vertical ? rows_.height : rows_.width;
    const auto acrossSize = static_cast<unsigned>(vertical ? rows_.width : rows_.height);
    if (from < 0) {
        across += -from * step;
        from = 0;
    }
    to = std::min(to, alongSize);
    if (from >= to) {
        return;
    }
    std::uint32_t* const pixels = rows_.pixels;
    const std::ptrdiff_t stride = rows_.stride;
    const std::uint32_t colour = colour_;
    if (vertical) {
        std::uint32_t* row = pixels + from * stride;
        for (int along = from; along < to; ++along, row += stride, across += step) {
            const auto column = static_cast<unsigned>(across >> 16);
            if (column < acrossSize) {
                row[column] = colour;
            }
        }
    } else {
        for (int along = from; along < to; ++along, across += step) {
            const auto row = static_cast<unsigned>(across >> 16);
            if (row < acrossSize) {
                pixels[static_cast<std::ptrdiff_t>(row) * stride + along] = colour;
            }
        }
    }
}

bool Stroker::Stroke(MapPoint from, MapPoint to, int caps) {
    bool didDraw =
        std::abs(std::int64_t{to.x} - from.x) + std::abs(std::int64_t{to.y} - from.y) >= 1;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    if (Inside(from) && Inside(to)) {
        // Nothing to clip: whole pixels are exact in 26.6, as the clip's
        // doubles would give them.
        x1 = from.x * 64;
        y1 = from.y * 64;
        x2 = to.x * 64;
        y2 = to.y * 64;
    } else {
        double rx1 = from.x;
        double ry1 = from.y;
        double rx2 = to.x;
        double ry2 = to.y;
        if (ClipLine(rx1, ry1, rx2, ry2)) {
            return true;
        }
        x1 = To26Dot6(rx1);
        y1 = To26Dot6(ry1);
        x2 = To26Dot6(rx2);
        y2 = To26Dot6(ry2);
    }
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    Pixel last = lastPixel_;

    // The two axes take the same steps with x and y exchanged.
    const bool vertical = dx < dy;
    if (!vertical && dx == 0) {
        return true;
    }
    int& along1 = vertical ? y1 : x1;
    int& along2 = vertical ? y2 : x2;
    int& across1 = vertical ? x1 : y1;
    int& across2 = vertical ? x2 : y2;
    const int mask = vertical ? kVerticalMask : kHorizontalMask;
    int dir = vertical ? kTopToBottom : kLeftToRight;
    bool swapped = false;
    if (along1 > along2) {
        swapped = true;
        std::swap(along1, along2);
        std::swap(across1, across2);
        caps = SwapCaps(caps);
        dir = vertical ? kBottomToTop : kRightToLeft;
    }
    const int step = Divide16Dot16(across2 - across1, along2 - along1);
    int across = across1 * 1024;
    if ((lastDir_ ^ mask) == dir) {
        caps |= swapped ? kCapEnd : kCapBegin;
    }
    CapAdjust(caps, along1, along2, across, step);

    int along = (along1 + 32) >> 6;
    int alongEnd = (along2 + 32) >> 6;
    const int round = step > 0 ? 32 : 0;
    // A cap that rounded the start away from the last pixel rounds back.
    if ((caps & kCapBegin) != 0 && (vertical ? lastPixel_.y : lastPixel_.x) == along + 1) {
        ++along;
    }
    if (along != alongEnd) {
        across += ((along * 64 + round - along1) * step) >> 6;
        const auto at = [vertical](int a, int b) { return vertical ? Pixel{b, a} : Pixel{a, b}; };
        Pixel first = at(along, across >> 16);
        last = at(alongEnd - 1, (across + (alongEnd - along - 1) * step) >> 16);
        if (swapped) {
            std::swap(first, last);
        }
        const bool axisAligned = std::abs(step) < (1 << 14);
        switch (JointWith(first, dir, axisAligned)) {
            case Joint::kDrop:
                if (swapped) {
                    --alongEnd;
                } else {
                    ++along;
                    across += step;
                }
                break;
            case Joint::kInsert:
                if (swapped) {
                    ++alongEnd;
                } else {
                    --along;
                    across -= step;
                }
                break;
            case Joint::kShift:
                across += step >> 1;
                last = swapped ? at(along, across >> 16)
                               : at(alongEnd - 1, (across + (alongEnd - along - 1) * step) >> 16);
                break;
            case Joint::kNone:
                break;
        }
        lastDir_ = dir;
        lastAxisAligned_ = axisAligned;
        Walk(along, alongEnd, across, step, vertical);
        didDraw = true;
    }
    lastPixel_ = last;
    return didDraw;
}

// The last pixel and direction of a closed line's last step, so that its
// first step joins it as it joins any other.
void Stroker::CalculateLastPoint(double rx1, double ry1, double rx2, double ry2) {
    lastPixel_ = {INT_MIN, INT_MIN};
    if (ClipLine(rx1, ry1, rx2, ry2)) {
        return;
    }
    int x1 = To26Dot6(rx1);
    int y1 = To26Dot6(ry1);
    int x2 = To26Dot6(rx2);
    int y2 = To26Dot6(ry2);
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const bool vertical = dx < dy;
    if (!vertical && dx == 0) {
        return;
    }
    int& along1 = vertical ? y1 : x1;
    int& along2 = vertical ? y2 : x2;
    int& across1 = vertical ? x1 : y1;
    int& across2 = vertical ? x2 : y2;
    bool swapped = false;
    if (along1 > along2) {
        swapped = true;
        std::swap(along1, along2);
        std::swap(across1, across2);
    }
    const int step = Divide16Dot16(across2 - across1, along2 - along1);
    int across = across1 * 1024;
    const int along = (along1 + 32) >> 6;
    const int alongEnd = (along2 + 32) >> 6;
    const int round = step > 0 ? 32 : 0;
    if (along == alongEnd) {
        return;
    }
    across += ((along * 64 + round - along1) * step) >> 6;
    const auto at = [vertical](int a, int b) { return vertical ? Pixel{b, a} : Pixel{a, b}; };
    if (swapped) {
        lastPixel_ = at(along, across >> 16);
        lastDir_ = vertical ? kBottomToTop : kRightToLeft;
    } else {
        lastPixel_ = at(alongEnd - 1, (across + (alongEnd - along - 1) * step) >> 16);
        lastDir_ = vertical ? kTopToBottom : kLeftToRight;
    }
    lastAxisAligned_ = std::abs(step) < (1 << 14);
}

}  // namespace

void RasterPolyline(const PixelRows& rows, std::uint32_t colour, std::span<const MapPoint> points) {
    if (points.size() < 2 || rows.width <= 0 || rows.height <= 0) {
        return;
    }
    Stroker stroker(rows, colour);
    const std::size_t count = points.size();
    // A line back at its start is closed: no caps, and its first step joins
    // its last.
    const bool closed = points.front() == points.back();
    int caps = closed ? 0 : kCapBegin;
    if (closed) {
        const MapPoint& before = points[count > 2 ? count - 2 : count - 1];
        stroker.CalculateLastPoint(before.x, before.y, points.front().x, points.front().y);
    }
    MapPoint start = points[0];
    for (std::size_t i = 1; i < count; ++i) {
        if (!closed && i == count - 1) {
            caps |= kCapEnd;
        }
        const bool moveStart = stroker.Stroke(start, points[i], caps);
        // A step that drew nothing leaves the next one starting where it
        // started, so that many tiny steps still add up to pixels.
        if (moveStart || i == 1 || i == count - 1) {
            start = points[i];
        }
        caps = 0;
    }
}

}  // namespace aerolane::tracksmith
