// The Track Segment dialog: whether and how to change the speed and the
// height along the selected stretch of a track, as a SegmentForm.
#pragma once

#include "tracksmith/dialogs/forms/segment_form.h"
#include "tracksmith/dialogs/ui/editor_dialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace aerolane::tracksmith {

class TrackSegmentDialog final : public EditorDialog {
    Q_OBJECT

public:
    // `form` is written only when OK accepts every value.
    TrackSegmentDialog(SegmentForm& form, QWidget* parent = nullptr);

protected:
    bool Store() override;

private:
    // One group: the change box, the two mode radios and the value.
    struct ChangeControls {
        QCheckBox* change = nullptr;
        QButtonGroup* mode = nullptr;
        QLineEdit* value = nullptr;
    };
    struct ChangeTexts {
        QString title;
        QString change;
        QString constant;
        QString target;
        QString value;
        QString unit;
    };
    struct ChangeIds {
        int change;
        int constant;
        int target;
        int value;
    };
    QGroupBox* MakeChangeGroup(ChangeControls& controls, const ChangeTexts& texts,
                               const ChangeIds& ids, bool change, int mode, double value,
                               std::vector<QWidget*>& tabOrder);

    SegmentForm& form_;
    ChangeControls speed_;
    ChangeControls height_;
};

}  // namespace aerolane::tracksmith
