// The hub's clients, discovered from descriptor files. Discovery and
// activation arrive with the descriptor reader; until then a scan finds no
// clients and succeeds.
#pragma once

#include "nexus/core/hub_seams.h"

namespace aerolane::nexus {

class ClientDescriptors final : public ClientRegistry {
public:
    std::int32_t ScanDescriptors(const char* /*folder*/) override { return 1; }
    void RunActivationCheck() override {}
    void RunSwitchOffScripts() override {}
    void UnloadAllClients() override {}
};

}  // namespace aerolane::nexus
