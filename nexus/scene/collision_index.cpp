#include "nexus/scene/collision_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "common/units.h"

namespace aerolane::nexus {
namespace {

// Beyond 80 degrees the meridians close in too fast for one longitude scale.
constexpr std::int64_t kPoleLatitude =
    static_cast<std::int64_t>(aerolane::kLatitudeUnitsPer90Degrees) / 9 * 8 *
    (std::int64_t{1} << 32);
// Longitudes kept this close to the reference subtract without wrapping.
constexpr std::int64_t kWidestLongitude = std::int64_t{1} << 61;
// The scales at the two edges may differ by this much.
constexpr double kScaleTolerance = 1.25;
// Keeps neighbours within the reach at most one cell apart, rounding and all.
constexpr double kCellMargin = 1.001;
// Directions between north and east (eighths of a right angle, both ways)
// where the host's distance is compared with the plane distance.
constexpr int kShapeDirections = 3;
// How far the host's distance may fall short of what the directions
// measured predict, between them and by the probes' own rounding.
constexpr double kShapeMargin = 1.05;
// A host further from a plane distance than this answers by the plain loop.
constexpr double kLeastShape = 0.5;
// Cells per mover, at most; a wider scene gets coarser cells.
constexpr std::size_t kCellsPerMover = 4;
constexpr std::size_t kExtraCells = 64;
constexpr double kWidestSpan = 1e12;  // distance units
// Beyond this every mover is in reach of every other.
constexpr std::uint32_t kWidestRadius = std::uint32_t{1} << 24;

std::int64_t Difference(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

// Distance units per latitude (or longitude) unit at `at`, by the host:
// the offset grows or shrinks until the host's answer is large enough for
// its rounding not to matter and small enough to stay local; it is kept
// for the next frame, which then mostly needs one call. 0 when the host
// gives no usable answer.
double HostScale(SceneHost& host, const aerolane::PositionRecord& at, bool alongLatitude,
                 std::uint32_t radius, std::uint64_t& offset) {
    const std::uint32_t low = std::max<std::uint32_t>(64, 2 * radius);
    const std::uint32_t high = 64 * low;
    for (int tries = 0; tries < 128; ++tries) {
        aerolane::PositionRecord to = at;
        auto& moved = alongLatitude ? to.latitude : to.longitude;
        moved = static_cast<std::int64_t>(static_cast<std::uint64_t>(moved) + offset);
        const std::uint32_t distance = host.DistanceAndBearing(at, to).distance;
        if (distance < low) {
            if (offset >= (std::uint64_t{1} << 60)) {
                return 0;
            }
            offset <<= 1U;
        } else if (distance > high && offset > 1) {
            offset >>= 1U;
        } else {
            return static_cast<double>(distance) / static_cast<double>(offset);
        }
    }
    return 0;
}

// The smaller of two scales, so that distances by it never exceed the host's
// by more than the tolerance allows; 0 when they disagree.
double CommonScale(double a, double b) {
    const double smaller = std::min(a, b);
    if (!(smaller > 0) || std::max(a, b) > smaller * kScaleTolerance) {
        return 0;
    }
    return smaller;
}

}  // namespace

void CollisionIndex::Build(std::span<const ObjectBlock* const> objects,
                           const CollisionSettings& settings, SceneHost& host) {
    objects_ = objects;
    settings_ = settings;
    host_ = &host;
    indexed_ = false;
    if (settings.mode == kCollisionOff) {
        return;
    }
    const auto count = static_cast<std::size_t>(std::count_if(
        objects.begin(), objects.end(), [](const ObjectBlock* b) { return b != nullptr; }));
    if (count < minMovers_ || objects.size() >= kStray || settings.radius > kWidestRadius) {
        return;
    }
    indexed_ = Measure() && Lay(count);
}

bool CollisionIndex::Measure() {
    const ObjectBlock* south = nullptr;
    const ObjectBlock* north = nullptr;
    for (const ObjectBlock* object : objects_) {
        if (object == nullptr) {
            continue;
        }
        if (south == nullptr) {
            south = north = object;
            reference_ = object->position;
        }
        const std::int64_t latitude = object->position.latitude;
        if (latitude > kPoleLatitude || latitude < -kPoleLatitude) {
            return false;
        }
        const std::int64_t east = Difference(object->position.longitude, reference_.longitude);
        if (east > kWidestLongitude || east < -kWidestLongitude) {
            return false;
        }
        if (latitude < south->position.latitude) {
            south = object;
        }
        if (latitude > north->position.latitude) {
            north = object;
        }
    }
    if (south == nullptr) {
        return false;
    }
    const std::uint32_t radius = std::max<std::uint32_t>(settings_.radius, 1);
    northPerUnit_ = CommonScale(HostScale(*host_, south->position, true, radius, probes_[0]),
                                HostScale(*host_, north->position, true, radius, probes_[1]));
    eastPerUnit_ = CommonScale(HostScale(*host_, south->position, false, radius, probes_[2]),
                               HostScale(*host_, north->position, false, radius, probes_[3]));
    if (!(northPerUnit_ > 0) || !(eastPerUnit_ > 0)) {
        return false;
    }
    const double shape = Shape(south->position, radius);
    if (!(shape >= kLeastShape)) {
        return false;
    }
    // The radius, two units for the host's rounding (of the distance, and of
    // each position to whole units), and what its shape asks.
    reach_ = (static_cast<double>(radius) + 2.0) / shape * kShapeMargin;
    return true;
}

// The least ratio of the host's distance to the plane distance by the
// measured scales, over directions between the axes (at most 1): a host
// whose distance is shorter on the diagonals needs a wider reach.
double CollisionIndex::Shape(const aerolane::PositionRecord& at, std::uint32_t radius) const {
    // Long enough for the host's rounding not to matter, as the scales' probes.
    const double length = 4.0 * std::max<std::uint32_t>(32, radius);
    double least = 1.0;
    for (int k = 1; k <= kShapeDirections; ++k) {
        const double turn = std::numbers::pi / 8.0 * k;
        for (const double side : {1.0, -1.0}) {
            const double dNorth = length * std::cos(turn) / northPerUnit_;
            const double dEast = side * length * std::sin(turn) / eastPerUnit_;
            aerolane::PositionRecord to = at;
            to.latitude =
                static_cast<std::int64_t>(static_cast<std::uint64_t>(to.latitude) +
                                          static_cast<std::uint64_t>(std::llround(dNorth)));
            to.longitude =
                static_cast<std::int64_t>(static_cast<std::uint64_t>(to.longitude) +
                                          static_cast<std::uint64_t>(std::llround(dEast)));
            const double host = host_->DistanceAndBearing(at, to).distance;
            least = std::min(least, host / length);
        }
    }
    return least;
}

bool CollisionIndex::Lay(std::size_t count) {
    points_.resize(objects_.size());
    double minNorth = std::numeric_limits<double>::max();
    double maxNorth = std::numeric_limits<double>::lowest();
    double minEast = minNorth;
    double maxEast = maxNorth;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i] == nullptr) {
            continue;
        }
        const Point p = Locate(objects_[i]->position);
        points_[i] = p;
        minNorth = std::min(minNorth, p.north);
        maxNorth = std::max(maxNorth, p.north);
        minEast = std::min(minEast, p.east);
        maxEast = std::max(maxEast, p.east);
    }
    const double northSpan = maxNorth - minNorth;
    const double eastSpan = maxEast - minEast;
    if (!(northSpan <= kWidestSpan) || !(eastSpan <= kWidestSpan)) {
        return false;
    }
    originNorth_ = minNorth;
    originEast_ = minEast;
    const std::size_t most = kCellsPerMover * count + kExtraCells;
    cell_ = reach_ * kCellMargin;
    for (;;) {
        rows_ = static_cast<std::size_t>(northSpan / cell_) + 1;
        columns_ = static_cast<std::size_t>(eastSpan / cell_) + 1;
        const double cells = static_cast<double>(rows_) * static_cast<double>(columns_);
        if (cells <= static_cast<double>(most)) {
            break;
        }
        cell_ *= std::sqrt(cells / static_cast<double>(most)) * kCellMargin;
    }
    perCell_ = 1.0 / cell_;
    rowLimit_ = static_cast<double>(rows_);
    columnLimit_ = static_cast<double>(columns_);
    cellOf_.assign(objects_.size(), kNone);
    slots_.assign(objects_.size(), kNone);
    // Only the movers others yield to are filed: their flags hold for the
    // whole step.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i] != nullptr && (objects_[i]->objectFlags & kYieldedTo) == kYieldedTo) {
            cellOf_[i] = CellOf(points_[i]);
        }
    }
    File();
    return true;
}

// The filed movers cell by cell (a counting sort), so that a cell and its
// row neighbours are one run of memory.
void CollisionIndex::File() {
    starts_.assign(rows_ * columns_ + 1, 0);
    for (const std::uint32_t cell : cellOf_) {
        if (cell != kNone) {
            ++starts_[cell + 1];
        }
    }
    for (std::size_t c = 1; c < starts_.size(); ++c) {
        starts_[c] += starts_[c - 1];
    }
    filed_.resize(starts_.back());
    std::vector<std::uint32_t>& next = candidates_;  // a free buffer here
    next.assign(starts_.begin(), starts_.end() - 1);
    for (std::size_t i = 0; i < cellOf_.size(); ++i) {
        if (cellOf_[i] != kNone) {
            const std::uint32_t slot = next[cellOf_[i]]++;
            filed_[slot] = {points_[i], static_cast<std::uint32_t>(i)};
            slots_[i] = slot;
        }
    }
    strays_.clear();
}

CollisionIndex::Point CollisionIndex::Locate(const aerolane::PositionRecord& position) const {
    return {
        static_cast<double>(Difference(position.latitude, reference_.latitude)) * northPerUnit_,
        static_cast<double>(Difference(position.longitude, reference_.longitude)) * eastPerUnit_};
}

// Outside the grid's box a point counts to the edge cell: clamping keeps
// neighbours neighbours.
std::size_t CollisionIndex::Row(double north) const {
    const double row = (north - originNorth_) * perCell_;
    if (!(row > 0)) {
        return 0;
    }
    return row >= rowLimit_ ? rows_ - 1 : static_cast<std::size_t>(row);
}

std::size_t CollisionIndex::Column(double east) const {
    const double column = (east - originEast_) * perCell_;
    if (!(column > 0)) {
        return 0;
    }
    return column >= columnLimit_ ? columns_ - 1 : static_cast<std::size_t>(column);
}

std::uint32_t CollisionIndex::CellOf(const Point& point) const {
    return static_cast<std::uint32_t>(Row(point.north) * columns_ + Column(point.east));
}

bool CollisionIndex::InReach(const Point& a, const Point& b) const {
    const double north = a.north - b.north;
    const double east = a.east - b.east;
    return north * north + east * east <= reach_ * reach_;
}

// A mover that leaves its cell is left there as a point nothing reaches and
// joins the strays, which every check looks through; when they grow many,
// everything is filed afresh.
void CollisionIndex::Moved(std::size_t index) {
    if (!indexed_ || index >= objects_.size() || objects_[index] == nullptr) {
        return;
    }
    const Point p = Locate(objects_[index]->position);
    points_[index] = p;
    if (cellOf_[index] == kNone) {
        return;
    }
    const std::uint32_t slot = slots_[index];
    if ((slot & kStray) != 0) {
        strays_[slot & ~kStray].point = p;
        return;
    }
    if (CellOf(p) == cellOf_[index]) {
        filed_[slot].point = p;
        return;
    }
    constexpr double kNowhere = std::numeric_limits<double>::infinity();
    filed_[slot].point = {kNowhere, kNowhere};
    if (strays_.size() >= kMostStrays) {
        for (std::size_t i = 0; i < cellOf_.size(); ++i) {
            if (cellOf_[i] != kNone) {
                cellOf_[i] = CellOf(points_[i]);
            }
        }
        File();
        return;
    }
    slots_[index] = kStray | static_cast<std::uint32_t>(strays_.size());
    strays_.push_back({p, static_cast<std::uint32_t>(index)});
}

bool CollisionIndex::MustYield(std::size_t index, const CollisionUser& user) {
    if (!indexed_) {
        return settings_.mode != kCollisionOff && host_ != nullptr &&
               nexus::MustYield(objects_, index, user, settings_, *host_);
    }
    if (index >= objects_.size()) {
        return false;
    }
    const ObjectBlock* own = objects_[index];
    if (own == nullptr || (own->objectFlags & settings_.mask) != settings_.mask) {
        return false;
    }
    // Where Build or Moved last saw it, which is where it is.
    const Point here = points_[index];
    if (user.onGround && InReach(here, Locate(user.position))) {
        const DistanceBearing toUser = host_->DistanceAndBearing(own->position, user.position);
        if (toUser.distance <= settings_.radius) {
            return PointsMoreDirectly(toUser.bearing, own->position.heading, user.position.heading);
        }
    }
    // The movers in reach; the host decides each, in list order, until one
    // is within the radius.
    candidates_.clear();
    const auto gather = [&](const Filed* begin, const Filed* end) {
        for (const Filed* f = begin; f != end; ++f) {
            if (f->index != index && InReach(here, f->point)) {
                candidates_.push_back(f->index);
            }
        }
    };
    const bool filedInPlace = cellOf_[index] != kNone && (slots_[index] & kStray) == 0;
    const std::size_t row = filedInPlace ? cellOf_[index] / columns_ : Row(here.north);
    const std::size_t column = filedInPlace ? cellOf_[index] % columns_ : Column(here.east);
    const std::size_t firstColumn = column > 0 ? column - 1 : 0;
    const std::size_t lastColumn = std::min(column + 1, columns_ - 1);
    const std::size_t lastRow = std::min(row + 1, rows_ - 1);
    for (std::size_t r = row > 0 ? row - 1 : 0; r <= lastRow; ++r) {
        gather(filed_.data() + starts_[r * columns_ + firstColumn],
               filed_.data() + starts_[r * columns_ + lastColumn + 1]);
    }
    gather(strays_.data(), strays_.data() + strays_.size());
    // Few candidates, and the first within the radius usually comes early:
    // take the lowest left each time rather than sorting them all.
    for (auto left = candidates_.begin(); left != candidates_.end(); ++left) {
        std::iter_swap(left, std::min_element(left, candidates_.end()));
        const ObjectBlock* other = objects_[*left];
        const DistanceBearing toOther = host_->DistanceAndBearing(own->position, other->position);
        if (toOther.distance <= settings_.radius) {
            return PointsMoreDirectly(toOther.bearing, own->position.heading,
                                      other->position.heading);
        }
    }
    return false;
}

}  // namespace aerolane::nexus
