// The meeting point of the client descriptors and the script interpreter.
// A script from a descriptor body is outside input: it runs inside the
// body it came from and never reads, writes or jumps outside it. Scripts
// other modules hand in through the services are trusted and unbounded.
#pragma once

#include <cstdint>

#include "nexus/layout/scene_layout.h"

namespace aerolane::nexus {

// [begin, end) of client memory a script may touch; end 0 = unbounded.
struct ScriptBounds {
    Address begin = 0;
    Address end = 0;

    bool Unbounded() const { return end == 0; }
    friend bool operator==(const ScriptBounds&, const ScriptBounds&) = default;
};

class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;
    // Runs the script at once to its end (synchronous mode); always 1.
    virtual std::int32_t RunScript(Address script, ScriptBounds bounds) = 0;
    // Forgets every thread and pending change started from scripts inside
    // `bounds`, before the body they run in is freed.
    virtual void StopScriptsIn(ScriptBounds bounds) = 0;
};

}  // namespace aerolane::nexus
