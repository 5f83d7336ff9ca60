// The four menu texts, loaded once from the hub's string table into one local
// memory block.
#pragma once

#include <windows.h>

#include <cstddef>

namespace aerolane::nexus {

class MenuStrings {
public:
    MenuStrings() = default;
    MenuStrings(const MenuStrings&) = delete;
    MenuStrings& operator=(const MenuStrings&) = delete;
    ~MenuStrings() { Free(); }

    // False (and nothing kept) when any of the texts is missing.
    bool Load(HINSTANCE instance);
    void Free();
    bool Loaded() const { return block_ != nullptr; }

    const char* Title() const { return At(title_); }
    const char* About() const { return At(about_); }
    const char* MainSwitch() const { return At(mainSwitch_); }
    const char* WebSite() const { return At(webSite_); }

private:
    const char* At(std::size_t offset) const;

    HLOCAL block_ = nullptr;
    std::size_t about_ = 0;
    std::size_t webSite_ = 0;
    std::size_t mainSwitch_ = 0;
    std::size_t title_ = 0;
};

}  // namespace aerolane::nexus
