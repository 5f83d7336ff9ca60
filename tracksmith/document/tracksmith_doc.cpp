/*
 * Holds the airport's traffic objects in singly linked lists, two to a slot, each mirrored by a
 * tail pointer, a pointer array and a header count that must agree. Appending leaves the count to
 * the caller. Removal unlinks the object, closes the gap when its slot empties, adjusts the
 * generated and manual counters, and then frees the object or hands it to the open step before
 * telling the observers. NotifyChange sets the modified flag and passes changes on to observers,
 * which the document does not own.
 */
#include "tracksmith/document/tracksmith_doc.h"

#include <algorithm>
#include <cstring>

namespace aerolane::tracksmith {

CTracksmithDoc::CTracksmithDoc() = default;

CTracksmithDoc::~CTracksmithDoc() {
    DeleteContents();
}

void CTracksmithDoc::DeleteContents() {
    for (TrafficObject*& head : lists_) {
        TrafficObject* object = head;
        while (object != nullptr) {
            // Read before the delete, which frees the storage holding the link.
            TrafficObject* next = object->next_;
            TrafficObjectDeleter{}(object);
            object = next;
        }
        head = nullptr;
    }
    listTails_.fill(nullptr);
    for (std::vector<TrafficObject*>& objects : listObjects_) {
        objects.clear();
    }
    std::memset(&header_, 0, sizeof header_);
    icaoId_.clear();
    generatedCount_ = 0;
    manualCount_ = 0;
    modified_ = false;
}

TrafficObject* CTracksmithDoc::ListHead(int listIndex) const {
    return listIndex >= 0 && listIndex < kListCount ? lists_[listIndex] : nullptr;
}

std::span<TrafficObject* const> CTracksmithDoc::ListObjects(int listIndex) const {
    if (listIndex < 0 || listIndex >= kListCount) {
        return {};
    }
    return listObjects_[static_cast<std::size_t>(listIndex)];
}

std::uint16_t CTracksmithDoc::Count(int listIndex) const {
    return listIndex >= 0 && listIndex < kListCount ? header_.counts[listIndex] : 0;
}

int CTracksmithDoc::TotalCount() const {
    int total = 0;
    for (const std::uint16_t count : header_.counts) {
        total += count;
    }
    return total;
}

bool CTracksmithDoc::IsGenerated(const TrafficObject& object) const {
    return !UsesSpecialIds() && (object.ClassWord() & OBJ_GENERATED) != 0;
}

void CTracksmithDoc::SetUsesSpecialIds(bool on) {
    if (on == UsesSpecialIds()) {
        return;
    }
    if (on) {
        header_.flags |= AF_SPECIAL_IDS;
    } else {
        header_.flags &= ~AF_SPECIAL_IDS;
    }
    RecountObjects();
    modified_ = true;
}

void CTracksmithDoc::RecountObjects() {
    generatedCount_ = 0;
    manualCount_ = 0;
    for (const TrafficObject* head : lists_) {
        for (const TrafficObject* o = head; o != nullptr; o = o->next_) {
            ++(IsGenerated(*o) ? generatedCount_ : manualCount_);
        }
    }
    // Cleared first, so a count that came out as zero leaves its flag off.
    header_.flags &= ~(AF_GENERATED_OBJECTS | AF_MANUAL_OBJECTS);
    if (generatedCount_ > 0) {
        header_.flags |= AF_GENERATED_OBJECTS;
    }
    if (manualCount_ > 0) {
        header_.flags |= AF_MANUAL_OBJECTS;
    }
}

void CTracksmithDoc::AddObserver(DocumentObserver* observer) {
    if (observer != nullptr &&
        std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void CTracksmithDoc::RemoveObserver(DocumentObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CTracksmithDoc::NotifyChange(DocumentObserver* sender, int hint, const HintObject& object) {
    // Recorded steps put back exact bytes, so a change made outside any step would leave them out
    // of date. A selection alters no data and spares them.
    if (hint != HINT_SELECT_OBJECT && recorder_ != nullptr && stepDepth_ == 0) {
        recorder_->ForgetSteps();
    }
    if (hint == HINT_OBJECT_CHANGED) {
        TrafficObject* changed = HintTrafficObject(object);
        if (changed != nullptr && IsGenerated(*changed)) {
            // Called before the class word is written, while the old value is still there to
            // record. Clearing the mark makes IsGenerated false, so later changes to this object
            // skip the branch and the counters move only once.
            WillChangeObject(*changed);
            changed->SetClassWord(
                static_cast<std::uint16_t>(changed->ClassWord() & ~OBJ_GENERATED));
            if (--generatedCount_ <= 0) {
                generatedCount_ = 0;
                header_.flags &= ~AF_GENERATED_OBJECTS;
            }
            ++manualCount_;
            header_.flags |= AF_MANUAL_OBJECTS;
        }
    }
    if (hint != HINT_SELECT_OBJECT) {
        modified_ = true;
    }
    // A view may answer with a change of its own (the tree answers every
    // selection), which can add or remove observers: walk a copy.
    const std::vector<DocumentObserver*> observers = observers_;
    for (DocumentObserver* observer : observers) {
        // Looked up again in the live list, so an observer that an earlier answer removed is not
        // called. One added meanwhile is not in the copy and misses this change.
        if (observer != sender &&
            std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
            observer->OnUpdate(sender, hint, object);
        }
    }
}

void CTracksmithDoc::SelectTrafficObject(const SelectionTarget& target, DocumentObserver* sender) {
    NotifyChange(sender, HINT_SELECT_OBJECT, ToHintObject(target));
}

// Takes over the object; with an index out of range the smart pointer frees it on return. The
// runway slots must be filled in beforehand, since the slot entry is copied here: list 5 takes
// runwaySlots[2].
void CTracksmithDoc::AppendToList(int listIndex, TrafficObjectPtr object) {
    if (!object || listIndex < 0 || listIndex >= kListCount) {
        return;
    }
    TrafficObject* raw = object.release();
    TrafficObject*& tail = listTails_[listIndex];
    raw->listIndex_ = static_cast<std::uint16_t>(listIndex);
    raw->slotEntry_ = header_.runwaySlots[listIndex / 2];
    raw->ordinal_ = tail != nullptr ? tail->ordinal_ + 1 : 0;
    raw->next_ = nullptr;
    if (tail != nullptr) {
        tail->next_ = raw;
    } else {
        lists_[listIndex] = raw;
    }
    tail = raw;
    listObjects_[static_cast<std::size_t>(listIndex)].push_back(raw);
}

// Closes the gap left by a slot: with slot 3 removed, lists 8 and 9 become 6 and 7, and so on
// upwards. For the last slot only the clearing is left to do. The slot's own lists are
// overwritten, not freed, so the caller must still hold what was in them.
void CTracksmithDoc::RemoveSlot(int slot) {
    const int first = 2 * slot;
    for (int s = slot; s + 1 < kRunwaySlotCount; ++s) {
        header_.runwaySlots[s] = header_.runwaySlots[s + 1];
    }
    for (int list = first; list + 2 < kListCount; ++list) {
        header_.counts[list] = header_.counts[list + 2];
        lists_[list] = lists_[list + 2];
        listTails_[list] = listTails_[list + 2];
        listObjects_[static_cast<std::size_t>(list)] =
            std::move(listObjects_[static_cast<std::size_t>(list) + 2]);
    }
    header_.runwaySlots[kRunwaySlotCount - 1] = 0;
    // After a shift the last two lists still point at objects now reached two places lower; left
    // so, DeleteContents would free them twice.
    for (int list = kListCount - 2; list < kListCount; ++list) {
        header_.counts[list] = 0;
        lists_[list] = nullptr;
        listTails_[list] = nullptr;
        listObjects_[static_cast<std::size_t>(list)].clear();
    }
    for (int list = first; list < kListCount; ++list) {
        for (TrafficObject* o = lists_[list]; o != nullptr; o = o->next_) {
            // The object's slotEntry_ stays right as it is, because the slot's entry moved down
            // along with its lists.
            o->listIndex_ = static_cast<std::uint16_t>(list);
        }
    }
}

void CTracksmithDoc::DecrementCounters(const TrafficObject& object) {
    if (IsGenerated(object)) {
        if (--generatedCount_ <= 0) {
            generatedCount_ = 0;
            header_.flags &= ~AF_GENERATED_OBJECTS;
        }
    } else if (--manualCount_ <= 0) {
        manualCount_ = 0;
        header_.flags &= ~AF_MANUAL_OBJECTS;
    }
}

bool CTracksmithDoc::UnlinkObject(TrafficObject* object, ChangeStep::Removal& where) {
    const int list = object->listIndex_;
    // Clears the lowest bit to get the first list of the slot: lists 6 and 7 both give 6.
    const int even = list & ~1;
    where = {.object = object, .listIndex = list, .previous = nullptr, .slotRemoved = false};
    if (header_.counts[even] + header_.counts[even + 1] == 1) {
        // The only object of its slot: it heads its list, and the slot goes.
        if (lists_[list] != object || object->next_ != nullptr) {
            return false;
        }
        RemoveSlot(list / 2);
        where.slotRemoved = true;
        return true;
    }
    if (header_.counts[list] <= object->ordinal_) {
        return false;
    }
    TrafficObject* previous = nullptr;
    TrafficObject* current = lists_[list];
    std::uint32_t position = 0;
    while (current != nullptr && current != object) {
        previous = current;
        current = current->next_;
        ++position;
    }
    // Nothing in the document has been altered up to here, so giving up leaves links, array and
    // counts as they were.
    if (current == nullptr || position >= header_.counts[list]) {
        return false;
    }
    (previous != nullptr ? previous->next_ : lists_[list]) = object->next_;
    // When the object was alone in its list, previous is null, which empties the tail as well.
    if (listTails_[list] == object) {
        listTails_[list] = previous;
    }
    std::vector<TrafficObject*>& objects = listObjects_[static_cast<std::size_t>(list)];
    objects.erase(objects.begin() + position);
    // The removed object keeps its own next_, so the walk can start from it. Taking out ordinal 1
    // of four turns 2 and 3 into 1 and 2.
    for (TrafficObject* o = object->next_; o != nullptr; o = o->next_) {
        --o->ordinal_;
    }
    --header_.counts[list];
    where.previous = previous;
    return true;
}

bool CTracksmithDoc::RemoveTrafficObject(TrafficObject* object, DocumentObserver* sender) {
    if (object == nullptr || object->listIndex_ >= kListCount) {
        return false;
    }
    if (TotalCount() == 1) {
        // Not undoable: the file itself goes.
        if (lists_[object->listIndex_] != object || host_ == nullptr ||
            !host_->ConfirmEmptyingFile()) {
            return false;
        }
        modified_ = false;
        host_->DeleteFileAndCloseWindow();
        return true;
    }

    ChangeStep::Removal where;
    if (!UnlinkObject(object, where)) {
        return false;
    }
    DecrementCounters(*object);
    const RemovedObject removed{object};
    if (step_) {
        // Kept for undo; the hint still says it is gone.
        step_->edits_.emplace_back(where);
        step_->removed_.emplace_back(object);
    } else {
        TrafficObjectDeleter{}(object);
    }
    // Sent last, so observers that read the document find lists and counters already without the
    // object.
    NotifyChange(sender, HINT_OBJECT_REMOVED, removed);
    return true;
}

}  // namespace aerolane::tracksmith
