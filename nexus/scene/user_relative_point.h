// The point a following or attached mover heads for: offsets (north, east,
// altitude, pitch, bank, heading) from the user aircraft, turned with the
// user's heading on request.
#pragma once

#include <cstdint>

#include "common/byte_order.h"
#include "common/position.h"
#include "nexus/scene/scene_host.h"

namespace aerolane::nexus {

enum class UserPointKind { kFollow, kAttach };

// `offsets` as a mover's target holds them, `flags` its segment flags.
// `object` is the object's present position: the point starts as a copy of
// it, so the longitude is scaled at the point's own latitude. Only an
// attached object takes the heading.
aerolane::PositionRecord UserRelativePoint(aerolane::ByteSpan dataBlock, SceneHost& host,
                                           const aerolane::PositionRecord& offsets,
                                           std::uint32_t flags,
                                           const aerolane::PositionRecord& object,
                                           UserPointKind kind);

}  // namespace aerolane::nexus
