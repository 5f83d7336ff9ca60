// The document's commands on what the user points at: activation (right
// click), Properties, Delete, Delete ILS Tracks and the raw data export.
#include <optional>
#include <set>
#include <variant>

#include "common/disk_file.h"
#include "tracksmith/document/document_strings.h"
#include "tracksmith/document/tracksmith_doc.h"

namespace aerolane::tracksmith {
namespace {

bool IsStatic(const TrafficObject& object) {
    return ObjectKindOf(object.SlotEntry(), object.ListIndex()) == ObjectKind::kStatic;
}

}  // namespace

void CTracksmithDoc::ActivateTrafficObject(const SelectionTarget& target, DocumentObserver* view,
                                           ScreenPoint at) {
    if (host_ == nullptr) {
        return;
    }
    if (std::holds_alternative<AirportNode>(target)) {
        EditAirportProperties();
        return;
    }
    TrafficObject* const* object = std::get_if<TrafficObject*>(&target);
    if (object == nullptr || *object == nullptr) {
        return;  // a list: nothing
    }
    if (host_->InternalMode() == 0) {
        EditTrafficObjectProperties(target);
        return;
    }
    const ObjectKind kind = ObjectKindOf((*object)->SlotEntry(), (*object)->ListIndex());
    switch (host_->ChooseFromObjectMenu(kind, view, at)) {
        case ID_OBJECT_SAVE_RAW:
            SaveRawData(**object);
            break;
        case ID_OBJECT_TRACK_PROPERTIES:
            EditTrackProperties(*object);
            break;
        case ID_OBJECT_STATIC_PROPERTIES:
            EditStaticProperties(*object);
            break;
        default:
            break;
    }
}

void CTracksmithDoc::EditTrafficObjectProperties(const SelectionTarget& target) {
    if (host_ == nullptr) {
        return;
    }
    if (std::holds_alternative<AirportNode>(target)) {
        EditAirportProperties();
        return;
    }
    TrafficObject* const* object = std::get_if<TrafficObject*>(&target);
    if (object == nullptr || *object == nullptr) {
        return;
    }
    if (IsStatic(**object)) {
        EditStaticProperties(*object);
    } else {
        EditTrackProperties(*object);
    }
}

DeleteOutcome CTracksmithDoc::DeleteTrafficObject(TrafficObject* object, DocumentObserver* sender) {
    if (host_ == nullptr || object == nullptr) {
        return DeleteOutcome::kFailed;
    }
    if (!host_->ConfirmDeleteObject()) {
        return DeleteOutcome::kDeclined;
    }
    const ChangeScope step(*this, DocumentString(IDS_STEP_DELETE_OBJECT));
    const bool last = TotalCount() == 1;
    // Checked before the removal: afterwards the object may be freed.
    const bool lastAndConsistent =
        last && object->listIndex_ < kListCount && lists_[object->listIndex_] == object;
    if (!RemoveTrafficObject(object, sender)) {
        // For the last object a refusal is the user's No to emptying the file.
        return lastAndConsistent ? DeleteOutcome::kDeclined : DeleteOutcome::kFailed;
    }
    return last ? DeleteOutcome::kEmptied : DeleteOutcome::kRemoved;
}

void CTracksmithDoc::RemoveGeneratedTracks() {
    if (host_ == nullptr) {
        return;
    }
    // Every object is asked about once at most, whatever the answer, so the
    // command ends even if the host misreports an outcome. No object is made
    // while the command runs, so a freed address is never met again.
    // One step for the whole command; each Delete joins it.
    const ChangeScope step(*this, DocumentString(IDS_STEP_DELETE_ILS));
    std::set<const TrafficObject*> asked;
    bool restart = true;
    while (restart) {
        restart = false;
        for (int list = 0; list < kListCount && !restart; ++list) {
            TrafficObject* next = nullptr;
            for (TrafficObject* object = lists_[list]; object != nullptr; object = next) {
                next = object->next_;
                if (!IsGenerated(*object) || !asked.insert(object).second) {
                    continue;
                }
                NotifyChange(nullptr, HINT_SELECT_OBJECT, object);
                switch (host_->RunTreeDelete(object)) {
                    case DeleteOutcome::kRemoved:
                        // A removal can empty a slot and move later lists
                        // down: finish this list, then walk again from 0.
                        restart = true;
                        break;
                    case DeleteOutcome::kEmptied:
                        return;  // the window closes
                    case DeleteOutcome::kDeclined:
                    case DeleteOutcome::kFailed:
                        break;
                }
            }
        }
    }
}

bool CTracksmithDoc::SaveRawData(const TrafficObject& object) {
    if (host_ == nullptr) {
        return false;
    }
    const std::optional<std::filesystem::path> path = host_->AskRawDataPath();
    if (!path) {
        return false;
    }
    const SaveResult result =
        SafeSave(*path, [&object](ByteSink& sink) { return sink.Append(object.RawImage()); });
    if (!result.ok) {
        host_->ReportRawDataFailed(*path, result.error);
        return false;
    }
    return true;
}

}  // namespace aerolane::tracksmith
