// Motion programs that end at once: an object with a program leaves at the
// end of its first frame. Stands in where no interpreter is wired.
#pragma once

#include "nexus/scene/motion_seam.h"

namespace aerolane::nexus {

class NullMotionPrograms final : public MotionPrograms {
public:
    std::int32_t RunMotionProgram(Mover& /*mover*/) override { return 0; }
    void AdvanceMover(Mover& /*mover*/, std::int32_t /*subStep*/) override {}
};

}  // namespace aerolane::nexus
