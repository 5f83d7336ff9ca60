// The three property edits of the document and the object <-> form
// conversions they use.
#include "tracksmith/document/property_edits.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "common/byte_order.h"
#include "tracksmith/dialogs/forms/airline_list.h"
#include "tracksmith/dialogs/forms/ansi_text.h"
#include "tracksmith/document/document_strings.h"
#include "tracksmith/document/object_kind.h"
#include "tracksmith/document/tracksmith_doc.h"

namespace aerolane::tracksmith {
namespace {

constexpr ClassMask kClassWordMask = kAllClassMask;  // everything but the generated mark
// Under the special form the class word is split: the code in the top four bits, the object id
// less kMinObjectId in the lower twelve. 0x3005 is code 3 and id kMinObjectId + 5.
constexpr int kClassCodeShift = 12;
constexpr std::uint16_t kObjectIdMask = 0x0FFF;
// The static block's density mask sits at data offset 4.
constexpr std::size_t kDensityOffset = 4;

std::string ObjectCaption(const TrafficObject& object, ObjectFormKind kind) {
    // Ordinals start at 0 and the caption counts from 1; widening first keeps the addition from
    // wrapping.
    const std::string number = std::to_string(static_cast<std::uint64_t>(object.Ordinal()) + 1);
    if (kind == ObjectFormKind::kStatic) {
        return "STATIC OBJECT: " + number;
    }
    return "TRACK: " + FormatListName(object.SlotEntry(), object.ListIndex()) + " / " + number;
}

bool HasDensity(const TrafficObject& object) {
    // The block must reach to byte 8 (offset 4 plus four bytes), since the density is loaded and
    // stored without a bounds check.
    return object.DataSize() >= kDensityOffset + sizeof(std::uint32_t);
}

std::uint16_t SpecialClassWord(const ObjectForm& shown, const ObjectForm& entered,
                               std::uint16_t old) {
    // The stored code changes only when another radio is checked; codes
    // without a radio (12, 13, 15) survive an OK untouched.
    int code = old >> kClassCodeShift;
    if (entered.classRadioIndex && entered.classRadioIndex != shown.classRadioIndex) {
        const int chosen = ClassCodeOfRadioIndex(*entered.classRadioIndex);
        // A negative answer means there is no code for that radio, and the old one stays.
        if (chosen >= 0) {
            code = chosen;
        }
    }
    // The mask keeps the id out of the code bits.
    return static_cast<std::uint16_t>((code << kClassCodeShift) |
                                      ((entered.objectId - kMinObjectId) & kObjectIdMask));
}

// The stored name up to its terminator, at most the whole field.
std::string_view StoredName(const AirportHeader& header) {
    const void* end = std::memchr(header.name, 0, sizeof header.name);
    return {header.name,
            end == nullptr ? sizeof header.name
                           : static_cast<std::size_t>(static_cast<const char*>(end) - header.name)};
}

}  // namespace

ObjectForm MakeObjectForm(const TrafficObject& object, ObjectFormKind kind, bool specialForm,
                          std::vector<AreaEntry> airlines) {
    ObjectForm form;
    form.kind = kind;
    form.specialForm = specialForm;
    form.caption = ObjectCaption(object, kind);
    if (kind == ObjectFormKind::kTrack) {
        const DurationParts duration = SplitDuration(object.Duration());
        form.durationMinutes = duration.minutes;
        form.durationSeconds = duration.seconds;
    }
    const std::uint16_t word = object.ClassWord();
    if (specialForm) {
        form.classRadioIndex = ClassRadioIndexOfCode(word >> kClassCodeShift);
        form.objectId = (word & kObjectIdMask) + kMinObjectId;
    } else {
        form.classMask = static_cast<ClassMask>(word & kClassWordMask);
        // The index is looked up before the list is moved into the form; after that, airlines can
        // no longer be searched.
        form.airlineIndex = FindAirline(airlines, object.AreaCode());
        form.airlines = std::move(airlines);
    }
    form.cogMetres = CogMetresShown(object.CogHeight());
    form.pitchDegrees = PitchDegreesShown(object.Pitch());
    if (kind == ObjectFormKind::kStatic && HasDensity(object)) {
        form.density =
            DensityEntryOf(LoadLEUnchecked<std::uint32_t>(object.Data().data() + kDensityOffset));
    }
    return form;
}

// Writes back just what the user altered and tells whether anything was written. Height and pitch
// are compared with what the dialog showed, not with the stored value, so converting there and
// back cannot alter a field nobody touched.
bool ApplyObjectForm(const ObjectForm& shown, const ObjectForm& entered, TrafficObject& object) {
    bool changed = false;
    const std::uint16_t old = object.ClassWord();
    if (shown.specialForm) {
        const std::uint16_t word = SpecialClassWord(shown, entered, old);
        if (word != old) {
            object.SetClassWord(word);
            changed = true;
        }
    } else {
        // Statics too keep bit 15 here: NotifyChange clears it and moves the
        // object from the generated to the manual counter.
        const auto mask = static_cast<std::uint16_t>(entered.classMask & kClassWordMask);
        if (mask != (old & kClassWordMask)) {
            // The mask from the form has the generated mark cut off, so the mark is taken over
            // from the old word: 0x8003 with a new mask of 0x0005 becomes 0x8005.
            object.SetClassWord(static_cast<std::uint16_t>(mask | (old & OBJ_GENERATED)));
            changed = true;
        }
        // No entry selected (the object's code is in no list): keep the code.
        if (entered.airlineIndex && *entered.airlineIndex >= 0 &&
            static_cast<std::size_t>(*entered.airlineIndex) < entered.airlines.size()) {
            const AreaCode code =
                entered.airlines[static_cast<std::size_t>(*entered.airlineIndex)].code;
            if (code != object.AreaCode()) {
                object.SetAreaCode(code);
                changed = true;
            }
        }
    }
    if (RealChanged(shown.cogMetres, entered.cogMetres)) {
        object.SetCogHeight(CogStored(entered.cogMetres));
        changed = true;
    }
    if (RealChanged(shown.pitchDegrees, entered.pitchDegrees)) {
        object.SetPitch(PitchStored(entered.pitchDegrees));
        changed = true;
    }
    // A block too short for a density is neither written nor counted as a change.
    if (shown.kind == ObjectFormKind::kStatic && entered.density != shown.density &&
        HasDensity(object)) {
        StoreLEUnchecked<std::uint32_t>(object.Data().data() + kDensityOffset,
                                        DensityMaskOf(entered.density));
        changed = true;
    }
    return changed;
}

bool CTracksmithDoc::EditAirportProperties() {
    if (host_ == nullptr) {
        return false;
    }
    const AirportForm shown = MakeAirportForm(header_, icaoId_, host_->InternalMode() != 0);
    AirportForm entered = shown;
    // A cancelled dialog or a form that fails the check ends here, before a step is opened or the
    // header touched.
    if (!host_->RunAirportDialog(entered) || CheckAirportForm(entered)) {
        return false;
    }
    // Header fields need no WillChangeObject: a step keeps the whole header from its beginning and
    // from its end.
    const ChangeScope step(*this, DocumentString(IDS_STEP_AIRPORT_PROPERTIES));
    bool changed = false;
    // The choice counts only if the dialog offered it.
    if (shown.specialIdsShown && entered.specialIds != UsesSpecialIds()) {
        SetUsesSpecialIds(entered.specialIds);
        changed = true;
    }
    // The header holds ANSI text, so the entered name is converted before it is compared.
    const std::string name = Utf8ToAnsi(entered.name).value_or(std::string{});
    if (name != StoredName(header_)) {
        // With its terminator; the bytes behind it stay as they were.
        std::memcpy(header_.name, name.c_str(), name.size() + 1);
        NotifyChange(nullptr, HINT_AIRPORT_NAME, &header_);
        changed = true;
    }
    // A value the user left as shown is not written back: the shown minutes
    // and seconds are rounded, and OK alone must change nothing.
    const std::uint32_t delay = ChannelDelaySeconds(entered.channelDelayMinutes);
    // The second test catches an altered entry that still comes to the stored number of seconds.
    if (entered.channelDelayMinutes != shown.channelDelayMinutes && delay != header_.channelDelay) {
        header_.channelDelay = delay;
        NotifyChange(nullptr, HINT_CHANNEL_DELAY, ChannelDelayValue{delay});
        changed = true;
    }
    const std::int32_t latitude = ComposeDms(entered.latitude, kLatitudeDms);
    if (entered.latitude != shown.latitude && latitude != header_.latitude) {
        header_.latitude = latitude;
        NotifyChange(nullptr, HINT_AIRPORT_POSITION, &header_);
        changed = true;
    }
    const std::int32_t longitude = ComposeDms(entered.longitude, kLongitudeDms);
    if (entered.longitude != shown.longitude && longitude != header_.longitude) {
        header_.longitude = longitude;
        // Latitude and longitude are handled apart, so a move in both sends the position hint
        // twice.
        NotifyChange(nullptr, HINT_AIRPORT_POSITION, &header_);
        changed = true;
    }
    return changed;
}

// Shared by tracks and statics; kind selects the form and the name of the step. False means the
// object was left as it was: no host or object, an unsupported format, a cancelled or rejected
// form, or nothing altered.
bool CTracksmithDoc::EditObjectProperties(TrafficObject* object, ObjectFormKind kind) {
    if (host_ == nullptr || object == nullptr) {
        return false;
    }
    const bool specialForm = UsesSpecialIds();
    // Special ids can be edited only while InternalMode is not 0; the user is told so before any
    // dialog opens.
    if (specialForm && host_->InternalMode() == 0) {
        host_->ShowUnsupportedFormat();
        return false;
    }
    // The special form has no airline choice, so the areas are read only for the ordinary one.
    // This copy stays unaltered as the yardstick for ApplyObjectForm.
    const ObjectForm shown = MakeObjectForm(
        *object, kind, specialForm,
        specialForm ? std::vector<AreaEntry>{} : BuildAirlineList(host_->ReadAreas()));
    ObjectForm entered = shown;
    if (!host_->RunObjectDialog(entered) || CheckObjectForm(entered)) {
        return false;
    }
    // Opened after the dialog, so a cancel leaves no step, and kept open until the method returns,
    // so that whatever NotifyChange alters in turn belongs to the same step.
    const ChangeScope step(
        *this, DocumentString(kind == ObjectFormKind::kStatic ? IDS_STEP_STATIC_PROPERTIES
                                                              : IDS_STEP_TRACK_PROPERTIES));
    // The snapshot has to come before ApplyObjectForm writes. If nothing is altered, EndStep finds
    // no difference and drops it.
    WillChangeObject(*object);
    if (!ApplyObjectForm(shown, entered, *object)) {
        return false;
    }
    NotifyChange(nullptr, HINT_OBJECT_CHANGED, object);
    return true;
}

bool CTracksmithDoc::EditTrackProperties(TrafficObject* object) {
    return EditObjectProperties(object, ObjectFormKind::kTrack);
}

bool CTracksmithDoc::EditStaticProperties(TrafficObject* object) {
    return EditObjectProperties(object, ObjectFormKind::kStatic);
}

}  // namespace aerolane::tracksmith
