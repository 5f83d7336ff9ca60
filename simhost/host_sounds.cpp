// Sounds (1/173-179, 39/6): nothing is heard; files are checked, calls are
// recorded, and a started sound ends options.soundFrames frames later, when
// its end handler is called. A sound name is a path relative to the
// simulator folder without extension; its file is name + ".WAV" (a name that
// already ends in ".WAV", any case, is used as it is).
#include <cstring>

#include "common/ascii_case.h"
#include "simhost/host_state.h"

namespace aerolane::simhost {
namespace {

// Keeps a table of loaded sounds by handle and a queue of pending ends, both measured against the
// host's frame counter. Loading checks the file and issues a handle; starting queues an end;
// DeliverSoundEnds later takes the due ends off the queue and calls their handlers. Reloading,
// freeing or restarting a sound drops its queued end, so that handler is not called. RecordSound
// puts these calls in both the log and the sounds list.
std::string SoundFile(const std::string& name) {
    return aerolane::EndsWithNoCase(name, ".WAV") ? name : name + ".WAV";
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

// The meaning of value depends on op: 0 for success and 1 for failure on load, reload and start,
// the level for a volume change, and a plain 0 for free and end.
void HostState::RecordSound(SoundCall::Op op, std::string name, std::uint32_t handle,
                            std::uint32_t value) {
    // Indexed by the numeric value of op, so the order must match the enumerators of
    // SoundCall::Op.
    static constexpr const char* kOps[] = {"load", "reload", "free", "start", "volume", "end"};
    const char* what = kOps[static_cast<int>(op)];
    std::string text =
        std::string("sound ") + what + " #" + std::to_string(handle) + " \"" + name + "\"";
    Event event("sound", "");
    event.Set("op", what).Set("handle", handle).Set("name", name);
    if (op == SoundCall::Op::kLoad || op == SoundCall::Op::kReload) {
        text += value == 0 ? " ok" : " failed: no file " + SoundFile(name);
        event.Set("ok", value == 0);
    } else if (op == SoundCall::Op::kSetVolume) {
        text += " level " + std::to_string(value);
        event.Set("level", value);
    } else if (op == SoundCall::Op::kStart) {
        event.Set("ok", value == 0);
    }
    Record(std::move(event.Text(std::move(text))));
    sounds.push_back({op, std::move(name), handle, value, frame});
}

std::int32_t HostState::LoadSound(const char* name, std::uint32_t, sim::SoundHandle* handle) {
    if (handle == nullptr) {
        return 1;
    }
    *handle = 0;
    const std::string text = name != nullptr ? name : "";
    // An empty name is refused first, as it would otherwise be looked up as a file called ".WAV".
    if (text.empty() || !FileExists(SoundFile(text))) {
        RecordSound(SoundCall::Op::kLoad, text, 0, 1);
        return 1;
    }
    // Handles count up from 1 and are not reused after a free, so a stale handle does not reach a
    // newer sound, and 0 can stand for a failed load.
    const std::uint32_t id = nextSound++;
    soundTable[id] = Sound{text, false};
    *handle = id;
    RecordSound(SoundCall::Op::kLoad, text, id, 0);
    return 0;
}

std::int32_t HostState::ReloadSound(const char* name, std::uint32_t, sim::SoundHandle handle,
                                    std::uint32_t) {
    const std::string text = name != nullptr ? name : "";
    auto it = soundTable.find(handle);
    // A failed reload returns before any change: the old sound stays in the table and its pending
    // end still comes.
    if (it == soundTable.end() || text.empty() || !FileExists(SoundFile(text))) {
        RecordSound(SoundCall::Op::kReload, text, handle, 1);
        return 1;
    }
    // A sound that is replaced stops.
    std::erase_if(soundEnds, [handle](const PendingSoundEnd& e) { return e.handle == handle; });
    it->second = Sound{text, false};
    RecordSound(SoundCall::Op::kReload, text, handle, 0);
    return 0;
}

void HostState::FreeSound(sim::SoundHandle handle) {
    auto it = soundTable.find(handle);
    // Recorded before the erase because the name is read from the table entry; an unknown handle
    // is logged as "?".
    RecordSound(SoundCall::Op::kFree, it != soundTable.end() ? it->second.name : "?", handle, 0);
    if (it != soundTable.end()) {
        soundTable.erase(it);
    }
    std::erase_if(soundEnds, [handle](const PendingSoundEnd& e) { return e.handle == handle; });
}

void HostState::StartSound(sim::SoundHandle handle, sim::SoundEndHandler onEnd) {
    auto it = soundTable.find(handle);
    if (it == soundTable.end()) {
        RecordSound(SoundCall::Op::kStart, "?", handle, 1);
        return;
    }
    // Leaves at most one pending end per handle, so a restart counts its length afresh.
    std::erase_if(soundEnds, [handle](const PendingSoundEnd& e) { return e.handle == handle; });
    it->second.playing = true;
    // At least one frame, so the end falls after the starting frame: started at frame 10, a
    // setting of 0 ends at 11 and a setting of 5 at 15.
    const unsigned length = options.soundFrames == 0 ? 1 : options.soundFrames;
    soundEnds.push_back({handle, onEnd, frame + length});
    RecordSound(SoundCall::Op::kStart, it->second.name, handle, 0);
}

void HostState::SetSoundVolume(sim::SoundHandle handle, std::uint32_t level) {
    auto it = soundTable.find(handle);
    RecordSound(SoundCall::Op::kSetVolume, it != soundTable.end() ? it->second.name : "?", handle,
                level);
}

void HostState::DeliverSoundEnds() {
    // Due ends are moved out of the queue before any handler runs, since a handler may start or
    // free sounds and so change soundEnds during the loop.
    std::vector<PendingSoundEnd> due;
    std::erase_if(soundEnds, [&](const PendingSoundEnd& e) {
        if (e.frame > frame) {
            return false;
        }
        due.push_back(e);
        return true;
    });
    for (const PendingSoundEnd& end : due) {
        // Looked up again for each end, because an earlier handler in this batch may have freed
        // the sound; its end is then skipped.
        auto it = soundTable.find(end.handle);
        if (it == soundTable.end()) {
            continue;
        }
        // Cleared before the handler runs, so a handler that restarts the same sound leaves it
        // marked as playing.
        it->second.playing = false;
        RecordSound(SoundCall::Op::kEnd, it->second.name, end.handle, 0);
        if (end.handler != nullptr) {
            const std::uint32_t args[] = {end.handle};
            CallModule(reinterpret_cast<const void*>(end.handler), args, sim::kStartSound,
                       "sound end handler (given to service 1/176)");
        }
    }
}

}  // namespace aerolane::simhost
