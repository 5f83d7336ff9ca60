// The Aircraft Converter dialog's window as its logic sees it: the two list
// boxes, the class radio group, the area combo with item data, the fields
// and the progress bar. The Win32 binding maps each call to a message to the
// real control; tests use a model of the controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace aerolane::planewright {

class ConverterWindow {
public:
    virtual ~ConverterWindow() = default;

    // List boxes 1000 and 1001: sorted, multiple selection.
    virtual void AddListItem(int list, const std::string& text) = 0;
    virtual void DeleteListItem(int list, int index) = 0;
    virtual int ListCount(int list) = 0;
    virtual std::string ListText(int list, int index) = 0;
    virtual int SelectedCount(int list) = 0;
    // The first `limit` selected indexes, ascending.
    virtual std::vector<int> SelectedIndexes(int list, int limit) = 0;
    virtual void Deselect(int list, int index) = 0;
    // The item with the focus rectangle; -1 when the list is empty.
    virtual int FocusedIndex(int list) = 0;

    // Radio buttons and other buttons.
    virtual void Check(int control) = 0;
    virtual bool IsChecked(int control) = 0;
    virtual void Enable(int control, bool enabled) = 0;
    virtual void Show(int control, bool shown) = 0;

    // Combo 1025: sorted drop-down list whose items carry data.
    virtual void AddComboItem(const std::string& text, std::uint32_t data) = 0;
    virtual int ComboCount() = 0;
    virtual std::string ComboText(int index) = 0;
    virtual std::uint32_t ComboData(int index) = 0;
    virtual void SelectComboItem(int index) = 0;
    // -1 when nothing is selected.
    virtual int ComboSelection() = 0;

    // Static and edit texts; the unsigned number of a field (0 when it holds
    // none).
    virtual void SetText(int control, const std::string& text) = 0;
    virtual std::string Text(int control) = 0;
    virtual unsigned Number(int control) = 0;

    // Progress bar 1020.
    virtual void SetProgressRange(int maximum) = 0;
    virtual void SetProgress(int position) = 0;

    virtual void End(int result) = 0;
};

}  // namespace aerolane::planewright
