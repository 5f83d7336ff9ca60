// Recording a command's changes as one step, and putting them back.
#include "tracksmith/document/change_step.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "tracksmith/document/tracksmith_doc.h"

namespace aerolane::tracksmith {
namespace {

// The object's record: head and data, the bytes a command may rewrite.
std::span<std::uint8_t> RecordOf(TrafficObject& object) {
    const std::span<const std::uint8_t> record = object.RecordBytes();
    return {const_cast<std::uint8_t*>(record.data()), record.size()};  // NOLINT
}

bool SameBytes(const void* a, const void* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

}  // namespace

bool ChangeStep::Empty() const {
    // EndStep asks this after trimming, so an edit still in the list counts as a change. The
    // totals are compared as well, because a command may alter only the header, which leaves no
    // edit behind.
    return edits_.empty() && before_.generatedCount == after_.generatedCount &&
           before_.manualCount == after_.manualCount &&
           SameBytes(&before_.header, &after_.header, sizeof(AirportHeader));
}

void ChangeStep::Undo(CTracksmithDoc& document) {
    if (done_) {
        document.ApplyStep(*this, true);
    }
}

void ChangeStep::Redo(CTracksmithDoc& document) {
    if (!done_) {
        document.ApplyStep(*this, false);
    }
}

ChangeStep::Totals CTracksmithDoc::CurrentTotals() const {
    return {.header = header_, .generatedCount = generatedCount_, .manualCount = manualCount_};
}

void CTracksmithDoc::BeginStep(std::string_view name) {
    // The depth rises even without a recorder, so that EndStep stays balanced; step_ is then null
    // and WillChangeObject records nothing. Only the outermost call, from 0 to 1, opens a step and
    // notes the totals; nested calls join it under its name.
    if (stepDepth_++ == 0 && recorder_ != nullptr) {
        step_ = std::make_unique<ChangeStep>(std::string(name));
        step_->before_ = CurrentTotals();
    }
}

void CTracksmithDoc::EndStep() {
    // Two nested steps take the depth through 1, 2, 1, 0, and only the last EndStep goes on.
    // Testing for 0 first keeps a call without a BeginStep from counting below zero.
    if (stepDepth_ == 0 || --stepDepth_ != 0 || !step_) {
        return;
    }
    std::unique_ptr<ChangeStep> step = std::move(step_);
    step->after_ = CurrentTotals();
    auto& edits = step->edits_;
    // Snapshots are trimmed only now, when the objects hold their final bytes; one that shows no
    // difference is dropped. Removals are kept, and the order of the edits is preserved because
    // ApplyStep depends on it.
    edits.erase(std::remove_if(edits.begin(), edits.end(),
                               [](ChangeStep::Edit& edit) {
                                   auto* bytes = std::get_if<ChangeStep::ByteEdit>(&edit);
                                   return bytes != nullptr && !ChangeStep::TrimToChange(*bytes);
                               }),
                edits.end());
    if (!step->Empty() && recorder_ != nullptr) {
        recorder_->Record(std::move(step));
    }
}

// Finds the changed stretch by walking in from both ends. With 01 02 03 04 05 before and 01 09 03
// 08 05 now, first stops at 1 and end at 4, so offset is 1 and after is 09 03 08; the equal 03 in
// the middle stays inside.
bool ChangeStep::TrimToChange(ByteEdit& edit) {
    const std::span<const std::uint8_t> now = edit.object->RecordBytes();
    const std::vector<std::uint8_t>& was = edit.before;
    const std::size_t size = std::min(now.size(), was.size());
    std::size_t first = 0;
    while (first < size && now[first] == was[first]) {
        ++first;
    }
    if (first == size) {
        return false;
    }
    std::size_t end = size;
    while (end > first && now[end - 1] == was[end - 1]) {
        --end;
    }
    edit.offset = static_cast<std::uint32_t>(first);
    edit.after.assign(now.begin() + static_cast<std::ptrdiff_t>(first),
                      now.begin() + static_cast<std::ptrdiff_t>(end));
    edit.before.assign(was.begin() + static_cast<std::ptrdiff_t>(first),
                       was.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
}

// Must be called before the object's bytes change: it copies the whole record as it stands, and
// EndStep works out the difference later. Outside a step it does nothing.
void CTracksmithDoc::WillChangeObject(TrafficObject& object) {
    if (!step_) {
        return;
    }
    // A second snapshot in the same step would hold half-changed bytes, so the first one stands
    // for the whole step.
    const bool known =
        std::any_of(step_->edits_.begin(), step_->edits_.end(), [&](const ChangeStep::Edit& e) {
            const auto* bytes = std::get_if<ChangeStep::ByteEdit>(&e);
            return bytes != nullptr && bytes->object == &object;
        });
    if (!known) {
        const std::span<const std::uint8_t> record = object.RecordBytes();
        step_->edits_.emplace_back(ChangeStep::ByteEdit{
            .object = &object, .offset = 0, .before = {record.begin(), record.end()}, .after = {}});
    }
}

// Opens a gap for one slot and its two lists. For slot 1, lists 2 and 3 move to 4 and 5, and so on
// upwards; the last slot's content is overwritten, so that slot must be free.
void CTracksmithDoc::InsertSlot(int slot, std::uint16_t entry) {
    const int first = 2 * slot;
    // From the top down, so that each entry is read before it is overwritten.
    for (int s = kRunwaySlotCount - 1; s > slot; --s) {
        header_.runwaySlots[s] = header_.runwaySlots[s - 1];
    }
    for (int list = kListCount - 1; list >= first + 2; --list) {
        header_.counts[list] = header_.counts[list - 2];
        lists_[list] = lists_[list - 2];
        listTails_[list] = listTails_[list - 2];
        listObjects_[static_cast<std::size_t>(list)] =
            std::move(listObjects_[static_cast<std::size_t>(list) - 2]);
    }
    header_.runwaySlots[slot] = entry;
    for (int list = first; list < first + 2; ++list) {
        header_.counts[list] = 0;
        lists_[list] = nullptr;
        listTails_[list] = nullptr;
        // A vector that was moved from has no guaranteed content, so it is cleared explicitly.
        listObjects_[static_cast<std::size_t>(list)].clear();
    }
    // The chains moved with their heads, but each object also stores its list number, which has to
    // follow.
    for (int list = first + 2; list < kListCount; ++list) {
        for (TrafficObject* o = lists_[list]; o != nullptr; o = o->next_) {
            o->listIndex_ = static_cast<std::uint16_t>(list);
        }
    }
}

void CTracksmithDoc::RelinkObject(const ChangeStep::Removal& where) {
    TrafficObject* object = where.object;
    const int list = where.listIndex;
    // The slot goes in first, because listIndex counts the lists as they stood before the removal;
    // list 5, for example, belongs to slot 2.
    if (where.slotRemoved) {
        // The slot entry travelled in the object's head.
        InsertSlot(list / 2, object->slotEntry_);
    }
    object->listIndex_ = static_cast<std::uint16_t>(list);
    std::vector<TrafficObject*>& objects = listObjects_[static_cast<std::size_t>(list)];
    // The predecessor must already be back with its right ordinal: behind ordinal 2 the object
    // goes to position 3, and without a predecessor to 0.
    const std::size_t position = where.previous != nullptr ? where.previous->ordinal_ + 1U : 0U;
    objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(position), object);
    // link is the pointer that leads to the object, either the predecessor's next_ or the list
    // head, so both cases share the lines below. Its old value must go into next_ before it is
    // overwritten.
    TrafficObject*& link = where.previous != nullptr ? where.previous->next_ : lists_[list];
    object->next_ = link;
    link = object;
    if (object->next_ == nullptr) {
        listTails_[list] = object;
    }
    for (TrafficObject* o = object->next_; o != nullptr; o = o->next_) {
        ++o->ordinal_;
    }
    ++header_.counts[list];
}

void CTracksmithDoc::ApplyStep(ChangeStep& step, bool undo) {
    const AirportHeader was = header_;
    if (undo) {
        // Last edit first, since each removal describes the list as it was at that moment. If A
        // and then B were taken from the head of A, B, C, then B has to return before A; the other
        // way round gives B, A, C.
        for (auto it = step.edits_.rbegin(); it != step.edits_.rend(); ++it) {
            if (auto* bytes = std::get_if<ChangeStep::ByteEdit>(&*it)) {
                std::memcpy(RecordOf(*bytes->object).data() + bytes->offset, bytes->before.data(),
                            bytes->before.size());
            } else {
                RelinkObject(std::get<ChangeStep::Removal>(*it));
            }
        }
        // The document owns them again.
        for (TrafficObjectPtr& object : step.removed_) {
            // release() gives up ownership without freeing; otherwise clear() would destroy
            // objects that are linked in the lists again.
            static_cast<void>(object.release());
        }
        step.removed_.clear();
    } else {
        for (ChangeStep::Edit& edit : step.edits_) {
            if (auto* bytes = std::get_if<ChangeStep::ByteEdit>(&edit)) {
                std::memcpy(RecordOf(*bytes->object).data() + bytes->offset, bytes->after.data(),
                            bytes->after.size());
            } else {
                auto& removal = std::get<ChangeStep::Removal>(edit);
                ChangeStep::Removal again;
                // The document is as the command found it, so this passes
                // exactly as it did then.
                UnlinkObject(removal.object, again);
                step.removed_.emplace_back(removal.object);
            }
        }
    }
    const ChangeStep::Totals& totals = undo ? step.before_ : step.after_;
    // The header is replaced after the edits, because relinking also raises header_.counts;
    // restored earlier, it would count each returned object twice.
    header_ = totals.header;
    generatedCount_ = totals.generatedCount;
    manualCount_ = totals.manualCount;
    step.done_ = !undo;
    modified_ = true;

    // The views follow once the whole step is back in place.
    if (!SameBytes(was.name, header_.name, sizeof header_.name)) {
        Broadcast(HINT_AIRPORT_NAME, &header_);
    }
    if (was.latitude != header_.latitude) {
        Broadcast(HINT_AIRPORT_POSITION, &header_);
    }
    if (was.longitude != header_.longitude) {
        Broadcast(HINT_AIRPORT_POSITION, &header_);
    }
    if (was.channelDelay != header_.channelDelay) {
        Broadcast(HINT_CHANNEL_DELAY, ChannelDelayValue{header_.channelDelay});
    }
    for (ChangeStep::Edit& edit : step.edits_) {
        if (auto* bytes = std::get_if<ChangeStep::ByteEdit>(&edit)) {
            Broadcast(HINT_OBJECT_RESTORED, bytes->object);
        } else {
            TrafficObject* object = std::get<ChangeStep::Removal>(edit).object;
            if (undo) {
                Broadcast(HINT_OBJECT_RESTORED, object);
            } else {
                Broadcast(HINT_OBJECT_REMOVED, RemovedObject{object});
            }
        }
    }
}

void CTracksmithDoc::Broadcast(int hint, const HintObject& object) {
    // OnUpdate may add or remove observers, hence the loop over a copy. One removed meanwhile is
    // skipped without being called, and one added meanwhile is not told this time.
    const std::vector<DocumentObserver*> observers = observers_;
    for (DocumentObserver* observer : observers) {
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
            observer->OnUpdate(nullptr, hint, object);
        }
    }
}

}  // namespace aerolane::tracksmith
