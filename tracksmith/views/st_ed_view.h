// The object tree pane of a document window: the airport, its lists and
// their numbered objects. It is the window's selection hub: a node selected
// here is announced to the document, and a selection announced by another
// view selects its node, which is then announced once more from here (how
// the map follows its own clicks). It carries Delete and Properties and the
// state of Delete ILS Tracks; a right click activates the node under it.
#pragma once

#include <QTreeView>
#include <optional>

#include "tracksmith/commands/command_pane.h"
#include "tracksmith/document/tracksmith_doc.h"
#include "tracksmith/views/object_tree_model.h"

namespace aerolane::tracksmith {

class CSTEdView final : public QTreeView, public CommandPane, public DocumentObserver {
    Q_OBJECT

public:
    // The document must outlive the view; the tree is empty until
    // OnInitialUpdate.
    explicit CSTEdView(CTracksmithDoc& document, QWidget* parent = nullptr);
    ~CSTEdView() override;
    CSTEdView(const CSTEdView&) = delete;
    CSTEdView& operator=(const CSTEdView&) = delete;

    // Builds the tree from the document, once: the root expanded, the lists
    // collapsed.
    void OnInitialUpdate();

    const ObjectTreeModel& Model() const { return model_; }
    // The index of the node a selection hint would select; invalid for none.
    QModelIndex IndexOf(const HintObject& object) const;
    // What the selected node stands for; nothing before one is selected.
    const std::optional<SelectionTarget>& CurrentNodeData() const { return current_; }

    // The Delete command on `object`: the question, the removal and this
    // tree's own update.
    DeleteOutcome DeleteObject(TrafficObject* object);

    bool HandlesCommand(int id) const override;
    bool IsCommandEnabled(int id) const override;
    bool IsCommandChecked(int /*id*/) const override { return false; }
    bool ExecuteCommand(int id) override;

    void OnUpdate(DocumentObserver* sender, int hint, const HintObject& object) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Copy is one of the framework's keys that nothing carries out.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnSelectionChanged();
    void RebuildKeepingSelection();

    CTracksmithDoc& document_;
    ObjectTreeModel model_;
    std::optional<SelectionTarget> current_;
};

}  // namespace aerolane::tracksmith
