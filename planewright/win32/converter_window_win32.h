// The converter dialog's window seam on the real controls of dialog 101.
#pragma once

#include <windows.h>

#include "planewright/ui/converter_window.h"

namespace aerolane::planewright {

// Gives the dialog's logic access to real controls through one window handle and no other state.
// Calls naming a list or control take its id, while the combo and progress calls use fixed ids. It
// must be used while the dialog window exists, since each call goes straight to it.
class Win32ConverterWindow final : public ConverterWindow {
public:
    explicit Win32ConverterWindow(HWND dialog) : dialog_(dialog) {}

    void AddListItem(int list, const std::string& text) override;
    void DeleteListItem(int list, int index) override;
    int ListCount(int list) override;
    std::string ListText(int list, int index) override;
    int SelectedCount(int list) override;
    std::vector<int> SelectedIndexes(int list, int limit) override;
    void Deselect(int list, int index) override;
    int FocusedIndex(int list) override;
    void Check(int control) override;
    bool IsChecked(int control) override;
    void Enable(int control, bool enabled) override;
    void Show(int control, bool shown) override;
    void AddComboItem(const std::string& text, std::uint32_t data) override;
    int ComboCount() override;
    std::string ComboText(int index) override;
    std::uint32_t ComboData(int index) override;
    void SelectComboItem(int index) override;
    int ComboSelection() override;
    void SetText(int control, const std::string& text) override;
    std::string Text(int control) override;
    unsigned Number(int control) override;
    void SetProgressRange(int maximum) override;
    void SetProgress(int position) override;
    void End(int result) override;

private:
    // The defaults of 0 suit messages that take no parameters. It is const because it changes the
    // control and not this object.
    LRESULT Send(int control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Borrowed, not owned: this class ends the dialog on request through End but has no destructor
    // that closes it.
    HWND dialog_;
};

}  // namespace aerolane::planewright
