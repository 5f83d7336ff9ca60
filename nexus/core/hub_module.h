// The process's one hub, wired to the bound host and the system, and the
// entries the host calls.
#pragma once

#include <cstdint>

#include "nexus/core/client_descriptors.h"
#include "nexus/core/hub.h"
#include "nexus/core/hub_timer.h"
#include "nexus/core/hub_trace.h"
#include "nexus/menu/menu_item_table.h"
#include "nexus/scene/scene_objects.h"
#include "nexus/scripts/script_threads.h"
#include "siminterface/linkage.h"

namespace aerolane::nexus {

Hub& TheHub();
SceneObjectList& TheScene();
// The client menu items services 0-2 act on.
MenuItemTable& TheMenuItems();
HubTimer& TheHubTimer();
// Notes for a test bench hosting the hub; dropped in the simulator.
HubTrace& TheHubTrace();
// Script threads and the scripts services 6-9, menu items and motion
// programs run.
ScriptThreads& TheScripts();
// The clients service 33 asks about.
ClientDescriptors& TheClients();

std::int32_t SIMCALL NexusInit();
std::int32_t SIMCALL NexusDeinit();
void SIMCALL OnPeriodicCheck();
void SIMCALL OnSceneDraw();
void SIMCALL OnSceneFrame();
void SIMCALL OnTimer();
void ToggleMainSwitch();

}  // namespace aerolane::nexus
