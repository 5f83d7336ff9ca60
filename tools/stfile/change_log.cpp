/*
 * Records the changes made to an airport document as lines of text with the old and the new value.
 * The constructor copies the header fields and the state of every object, then registers as an
 * observer. Each hint from the document is compared with that copy, written as a line, and the
 * copy is brought up to date, so the next line starts from the latest value. The change of special
 * ids has no hint handled here and is picked up by a separate call.
 */
#include "tools/stfile/change_log.h"

#include <cstring>

#include "common/byte_order.h"
#include "common/coordinate_dms.h"
#include "tools/stfile/airline_names.h"
#include "tools/stfile/class_names.h"
#include "tracksmith/dialogs/forms/airport_form.h"
#include "tracksmith/dialogs/forms/ansi_text.h"
#include "tracksmith/dialogs/forms/number_field.h"
#include "tracksmith/dialogs/forms/object_form.h"

namespace aerolane::stfile {

namespace {

using tracksmith::TrafficObject;

// Where the 32-bit density mask lies in the data of a static object; TakeObject reads it for no
// other kind.
constexpr std::size_t kDensityOffset = 4;

// The sign becomes the letter at the end, so the text has the form "45 27 36 N" and no minus for
// south or west.
std::string FormatDms(std::int32_t stored, const DmsFactors& factors, char positive,
                      char negative) {
    const Dms dms = SplitDms(stored, factors);
    return std::to_string(dms.degrees) + " " + std::to_string(dms.minutes) + " " +
           std::to_string(dms.seconds) + " " + (dms.negative ? negative : positive);
}

std::string FormatDelay(std::uint32_t seconds) {
    std::string text = std::to_string(tracksmith::ChannelDelayMinutes(seconds));
    // Adds the exact seconds when they are no whole number of minutes: 120 shows minutes only, 90
    // also gets "(90 s)".
    if (seconds % 60 != 0) {
        text += " (" + std::to_string(seconds) + " s)";
    }
    return text;
}

// Special form: the class of the radio that the class code checks.
std::string SpecialClass(std::uint16_t classWord) {
    const int code = classWord >> 12;
    const auto radio = tracksmith::ClassRadioIndexOfCode(code);
    if (!radio) {
        return "code " + std::to_string(code);
    }
    return std::string(
        AircraftClassAbbreviation(tracksmith::kClassRadioOrder[static_cast<std::size_t>(*radio)]));
}

int SpecialId(std::uint16_t classWord) {
    // The low 12 bits count from the smallest id, so 0x3005 is id 5 + kMinObjectId.
    return (classWord & 0xFFF) + tracksmith::kMinObjectId;
}

// Without special ids the same word is a mask with a bit for each class, so the caller has to know
// which form applies before choosing between this and SpecialClass.
std::string NormalClasses(std::uint16_t classWord) {
    return FormatClassMask(static_cast<ClassMask>(classWord & kAllClassMask));
}

std::string Cog(std::int32_t stored) {
    return tracksmith::FormatRealField(tracksmith::CogMetresShown(stored));
}
std::string Pitch(std::int32_t stored) {
    return tracksmith::FormatRealField(tracksmith::PitchDegreesShown(stored));
}
std::string Density(std::uint32_t mask) {
    return tracksmith::kDensityNames[static_cast<std::size_t>(tracksmith::DensityEntryOf(mask))];
}

}  // namespace

// Takes the snapshot before registering, so the first hint already finds old values to compare
// with. TakeHeader reads doc_, which therefore has to be initialised before header_. Objects are
// keyed by their address, and only those present now are ever followed.
ChangeLog::ChangeLog(tracksmith::CTracksmithDoc& doc, std::vector<AreaEntry> airlines)
    : doc_(doc), airlines_(std::move(airlines)), header_(TakeHeader()) {
    for (int list = 0; list < kListCount; ++list) {
        for (const TrafficObject* o = doc_.ListHead(list); o != nullptr; o = o->Next()) {
            objects_.emplace(o, TakeObject(*o));
        }
    }
    doc_.AddObserver(this);
}

ChangeLog::~ChangeLog() {
    // The document is held by reference and used here, so it has to outlive the log.
    doc_.RemoveObserver(this);
}

ChangeLog::HeaderState ChangeLog::TakeHeader() const {
    const AirportHeader& h = doc_.Header();
    return {tracksmith::AnsiToUtf8(std::string(h.name, strnlen(h.name, sizeof h.name))), h.latitude,
            h.longitude, h.channelDelay, doc_.UsesSpecialIds()};
}

ChangeLog::ObjectState ChangeLog::TakeObject(const TrafficObject& object) const {
    ObjectState state;
    // List and ordinal, as in "6:2" for the object with ordinal 2 of list 6.
    state.place = std::to_string(object.ListIndex()) + ":" + std::to_string(object.Ordinal());
    state.listName = tracksmith::FormatListName(object.SlotEntry(), object.ListIndex());
    state.isStatic = tracksmith::ObjectKindOf(object.SlotEntry(), object.ListIndex()) ==
                     tracksmith::ObjectKind::kStatic;
    state.specialIds = doc_.UsesSpecialIds();
    state.generated = doc_.IsGenerated(object);
    state.classWord = object.ClassWord();
    state.areaCode = object.AreaCode();
    state.cogHeight = object.CogHeight();
    state.pitch = object.Pitch();
    if (state.isStatic) {
        // Stays empty for other kinds, and when the data is too short to hold the mask.
        state.densityMask = LoadLE<std::uint32_t>(object.Data(), kDensityOffset);
    }
    return state;
}

void ChangeLog::OnUpdate(tracksmith::DocumentObserver* /*sender*/, int hint,
                         const tracksmith::HintObject& object) {
    switch (hint) {
        case tracksmith::HINT_AIRPORT_NAME: {
            // A name hint gives a line even if the name is the same as before, unlike the position
            // and object hints, which log only differences.
            const HeaderState now = TakeHeader();
            lines_.push_back("name: \"" + header_.name + "\" -> \"" + now.name + "\"");
            header_.name = now.name;
            break;
        }
        case tracksmith::HINT_AIRPORT_POSITION:
            LogPosition();
            break;
        case tracksmith::HINT_CHANNEL_DELAY: {
            const std::uint32_t now = doc_.Header().channelDelay;
            lines_.push_back("channel_delay: " + FormatDelay(header_.channelDelay) + " -> " +
                             FormatDelay(now));
            header_.channelDelay = now;
            break;
        }
        case tracksmith::HINT_OBJECT_CHANGED:
            // A hint that carries no object is ignored.
            if (const TrafficObject* o = tracksmith::HintTrafficObject(object)) {
                LogObject(*o);
            }
            break;
        case tracksmith::HINT_OBJECT_REMOVED:
            if (const auto* removed = std::get_if<tracksmith::RemovedObject>(&object)) {
                // The object is gone, so its former address serves only as a key and is not
                // followed; the line is written from the stored state.
                const auto it = objects_.find(removed->formerAddress);
                if (it != objects_.end()) {
                    const ObjectState& was = it->second;
                    lines_.push_back("removed " + was.place + " (" + was.listName + ", " +
                                     (was.specialIds ? SpecialClass(was.classWord)
                                                     : NormalClasses(was.classWord)) +
                                     ")");
                    // Comes after the line is built, since was refers into this entry. Erasing it
                    // also keeps a new object at the same address from being taken for the old
                    // one.
                    objects_.erase(it);
                }
            }
            break;
        default:
            break;
    }
}

void ChangeLog::LogPosition() {
    // One hint for each coordinate stored, latitude first, both naming the
    // header: the coordinate that differs from the last one seen is the one.
    const AirportHeader& h = doc_.Header();
    if (h.latitude != header_.latitude) {
        lines_.push_back("latitude: " + FormatDms(header_.latitude, kLatitudeDms, 'N', 'S') +
                         " -> " + FormatDms(h.latitude, kLatitudeDms, 'N', 'S'));
        // Storing the value makes the hint for the longitude find no difference in latitude and go
        // on to the other branch. A coordinate set to its old value gives no line.
        header_.latitude = h.latitude;
    } else if (h.longitude != header_.longitude) {
        lines_.push_back("longitude: " + FormatDms(header_.longitude, kLongitudeDms, 'E', 'W') +
                         " -> " + FormatDms(h.longitude, kLongitudeDms, 'E', 'W'));
        header_.longitude = h.longitude;
    }
}

void ChangeLog::LogObject(const TrafficObject& object) {
    const auto it = objects_.find(&object);
    // An object that was not there when the log was made has no earlier state and is passed over.
    if (it == objects_.end()) {
        return;
    }
    ObjectState& was = it->second;
    const ObjectState now = TakeObject(object);
    const std::string prefix = was.place + " ";
    // Compares the formatted texts, so a change too small to show leaves no line.
    const auto log = [&](const char* what, const std::string& before, const std::string& after) {
        if (before != after) {
            lines_.push_back(prefix + what + ": " + before + " -> " + after);
        }
    };
    // The form in force now is used for both words, old and new. With special ids the airline is
    // not compared.
    if (now.specialIds) {
        log("classes", SpecialClass(was.classWord), SpecialClass(now.classWord));
        log("id", std::to_string(SpecialId(was.classWord)),
            std::to_string(SpecialId(now.classWord)));
    } else {
        log("classes", NormalClasses(was.classWord), NormalClasses(now.classWord));
        log("airline", FormatAirline(airlines_, was.areaCode),
            FormatAirline(airlines_, now.areaCode));
    }
    if (was.cogHeight != now.cogHeight) {
        log("cog_height", Cog(was.cogHeight), Cog(now.cogHeight));
    }
    if (was.pitch != now.pitch) {
        log("pitch", Pitch(was.pitch), Pitch(now.pitch));
    }
    // Both states need a mask before the two can be compared or read.
    if (was.densityMask && now.densityMask && *was.densityMask != *now.densityMask) {
        log("density", Density(*was.densityMask), Density(*now.densityMask));
    }
    // Only the step from generated to manual is reported.
    if (was.generated && !now.generated) {
        lines_.push_back(prefix + "generated -> manual");
    }
    // The object's ordinal may differ by now, and the assignment below would take the new one
    // over. Keeping the first place lets all lines about an object name it alike.
    const std::string place = was.place;
    was = now;
    was.place = place;  // keep the name it was given at the start
}

// To be called by the owner of the log once the flag may have changed, as OnUpdate does not deal
// with it. The line goes to the front, ahead of the changes already logged, and a second call
// without a new change adds nothing.
void ChangeLog::NoteSpecialIdsFlag() {
    const bool now = doc_.UsesSpecialIds();
    if (now != header_.specialIds) {
        lines_.insert(lines_.begin(), std::string("special_ids: ") +
                                          (header_.specialIds ? "1" : "0") + " -> " +
                                          (now ? "1" : "0"));
        header_.specialIds = now;
    }
}

}  // namespace aerolane::stfile
