// Services 0, 1 and 2 of the hub's table: client menu items.
#pragma once

#include <cstdint>

#include "nexus/menu/menu_item_table.h"
#include "siminterface/linkage.h"

namespace aerolane::nexus::services {

// The table keeps the text pointer itself, so the string must outlive the item.
std::uint32_t SIMCALL AddMenuItem(std::uint32_t parent, const char* text, const void* handler,
                                  std::uint32_t flags);
// Handler and flags are replaced outright; only a null newText keeps the old value.
std::uint32_t SIMCALL ChangeMenuItem(std::uint32_t parent, const char* text, const char* newText,
                                     const void* newHandler, std::uint32_t newFlags,
                                     MenuItemBefore* before);
// A non-null text decides alone, and slot is then ignored.
std::int32_t SIMCALL RemoveMenuItem(std::uint32_t parent, const char* text, std::uint32_t slot);

}  // namespace aerolane::nexus::services
