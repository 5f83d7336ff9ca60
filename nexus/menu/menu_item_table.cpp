#include "nexus/menu/menu_item_table.h"

#include <cstring>

#include "nexus/core/hub.h"

namespace aerolane::nexus {
namespace {

constexpr char kNoTitle[] = "";

std::uint32_t SlotOf(std::uint32_t parent) {
    return parent & ~kItemExisted;
}

}  // namespace

MenuItemTable::MenuItemTable(MenuSound& sound) : sound_(sound) {
    // The root is always in use: a free root would let items hang off nothing.
    slots_[kMenuRoot].text = kNoTitle;
    slots_[kMenuRoot].itemFlags = kMenuPopup;
}

void MenuItemTable::SetRootTitle(const char* title) {
    slots_[kMenuRoot].text = title != nullptr ? title : kNoTitle;
}

bool MenuItemTable::IsParent(std::uint32_t slot) const {
    return InUse(slot) && (slots_[slot].itemFlags & kMenuPopup) != 0;
}

std::uint32_t MenuItemTable::FindChild(std::uint32_t parent, const char* text) const {
    parent = SlotOf(parent);
    if (text == nullptr || !IsParent(parent)) {
        return 0;
    }
    for (std::uint32_t child = slots_[parent].firstChild; child != 0;
         child = slots_[child].nextSibling) {
        if (std::strcmp(slots_[child].text, text) == 0) {
            return child;
        }
    }
    return 0;
}

std::uint32_t MenuItemTable::LowestFree() const {
    for (std::uint32_t slot = 0; slot < kMenuSlotCount; ++slot) {
        if (!InUse(slot)) {
            return slot;
        }
    }
    return 0;
}

void MenuItemTable::AppendChild(std::uint32_t parent, std::uint32_t child) {
    std::uint32_t* link = &slots_[parent].firstChild;
    while (*link != 0) {
        link = &slots_[*link].nextSibling;
    }
    *link = child;
}

bool MenuItemTable::Unlink(std::uint32_t parent, std::uint32_t child) {
    for (std::uint32_t* link = &slots_[parent].firstChild; *link != 0;
         link = &slots_[*link].nextSibling) {
        if (*link == child) {
            *link = slots_[child].nextSibling;
            return true;
        }
    }
    return false;
}

std::uint32_t MenuItemTable::Add(std::uint32_t parent, const char* text, const void* handler,
                                 std::uint32_t flags) {
    if (used_ >= kMenuSlotCount) {
        return 0;
    }
    parent = SlotOf(parent);
    // A text marks a slot as used, so an item without one cannot exist; a
    // parent that is free or no popup would hang the item off nothing shown.
    if (text == nullptr || !IsParent(parent)) {
        return 0;
    }
    const std::uint32_t found = FindChild(parent, text);
    if ((flags & kItemQueryOnly) != 0) {
        return found;
    }
    std::uint32_t result = found | kItemExisted;
    if (found == 0) {
        result = LowestFree();
        if (result == 0) {
            return 0;
        }
        MenuSlot& item = slots_[result];
        item = MenuSlot{text, (flags & kMenuSeparator) != 0 ? nullptr : handler, 0, 0, flags};
        AppendChild(parent, result);
        ++generations_[result];
        ++used_;
    }
    if ((flags & kItemSound) != 0) {
        sound_.Play(kMenuSoundName);
    }
    return result;
}

std::uint32_t MenuItemTable::Change(std::uint32_t parent, const char* text, const char* newText,
                                    const void* newHandler, std::uint32_t newFlags,
                                    MenuItemBefore* before) {
    const std::uint32_t found = FindChild(parent, text);
    if (found == 0) {
        return 0;
    }
    MenuSlot& item = slots_[found];
    if (before != nullptr) {
        *before = MenuItemBefore{item.text, item.handler, item.itemFlags};
    }
    if ((newFlags & kItemQueryOnly) != 0) {
        return found;
    }
    // Without a new text the item keeps its own: a slot without text is free,
    // and this one is still linked into the tree.
    if (newText != nullptr) {
        item.text = newText;
    }
    item.handler = (newFlags & kMenuSeparator) != 0 ? nullptr : newHandler;
    item.itemFlags = newFlags;
    if ((newFlags & kItemSound) != 0) {
        sound_.Play(kMenuSoundName);
    }
    return found;
}

void MenuItemTable::FreeSubtree(std::uint32_t slot) {
    // Children go first whatever the flags say now: an item changed from a
    // popup to a plain one keeps its children linked, and they must not stay
    // in use unreachable.
    std::uint32_t child = slots_[slot].firstChild;
    while (child != 0) {
        const std::uint32_t next = slots_[child].nextSibling;
        FreeSubtree(child);
        child = next;
    }
    slots_[slot] = MenuSlot{};
    ++generations_[slot];
    --used_;
}

bool MenuItemTable::Remove(std::uint32_t parent, const char* text, std::uint32_t slot) {
    if (used_ <= 1) {
        return false;
    }
    parent = SlotOf(parent);
    const std::uint32_t item = text != nullptr ? FindChild(parent, text) : SlotOf(slot);
    // A slot given by number must be the parent's child: freeing one linked
    // elsewhere would leave its real parent pointing at a free slot.
    if (item == kMenuRoot || !InUse(item) || !IsParent(parent) || !Unlink(parent, item)) {
        return false;
    }
    FreeSubtree(item);
    return true;
}

void MenuItemTable::Clear() {
    std::uint32_t child = slots_[kMenuRoot].firstChild;
    while (child != 0) {
        const std::uint32_t next = slots_[child].nextSibling;
        FreeSubtree(child);
        child = next;
    }
    slots_[kMenuRoot].firstChild = 0;
}

}  // namespace aerolane::nexus
