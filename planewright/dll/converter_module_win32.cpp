/*
 * Joins the converter's parts into one module object and connects it to the host and the window
 * system. The constructor builds what needs only the binding; Start adds host_ and converted_, so
 * it has to run before OpenConverter or ResetConverted. Dialog messages arrive at a static
 * procedure and reach the object through gModule, which Start sets and Stop clears. The window and
 * dialog objects exist from WM_INITDIALOG to WM_DESTROY.
 */
#include "planewright/dll/converter_module_win32.h"

#include <commctrl.h>

#include "siminterface/host_services.h"
#include "siminterface/linkage.h"

namespace aerolane::planewright {

namespace {

// The one module object; the dialog procedure has no other way to it.
ConverterModule* gModule = nullptr;

}  // namespace

// Members are initialised in the order the class declares them, not in the order of this list, so
// a part handed to another must be declared before it. The "." given to aircraftFiles_ makes its
// paths relative to the current directory.
ConverterModule::ConverterModule(const ModuleBinding& binding)
    : binding_(binding),
      messages_(binding.instance, binding.hub),
      loader_(binding.core),
      code_(binding.scenery),
      textureLog_(binding.core),
      textures_(textureFiles_, textureLog_, messages_),
      libraries_(libraryFiles_, messages_),
      work_(ConversionSeams{loader_, code_, modelFiles_, textures_, libraries_, messages_},
            libraries_, textureFiles_, textureLog_),
      registryStorage_("."),
      registry_(registryStorage_),
      aircraftFiles_("."),
      aircraft_(aircraftFiles_) {}

ConverterCommandParts ConverterModule::Parts() {
    // Dereferences host_ and converted_, which are null until Start has made them.
    return {*host_, aircraft_, *converted_, work_, state_};
}

void ConverterModule::Start() {
    gModule = this;
    const auto getMainWindow =
        sim::HostService<sim::GetMainWindowFn>(binding_.core, sim::kGetMainWindow);
    // Without the service mainWindow_ keeps the value it had. It must be settled here, because the
    // host binding below takes it.
    if (getMainWindow != nullptr) {
        sim::WindowHandle main = nullptr;
        sim::WindowHandle other = nullptr;
        getMainWindow(&main, &other);
        mainWindow_ = static_cast<HWND>(main);
    }
    // The dialog's progress bar.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    // The progress bar's window class must be registered before a dialog that contains one is
    // created, or the creation fails.
    InitCommonControlsEx(&controls);
    host_ = std::make_unique<HubConverterHost>(
        HubConverterHost::Binding{binding_.instance, binding_.core, binding_.hub, mainWindow_,
                                  &ConverterModule::DialogProcedure},
        state_);
    // Needs *host_, so it comes second; Parts() below needs both.
    converted_ = std::make_unique<RegistryConvertedAircraft>(registry_, *host_);
    const UINT internal = GetPrivateProfileIntA("Defaults", "Internal", 0, kTempoSettingsPath);
    StartConverter(Parts(), internal);
}

void ConverterModule::Stop() {
    WinHelpA(mainWindow_, kHelpFile, HELP_QUIT, 0);
    // Clears the pointer only if it is this object's, so another module that has started since
    // keeps its messages.
    if (gModule == this) {
        gModule = nullptr;
    }
}

void ConverterModule::OpenConverter(std::uint32_t picture) {
    // The refusal of an unusable registry keeps the previous picture.
    if (state_.registryUsable) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the picture travels as a u32.
        messages_.SetPicture(reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(picture)));
    }
    // The qualification is needed: inside the class the plain name finds this member, not the free
    // function.
    planewright::OpenConverter(Parts(), picture);
}

void ConverterModule::ResetConverted(std::uint32_t picture) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the picture travels as a u32.
    messages_.SetPicture(reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(picture)));
    planewright::ResetConverted(Parts(), picture);
}

INT_PTR CALLBACK ConverterModule::DialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                                  LPARAM /*lParam*/) {
    // FALSE tells the dialog manager that the message was not handled, so its default processing
    // goes on.
    return gModule == nullptr ? FALSE : gModule->OnDialogMessage(dialog, message, wParam);
}

INT_PTR ConverterModule::OnDialogMessage(HWND dialog, UINT message, WPARAM wParam) {
    switch (message) {
        case WM_INITDIALOG:
            // The window comes first because the dialog is built on *window_; WM_DESTROY releases
            // them in the opposite order for the same reason.
            window_ = std::make_unique<Win32ConverterWindow>(dialog);
            dialog_ = std::make_unique<ConverterDialog>(
                ConverterDialogParts{*window_, *host_, aircraft_, *converted_, work_, state_});
            dialog_->Start();
            return TRUE;
        case WM_COMMAND:
            // A command that arrives while no dialog object exists is dropped, yet reported as
            // handled.
            if (dialog_) {
                dialog_->Command(LOWORD(wParam), HIWORD(wParam));
            }
            return TRUE;
        case WM_DESTROY:
            dialog_.reset();
            window_.reset();
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace aerolane::planewright
