/*
 * Turns each call of the dialog's logic into a message or a dialog function on the real control,
 * addressed by its id. Messages are sent synchronously, so local buffers and strings can be passed
 * by address. Error results of text and selection queries become empty values, which spares the
 * logic the Win32 codes. Nothing is cached here: the controls themselves hold the lists, the
 * selection and the item data.
 */
#include "planewright/win32/converter_window_win32.h"

#include <commctrl.h>

#include "planewright/ui/converter_controls.h"

namespace aerolane::planewright {

namespace {

LPARAM TextParam(const std::string& text) {
    return reinterpret_cast<LPARAM>(text.c_str());
}

}  // namespace

LRESULT Win32ConverterWindow::Send(int control, UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendDlgItemMessageA(dialog_, control, message, wParam, lParam);
}

void Win32ConverterWindow::AddListItem(int list, const std::string& text) {
    Send(list, LB_ADDSTRING, 0, TextParam(text));
}

// Items after the deleted one move up by one: once 2 is gone, the old 3 is 2. A batch working from
// stored indexes must therefore delete from the highest down.
void Win32ConverterWindow::DeleteListItem(int list, int index) {
    Send(list, LB_DELETESTRING, static_cast<WPARAM>(index));
}

int Win32ConverterWindow::ListCount(int list) {
    return static_cast<int>(Send(list, LB_GETCOUNT));
}

std::string Win32ConverterWindow::ListText(int list, int index) {
    const LRESULT length = Send(list, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length == LB_ERR) {
        return {};
    }
    // The reported length leaves out the terminator, which LB_GETTEXT also writes. A text of 4
    // characters needs 5 bytes, and the resize below cuts it back to 4.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied =
        Send(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
    return text;
}

int Win32ConverterWindow::SelectedCount(int list) {
    const LRESULT count = Send(list, LB_GETSELCOUNT);
    return count == LB_ERR ? 0 : static_cast<int>(count);
}

std::vector<int> Win32ConverterWindow::SelectedIndexes(int list, int limit) {
    // Stops a negative limit from turning into a huge size in the cast below.
    if (limit <= 0) {
        return {};
    }
    std::vector<int> indexes(static_cast<std::size_t>(limit));
    const LRESULT count = Send(list, LB_GETSELITEMS, static_cast<WPARAM>(limit),
                               reinterpret_cast<LPARAM>(indexes.data()));
    // Trims the array to what was filled in: a limit of 10 with 3 items selected gives 3 indexes.
    indexes.resize(count == LB_ERR ? 0 : static_cast<std::size_t>(count));
    return indexes;
}

void Win32ConverterWindow::Deselect(int list, int index) {
    // LB_SETSEL takes the index in lParam, and -1 there would deselect the whole list, so pass a
    // real index.
    Send(list, LB_SETSEL, FALSE, index);
}

int Win32ConverterWindow::FocusedIndex(int list) {
    // The count is asked first so that an empty list gives -1 and not a caret position with no
    // item behind it.
    if (ListCount(list) <= 0) {
        return -1;
    }
    return static_cast<int>(Send(list, LB_GETCARETINDEX));
}

// Checks this button and clears the others from the first to the last class radio, so the control
// must be one of that group.
void Win32ConverterWindow::Check(int control) {
    CheckRadioButton(dialog_, kFirstClassRadioId, kLastClassRadioId, control);
}

bool Win32ConverterWindow::IsChecked(int control) {
    return IsDlgButtonChecked(dialog_, control) == BST_CHECKED;
}

void Win32ConverterWindow::Enable(int control, bool enabled) {
    EnableWindow(GetDlgItem(dialog_, control), enabled ? TRUE : FALSE);
}

void Win32ConverterWindow::Show(int control, bool shown) {
    ShowWindow(GetDlgItem(dialog_, control), shown ? SW_SHOW : SW_HIDE);
}

void Win32ConverterWindow::AddComboItem(const std::string& text, std::uint32_t data) {
    // The combo may place the text anywhere in its order, so the data is attached at the index
    // returned. A negative result means the item was not added, and then no data is set.
    const LRESULT index = Send(kAreaComboId, CB_ADDSTRING, 0, TextParam(text));
    if (index >= 0) {
        Send(kAreaComboId, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
    }
}

int Win32ConverterWindow::ComboCount() {
    return static_cast<int>(Send(kAreaComboId, CB_GETCOUNT));
}

std::string Win32ConverterWindow::ComboText(int index) {
    const LRESULT length = Send(kAreaComboId, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length == CB_ERR) {
        return {};
    }
    // Same sizing as in ListText: one byte more for the terminator, then cut to the copied length.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = Send(kAreaComboId, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
    return text;
}

// An invalid index yields CB_ERR, which the cast turns into 0xFFFFFFFF, so check the index first.
std::uint32_t Win32ConverterWindow::ComboData(int index) {
    return static_cast<std::uint32_t>(
        Send(kAreaComboId, CB_GETITEMDATA, static_cast<WPARAM>(index)));
}

void Win32ConverterWindow::SelectComboItem(int index) {
    // An index of -1 clears the selection.
    Send(kAreaComboId, CB_SETCURSEL, static_cast<WPARAM>(index));
}

int Win32ConverterWindow::ComboSelection() {
    // CB_ERR is -1, which is the interface's value for no selection, so it needs no translation.
    return static_cast<int>(Send(kAreaComboId, CB_GETCURSEL));
}

void Win32ConverterWindow::SetText(int control, const std::string& text) {
    SetDlgItemTextA(dialog_, control, text.c_str());
}

std::string Win32ConverterWindow::Text(int control) {
    // The library name field's longest name and its terminator.
    char buffer[kLibraryNameMaxLength + 1] = {};
    // Cuts longer text to kLibraryNameMaxLength characters, so this suits the library name field
    // and shorter texts. An empty field gives an empty string.
    const UINT length = GetDlgItemTextA(dialog_, control, buffer, sizeof buffer);
    return std::string(buffer, length);
}

unsigned Win32ConverterWindow::Number(int control) {
    BOOL translated = FALSE;
    // The last argument asks for an unsigned reading. An empty field, other text or a number too
    // large gives 0, the same as a typed 0.
    const UINT value = GetDlgItemInt(dialog_, control, &translated, FALSE);
    return translated != FALSE ? value : 0;
}

void Win32ConverterWindow::SetProgressRange(int maximum) {
    // Both bounds share one 32-bit value, 16 bits each, so the maximum must stay within 65535.
    Send(kProgressId, PBM_SETRANGE, 0, MAKELPARAM(0, maximum));
}

void Win32ConverterWindow::SetProgress(int position) {
    Send(kProgressId, PBM_SETPOS, static_cast<WPARAM>(position));
}

void Win32ConverterWindow::End(int result) {
    // EndDialog only marks the dialog for closing; the window goes once the dialog procedure has
    // returned, so code after this call still runs.
    EndDialog(dialog_, result);
}

}  // namespace aerolane::planewright
