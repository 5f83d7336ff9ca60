// A full drawing pass on several threads. The object list is cut into
// consecutive runs of about equal work; the first run is drawn on the
// picture itself and each later one on a clear layer of its own, at the same
// time; then the layers are laid over the picture in list order. The map's
// pixels are all opaque, so a pixel a later run wrote (alpha not zero)
// replaces what the earlier runs left there, exactly as one pass in list
// order would have it. A pass over a large airport is most of the time to a
// file's first paint, and its line pixels are bound by one core's stores.
#pragma once

#include <QImage>
#include <vector>

#include "tracksmith/views/map_view_core.h"

namespace aerolane::tracksmith {

class MapSplitPass {
public:
    // Below this many objects a pass is drawn on one thread: starting the
    // others and laying their layers over costs more than it saves.
    static constexpr std::size_t kMinimumObjects = kSplitPassMinimumObjects;

    // Draws the map of `core` on `picture`, as MapViewCore::DrawMap does on
    // an image canvas, on at most `threads` threads: fewer when the layers
    // would take more than a few hundred megabytes or cannot be had, one when
    // the picture cannot take the map's own pixels or the airport is small.
    void Draw(MapViewCore& core, QImage& picture, int threads);

    // How many threads the last pass used.
    int LastThreads() const { return lastThreads_; }

private:
    // Makes up to `wanted` layers at the picture's size; how many it got.
    std::size_t TakeLayers(const QImage& picture, int wanted);

    std::vector<QImage> layers_;  // kept between passes: allocating them costs
    std::vector<MapPassPart> parts_;
    int lastThreads_ = 1;
};

// Cuts the `weights` (one per object) into `parts` consecutive runs of about
// equal sum; returns the parts + 1 run bounds, first 0, last weights.size().
std::vector<std::size_t> CutRuns(const std::vector<std::size_t>& weights, std::size_t parts);

}  // namespace aerolane::tracksmith
