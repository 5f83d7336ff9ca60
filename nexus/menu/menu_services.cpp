/*
 * Passes the clients' menu calls straight to the one shared item table, whose checks and results
 * apply unchanged.
 */
#include "nexus/menu/menu_services.h"

#include "nexus/core/hub_module.h"

namespace aerolane::nexus::services {

std::uint32_t SIMCALL AddMenuItem(std::uint32_t parent, const char* text, const void* handler,
                                  std::uint32_t flags) {
    return TheMenuItems().Add(parent, text, handler, flags);
}

std::uint32_t SIMCALL ChangeMenuItem(std::uint32_t parent, const char* text, const char* newText,
                                     const void* newHandler, std::uint32_t newFlags,
                                     MenuItemBefore* before) {
    return TheMenuItems().Change(parent, text, newText, newHandler, newFlags, before);
}

std::int32_t SIMCALL RemoveMenuItem(std::uint32_t parent, const char* text, std::uint32_t slot) {
    // The 0 covers every refusal alike: an unknown text, the root, a free slot or one not under
    // the parent.
    return TheMenuItems().Remove(parent, text, slot) ? 1 : 0;
}

}  // namespace aerolane::nexus::services
