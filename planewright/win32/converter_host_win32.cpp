/*
 * Reaches the simulator and the hub through numbered services looked up at the moment of each
 * call. A service that is not there gives a null function, and each method then falls back to a
 * default value, a null box, a 0 answer or no action. Texts travel as integers holding their
 * addresses. The picture for message boxes is read from the shared module state, so it follows the
 * latest command.
 */
#include "planewright/win32/converter_host_win32.h"

#include <commctrl.h>

#include <vector>

#include "planewright/ui/converter_controls.h"
#include "siminterface/host_services.h"
#include "siminterface/linkage.h"
#include "siminterface/nexus_services.h"

namespace aerolane::planewright {

namespace {

using ShowDialogFn = std::int32_t(SIMCALL*)(HINSTANCE instance, std::uint32_t id,
                                            DLGPROC procedure);
using OpenProgressBoxFn = HWND(SIMCALL*)(HINSTANCE instance, std::uint32_t id, DLGPROC procedure,
                                         std::uintptr_t title, std::uintptr_t text,
                                         HBITMAP picture);
using ShowMessageByIdFn = std::int32_t(SIMCALL*)(HINSTANCE instance, std::uintptr_t title,
                                                 std::uintptr_t text, HBITMAP picture,
                                                 std::uint32_t flags);
// Tempo's service 0 and Drover's service 2.
using OutsideServiceFn = std::int32_t(SIMCALL*)(std::uint32_t argument);

// The result is the address of the string's own buffer, so the string must stay alive and
// unchanged until the service returns.
std::uintptr_t TextArgument(const std::string& text) {
    return reinterpret_cast<std::uintptr_t>(text.c_str());
}

// Owns the box's window and destroys it with the object. Copying is forbidden because two owners
// would destroy the same window twice.
class HubProgressBox final : public ProgressBox {
public:
    explicit HubProgressBox(HWND box) : box_(box) {}
    ~HubProgressBox() override { DestroyWindow(box_); }
    HubProgressBox(const HubProgressBox&) = delete;
    HubProgressBox& operator=(const HubProgressBox&) = delete;

    void SetRange(int maximum) override {
        // MAKELPARAM keeps 16 bits of each bound, so the maximum must not exceed 65535; 70000
        // would arrive as 4464.
        SendDlgItemMessageA(box_, kProgressBoxBarId, PBM_SETRANGE, 0, MAKELPARAM(0, maximum));
    }
    void SetPosition(int position) override {
        SendDlgItemMessageA(box_, kProgressBoxBarId, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    }

private:
    HWND box_;
};

}  // namespace

// Gives the default when the service is absent, the buffer size is 0 or the read length is 0. A
// key with an empty value therefore looks the same as a missing one.
std::string HostProfileSource::GetString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue,
                                         std::size_t bufferSize) const {
    const auto read = sim::HostService<sim::ReadProfileStringFn>(core_, sim::kReadProfileString);
    if (read == nullptr || bufferSize == 0) {
        return std::string(defaultValue);
    }
    // A string_view need not end in a zero, which the service's C strings require, so both names
    // are copied first.
    const std::string sectionText(section);
    const std::string keyText(key);
    std::vector<char> buffer(bufferSize, '\0');
    const std::uint32_t length = read(sectionText.c_str(), keyText.c_str(), buffer.data(),
                                      static_cast<std::uint32_t>(buffer.size()), path_, kind_);
    // Guarantees an end for the string even if the service filled the whole buffer. With a
    // bufferSize of 8, at most 7 characters come back.
    buffer.back() = '\0';
    if (length == 0) {
        return std::string(defaultValue);
    }
    // The string is built up to the first zero; the length serves just to tell whether there was a
    // value.
    return buffer.data();
}

// The state is kept by reference, not copied, so it must outlive the host, and a picture set later
// still shows in the next message box.
HubConverterHost::HubConverterHost(const Binding& binding, const ModuleState& state)
    : binding_(binding),
      state_(state),
      areas_(binding.core, kAreasConfigHostPath, sim::kProfileKindCfg) {}

int HubConverterHost::ShowMessage(const std::string& title, const std::string& text,
                                  std::uint32_t flags) {
    const auto show =
        sim::HostService<ShowMessageByIdFn>(binding_.hub, sim::nexus_services::kShowMessageById);
    if (show == nullptr) {
        // 0 differs from kAnswerYes (6), so a question that could not be shown does not count as
        // agreed.
        return 0;
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the picture travels as a u32.
    const auto picture = reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(state_.picture));
    return show(binding_.instance, TextArgument(title), TextArgument(text), picture, flags);
}

void HubConverterHost::ShowHelp() {
    WinHelpA(binding_.mainWindow, kHelpFile, HELP_CONTEXT, kHelpContext);
}

void HubConverterHost::RunConverterDialog() {
    const auto show =
        sim::HostService<ShowDialogFn>(binding_.hub, sim::nexus_services::kShowDialog);
    // Without the service no dialog opens, and the caller gets no sign of it.
    if (show != nullptr) {
        show(binding_.instance, kConverterDialogId, binding_.dialogProcedure);
    }
}

std::unique_ptr<ProgressBox> HubConverterHost::OpenProgressBox(const std::string& title,
                                                               const std::string& text) {
    const auto open =
        sim::HostService<OpenProgressBoxFn>(binding_.hub, sim::nexus_services::kOpenProgressBox);
    if (open == nullptr) {
        return nullptr;
    }
    // Passes no template id, procedure or picture of its own; the box gets just the two texts.
    HWND box =
        open(binding_.instance, 0, nullptr, TextArgument(title), TextArgument(text), nullptr);
    if (box == nullptr) {
        return nullptr;
    }
    // From here the caller owns the box, and letting go of the pointer closes it.
    return std::make_unique<HubProgressBox>(box);
}

void HubConverterHost::EndSimulator() {
    const auto end = sim::HostService<sim::EndSimulatorFn>(binding_.core, sim::kEndSimulator);
    if (end != nullptr) {
        end();
    }
}

// Tells a module about a change only if its DLL is already in the process, so that notifying does
// not bring in a module nobody uses. The loader is then asked for the module's linkage, the
// service is called, and the load is paired with an unload.
void HubConverterHost::Notify(const OutsideModule& module) {
    if (GetModuleHandleA(module.dllName) == nullptr) {
        return;
    }
    const auto load = sim::HostService<sim::LoadModuleFn>(binding_.core, sim::kLoadModule);
    const auto unload = sim::HostService<sim::UnloadModuleFn>(binding_.core, sim::kUnloadModule);
    // Both functions are checked before loading, since a load without a matching unload would stay
    // open.
    if (load == nullptr || unload == nullptr) {
        return;
    }
    std::uintptr_t slot = 0;
    load(&slot, module.path, sim::kModuleKindProgram);
    // The slot starts at 0, so an untouched slot and the loader's failure value are both caught
    // before it is used as an address.
    if (slot == 0 || slot == sim::kLoadModuleFailed) {
        return;
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the slot holds the Linkage address.
    const auto* linkage = reinterpret_cast<const void*>(slot);
    const auto service = sim::HostService<OutsideServiceFn>(linkage, module.service);
    if (service != nullptr) {
        service(0);
    }
    // Runs even when the service is missing, to balance the load, and comes last because the
    // service is found through the linkage.
    unload(&slot);
}

}  // namespace aerolane::planewright
