// The key=value arguments of `stfile set`, applied to the form of a property
// dialog as a user would change the dialog's fields: each value is typed into
// the field it names and read back with the dialog's own parsing and checks,
// so the command line refuses what the dialog refuses, with its reason.
#pragma once

#include <string>
#include <vector>

#include "tracksmith/dialogs/forms/airport_form.h"
#include "tracksmith/dialogs/forms/object_form.h"

namespace aerolane::stfile {

struct FieldEdit {
    std::string key;
    std::string value;
};

enum class EditTarget { kAirport, kObject };

struct ParsedEdits {
    std::vector<FieldEdit> edits;
    std::string error;  // a usage error; the edits are empty then
};

// Splits "key=value" arguments. A usage error: no '=', a key given twice, or
// a key that no dialog of the target has.
ParsedEdits ParseFieldEdits(const std::vector<std::string>& arguments, EditTarget target);

// How filling a dialog ended: every value taken (OK), a value the dialog has
// no field or entry for (a usage error), or a value the dialog refuses (its
// reason; Cancel).
struct FillOutcome {
    enum class Verdict { kAccepted, kUsage, kRefused };
    Verdict verdict = Verdict::kAccepted;
    std::string message;

    bool Accepted() const { return verdict == Verdict::kAccepted; }
};

FillOutcome FillAirportForm(const std::vector<FieldEdit>& edits, tracksmith::AirportForm& form);
FillOutcome FillObjectForm(const std::vector<FieldEdit>& edits, tracksmith::ObjectForm& form);

}  // namespace aerolane::stfile
