/*
 * Turns key=value arguments into filled dialog forms, under the rules the dialogs apply.
 * ParseFieldEdits checks the keys for the chosen target, then FillAirportForm or FillObjectForm
 * applies the values to a copy of the form, and the form's own check judges the whole. A kUsage
 * outcome means that the request makes no sense for this form, a kRefused one that the dialog
 * would not take the value. The caller's form is replaced only when everything was accepted.
 */
#include "tools/stfile/field_edits.h"

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>

#include "common/ascii_case.h"
#include "tools/stfile/airline_names.h"
#include "tools/stfile/class_names.h"
#include "tracksmith/dialogs/forms/number_field.h"

namespace aerolane::stfile {

namespace {

using tracksmith::AirportForm;
using tracksmith::ObjectForm;
using tracksmith::ObjectFormKind;
using Verdict = FillOutcome::Verdict;

// The usage message in ParseFieldEdits spells these keys out again, so both must change together.
constexpr std::array<std::string_view, 5> kAirportKeys = {"name", "latitude", "longitude",
                                                          "channel_delay", "special_ids"};
constexpr std::array<std::string_view, 6> kObjectKeys = {"classes",    "airline", "id",
                                                         "cog_height", "pitch",   "density"};

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Null means that the key was not given, which differs from a key given with an empty value. The
// pointer leads into `edits` and is valid only while that vector is unchanged.
const std::string* Find(const std::vector<FieldEdit>& edits, std::string_view key) {
    for (const FieldEdit& edit : edits) {
        if (edit.key == key) {
            return &edit.value;
        }
    }
    return nullptr;
}

FillOutcome Usage(std::string message) {
    return {Verdict::kUsage, std::move(message)};
}
// The dialog's reason, after the key of the field it names.
FillOutcome Refused(std::string_view key, const std::string& message) {
    return {Verdict::kRefused, std::string(key) + ": " + message};
}

// The key of the field a form check names.
std::string_view KeyOfControl(int controlId) {
    // A position is one key but three controls in the dialog, so all three lead back to the same
    // key.
    switch (controlId) {
        case tracksmith::IDC_AIRPORT_NAME:
            return "name";
        case tracksmith::IDC_CHANNEL_DELAY:
            return "channel_delay";
        case tracksmith::IDC_LATITUDE_DEGREES:
        case tracksmith::IDC_LATITUDE_MINUTES:
        case tracksmith::IDC_LATITUDE_SECONDS:
            return "latitude";
        case tracksmith::IDC_LONGITUDE_DEGREES:
        case tracksmith::IDC_LONGITUDE_MINUTES:
        case tracksmith::IDC_LONGITUDE_SECONDS:
            return "longitude";
        case tracksmith::IDC_OBJECT_ID:
            return "id";
        case tracksmith::IDC_COG_HEIGHT:
            return "cog_height";
        case tracksmith::IDC_PITCH:
            return "pitch";
        case tracksmith::IDC_DENSITY:
            return "density";
        default:
            return "classes";  // the class boxes: the dialog stays open without a message
    }
}

// The three number fields of a position as typed, and its radio.
struct DmsFields {
    // Kept as text so that a bad number is refused later by ParseIntegerField, with its own
    // message, and not as a malformed position.
    std::array<std::string, 3> texts;
    bool negative = false;
};

// "45 0 0 N": degrees, minutes and seconds, then the hemisphere radio.
std::optional<DmsFields> SplitDms(const std::string& text, char positive, char negative) {
    // Any run of blanks separates the parts, but the hemisphere must stand alone: "45 0 0 N" gives
    // four parts, "45 0 0N" only three and is rejected.
    std::istringstream in(text);
    std::vector<std::string> parts;
    for (std::string part; in >> part;) {
        parts.push_back(part);
    }
    if (parts.size() != 4 || parts[3].size() != 1) {
        return std::nullopt;
    }
    // Upper-cased first, so "45 0 0 n" is accepted too; `positive` and `negative` must therefore
    // be capitals.
    const char hemisphere = UpperAsciiChar(parts[3][0]);
    if (hemisphere != positive && hemisphere != negative) {
        return std::nullopt;
    }
    return DmsFields{{parts[0], parts[1], parts[2]}, hemisphere == negative};
}

// Reads the three fields as the dialog does; the first refused one wins.
FillOutcome ReadDms(std::string_view key, const DmsFields& fields, int maxDegrees, Dms& dms) {
    const std::array<int, 3> maxima = {maxDegrees, tracksmith::kMaxDmsMinutes,
                                       tracksmith::kMaxDmsSeconds};
    std::array<std::uint32_t, 3> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto field = tracksmith::ParseIntegerField(fields.texts[i], 0, maxima[i]);
        if (!field.Ok()) {
            return Refused(key, field.error);
        }
        // The lower bound of 0 in the parse guarantees that the cast to unsigned loses nothing.
        values[i] = static_cast<std::uint32_t>(*field.value);
    }
    // Written only when all three fields were accepted, so a refusal leaves `dms` as it was.
    dms = Dms{values[0], values[1], values[2], fields.negative};
    return {};
}

}  // namespace

ParsedEdits ParseFieldEdits(const std::vector<std::string>& arguments, EditTarget target) {
    ParsedEdits parsed;
    for (const std::string& argument : arguments) {
        // Split at the first equals sign, so a value may hold more of them: "name=A=B" sets the
        // name to "A=B", and "name=" gives an empty value.
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            return {{}, "\"" + argument + "\" is no key=value"};
        }
        FieldEdit edit{argument.substr(0, equals), argument.substr(equals + 1)};
        const bool known = target == EditTarget::kAirport ? Holds(kAirportKeys, edit.key)
                                                          : Holds(kObjectKeys, edit.key);
        if (!known) {
            // Checked before the general message because dumps and users may treat duration as a
            // property like the others; it gets its own reason.
            if (target == EditTarget::kObject && edit.key == "duration") {
                return {{}, "duration is read only (the map works it out from the track)"};
            }
            return {{},
                    "unknown key \"" + edit.key + "\" for " +
                        (target == EditTarget::kAirport
                             ? "the airport (name, latitude, longitude, channel_delay, "
                               "special_ids)"
                             : "an object (classes, airline, id, cog_height, pitch, "
                               "density)")};
        }
        // Find returns the first match, so without this test a second value for the same key would
        // be dropped silently.
        if (Find(parsed.edits, edit.key) != nullptr) {
            return {{}, "key \"" + edit.key + "\" given twice"};
        }
        parsed.edits.push_back(std::move(edit));
    }
    return parsed;
}

// Usage errors are looked for in all edits before any value is judged, so they win regardless of
// argument order: with a malformed longitude and an out-of-range channel delay, the longitude is
// reported. Keys that were not given keep the form's present values.
FillOutcome FillAirportForm(const std::vector<FieldEdit>& edits, AirportForm& form) {
    // First what the dialog has no field for, then the fields in tab order.
    std::optional<DmsFields> latitude;
    std::optional<DmsFields> longitude;
    if (const std::string* text = Find(edits, "latitude")) {
        latitude = SplitDms(*text, 'N', 'S');
        if (!latitude) {
            return Usage("latitude \"" + *text + "\" is not degrees minutes seconds N|S");
        }
    }
    if (const std::string* text = Find(edits, "longitude")) {
        longitude = SplitDms(*text, 'E', 'W');
        if (!longitude) {
            return Usage("longitude \"" + *text + "\" is not degrees minutes seconds E|W");
        }
    }
    const std::string* special = Find(edits, "special_ids");
    if (special != nullptr) {
        // Tested before the value, so a form without this box refuses the key even for a valid 0
        // or 1.
        if (!form.specialIdsShown) {
            return Usage(
                "special_ids is offered only in internal mode (Tempo.INI beside the file, "
                "[Defaults] Internal)");
        }
        if (*special != "0" && *special != "1") {
            return Usage("special_ids takes 0 or 1");
        }
    }

    // All changes go into this copy; any early return below leaves the caller's form untouched.
    AirportForm entered = form;
    if (const std::string* name = Find(edits, "name")) {
        entered.name = *name;  // CheckAirportForm reads it as Windows-1252
    }
    if (const std::string* text = Find(edits, "channel_delay")) {
        const auto field =
            tracksmith::ParseIntegerField(*text, 0, tracksmith::kMaxChannelDelayMinutes);
        if (!field.Ok()) {
            return Refused("channel_delay", field.error);
        }
        entered.channelDelayMinutes = *field.value;
    }
    if (latitude) {
        // The target is the copy's position, and the function returns with the key already in
        // front of the message.
        if (FillOutcome read =
                ReadDms("latitude", *latitude, tracksmith::kMaxLatitudeDegrees, entered.latitude);
            !read.Accepted()) {
            return read;
        }
    }
    if (longitude) {
        if (FillOutcome read = ReadDms("longitude", *longitude, tracksmith::kMaxLongitudeDegrees,
                                       entered.longitude);
            !read.Accepted()) {
            return read;
        }
    }
    if (special != nullptr) {
        // Anything but "0" and "1" was turned away above, so one comparison settles it.
        entered.specialIds = *special == "1";
    }
    // The check sees the whole form, so it can also refuse a field that no edit touched. The
    // control it names is translated back to a key, since the command line has no controls.
    if (const auto error = tracksmith::CheckAirportForm(entered)) {
        return Refused(KeyOfControl(error->controlId), error->message);
    }
    form = std::move(entered);
    return {};
}

// Applies object edits in the same two stages: first what the form does not offer or cannot name,
// then the numbers the dialog would judge. Which keys fit depends on the form: with special
// aircraft IDs an object has one class and an ID, otherwise a set of classes and an airline.
FillOutcome FillObjectForm(const std::vector<FieldEdit>& edits, ObjectForm& form) {
    ObjectForm entered = form;
    if (const std::string* text = Find(edits, "classes")) {
        const ParsedClasses parsed = ParseClassNames(*text);
        if (!parsed.error.empty()) {
            return Usage(parsed.error);
        }
        if (form.specialForm) {
            // Entries are counted, not distinct classes, so both an empty list and "SL,SL" are
            // usage errors here.
            if (parsed.classes.size() != 1) {
                return Usage("this file uses special aircraft IDs: classes takes one class");
            }
            const auto* at = std::find(tracksmith::kClassRadioOrder.begin(),
                                       tracksmith::kClassRadioOrder.end(), parsed.classes[0]);
            // The form stores the position of the radio button in kClassRadioOrder, not the class
            // number.
            entered.classRadioIndex = static_cast<int>(at - tracksmith::kClassRadioOrder.begin());
        } else {
            // Bits 12 and 13 have no check box: the dialog keeps them.
            entered.classMask = form.classMask & static_cast<ClassMask>(~kNamedClassMask);
            // The list replaces the named classes and does not add to them: "EX" on an object with
            // EX and SL leaves only EX. An empty list clears them all, which is then left for
            // CheckObjectForm to judge. Order and repeats make no difference in a mask.
            for (const int number : parsed.classes) {
                entered.classMask |= ClassBit(number);
            }
        }
    }
    if (const std::string* text = Find(edits, "airline")) {
        if (form.specialForm) {
            return Usage("this file uses special aircraft IDs: its objects have no airline");
        }
        // The search runs over the form's own list, because the form stores an index into that
        // list and not an area code.
        const FoundAirline found = FindAirlineByText(form.airlines, *text);
        if (found.index < 0) {
            return Usage(found.error);
        }
        entered.airlineIndex = found.index;
    }
    const std::string* id = Find(edits, "id");
    // Only the form's kind is tested here; the number itself waits until the other usage checks
    // are done.
    if (id != nullptr && !form.specialForm) {
        return Usage("id is offered only in files that use special aircraft IDs");
    }
    if (const std::string* text = Find(edits, "density")) {
        // Tested before the value, so on an object that is not static even "normal" is a usage
        // error.
        if (form.kind != ObjectFormKind::kStatic) {
            return Usage("density is a property of static objects");
        }
        const auto* at =
            std::find_if(tracksmith::kDensityNames.begin(), tracksmith::kDensityNames.end(),
                         [text](const char* name) { return EqualsNoCase(*text, name); });
        if (at == tracksmith::kDensityNames.end()) {
            return Usage("density takes sparse, normal or dense");
        }
        // Stored as the position in kDensityNames, so the order of that array decides what the
        // number means.
        entered.density = static_cast<int>(at - tracksmith::kDensityNames.begin());
    }

    // From here on the key is known to fit the form, and a bad value is a refusal with the field's
    // own message.
    if (id != nullptr) {
        const auto field =
            tracksmith::ParseIntegerField(*id, tracksmith::kMinObjectId, tracksmith::kMaxObjectId);
        if (!field.Ok()) {
            return Refused("id", field.error);
        }
        entered.objectId = *field.value;
    }
    if (const std::string* text = Find(edits, "cog_height")) {
        // Read in metres, the unit the form holds; nothing is converted here.
        const auto field =
            tracksmith::ParseRealField(*text, tracksmith::kMinCogMetres, tracksmith::kMaxCogMetres);
        if (!field.Ok()) {
            return Refused("cog_height", field.error);
        }
        entered.cogMetres = *field.value;
    }
    if (const std::string* text = Find(edits, "pitch")) {
        const auto field = tracksmith::ParseRealField(*text, tracksmith::kMinPitchDegrees,
                                                      tracksmith::kMaxPitchDegrees);
        if (!field.Ok()) {
            return Refused("pitch", field.error);
        }
        entered.pitchDegrees = *field.value;
    }
    // Runs last, on the combined result, because some rules concern the form as a whole, such as
    // having at least one class checked.
    if (const auto error = tracksmith::CheckObjectForm(entered)) {
        // The dialog just stays open when no class is checked; say why.
        return Refused(KeyOfControl(error->controlId),
                       error->message.empty()
                           ? "No class is checked; the dialog does not close without one."
                           : error->message);
    }
    // The only write to the caller's form, reached when every edit and the final check have
    // passed.
    form = std::move(entered);
    return {};
}

}  // namespace aerolane::stfile
