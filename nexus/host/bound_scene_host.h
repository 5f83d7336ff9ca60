// The scene's view of the simulator, on the services bound through the
// ImportTable.
#pragma once

#include "nexus/scene/scene_host.h"

namespace aerolane::nexus {

class BoundSceneHost final : public SceneHost {
public:
    aerolane::MutableByteSpan DataBlock() override;
    DistanceBearing DistanceAndBearing(const aerolane::PositionRecord& from,
                                       const aerolane::PositionRecord& to) override;
    void DrawModel(const void* model, const aerolane::PositionRecord& position) override;
    void SinCos(std::uint32_t angle16, std::int32_t& sine, std::int32_t& cosine) override;
    std::int64_t EastToLongitude(std::int64_t east, const aerolane::PositionRecord& at) override;
    std::uint32_t Random16() override;
};

}  // namespace aerolane::nexus
