// The Airport Properties dialog: the header's name, channel delay, position
// and (in internal mode) the special-IDs flag, as an AirportForm.
#pragma once

#include <array>

#include "tracksmith/dialogs/forms/airport_form.h"
#include "tracksmith/dialogs/ui/editor_dialog.h"

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QRadioButton;

namespace aerolane::tracksmith {

class AirportPropertiesDialog final : public EditorDialog {
    Q_OBJECT

public:
    // `form` is written only when OK accepts every value.
    AirportPropertiesDialog(AirportForm& form, QWidget* parent = nullptr);

protected:
    bool Store() override;

private:
    // Degrees, minutes and seconds edits with their up-downs, and the sign's
    // radios.
    struct DmsControls {
        std::array<QLineEdit*, 3> fields{};
        QRadioButton* positive = nullptr;
        QRadioButton* negative = nullptr;
    };
    struct DmsIds {
        std::array<int, 3> fields;
        std::array<int, 3> upDowns;
        int maxDegrees;
        int positive;
        int negative;
    };
    QHBoxLayout* MakeDms(DmsControls& controls, const DmsIds& ids, const QString& positive,
                         const QString& negative, const Dms& value);
    std::optional<Dms> ReadDms(const DmsControls& controls, int maxDegrees);

    AirportForm& form_;
    QLineEdit* name_ = nullptr;
    QLineEdit* channelDelay_ = nullptr;
    DmsControls latitude_;
    DmsControls longitude_;
    QCheckBox* specialIds_ = nullptr;  // only when the form shows it
};

}  // namespace aerolane::tracksmith
