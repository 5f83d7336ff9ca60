// A document's undo stack: the steps the document records, as Qt undo
// commands. The document's modified flag follows the stack's clean state.
#pragma once

#include <QUndoStack>
#include <memory>

#include "tracksmith/document/tracksmith_doc.h"

namespace aerolane::tracksmith {

class DocumentUndoStack final : public QUndoStack, public ChangeRecorder {
    Q_OBJECT

public:
    // Steps kept; the oldest go first.
    static constexpr int kUndoLimit = 100;

    // Records `document`'s steps until destroyed; the document must outlive
    // it.
    explicit DocumentUndoStack(CTracksmithDoc& document, QObject* parent = nullptr);
    ~DocumentUndoStack() override;
    DocumentUndoStack(const DocumentUndoStack&) = delete;
    DocumentUndoStack& operator=(const DocumentUndoStack&) = delete;

    void Record(std::unique_ptr<ChangeStep> step) override;
    void ForgetSteps() override;

private:
    void FollowCleanState();

    CTracksmithDoc& document_;
};

}  // namespace aerolane::tracksmith
