#include "tracksmith/app/ui/document_undo.h"

#include <QUndoCommand>

namespace aerolane::tracksmith {
namespace {

class StepCommand final : public QUndoCommand {
public:
    StepCommand(CTracksmithDoc& document, std::unique_ptr<ChangeStep> step)
        : QUndoCommand(QString::fromStdString(step->Name())),
          document_(document),
          step_(std::move(step)) {}

    void undo() override { step_->Undo(document_); }
    // The push's own call finds the step done already and does nothing.
    void redo() override { step_->Redo(document_); }

private:
    CTracksmithDoc& document_;
    std::unique_ptr<ChangeStep> step_;
};

}  // namespace

DocumentUndoStack::DocumentUndoStack(CTracksmithDoc& document, QObject* parent)
    : QUndoStack(parent), document_(document) {
    setUndoLimit(kUndoLimit);
    connect(this, &QUndoStack::indexChanged, this, &DocumentUndoStack::FollowCleanState);
    connect(this, &QUndoStack::cleanChanged, this, &DocumentUndoStack::FollowCleanState);
    document_.SetChangeRecorder(this);
}

DocumentUndoStack::~DocumentUndoStack() {
    // QUndoStack's own destructor clears the stack and signals it, when this
    // part of the object is gone.
    disconnect(this, nullptr, this, nullptr);
    document_.SetChangeRecorder(nullptr);
}

void DocumentUndoStack::Record(std::unique_ptr<ChangeStep> step) {
    push(new StepCommand(document_, std::move(step)));
}

void DocumentUndoStack::ForgetSteps() {
    // The document changed behind the steps' back: none can be undone, and
    // no state of the stack is the saved one any more.
    clear();
    resetClean();
    document_.SetModifiedFlag(true);
}

void DocumentUndoStack::FollowCleanState() {
    document_.SetModifiedFlag(!isClean());
}

}  // namespace aerolane::tracksmith
