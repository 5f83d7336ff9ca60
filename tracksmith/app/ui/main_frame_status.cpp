#include <QLabel>

#include "tracksmith/app/ui/child_frame.h"
#include "tracksmith/app/ui/main_frame.h"
#include "tracksmith/commands/command_ids.h"
#include "tracksmith/views/st_graph_view.h"

// The status panes of the selected track's segment: they show what the active
// window's map says, and change when it says so.
namespace aerolane::tracksmith {

void CMainFrame::FollowStatusTexts() {
    disconnect(statusTextsSource_);
    CChildFrame* child = ActiveChildFrame();
    if (CSTGraphView* map = child != nullptr ? child->MapView() : nullptr) {
        statusTextsSource_ =
            connect(map, &CSTGraphView::StatusTextsChanged, this, &CMainFrame::UpdateStatusTexts);
    }
    UpdateStatusTexts();
}

void CMainFrame::UpdateStatusTexts() {
    CChildFrame* child = ActiveChildFrame();
    const CSTGraphView* map = child != nullptr ? child->MapView() : nullptr;
    for (int id : {ID_INDICATOR_FROM, ID_INDICATOR_TO, ID_INDICATOR_SPAN}) {
        if (QLabel* label = StatusPane(id)) {
            // Without a document window the panes stand empty.
            label->setText(map != nullptr ? map->StatusText(id) : QString());
        }
    }
}

}  // namespace aerolane::tracksmith
