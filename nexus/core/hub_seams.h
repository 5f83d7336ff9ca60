// What the hub's start-up, shut-down and main switch drive, each behind a
// narrow interface so the order of the steps is testable without the host.
#pragma once

#include <cstdint>

#include "siminterface/host_services.h"

namespace aerolane::nexus {

using PictureHandle = void*;  // a bitmap; 0 = none

class PictureCache {
public:
    virtual ~PictureCache() = default;
    // Loads the default picture into the cache (its first entry) and returns
    // it; without the file the first entry is "UNKNOWN" with no bitmap.
    virtual PictureHandle LoadDefaultPicture() = 0;
    // Releases every remaining picture and frees the cache.
    virtual void ReleaseAll() = 0;
};

class HubMenu {
public:
    virtual ~HubMenu() = default;
    virtual bool LoadStrings() = 0;
    // Frees the strings block and destroys the hub's popup.
    virtual void FreeStringsAndDestroyPopup() = 0;
};

class ClientRegistry {
public:
    virtual ~ClientRegistry() = default;
    // 0 = out of memory, 1 = done, -1 = done and a client needs the periodic check.
    virtual std::int32_t ScanDescriptors(const char* folder) = 0;
    virtual void RunActivationCheck() = 0;
    virtual void RunSwitchOffScripts() = 0;
    // Unloads every client and frees the client tables.
    virtual void UnloadAllClients() = 0;
};

class SceneObjects {
public:
    virtual ~SceneObjects() = default;
    virtual void StopAll() = 0;
};

// Work driven by the timer event (script threads, on-screen messages).
class TimerWork {
public:
    virtual ~TimerWork() = default;
    // Stops it and detaches its timer handler.
    virtual void StopAll() = 0;
};

class HostEvents {
public:
    virtual ~HostEvents() = default;
    virtual void Add(std::uint32_t event, aerolane::sim::EventHandler handler) = 0;
    virtual void Remove(std::uint32_t event, aerolane::sim::EventHandler handler) = 0;
};

class MainWindowHook {
public:
    virtual ~MainWindowHook() = default;
    // Finds the main window and replaces its window procedure; false when the
    // window has none.
    virtual bool Install() = 0;
    // Puts the previous procedure back, if one was kept.
    virtual void Restore() = 0;
};

class MenuSound {
public:
    virtual ~MenuSound() = default;
    virtual void Play(const char* name) = 0;
    // Stops what plays and what waits; their end reports must not outlive the module.
    virtual void StopAll() = 0;
};

}  // namespace aerolane::nexus
