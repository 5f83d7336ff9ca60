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
            TrafficObject* next = object->next_;
            TrafficObjectDeleter{}(object);
            object = next;
        }
        head = nullptr;
    }
    list_tails_.fill(nullptr);
    std::memset(&header_, 0, sizeof header_);
    icao_id_.clear();
    generated_count_ = 0;
    manual_count_ = 0;
    modified_ = false;
}

TrafficObject* CTracksmithDoc::ListHead(int list_index) const {
    return list_index >= 0 && list_index < kListCount ? lists_[list_index] : nullptr;
}

std::uint16_t CTracksmithDoc::Count(int list_index) const {
    return list_index >= 0 && list_index < kListCount ? header_.counts[list_index] : 0;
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
    if (hint == HINT_OBJECT_CHANGED) {
        TrafficObject* changed = HintTrafficObject(object);
        if (changed != nullptr && IsGenerated(*changed)) {
            changed->SetClassWord(
                static_cast<std::uint16_t>(changed->ClassWord() & ~OBJ_GENERATED));
            if (--generated_count_ <= 0) {
                generated_count_ = 0;
                header_.flags &= ~AF_GENERATED_OBJECTS;
            }
            ++manual_count_;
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
        if (observer != sender &&
            std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
            observer->OnUpdate(sender, hint, object);
        }
    }
}

void CTracksmithDoc::SelectTrafficObject(const SelectionTarget& target, DocumentObserver* sender) {
    NotifyChange(sender, HINT_SELECT_OBJECT, ToHintObject(target));
}

void CTracksmithDoc::AppendToList(int list_index, TrafficObjectPtr object) {
    if (!object || list_index < 0 || list_index >= kListCount) {
        return;
    }
    TrafficObject* raw = object.release();
    TrafficObject*& tail = list_tails_[list_index];
    raw->list_index_ = static_cast<std::uint16_t>(list_index);
    raw->slot_entry_ = header_.runwaySlots[list_index / 2];
    raw->ordinal_ = tail != nullptr ? tail->ordinal_ + 1 : 0;
    raw->next_ = nullptr;
    if (tail != nullptr) {
        tail->next_ = raw;
    } else {
        lists_[list_index] = raw;
    }
    tail = raw;
}

void CTracksmithDoc::RemoveSlot(int slot) {
    const int first = 2 * slot;
    for (int s = slot; s + 1 < kRunwaySlotCount; ++s) {
        header_.runwaySlots[s] = header_.runwaySlots[s + 1];
    }
    for (int list = first; list + 2 < kListCount; ++list) {
        header_.counts[list] = header_.counts[list + 2];
        lists_[list] = lists_[list + 2];
        list_tails_[list] = list_tails_[list + 2];
    }
    header_.runwaySlots[kRunwaySlotCount - 1] = 0;
    for (int list = kListCount - 2; list < kListCount; ++list) {
        header_.counts[list] = 0;
        lists_[list] = nullptr;
        list_tails_[list] = nullptr;
    }
    for (int list = first; list < kListCount; ++list) {
        for (TrafficObject* o = lists_[list]; o != nullptr; o = o->next_) {
            o->list_index_ = static_cast<std::uint16_t>(list);
        }
    }
}

void CTracksmithDoc::DecrementCounters(const TrafficObject& object) {
    if (IsGenerated(object)) {
        if (--generated_count_ <= 0) {
            generated_count_ = 0;
            header_.flags &= ~AF_GENERATED_OBJECTS;
        }
    } else if (--manual_count_ <= 0) {
        manual_count_ = 0;
        header_.flags &= ~AF_MANUAL_OBJECTS;
    }
}

bool CTracksmithDoc::RemoveTrafficObject(TrafficObject* object, DocumentObserver* sender) {
    if (object == nullptr || object->list_index_ >= kListCount) {
        return false;
    }
    if (TotalCount() == 1) {
        if (lists_[object->list_index_] != object || host_ == nullptr ||
            !host_->ConfirmEmptyingFile()) {
            return false;
        }
        modified_ = false;
        host_->DeleteFileAndCloseWindow();
        return true;
    }

    const int list = object->list_index_;
    const int slot = list / 2;
    const int even = list & ~1;
    if (header_.counts[even] + header_.counts[even + 1] == 1) {
        // The only object of its slot: it heads its list, and the slot goes.
        if (lists_[list] != object || object->next_ != nullptr) {
            return false;
        }
        RemoveSlot(slot);
    } else {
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
        if (current == nullptr || position >= header_.counts[list]) {
            return false;
        }
        (previous != nullptr ? previous->next_ : lists_[list]) = object->next_;
        if (list_tails_[list] == object) {
            list_tails_[list] = previous;
        }
        for (TrafficObject* o = object->next_; o != nullptr; o = o->next_) {
            --o->ordinal_;
        }
        --header_.counts[list];
    }

    DecrementCounters(*object);
    const RemovedObject removed{object};
    TrafficObjectDeleter{}(object);
    NotifyChange(sender, HINT_OBJECT_REMOVED, removed);
    return true;
}

}  // namespace aerolane::tracksmith
