// What the converter asks of the simulator and the hub: message boxes with
// the module's picture, the help file, the dialog and the progress box,
// the Areas configuration, ending the simulator, and the outside modules it
// notifies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/profile_source.h"

namespace aerolane::planewright {

// Hub message box flags and the answer Yes.
inline constexpr std::uint32_t kMessageOk = 0x80000000;
inline constexpr std::uint32_t kMessageYesNo = 0x80000004;
inline constexpr int kAnswerYes = 6;

class ProgressBox {
public:
    virtual ~ProgressBox() = default;  // destroys the box
    virtual void SetRange(int maximum) = 0;
    virtual void SetPosition(int position) = 0;
};

// An outside module the converter notifies around a change, when it is
// already loaded: its DLL's name, its path for the module loader and the
// service called with 0.
struct OutsideModule {
    const char* dllName;
    const char* path;
    std::size_t service;
};
inline constexpr OutsideModule kTempo = {"Tempo.DLL", "ORB\\Common\\Tempo", 0};
inline constexpr OutsideModule kDrover = {"Drover.DLL", "ORB\\Aerlan\\Drover", 2};

class ConverterHost {
public:
    virtual ~ConverterHost() = default;
    // The hub's message box (service 26) with texts of our own; the answer.
    virtual int ShowMessage(const std::string& title, const std::string& text,
                            std::uint32_t flags) = 0;
    virtual void ShowHelp() = 0;
    // Runs dialog 101 modally through the hub (service 15).
    virtual void RunConverterDialog() = 0;
    // The hub's progress box (service 16); null when it did not open.
    virtual std::unique_ptr<ProgressBox> OpenProgressBox(const std::string& title,
                                                         const std::string& text) = 0;
    // The Areas configuration as module 1 service 54 reads it.
    virtual const ProfileSource& AreasConfig() = 0;
    virtual void EndSimulator() = 0;
    // Calls the module's service with 0 when the module is loaded.
    virtual void Notify(const OutsideModule& module) = 0;
};

}  // namespace aerolane::planewright
