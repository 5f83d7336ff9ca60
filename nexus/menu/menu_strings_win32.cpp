/*
 * Packs the menu texts one after another into a single block and remembers where each starts, so
 * one free releases them all.
 */
#include "nexus/menu/menu_strings_win32.h"

#include "nexus/resources/string_ids.h"

namespace aerolane::nexus {
namespace {
constexpr std::size_t kBlockSize = 32768;
}  // namespace

bool MenuStrings::Load(HINSTANCE instance) {
    Free();
    HLOCAL block = LocalAlloc(LMEM_FIXED, kBlockSize);
    if (block == nullptr) {
        return false;
    }
    auto* text = static_cast<char*>(block);
    std::size_t used = 0;
    struct Slot {
        UINT id;
        std::size_t* offset;
    };
    const Slot slots[] = {{IDS_MENU_ABOUT, &about_},
                          {IDS_MENU_WEB_SITE, &webSite_},
                          {IDS_MENU_MAIN_SWITCH, &mainSwitch_},
                          {IDS_MENU_TITLE, &title_}};
    for (const Slot& s : slots) {
        const int n = LoadStringA(instance, s.id, text + used, static_cast<int>(kBlockSize - used));
        // An empty text counts as missing too. Offsets already written do no harm, since block_ is
        // still null and At then ignores them.
        if (n <= 0) {
            LocalFree(block);
            return false;
        }
        *s.offset = used;
        // The count leaves out the terminator: a first text of 5 characters takes 6 bytes, so the
        // next starts at offset 6.
        used += static_cast<std::size_t>(n) + 1;
    }
    // A fixed block shrinks in place, so the offsets stay valid.
    HLOCAL shrunk = LocalReAlloc(block, used, 0);
    block_ = shrunk != nullptr ? shrunk : block;
    return true;
}

void MenuStrings::Free() {
    if (block_ != nullptr) {
        LocalFree(block_);
        block_ = nullptr;
    }
}

const char* MenuStrings::At(std::size_t offset) const {
    return block_ != nullptr ? static_cast<const char*>(block_) + offset : "";
}

}  // namespace aerolane::nexus
