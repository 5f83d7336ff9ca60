// The converter's host seam on the hub (services 15, 16 and 26 through the
// ImportTable's Nexus entry) and host module 1 (end, profile, module
// loader), with the help file and the outside modules found by
// GetModuleHandleA.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "planewright/ui/converter_host.h"
#include "planewright/ui/module_state.h"

namespace aerolane::planewright {

inline constexpr const char* kHelpFile = "ORB\\Aerlan\\Aerlan.hlp";
inline constexpr DWORD kHelpContext = 0x2006B;
inline constexpr const char* kAreasConfigHostPath = "ORB\\Common\\Areas";
// The hub's progress box and its bar.
inline constexpr int kProgressBoxBarId = 1025;

// A profile read through module 1 service 54 (path without extension and
// the file kind the host appends).
class HostProfileSource final : public ProfileSource {
public:
    HostProfileSource(const void* core, const char* path, std::uint32_t kind)
        : core_(core), path_(path), kind_(kind) {}
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize) const override;

private:
    const void* core_;
    const char* path_;
    std::uint32_t kind_;
};

class HubConverterHost final : public ConverterHost {
public:
    struct Binding {
        HINSTANCE instance;
        const void* core;  // host module 1
        const void* hub;   // Nexus
        HWND mainWindow;
        DLGPROC dialogProcedure;
    };
    HubConverterHost(const Binding& binding, const ModuleState& state);

    int ShowMessage(const std::string& title, const std::string& text,
                    std::uint32_t flags) override;
    void ShowHelp() override;
    void RunConverterDialog() override;
    std::unique_ptr<ProgressBox> OpenProgressBox(const std::string& title,
                                                 const std::string& text) override;
    const ProfileSource& AreasConfig() override { return areas_; }
    void EndSimulator() override;
    void Notify(const OutsideModule& module) override;

private:
    Binding binding_;
    const ModuleState& state_;
    HostProfileSource areas_;
};

}  // namespace aerolane::planewright
