// The left pane of a document window: the airport, each list by its name and
// its objects by number, one row each, every row carrying what it stands for.
// It is the window's selection hub: a row selected here is announced to the
// document, and a selection announced by another view selects its row (and
// is announced once more from here, which is how the map follows its own
// clicks). It carries Delete and Properties; a right click activates the row.
#pragma once

#include <QListWidget>
#include <optional>
#include <vector>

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

    // What row `row` stands for; nothing outside the rows.
    std::optional<SelectionTarget> TargetOf(int row) const;
    int RowOf(const HintObject& object) const;
    // The selected row's target; nothing before the user selects one.
    std::optional<SelectionTarget> Selection() const;

    // The Delete command on `object`: the question, the removal and this
    // pane's own update.
    DeleteOutcome DeleteObject(TrafficObject* object);

    bool HandlesCommand(int id) const override;
    bool IsCommandEnabled(int id) const override;
    bool IsCommandChecked(int /*id*/) const override { return false; }
    bool ExecuteCommand(int id) override;

    void OnUpdate(DocumentObserver* sender, int hint, const HintObject& object) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Rebuilds the rows and selects `selection`'s row again (without
    // announcing it) when it is still there.
    void Fill(const std::optional<SelectionTarget>& selection);
    void OnSelectionChanged();

    CTracksmithDoc& document_;
    std::vector<SelectionTarget> targets_;  // one per row
    bool filling_ = false;
};

// The left pane the child frame puts in its splitter (and routes Delete and
// Properties to).
PaneWidget CreateTreePane(CTracksmithDoc& document, QWidget* parent);

}  // namespace aerolane::tracksmith
