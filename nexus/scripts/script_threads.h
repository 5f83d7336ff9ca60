// Script threads: the thread list and the pending list (host record lists
// of 20-byte records), the timer tick's script steps (regions, take-off,
// relocation, pending changes, the threads' runs) and the entries services
// 6 to 9, menu items and motion programs reach.
//
// Each thread's bounds live beside the list, keyed by its id, and the
// pending adds' bounds beside the pending list in the same order. A body's
// bounds become known when a script of it first runs; a script handed in
// without bounds (a menu item's handler, a motion program's script) runs
// inside the known body that holds it, and unbounded only outside them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "nexus/core/hub_timer.h"
#include "nexus/scene/record_store.h"
#include "nexus/scripts/script_interpreter.h"
#include "nexus/scripts/script_runner.h"

namespace aerolane::nexus {

class ScriptThreads final : public ScriptRunner, public TimerThreads, private ScriptContext {
public:
    // Joins the timer's tick.
    ScriptThreads(const ScriptParts& parts, RecordStore& threads, RecordStore& pending);

    // ScriptRunner: a descriptor's script, inside `bounds`.
    std::int32_t RunScript(Address script, ScriptBounds bounds) override;
    // Also cancels a run inside the body, forgets a region table there and
    // the sounds of queued messages named there.
    void StopScriptsIn(ScriptBounds bounds) override;

    // Scripts without bounds of their own (services 6-9, menu items,
    // motion programs). Each returns 1.
    std::int32_t RunScriptAt(Address script);
    std::int32_t StartThread(Address start, Address relocation, Address takeoff);
    // A descriptor's thread, inside `bounds`.
    void StartThread(Address start, Address relocation, Address takeoff,
                     ScriptBounds bounds) override;
    std::int32_t StopThread(Address start) override;
    std::int32_t WakeThread(Address start, std::uint32_t flags) override;

    // The known body holding `address`, else unbounded.
    ScriptBounds BoundsOf(Address address) const;

    // RunThread: 1 while alive, 0 at its end.
    std::int32_t RunThread(ThreadRecord& thread, bool synchronous, ScriptBounds bounds);

    // TimerThreads.
    void Tick() override;
    bool Idle() const override;
    void StopAll() override;

    std::uint32_t ThreadCount() const { return threads_.Count(); }
    std::optional<ThreadRecord> Thread(std::uint32_t index);
    std::uint32_t PendingCount() const { return pending_.Count(); }
    bool TakeoffLatch() const { return takeoffLatch_; }
    std::uint32_t GroundCount() const { return groundCounter_; }

private:
    struct RegionTable {
        Address entries = 0;
        std::uint32_t count = 0;
        ScriptBounds bounds;
    };

    // ScriptContext.
    void RunNested(Address script, RunControl& control) override;
    void SetRegionTable(Address entries, std::uint32_t count, ScriptBounds bounds) override;
    void UserPlaced() override;
    std::uint32_t& GroundCounter() override { return groundCounter_; }

    void KnowBody(ScriptBounds bounds);
    std::int32_t RunTopLevel(Address script, ScriptBounds bounds);
    void AppendPending(const PendingChange& change, ScriptBounds bounds);
    std::optional<std::uint32_t> FindThread(Address id);
    std::vector<Address> ThreadIds();
    void RememberUserPosition();
    void CheckRegions();
    void CheckTakeoff();
    void RunOnceScripts(Address ThreadRecord::*script);
    // False when the tick skips to the message queue.
    bool CheckRelocation();
    void ApplyPending();
    void RunThreads();
    void Note(HubTraceEvent event, Address id);

    ScriptParts parts_;
    RecordStore& threads_;
    RecordStore& pending_;
    std::map<Address, ScriptBounds> threadBounds_;
    std::vector<ScriptBounds> pendingBounds_;
    std::vector<ScriptBounds> bodies_;
    std::vector<RunControl*> running_;
    RegionTable regions_;
    aerolane::PositionRecord lastUser_{};
    bool takeoffLatch_ = false;
    std::uint32_t groundCounter_ = 0;
};

}  // namespace aerolane::nexus
