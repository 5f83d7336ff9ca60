// What scripts ask of the rest of the hub and of the host, behind narrow
// seams: the module binds them to the menu table, the boxes, the picture
// cache, the shell and the host's module loader; tests to fakes. Texts
// handed on have been checked to end inside the script's bounds; menu texts
// and handlers go as addresses, since the table keeps them.
#pragma once

#include <cstdint>

#include "nexus/layout/scene_layout.h"

namespace aerolane::nexus {

// A menu item as 0x0408 saves it and 0x0409 puts it back.
struct SavedMenuItem {
    Address text = 0;
    Address handler = 0;
    std::uint32_t itemFlags = 0;
};

class ScriptServices {
public:
    virtual ~ScriptServices() = default;

    virtual std::uint32_t AddMenuItem(std::uint32_t parent, Address text, Address handler,
                                      std::uint32_t flags) = 0;
    // `before` may be null.
    virtual std::uint32_t ChangeMenuItem(std::uint32_t parent, Address text, Address newText,
                                         Address newHandler, std::uint32_t newFlags,
                                         SavedMenuItem* before) = 0;
    virtual void RemoveMenuItem(std::uint32_t parent, Address text) = 0;

    // picture 0 = the default picture. The button pressed.
    virtual std::int32_t ShowMessage(const char* title, const char* text, std::uint32_t flags,
                                     std::uint32_t picture) = 0;
    // Upper-cases `name` in place, as the cache does.
    virtual std::uint32_t LoadPicture(char* name) = 0;
    virtual void ReleasePicture(std::uint32_t picture) = 0;
    virtual std::int32_t OpenDocument(const char* document) = 0;

    // The loaded module's Linkage, or 0 when it cannot be loaded.
    virtual std::uint32_t LoadModule(const char* name) = 0;
    // The slot's value afterwards (the host clears it).
    virtual std::uint32_t UnloadModule(std::uint32_t linkage) = 0;
    // Service k of the module whose Linkage this is, called with `parameter`.
    virtual std::int32_t CallModuleService(std::uint32_t linkage, std::uint32_t k,
                                           Address parameter) = 0;
};

}  // namespace aerolane::nexus
