// The scripts' seams bound in the module: the hub's menu table, boxes and
// picture cache, the shell, and the host's module loader. An address is
// the pointer itself on the module's 32-bit target.
#pragma once

#include "nexus/menu/menu_item_table.h"
#include "nexus/scripts/script_seams.h"
#include "nexus/ui/picture_cache_win32.h"

namespace aerolane::nexus {

class Win32ScriptServices final : public ScriptServices {
public:
    Win32ScriptServices(MenuItemTable& items, Win32PictureCache& pictures)
        : items_(items), pictures_(pictures) {}

    std::uint32_t AddMenuItem(std::uint32_t parent, Address text, Address handler,
                              std::uint32_t flags) override;
    std::uint32_t ChangeMenuItem(std::uint32_t parent, Address text, Address newText,
                                 Address newHandler, std::uint32_t newFlags,
                                 SavedMenuItem* before) override;
    void RemoveMenuItem(std::uint32_t parent, Address text) override;
    std::int32_t ShowMessage(const char* title, const char* text, std::uint32_t flags,
                             std::uint32_t picture) override;
    std::uint32_t LoadPicture(char* name) override;
    void ReleasePicture(std::uint32_t picture) override;
    std::int32_t OpenDocument(const char* document) override;
    std::uint32_t LoadModule(const char* name) override;
    std::uint32_t UnloadModule(std::uint32_t linkage) override;
    // A service slot that is 0 answers 0.
    std::int32_t CallModuleService(std::uint32_t linkage, std::uint32_t k,
                                   Address parameter) override;

private:
    MenuItemTable& items_;
    Win32PictureCache& pictures_;
};

}  // namespace aerolane::nexus
