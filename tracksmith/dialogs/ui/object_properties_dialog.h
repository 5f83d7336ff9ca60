// The Track Properties and Static Obj. Properties dialogs, in the normal form
// (class check boxes and the airline list) and the special aircraft ID form
// (one class radio group and the object identifier), as an ObjectForm.
#pragma once

#include <vector>

#include "tracksmith/dialogs/forms/object_form.h"
#include "tracksmith/dialogs/ui/editor_dialog.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace aerolane::tracksmith {

class ObjectPropertiesDialog final : public EditorDialog {
    Q_OBJECT

public:
    // `form` is written only when OK accepts every value.
    ObjectPropertiesDialog(ObjectForm& form, QWidget* parent = nullptr);

protected:
    bool Store() override;

private:
    QGroupBox* MakeClassBoxes();
    QGroupBox* MakeClassRadios();
    void ReadClasses(ObjectForm& result) const;

    ObjectForm& form_;
    // The class check boxes (in kClassBoxOrder) or radios (in
    // kClassRadioOrder), in tab order.
    std::vector<QAbstractButton*> classButtons_;
    // Special form: the radios, each with its position as group id.
    QButtonGroup* classRadios_ = nullptr;
    QComboBox* density_ = nullptr;
    QComboBox* airline_ = nullptr;
    QLineEdit* objectId_ = nullptr;
    QLineEdit* cog_ = nullptr;
    QLineEdit* pitch_ = nullptr;
};

}  // namespace aerolane::tracksmith
