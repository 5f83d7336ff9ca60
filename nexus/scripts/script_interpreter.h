// The script interpreter: runs one thread's instructions from its ip, in
// thread mode until one waits or yields, or in synchronous mode (waits
// skipped) to the end.
//
// A descriptor's script is outside input and runs through BoundedMemory.
// Each refusal ends the script: in thread mode RunThread returns 0 and the
// thread is stopped, in synchronous mode the run ends and the caller goes
// on. Refused are an instruction that is not wholly inside the bounds
// (a jump or a step out of the body included), a length of 0 or below (or
// shorter than the header or than its opcode's fields), and any text,
// variable, block or object an instruction names that is not inside the
// bounds. A run also ends after kScriptInstructionsPerRun instructions
// without a wait (a loop would hang the simulator), and a nested 0x0800
// deeper than kScriptNesting is skipped.
#pragma once

#include <cstdint>

#include "nexus/core/hub_seams.h"
#include "nexus/core/hub_timer.h"
#include "nexus/core/hub_trace.h"
#include "nexus/layout/script_layout.h"
#include "nexus/scene/client_memory.h"
#include "nexus/scene/host_object_select.h"
#include "nexus/scene/motion_seam.h"
#include "nexus/scene/scene_host.h"
#include "nexus/scripts/script_runner.h"
#include "nexus/scripts/script_seams.h"

namespace aerolane::nexus {

inline constexpr int kScriptInstructionsPerRun = 16384;
inline constexpr int kScriptNesting = 8;

struct ScriptParts {
    ClientMemory& memory;  // all of client memory; runs narrow it to their bounds
    SceneHost& host;
    SceneAccess& scene;
    ScriptServices& services;
    ClientRegistry& clients;
    HostObjects& hostObjects;
    HubTimer& timer;
    // Told of threads starting, waking and stopping; none in the simulator.
    HubTrace* trace = nullptr;
};

// One top-level run and the runs nested in it: what is left of the
// instruction budget, and whether the body it runs in went away.
struct RunControl {
    ScriptBounds bounds;
    int budget = kScriptInstructionsPerRun;
    int depth = 0;
    bool cancelled = false;
};

// What a run asks of the thread lists and the hub's script state.
class ScriptContext {
public:
    virtual ~ScriptContext() = default;
    // Inside the outer run's bounds, budget and cancellation.
    virtual void RunNested(Address script, RunControl& control) = 0;
    virtual void StartThread(Address start, Address relocation, Address takeoff,
                             ScriptBounds bounds) = 0;
    virtual std::int32_t StopThread(Address start) = 0;
    virtual std::int32_t WakeThread(Address start, std::uint32_t flags) = 0;
    // count 0 = no region table.
    virtual void SetRegionTable(Address entries, std::uint32_t count, ScriptBounds bounds) = 0;
    // The user aircraft was placed: its position is the last one now.
    virtual void UserPlaced() = 0;
    virtual std::uint32_t& GroundCounter() = 0;
};

// HeadingMatches over the user heading's high word in the data block.
bool HeadingMatches(aerolane::ByteSpan dataBlock, std::uint32_t heading);

// 1 while the thread lives (its ip stored), 0 at its end or a refusal.
std::int32_t InterpretThread(ThreadRecord& thread, bool synchronous, const ScriptParts& parts,
                             ScriptContext& context, RunControl& control);

}  // namespace aerolane::nexus
