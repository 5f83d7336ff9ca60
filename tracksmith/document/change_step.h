// One user command's changes to a document, kept so that it can be undone and
// redone: what the command replaced (the header, the changed bytes of each
// object, the objects it removed and where they were), never a copy of the
// document. The editor's undo stack holds these; the document makes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "common/airport_header.h"
#include "tracksmith/document/traffic_object.h"

namespace aerolane::tracksmith {

class CTracksmithDoc;

class ChangeStep {
public:
    explicit ChangeStep(std::string name) : name_(std::move(name)) {}

    // The command's name for the Edit menu ("Delete Object").
    const std::string& Name() const { return name_; }

    // Puts the document back as it was before the command, and again as it
    // was after it. Each call must follow the other (the step starts done);
    // a call out of turn does nothing.
    void Undo(CTracksmithDoc& document);
    void Redo(CTracksmithDoc& document);

private:
    friend class CTracksmithDoc;

    // A stretch of an object's record (record head and data) that the
    // command rewrote.
    struct ByteEdit {
        TrafficObject* object = nullptr;
        std::uint32_t offset = 0;
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> after;
    };
    // An object the command took out of its list: `previous` led to it, or
    // none when it headed the list; `slotRemoved` when its slot went with it.
    struct Removal {
        TrafficObject* object = nullptr;
        int listIndex = 0;
        TrafficObject* previous = nullptr;
        bool slotRemoved = false;
    };
    using Edit = std::variant<ByteEdit, Removal>;

    struct Totals {
        AirportHeader header{};
        int generatedCount = 0;
        int manualCount = 0;
    };

    bool Empty() const;
    // Cuts a snapshot down to the stretch that differs from the object now;
    // false when nothing does.
    static bool TrimToChange(ByteEdit& edit);

    std::string name_;
    Totals before_;
    Totals after_;
    std::vector<Edit> edits_;  // in the order the command made them
    // The removed objects while the step is done; back in their lists (and
    // the document's) while it is undone.
    std::vector<TrafficObjectPtr> removed_;
    bool done_ = true;
};

// Where the document hands each finished step; the editor's undo stack.
class ChangeRecorder {
public:
    virtual ~ChangeRecorder() = default;
    virtual void Record(std::unique_ptr<ChangeStep> step) = 0;
    // A change was made outside any step: the steps kept can no longer be
    // undone exactly and must go.
    virtual void ForgetSteps() = 0;

protected:
    ChangeRecorder() = default;
    ChangeRecorder(const ChangeRecorder&) = default;
    ChangeRecorder& operator=(const ChangeRecorder&) = default;
};

}  // namespace aerolane::tracksmith
