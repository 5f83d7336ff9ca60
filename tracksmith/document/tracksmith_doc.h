// The airport document: the 280-byte header, the 32 object lists and the
// change hub through which every edit is reported to the views.
//
// Special aircraft IDs. With AF_SPECIAL_IDS set, bits 12 to 15 of a class word
// hold a class code, so codes 8 and above set the bit that the normal form uses
// as OBJ_GENERATED. In such a document no object counts as generated: reading
// counts every object as manual, NotifyChange leaves the class word alone, and
// IsGenerated is false, so Delete ILS Tracks never removes one of them. The
// class code is never altered behind the user's back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/airport_header.h"
#include "tracksmith/document/change_step.h"
#include "tracksmith/document/document_host.h"
#include "tracksmith/document/object_kind.h"
#include "tracksmith/document/traffic_object.h"
#include "tracksmith/document/update_hints.h"

namespace aerolane::tracksmith {

class CTracksmithDoc {
public:
    CTracksmithDoc();
    ~CTracksmithDoc();
    CTracksmithDoc(const CTracksmithDoc&) = delete;
    CTracksmithDoc& operator=(const CTracksmithDoc&) = delete;

    // Frees every object and zeroes the header and the counters.
    void DeleteContents();

    // The header as stored in the file. Its list_heads field is not used in
    // memory (zero); the lists are reached through ListHead.
    AirportHeader& Header() { return header_; }
    const AirportHeader& Header() const { return header_; }

    TrafficObject* ListHead(int listIndex) const;
    // The objects of a list in list order, kept beside the links so that a
    // walk over a large list reads one array instead of chasing every object.
    std::span<TrafficObject* const> ListObjects(int listIndex) const;
    std::uint16_t Count(int listIndex) const;
    // Sum of the 32 list counts.
    int TotalCount() const;

    const std::string& IcaoId() const { return icaoId_; }
    void SetIcaoId(std::string icaoId) { icaoId_ = std::move(icaoId); }

    int GeneratedCount() const { return generatedCount_; }
    int ManualCount() const { return manualCount_; }

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    bool UsesSpecialIds() const { return (header_.flags & AF_SPECIAL_IDS) != 0; }
    // True when the object carries the generated mark (never in a document that
    // uses special aircraft IDs, see above).
    bool IsGenerated(const TrafficObject& object) const;

    // Switches the class word form. The same class words then mean other
    // things, so both counters and the AF_MANUAL_OBJECTS and
    // AF_GENERATED_OBJECTS flags are redone from the objects; later removals
    // take from the right counter. Marks the document modified when the form
    // changes; sends no hint.
    void SetUsesSpecialIds(bool on);

    // Views register themselves; the document does not own them.
    void AddObserver(DocumentObserver* observer);
    void RemoveObserver(DocumentObserver* observer);
    // The application answers the document's questions; without a host the
    // last object is never removed.
    void SetHost(DocumentHost* host) { host_ = host; }

    // Undo. Without a recorder nothing is kept (the command-line tool). With
    // one, the changes a command makes between BeginStep and EndStep become
    // one ChangeStep handed to it; steps begun inside a step join it. The
    // document's commands open their own steps; code that changes an
    // object's bytes in place calls WillChangeObject first. A change outside
    // any step makes the recorder forget its steps.
    void SetChangeRecorder(ChangeRecorder* recorder) { recorder_ = recorder; }
    void BeginStep(std::string_view name);
    void EndStep();
    void WillChangeObject(TrafficObject& object);

    // The change hub: applies the generated-to-manual rule for
    // HINT_OBJECT_CHANGED, marks the document modified unless the hint is
    // HINT_SELECT_OBJECT, and tells every observer except the sender.
    void NotifyChange(DocumentObserver* sender, int hint, const HintObject& object);

    void SelectTrafficObject(const SelectionTarget& target, DocumentObserver* sender);

    // Removes one object, moving later slots down when it was the only object
    // of its slot. False when nothing was removed: the user declined emptying
    // the file, or the counts disagree with the list. Removing the last object
    // asks the host and, on Yes, has it delete the file and close the window
    // (returns true; the object stays until the document is destroyed).
    bool RemoveTrafficObject(TrafficObject* object, DocumentObserver* sender);

    // The property dialogs (through the host). Each shows the stored values,
    // and on OK stores only what changed, each change reported through
    // NotifyChange with its hint. True when something changed. The channel
    // delay and the position are shown rounded; left as shown they are not
    // written back, so OK alone changes nothing.
    bool EditAirportProperties();
    bool EditTrackProperties(TrafficObject* object);
    bool EditStaticProperties(TrafficObject* object);

    // Right click on `target` in `view` at `at`: the airport dialog for the
    // airport, nothing for a list, the object menu in internal mode and the
    // object's properties otherwise.
    void ActivateTrafficObject(const SelectionTarget& target, DocumentObserver* view,
                               ScreenPoint at);
    // The Properties command: the airport's or the object's dialog.
    void EditTrafficObjectProperties(const SelectionTarget& target);
    // The Delete command's question and removal, for the tree (the sender).
    DeleteOutcome DeleteTrafficObject(TrafficObject* object, DocumentObserver* sender);
    // Delete ILS Tracks: selects and deletes every generated object through
    // the host's tree Delete, walking the lists again after each removal. A
    // track the user keeps (No) is not asked about again; the command ends
    // when a walk meets no generated object left to ask about.
    void RemoveGeneratedTracks();
    // Writes the object's 32-byte head and its data to the file the host asks
    // for, through a safe save. False when cancelled or not written (the host
    // is told why).
    bool SaveRawData(const TrafficObject& object);

    // Builds the document's lists while a file is read: appends `object` to
    // list `listIndex` with the next ordinal and this list's slot entry.
    // Counters and counts are the caller's business.
    void AppendToList(int listIndex, TrafficObjectPtr object);

private:
    friend class ChangeStep;

    bool EditObjectProperties(TrafficObject* object, ObjectFormKind kind);
    void DecrementCounters(const TrafficObject& object);
    void RecountObjects();
    void RemoveSlot(int slot);
    void InsertSlot(int slot, std::uint16_t entry);
    // The removal's list work; false (nothing changed) when the counts
    // disagree with the list.
    bool UnlinkObject(TrafficObject* object, ChangeStep::Removal& where);
    void RelinkObject(const ChangeStep::Removal& where);
    void ApplyStep(ChangeStep& step, bool undo);
    // Tells the observers without the change hub's rules: undo and redo put
    // back exact bytes.
    void Broadcast(int hint, const HintObject& object);
    ChangeStep::Totals CurrentTotals() const;

    AirportHeader header_{};
    std::array<TrafficObject*, kListCount> lists_{};
    std::array<TrafficObject*, kListCount> listTails_{};
    std::array<std::vector<TrafficObject*>, kListCount> listObjects_;
    std::string icaoId_;
    int generatedCount_ = 0;
    int manualCount_ = 0;
    bool modified_ = false;
    std::vector<DocumentObserver*> observers_;
    DocumentHost* host_ = nullptr;
    ChangeRecorder* recorder_ = nullptr;
    std::unique_ptr<ChangeStep> step_;  // the step being recorded
    int stepDepth_ = 0;

    friend class AirportFileReader;
};

// A command's step, from construction to the end of the scope.
class ChangeScope {
public:
    ChangeScope(CTracksmithDoc& document, std::string_view name) : document_(document) {
        document_.BeginStep(name);
    }
    ~ChangeScope() { document_.EndStep(); }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    CTracksmithDoc& document_;
};

}  // namespace aerolane::tracksmith
