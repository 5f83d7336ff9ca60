// What motion programs start among the scripts, threads and messages: the
// real calls behind the seam they left. Their scripts and texts run inside
// the known body that holds them (BoundsOf), unbounded outside any.
#pragma once

#include <cstdint>

#include "nexus/scene/client_memory.h"
#include "nexus/scene/motion_seam.h"
#include "nexus/scripts/script_seams.h"
#include "nexus/scripts/script_threads.h"

namespace aerolane::nexus {

class ScriptMotionEffects final : public MotionEffects {
public:
    ScriptMotionEffects(ScriptThreads& threads, HubTimer& timer, ScriptServices& services,
                        ClientMemory& memory)
        : threads_(threads), timer_(timer), services_(services), memory_(memory) {}

    void RunScript(Address script) override { threads_.RunScriptAt(script); }
    void StartThread(Address start, Address relocation, Address takeoff) override {
        threads_.StartThread(start, relocation, takeoff);
    }
    void StopThread(Address script) override { threads_.StopThread(script); }
    void WakeThread(Address reference, std::uint32_t flags) override {
        threads_.WakeThread(reference, flags);
    }
    // A text or sound that does not end inside its body is left out.
    void QueueMessage(std::uint32_t seconds, Address text, Address sound) override;
    // Fields as script instruction 0x0406; nothing when one is not mapped.
    void CallModuleService(Address instruction) override;

private:
    const char* Text(Address address);

    ScriptThreads& threads_;
    HubTimer& timer_;
    ScriptServices& services_;
    ClientMemory& memory_;
};

}  // namespace aerolane::nexus
