// The collision check of one frame step through a grid over the movers'
// positions: the same answer as the plain loop (MustYield), found without
// asking the host for the distance to every other mover.
//
// What it assumes of the host's distance: near the movers it is a plane
// distance after scaling, or close to one. The scale (latitude and
// longitude units per distance unit) is measured with DistanceAndBearing
// at the northern and southern edge of the movers, and the host's shape in
// six directions between the axes, when the index is built: where the host
// is shorter on a diagonal than the scales predict (a square distance is
// 0.7 of the plane one there), the reach grows by as much. The grid and the
// pruning leave out only what lies beyond the radius by that reach, with 5%
// to spare for the host falling short between the directions measured, and
// every mover left in is still decided by DistanceAndBearing, in list
// order. Where the assumption cannot be trusted the plain loop answers
// instead: few movers, movers near a pole, spread so wide that the two
// measured scales disagree, a host whose scale cannot be measured or whose
// shape is less than half a plane distance.
//
// It also assumes that AdvanceMover moves only its own mover's object and
// changes no object's flags, and that Moved is called after each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "nexus/core/hub_settings.h"
#include "nexus/layout/scene_layout.h"
#include "nexus/scene/collision_check.h"
#include "nexus/scene/scene_host.h"

namespace aerolane::nexus {

class CollisionIndex {
public:
    // Below this many movers the plain loop is as fast.
    static constexpr std::size_t kDefaultMinMovers = 24;

    explicit CollisionIndex(std::size_t minMovers = kDefaultMinMovers) : minMovers_(minMovers) {}

    // Before the sub-steps of a frame: `objects` as for MustYield, held
    // until the next Build.
    void Build(std::span<const ObjectBlock* const> objects, const CollisionSettings& settings,
               SceneHost& host);

    // MustYield(objects, index, user, settings, host), with the arguments of
    // Build.
    bool MustYield(std::size_t index, const CollisionUser& user);

    // After AdvanceMover of the mover at `index`.
    void Moved(std::size_t index);

    // False when the plain loop answers for this frame step.
    bool Indexed() const { return indexed_; }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFU;
    static constexpr std::uint64_t kFirstProbe = std::uint64_t{1} << 32;
    static constexpr std::uint32_t kStray = 0x80000000U;
    static constexpr std::size_t kMostStrays = 16;

    struct Point {
        double north;  // distance units from the reference, by the measured scale
        double east;
    };

    bool Measure();
    double Shape(const aerolane::PositionRecord& at, std::uint32_t radius) const;
    bool Lay(std::size_t count);
    Point Locate(const aerolane::PositionRecord& position) const;
    std::uint32_t CellOf(const Point& point) const;
    std::size_t Row(double north) const;
    std::size_t Column(double east) const;
    bool InReach(const Point& a, const Point& b) const;
    void File();

    std::size_t minMovers_;
    std::span<const ObjectBlock* const> objects_;
    CollisionSettings settings_{};
    SceneHost* host_ = nullptr;
    bool indexed_ = false;

    // Offsets that gave the host's scale last time: south and north edge,
    // latitude then longitude.
    std::array<std::uint64_t, 4> probes_{kFirstProbe, kFirstProbe, kFirstProbe, kFirstProbe};
    aerolane::PositionRecord reference_{};
    double northPerUnit_ = 0;  // distance units per latitude unit (32.32)
    double eastPerUnit_ = 0;   // distance units per longitude unit (32.32)
    double reach_ = 0;         // the radius, and what the host's shape asks
    double cell_ = 0;          // at least the reach
    double perCell_ = 0;
    double rowLimit_ = 0;
    double columnLimit_ = 0;
    double originNorth_ = 0;
    double originEast_ = 0;
    std::size_t rows_ = 0;
    std::size_t columns_ = 0;

    struct Filed {
        Point point;
        std::uint32_t index;
    };
    // The movers' points as last seen, and where each is filed (kNone: it
    // is not; kStray set: among the strays).
    std::vector<Point> points_;
    std::vector<std::uint32_t> cellOf_;
    std::vector<std::uint32_t> slots_;
    std::vector<std::uint32_t> starts_;  // of each cell in filed_, and the end
    std::vector<Filed> filed_;
    std::vector<Filed> strays_;  // left their cell since they were filed
    std::vector<std::uint32_t> candidates_;
};

}  // namespace aerolane::nexus
