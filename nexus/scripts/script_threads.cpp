/*
 * Keeps the script threads and runs them from a timer tick. Starts and stops wait in a pending
 * list, which a later tick applies in order before it runs the threads. Records live in the two
 * stores and their bounds beside them, by thread id in threadBounds_ and by index in
 * pendingBounds_, so both sides must change together. Scripts run at once use the same interpreter
 * with a temporary record. Since a script's body can go away while it runs, top-level runs are
 * listed in running_ and can be cancelled.
 */
#include "nexus/scripts/script_threads.h"

#include <algorithm>
#include <cstring>

#include "common/byte_order.h"
#include "nexus/scripts/bounded_memory.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace {

namespace data = aerolane::sim::data;

template <typename Record>
Record Load(const std::uint8_t* p) {
    Record r{};
    std::memcpy(&r, p, sizeof r);
    return r;
}

template <typename Record>
void Save(std::uint8_t* p, const Record& r) {
    std::memcpy(p, &r, sizeof r);
}

template <typename T>
T Read(aerolane::ByteSpan block, std::size_t offset) {
    return aerolane::LoadLE<T>(block, offset).value_or(0);
}

// Ranges are half open: 0x100 to 0x200 and 0x200 to 0x300 only touch and do not overlap. An
// unbounded range overlaps nothing.
bool Overlap(ScriptBounds a, ScriptBounds b) {
    return !a.Unbounded() && !b.Unbounded() && a.begin < b.end && b.begin < a.end;
}

bool Inside(ScriptBounds bounds, Address address) {
    return bounds.begin <= address && address < bounds.end;
}

constexpr std::uint32_t kWakeRequested = 0x01;
constexpr std::uint32_t kWakeCountdown = 0x08;

}  // namespace

ScriptThreads::ScriptThreads(const ScriptParts& parts, RecordStore& threads, RecordStore& pending)
    : parts_(parts), threads_(threads), pending_(pending) {
    parts_.timer.UseThreads(*this);
}

std::int32_t ScriptThreads::RunScript(Address script, ScriptBounds bounds) {
    return RunTopLevel(script, bounds);
}

std::int32_t ScriptThreads::RunScriptAt(Address script) {
    return RunTopLevel(script, BoundsOf(script));
}

std::int32_t ScriptThreads::RunTopLevel(Address script, ScriptBounds bounds) {
    KnowBody(bounds);
    ThreadRecord temporary{script, script, 0, 0, 0};
    RunThread(temporary, true, bounds);
    return 1;
}

std::int32_t ScriptThreads::RunThread(ThreadRecord& thread, bool synchronous, ScriptBounds bounds) {
    // The control lives in this stack frame and is listed only during the run, so StopScriptsIn
    // and StopAll can cancel it from inside a call the script made. Runs can stack up; the last
    // one pushed ends first.
    RunControl control;
    control.bounds = bounds;
    running_.push_back(&control);
    const std::int32_t alive = InterpretThread(thread, synchronous, parts_, *this, control);
    running_.pop_back();
    return alive;
}

// Nested runs share the outer run's budget and cancellation.
void ScriptThreads::RunNested(Address script, RunControl& control) {
    // Depth counts the nested runs now open, not their total: eight may be open, a ninth returns
    // without running, and each return frees a level.
    if (control.depth >= kScriptNesting) {
        return;
    }
    ++control.depth;
    ThreadRecord temporary{script, script, 0, 0, 0};
    InterpretThread(temporary, true, parts_, *this, control);
    --control.depth;
}

std::int32_t ScriptThreads::StartThread(Address start, Address relocation, Address takeoff) {
    StartThread(start, relocation, takeoff, BoundsOf(start));
    return 1;
}

void ScriptThreads::StartThread(Address start, Address relocation, Address takeoff,
                                ScriptBounds bounds) {
    KnowBody(bounds);
    AppendPending({start, start, relocation, takeoff, 1}, bounds);
    // When this returns true, the present position becomes the reference, so the next relocation
    // check does not measure from an old or zero one.
    if (parts_.timer.EnsureAttached()) {
        RememberUserPosition();
    }
}

std::int32_t ScriptThreads::StopThread(Address start) {
    AppendPending({start, 0, 0, 0, 0}, {});
    return 1;
}

void ScriptThreads::AppendPending(const PendingChange& change, ScriptBounds bounds) {
    std::uint8_t* p = pending_.Append();
    if (p == nullptr) {
        return;
    }
    Save(p, change);
    // Pushed only after the record was appended, so index i means the same change in both lists.
    pendingBounds_.push_back(bounds);
}

std::int32_t ScriptThreads::WakeThread(Address start, std::uint32_t flags) {
    // Both bits are needed: flags 0x09 wake a thread, 0x01 or 0x08 alone do nothing. A wake only
    // ends a countdown still running; the thread itself runs when RunThreads next reaches it.
    if ((flags & kWakeRequested) == 0 || (flags & kWakeCountdown) == 0) {
        return 1;
    }
    if (const std::optional<std::uint32_t> index = FindThread(start)) {
        std::uint8_t* p = threads_.At(*index);
        ThreadRecord t = Load<ThreadRecord>(p);
        if (t.countdown > 0) {
            t.countdown = 0;
            Save(p, t);
            Note(HubTraceEvent::kThreadWoken, start);
        }
    }
    return 1;
}

void ScriptThreads::SetRegionTable(Address entries, std::uint32_t count, ScriptBounds bounds) {
    regions_ = count == 0 ? RegionTable{} : RegionTable{entries, count, bounds};
}

void ScriptThreads::UserPlaced() {
    RememberUserPosition();
}

void ScriptThreads::StopScriptsIn(ScriptBounds bounds) {
    if (bounds.Unbounded()) {
        return;  // a body always ends somewhere; nothing is inside "everything"
    }
    for (std::uint32_t i = threads_.Count(); i-- > 0;) {
        const Address id = Load<ThreadRecord>(threads_.At(i)).id;
        const auto known = threadBounds_.find(id);
        // A thread goes if its start lies in the body or if the bounds it was started with overlap
        // the body, which also catches a start address outside those bounds.
        if (Inside(bounds, id) ||
            (known != threadBounds_.end() && Overlap(known->second, bounds))) {
            threads_.Remove(i);
            threadBounds_.erase(id);
            Note(HubTraceEvent::kThreadStopped, id);
        }
    }
    for (std::uint32_t i = pending_.Count(); i-- > 0;) {
        const Address id = Load<PendingChange>(pending_.At(i)).id;
        if (Inside(bounds, id) || Overlap(pendingBounds_[i], bounds)) {
            pending_.Remove(i);
            pendingBounds_.erase(pendingBounds_.begin() + i);
        }
    }
    if (regions_.count != 0 &&
        (Inside(bounds, regions_.entries) || Overlap(regions_.bounds, bounds))) {
        regions_ = {};
    }
    std::erase_if(bodies_, [&](ScriptBounds b) { return Overlap(b, bounds); });
    const std::size_t size = bounds.end > bounds.begin ? bounds.end - bounds.begin : 0;
    if (const std::uint8_t* bytes = parts_.memory.Bytes(bounds.begin, size)) {
        parts_.timer.ForgetSoundsIn(bytes, size);  // queued by the body's scripts
    }
    for (RunControl* run : running_) {
        if (Overlap(run->bounds, bounds)) {
            run->cancelled = true;
        }
    }
}

ScriptBounds ScriptThreads::BoundsOf(Address script) const {
    // KnowBody keeps the bodies from overlapping, so at most one can match.
    for (const ScriptBounds b : bodies_) {
        if (Inside(b, script)) {
            return b;
        }
    }
    return {};
}

// A body loaded again may sit where an older one was: the newer wins.
void ScriptThreads::KnowBody(ScriptBounds bounds) {
    if (bounds.Unbounded() || std::ranges::find(bodies_, bounds) != bodies_.end()) {
        return;
    }
    std::erase_if(bodies_, [&](ScriptBounds b) { return Overlap(b, bounds); });
    bodies_.push_back(bounds);
}

std::optional<std::uint32_t> ScriptThreads::FindThread(Address id) {
    for (std::uint32_t i = 0; i < threads_.Count(); ++i) {
        if (Load<ThreadRecord>(threads_.At(i)).id == id) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<Address> ScriptThreads::ThreadIds() {
    // Callers run scripts while walking this copy; ids stay meaningful when threads come and go,
    // indexes do not.
    std::vector<Address> ids;
    ids.reserve(threads_.Count());
    for (std::uint32_t i = 0; i < threads_.Count(); ++i) {
        ids.push_back(Load<ThreadRecord>(threads_.At(i)).id);
    }
    return ids;
}

std::optional<ThreadRecord> ScriptThreads::Thread(std::uint32_t index) {
    const std::uint8_t* p = threads_.At(index);
    if (p == nullptr) {
        return std::nullopt;
    }
    return Load<ThreadRecord>(p);
}

void ScriptThreads::RememberUserPosition() {
    const aerolane::ByteSpan block = parts_.host.DataBlock();
    lastUser_ = {};
    lastUser_.latitude = Read<std::int64_t>(block, data::kUserPosition);
    lastUser_.longitude = Read<std::int64_t>(block, data::kUserPosition + 8);
    lastUser_.altitude = Read<std::int64_t>(block, data::kUserAltitude);
}

// Steps 2 to 7 of the tick; the timer steps the message queue after them.
void ScriptThreads::Tick() {
    // The order matters: CheckRegions writes the region code that CheckTakeoff reads, and
    // CheckRelocation must measure from the old position before RememberUserPosition replaces it.
    // When CheckRelocation returns false, the old position and the pending changes are kept for a
    // later tick.
    CheckRegions();
    CheckTakeoff();
    if (!CheckRelocation()) {
        return;
    }
    RememberUserPosition();
    ApplyPending();
    RunThreads();
}

bool ScriptThreads::Idle() const {
    return threads_.Count() == 0 && pending_.Count() == 0;
}

void ScriptThreads::StopAll() {
    threads_.Free();
    pending_.Free();
    threadBounds_.clear();
    pendingBounds_.clear();
    bodies_.clear();
    regions_ = {};
    takeoffLatch_ = false;
    groundCounter_ = 0;
    for (RunControl* run : running_) {
        run->cancelled = true;
    }
}

// The table lives in the script that set it; a table no longer inside its
// bounds is forgotten.
void ScriptThreads::CheckRegions() {
    const aerolane::MutableByteSpan block = parts_.host.DataBlock();
    // Regions are looked up only on the ground. Once the user is airborne this method leaves the
    // last code alone, so CheckTakeoff can still find it.
    if (regions_.count == 0 || Read<std::uint8_t>(block, data::kUserOnGround) == 0) {
        return;
    }
    BoundedMemory memory(parts_.memory, regions_.bounds);
    const std::uint8_t* entries =
        memory.Bytes(regions_.entries, std::size_t{regions_.count} * script::kRegionEntrySize);
    if (entries == nullptr) {
        regions_ = {};
        return;
    }
    const auto latitude = Read<std::int32_t>(block, data::kUserLatitudeInt);
    const auto longitude = Read<std::int32_t>(block, data::kUserLongitudeInt);
    std::optional<std::uint32_t> code;
    // Both ends of each range count, and the loop goes on after a match, so where entries overlap
    // the last one wins.
    for (std::uint32_t i = 0; i < regions_.count; ++i) {
        const std::uint8_t* e = entries + std::size_t{i} * script::kRegionEntrySize;
        const auto field = [e](std::size_t at) {
            return aerolane::LoadLEUnchecked<std::int32_t>(e + at);
        };
        if (field(4) <= latitude && latitude <= field(8) && field(12) <= longitude &&
            longitude <= field(16)) {
            code = aerolane::LoadLEUnchecked<std::uint32_t>(e);
        }
    }
    if (code && *code != 0) {
        aerolane::StoreLE<std::uint8_t>(block, data::kRegionCode, static_cast<std::uint8_t>(*code));
    }
}

// The latch holds while the user is airborne in a region, so each
// take-off runs the scripts once.
// Runs each thread's take-off or relocation script; each is cleared before
// it runs, so it runs once.
void ScriptThreads::RunOnceScripts(Address ThreadRecord::*script) {
    for (const Address id : ThreadIds()) {
        const std::optional<std::uint32_t> index = FindThread(id);
        if (!index) {
            continue;
        }
        std::uint8_t* p = threads_.At(*index);
        ThreadRecord t = Load<ThreadRecord>(p);
        if (t.*script == 0) {
            continue;
        }
        const Address once = t.*script;
        t.*script = 0;
        Save(p, t);
        const auto known = threadBounds_.find(id);
        RunTopLevel(once, known != threadBounds_.end() ? known->second : ScriptBounds{});
    }
}

void ScriptThreads::CheckTakeoff() {
    const aerolane::ByteSpan block = parts_.host.DataBlock();
    const bool airborneInRegion = Read<std::uint16_t>(block, data::kRegionCode) != 0 &&
                                  Read<std::uint16_t>(block, data::kUserGroundState) == 0;
    if (!airborneInRegion) {
        takeoffLatch_ = false;
        return;
    }
    if (takeoffLatch_) {
        return;
    }
    RunOnceScripts(&ThreadRecord::takeoffScript);
    takeoffLatch_ = true;
}

bool ScriptThreads::CheckRelocation() {
    const aerolane::ByteSpan block = parts_.host.DataBlock();
    const aerolane::PositionRecord user =
        aerolane::LoadPositionRecord(block, data::kUserPosition).value_or(lastUser_);
    const DistanceBearing moved = parts_.host.DistanceAndBearing(user, lastUser_);
    // A set relocating flag, or a move beyond kRelocationDistance since the last remembered
    // position, counts as a relocation. The tick then goes on even if kSkipThreads is set; that
    // flag ends the tick only when there was no relocation.
    if (Read<std::uint16_t>(block, data::kRelocating) == 0 &&
        moved.distance <= script::kRelocationDistance) {
        return Read<std::uint8_t>(block, data::kSkipThreads) == 0;
    }
    RunOnceScripts(&ThreadRecord::relocationScript);
    return true;
}

void ScriptThreads::ApplyPending() {
    while (pending_.Count() > 0) {
        const PendingChange change = Load<PendingChange>(pending_.At(0));
        const ScriptBounds bounds = pendingBounds_.front();
        // The entry leaves both lists before it is applied. Changes go oldest first, so a start
        // followed by a stop of the same id leaves no thread.
        pending_.Remove(0);
        pendingBounds_.erase(pendingBounds_.begin());
        const std::optional<std::uint32_t> existing = FindThread(change.id);
        if (change.add == 0) {
            if (existing) {
                threads_.Remove(*existing);
                threadBounds_.erase(change.id);
                Note(HubTraceEvent::kThreadStopped, change.id);
            }
            continue;
        }
        // A start for an id already in the list is dropped: the thread keeps its ip, countdown and
        // bounds. To restart it, a stop must be queued first.
        if (existing) {
            continue;
        }
        std::uint8_t* p = threads_.Append();
        if (p == nullptr) {
            continue;
        }
        // The thread begins at its id with no countdown, so RunThreads gives it a first turn in
        // this same tick.
        Save(p,
             ThreadRecord{change.id, change.id, change.relocationScript, change.takeoffScript, 0});
        threadBounds_[change.id] = bounds;
        Note(HubTraceEvent::kThreadStarted, change.id);
    }
}

void ScriptThreads::Note(HubTraceEvent event, Address id) {
    if (parts_.trace != nullptr) {
        parts_.trace->Note(event, id, 0, nullptr);
    }
}

// Runs may start, stop and (through other modules) free threads: each one
// is looked up again by id before and after its run.
void ScriptThreads::RunThreads() {
    const auto rate =
        static_cast<std::int32_t>(Read<std::uint16_t>(parts_.host.DataBlock(), data::kRate));
    for (const Address id : ThreadIds()) {
        std::optional<std::uint32_t> index = FindThread(id);
        if (!index) {
            continue;
        }
        ThreadRecord t = Load<ThreadRecord>(threads_.At(*index));
        // The tick that brings a countdown to 0 or below does not yet run the thread: 40 at rate
        // 18 goes to 22, 4 and -14, and the fourth tick runs it.
        if (t.countdown > 0) {
            t.countdown -= rate;
            Save(threads_.At(*index), t);
            continue;
        }
        const auto known = threadBounds_.find(id);
        const ScriptBounds bounds = known != threadBounds_.end() ? known->second : ScriptBounds{};
        const std::int32_t alive = RunThread(t, false, bounds);
        index = FindThread(id);
        // The thread ran on a copy. Only ip and countdown are copied back, and only if the record
        // still exists, so a thread removed during its run does not return.
        if (index) {
            ThreadRecord now = Load<ThreadRecord>(threads_.At(*index));
            now.ip = t.ip;
            now.countdown = t.countdown;
            Save(threads_.At(*index), now);
        }
        // The stop is only queued, but ApplyPending comes before RunThreads, so a finished thread
        // is removed before it could get another turn.
        if (alive == 0) {
            StopThread(id);
        }
    }
}

}  // namespace aerolane::nexus
