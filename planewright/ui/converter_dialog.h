// The Aircraft Converter dialog's logic: its start, its commands and the
// Install, Remove and Assign batches, on the window seam and the converter's
// parts. One object lives while the dialog is open.
#pragma once

#include <string>
#include <vector>

#include "planewright/ui/converter_host.h"
#include "planewright/ui/converter_parts.h"
#include "planewright/ui/converter_window.h"
#include "planewright/ui/module_state.h"

namespace aerolane::planewright {

struct ConverterDialogParts {
    ConverterWindow& window;
    ConverterHost& host;
    SimulatorAircraft& aircraft;
    ConvertedAircraft& converted;
    ConversionWork& work;
    ModuleState& state;
};

class ConverterDialog {
public:
    explicit ConverterDialog(const ConverterDialogParts& parts) : parts_(parts) {}

    // WM_INITDIALOG.
    void Start();
    // WM_COMMAND: the control and its notification code.
    void Command(int control, int notification);

private:
    void Install();
    void Remove();
    void Assign();
    void ShowFocusedArea();
    void FillAreas();
    void InstallOne(int index, AreaCode areaCode, int classNumber, unsigned& explicitId);
    // False when the item leaves the list as it is; true when it is kept.
    bool RemoveOne(int index);
    int CheckedClass();
    void BeginProgress(int count);
    void EndProgress();

    ConverterDialogParts parts_;
    int progress_ = 0;
};

}  // namespace aerolane::planewright
