/*
 * Shows the hub's dialogs and opens documents through the shell. The box functions put title,
 * text, flags and picture into the shared gBox, then create the dialog, whose procedure copies
 * them into the controls on WM_INITDIALOG; gBox must therefore be filled before the dialog is
 * created. A pressed button's id becomes the result of a modal box. The functions in services
 * offer the same operations under the SIMCALL convention and narrow dialog results to 32 bits.
 */
#include "nexus/ui/hub_dialogs_win32.h"

#include <commctrl.h>
#include <shellapi.h>

#include <array>

#include "nexus/core/hub_module.h"
#include "nexus/core/module_instance_win32.h"
#include "nexus/host/host_services.h"
#include "nexus/resources/dialog_ids.h"
#include "nexus/resources/string_ids.h"
#include "nexus/ui/box_flags.h"
#include "nexus/ui/box_texts.h"

namespace aerolane::nexus {
namespace {

constexpr UINT kEnterMenuLoop = 0x0211;
constexpr UINT kExitMenuLoop = 0x0212;
constexpr int kCaptionSize = 31;  // 30 characters and a NUL
constexpr LONG kCentred = 0x01;   // SS_CENTER, in the style's low byte
// ShellExecute's failures that mean "no application for this".
constexpr INT_PTR kNoAssociation = 31;
constexpr INT_PTR kAssociationIncomplete = 27;
constexpr INT_PTR kFirstShellSuccess = 33;

// Holds borrowed pointers: title and text must stay valid until WM_INITDIALOG has copied them into
// the controls.
BoxState gBox;
// Static, because strings loaded by id must outlive SetBoxTexts. The next box that loads strings
// overwrites them.
std::array<char, kBoxTextAreaSize> gTextArea{};

class ModuleStrings final : public StringSource {
public:
    explicit ModuleStrings(HINSTANCE instance) : instance_(instance) {}
    std::size_t Load(unsigned id, std::span<char> buffer) override {
        // LoadStringA cuts the string to fit with its NUL and returns 0 when the id does not
        // exist.
        const int n = LoadStringA(instance_, id, buffer.data(), static_cast<int>(buffer.size()));
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }

private:
    HINSTANCE instance_;
};

HWND MainWindow() {
    return static_cast<HWND>(host::MainWindow());
}

HBITMAP OrDefault(HBITMAP picture) {
    return picture != nullptr ? picture : static_cast<HBITMAP>(TheHub().State().defaultPicture);
}

void InitBox(HWND dialog) {
    SendDlgItemMessageA(dialog, IDC_BOX_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(gBox.picture));
    SetDlgItemTextA(dialog, IDC_BOX_TITLE, gBox.title);
    SetDlgItemTextA(dialog, IDC_BOX_TEXT, gBox.text);
    // The check covers a caller's template without this control. Left alignment is 0 in the style,
    // so OR-ing in 1 is enough to centre such a text.
    if (HWND text = GetDlgItem(dialog, IDC_BOX_TEXT);
        text != nullptr && BoxCentresText(gBox.flags)) {
        SetWindowLongA(text, GWL_STYLE, GetWindowLongA(text, GWL_STYLE) | kCentred);
    }
    for (const BoxButton& b : BoxButtons(gBox.flags)) {
        HWND button = GetDlgItem(dialog, b.control);
        if (button == nullptr) {
            continue;
        }
        // From here GetDlgItem no longer finds the button under its template id, so the steps
        // below use the handle. For a Yes/No box, control 2 becomes id 6, and pressing it ends the
        // box with 6.
        SetWindowLongPtrA(button, GWLP_ID, b.result);
        char caption[kCaptionSize] = {};
        LoadStringA(OwnInstance(), b.captionId, caption, kCaptionSize);
        SetWindowTextA(button, caption);
        // Only buttons of the chosen set are enabled and shown; the others stay as the template
        // has them.
        EnableWindow(button, TRUE);
        ShowWindow(button, SW_SHOW);
    }
}

// Title and text as ShowMessageById takes them, into the box state. String
// ids of instance 0 are the hub's own: the process's program has none.
void SetBoxTexts(HINSTANCE instance, std::uintptr_t title, std::uintptr_t text) {
    ModuleStrings strings(instance != nullptr ? instance : OwnInstance());
    const BoxTexts t = ResolveBoxTexts(strings, title, text, gTextArea);
    gBox.title = t.title != nullptr ? t.title : "";
    gBox.text = t.text != nullptr ? t.text : "";
}

}  // namespace

INT_PTR CALLBACK HubDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            InitBox(dialog);
            // TRUE lets the system give the focus to the first control that can take it.
            return TRUE;
        case WM_COMMAND:
            // The low word of wParam is the control id. Escape arrives as id 2, so it ends the box
            // with Cancel's result even if no button has that id.
            if (IsBoxResult(LOWORD(wParam))) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// DialogBoxParamA returns only once the dialog has ended, so the two messages enclose its whole
// life. The exit message is sent even when the dialog could not be created, so the menu loop does
// not stay open.
INT_PTR ShowDialog(HINSTANCE instance, UINT id, DLGPROC procedure) {
    HWND main = MainWindow();
    SendMessageA(main, kEnterMenuLoop, 0, 0);
    const INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(id), main,
                                           procedure != nullptr ? procedure : &HubDialogProc, 0);
    SendMessageA(main, kExitMenuLoop, 0, 0);
    return result;
}

INT_PTR ShowMessage(const char* title, const char* text, HBITMAP picture, std::uint32_t flags) {
    gBox.title = title != nullptr ? title : "";
    gBox.text = text != nullptr ? text : "";
    gBox.flags = flags;
    gBox.picture = OrDefault(picture);
    return ShowDialog(OwnInstance(), IDD_MESSAGE_BOX, &HubDialogProc);
}

INT_PTR ShowMessageById(HINSTANCE instance, std::uintptr_t title, std::uintptr_t text,
                        HBITMAP picture, std::uint32_t flags) {
    SetBoxTexts(instance, title, text);
    // The texts are resolved by now, so they go on as plain pointers, and ShowMessage stores the
    // same pointers again.
    return ShowMessage(gBox.title, gBox.text, picture, flags);
}

HWND OpenProgressBox(HINSTANCE instance, UINT id, DLGPROC procedure, std::uintptr_t title,
                     std::uintptr_t text, HBITMAP picture) {
    // Done before the fallback below, so string ids still come from the caller's module when only
    // the dialog id is 0.
    SetBoxTexts(instance, title, text);
    gBox.picture = OrDefault(picture);
    // The button set in the low byte is 0, which means OK; InitBox skips it when the template
    // lacks that control.
    gBox.flags = kBoxCentredText;
    // Instance, id and procedure are replaced together, so a caller's procedure is never run on
    // the hub's own template.
    if (instance == nullptr || id == 0) {
        instance = OwnInstance();
        id = IDD_PROGRESS_BOX;
        procedure = &HubDialogProc;
        // The template's progress bar is a common control.
        const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
        // The class must be registered before the dialog is created, or creating it fails.
        InitCommonControlsEx(&classes);
    } else if (procedure == nullptr) {
        procedure = &HubDialogProc;
    }
    HWND main = MainWindow();
    SendMessageA(main, kEnterMenuLoop, 0, 0);
    HWND box = CreateDialogParamA(instance, MAKEINTRESOURCEA(id), main, procedure, 0);
    // Sent at once, because the box is modeless and the simulator runs on while it is open.
    // WM_INITDIALOG has already run inside CreateDialogParamA, so gBox is free for the next box.
    SendMessageA(main, kExitMenuLoop, 0, 0);
    return box;
}

std::int32_t OpenDocument(const char* document) {
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteA(MainWindow(), nullptr, document, nullptr, ".", 0));
    if (result >= kFirstShellSuccess) {
        return 1;
    }
    const UINT text = result == kNoAssociation || result == kAssociationIncomplete
                          ? IDS_ERROR_NO_APPLICATION
                          : IDS_ERROR_CANNOT_RUN;
    // The title and text are string ids, and set 0 in the flags gives the box its OK button.
    ShowMessageById(OwnInstance(), IDS_ERROR_TITLE, text, nullptr, kBoxCentredText);
    return 0;
}

namespace services {

std::int32_t SIMCALL ShowMessage(const char* title, const char* text, HBITMAP picture,
                                 std::uint32_t flags) {
    // The nexus:: prefix is needed here and in the wrappers below: the bare name would find the
    // wrapper itself.
    return static_cast<std::int32_t>(nexus::ShowMessage(title, text, picture, flags));
}

std::int32_t SIMCALL ShowDialog(HINSTANCE instance, std::uint32_t id, DLGPROC procedure) {
    return static_cast<std::int32_t>(nexus::ShowDialog(instance, id, procedure));
}

HWND SIMCALL OpenProgressBox(HINSTANCE instance, std::uint32_t id, DLGPROC procedure,
                             std::uintptr_t title, std::uintptr_t text, HBITMAP picture) {
    return nexus::OpenProgressBox(instance, id, procedure, title, text, picture);
}

std::int32_t SIMCALL ShowMessageById(HINSTANCE instance, std::uintptr_t title, std::uintptr_t text,
                                     HBITMAP picture, std::uint32_t flags) {
    return static_cast<std::int32_t>(nexus::ShowMessageById(instance, title, text, picture, flags));
}

std::int32_t SIMCALL OpenDocument(const char* document) {
    return nexus::OpenDocument(document);
}

}  // namespace services
}  // namespace aerolane::nexus
