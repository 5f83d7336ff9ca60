// The left pane of a document window: the airport, each list by its name and
// its objects by number, one row each. It follows the document's changes;
// Delete and Properties come with the object tree.
#pragma once

#include <QListWidget>

#include "tracksmith/app/ui/pane_widget.h"
#include "tracksmith/commands/command_pane.h"
#include "tracksmith/document/tracksmith_doc.h"

namespace aerolane::tracksmith {

class ObjectListPane final : public QListWidget, public CommandPane, public DocumentObserver {
    Q_OBJECT

public:
    explicit ObjectListPane(CTracksmithDoc& document, QWidget* parent = nullptr);
    ~ObjectListPane() override;
    ObjectListPane(const ObjectListPane&) = delete;
    ObjectListPane& operator=(const ObjectListPane&) = delete;

    bool HandlesCommand(int id) const override;
    bool IsCommandEnabled(int id) const override;
    bool IsCommandChecked(int /*id*/) const override { return false; }
    bool ExecuteCommand(int id) override;

    void OnUpdate(DocumentObserver* sender, int hint, const HintObject& object) override;

private:
    void Fill();

    CTracksmithDoc& document_;
};

// The left pane the child frame puts in its splitter (and routes Delete and
// Properties to).
PaneWidget CreateTreePane(CTracksmithDoc& document, QWidget* parent);

}  // namespace aerolane::tracksmith
