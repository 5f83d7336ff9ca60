// The scene objects the hub draws and moves. None exist yet, so stopping them
// has nothing to do.
#pragma once

#include "nexus/core/hub_seams.h"

namespace aerolane::nexus {

class SceneObjectList final : public SceneObjects {
public:
    void StopAll() override {}
};

}  // namespace aerolane::nexus
