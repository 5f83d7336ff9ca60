// The hub's menu items: 64 slots holding a tree under the root (slot 0, the
// popup's title). Clients add, change and remove items by parent slot and
// text; the texts and handlers stay the clients' memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "nexus/core/hub_seams.h"

namespace aerolane::nexus {

inline constexpr std::uint32_t kMenuSlotCount = 64;
inline constexpr std::uint32_t kMenuRoot = 0;

// The low 16 bits of item flags are the system's menu flags.
inline constexpr std::uint32_t kMenuGrayed = 0x0001;
inline constexpr std::uint32_t kMenuBitmap = 0x0004;
inline constexpr std::uint32_t kMenuChecked = 0x0008;
inline constexpr std::uint32_t kMenuPopup = 0x0010;
inline constexpr std::uint32_t kMenuOwnerDraw = 0x0100;
inline constexpr std::uint32_t kMenuSeparator = 0x0800;
inline constexpr std::uint32_t kMenuSystemFlags = 0xFFFF;
// The hub's own bits above them.
inline constexpr std::uint32_t kItemScript = 0x10000;
inline constexpr std::uint32_t kItemEnabledWhenOff = 0x20000;
inline constexpr std::uint32_t kItemSound = 0x40000;
inline constexpr std::uint32_t kItemQueryOnly = 0x80000;

// In a result of Add: the text was already there. In a parent: ignored.
inline constexpr std::uint32_t kItemExisted = 0x10000;

// One slot as a client's item function sees it (it gets the slot's address).
struct MenuSlot {
    const char* text;  // nullptr = free
    const void* handler;
    std::uint32_t firstChild;
    std::uint32_t nextSibling;
    std::uint32_t itemFlags;
};

// What ChangeMenuItem reports of the item before the change.
struct MenuItemBefore {
    const char* text;
    const void* handler;
    std::uint32_t itemFlags;
};

#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(MenuSlot) == 20);
static_assert(offsetof(MenuSlot, text) == 0);
static_assert(offsetof(MenuSlot, handler) == 4);
static_assert(offsetof(MenuSlot, firstChild) == 8);
static_assert(offsetof(MenuSlot, nextSibling) == 12);
static_assert(offsetof(MenuSlot, itemFlags) == 16);
static_assert(sizeof(MenuItemBefore) == 12);
static_assert(offsetof(MenuItemBefore, itemFlags) == 8);
#endif

class MenuItemTable {
public:
    explicit MenuItemTable(MenuSound& sound);

    // The popup's title; it lives in the caller's memory, like item texts.
    void SetRootTitle(const char* title);

    // The child of `parent` with exactly this text; 0 = none.
    std::uint32_t FindChild(std::uint32_t parent, const char* text) const;
    // Slot, slot | kItemExisted when the text is already under the parent, 0 = failure.
    std::uint32_t Add(std::uint32_t parent, const char* text, const void* handler,
                      std::uint32_t flags);
    // Slot or 0.
    std::uint32_t Change(std::uint32_t parent, const char* text, const char* newText,
                         const void* newHandler, std::uint32_t newFlags, MenuItemBefore* before);
    // By text when given, else by slot; a popup goes with its whole subtree.
    bool Remove(std::uint32_t parent, const char* text, std::uint32_t slot);
    // Frees every item under the root.
    void Clear();

    bool InUse(std::uint32_t slot) const {
        return slot < kMenuSlotCount && slots_[slot].text != nullptr;
    }
    const MenuSlot& Slot(std::uint32_t slot) const { return slots_[slot]; }
    MenuSlot& Slot(std::uint32_t slot) { return slots_[slot]; }
    // Slots in use, the root included.
    std::uint32_t Used() const { return used_; }
    // Counts the takes and frees of a slot, so a popup built earlier can
    // tell whether the slot still holds the item it shows.
    std::uint32_t Generation(std::uint32_t slot) const { return generations_[slot]; }

private:
    // The slot of a parent argument that can hold children, else none.
    bool IsParent(std::uint32_t slot) const;
    std::uint32_t LowestFree() const;
    void AppendChild(std::uint32_t parent, std::uint32_t child);
    // False when `child` is not under `parent`.
    bool Unlink(std::uint32_t parent, std::uint32_t child);
    void FreeSubtree(std::uint32_t slot);

    std::array<MenuSlot, kMenuSlotCount> slots_{};
    std::array<std::uint32_t, kMenuSlotCount> generations_{};
    std::uint32_t used_ = 1;
    MenuSound& sound_;
};

}  // namespace aerolane::nexus
