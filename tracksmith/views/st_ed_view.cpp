#include "tracksmith/views/st_ed_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "tracksmith/commands/command_ids.h"

namespace aerolane::tracksmith {

CSTEdView::CSTEdView(CTracksmithDoc& document, QWidget* parent)
    : QTreeView(parent), document_(document) {
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    // Every row is one line: the view lays out only what it shows, which
    // keeps opening a large file cheap.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(kTreeImageSize, kTreeImageSize));
    // Right clicks are the tree's own (they activate the node), never a
    // context menu of the window around it.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setModel(&model_);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CSTEdView::OnSelectionChanged);
    document_.AddObserver(this);
}

CSTEdView::~CSTEdView() {
    document_.RemoveObserver(this);
}

void CSTEdView::OnInitialUpdate() {
    model_.Build(document_);
    expand(model_.IndexOf({}));
}

QModelIndex CSTEdView::IndexOf(const HintObject& object) const {
    const std::optional<TreeNodeRef> node = model_.Tree().FindTreeNode(object);
    return node ? model_.IndexOf(*node) : QModelIndex();
}

bool CSTEdView::HandlesCommand(int id) const {
    // Delete ILS Tracks is the document's: the frame calls it directly and
    // asks only its state here.
    return id == ID_EDIT_DELETE || id == ID_EDIT_PROPERTIES;
}

bool CSTEdView::IsCommandEnabled(int id) const {
    switch (id) {
        case ID_EDIT_DELETE:
            return TreeCanDelete(current_);
        case ID_EDIT_PROPERTIES:
            return TreeCanEditProperties(current_);
        case ID_EDIT_DELETE_ILS:
            return CanDeleteIlsTracks(document_);
        default:
            return false;
    }
}

bool CSTEdView::ExecuteCommand(int id) {
    if (!IsCommandEnabled(id)) {
        return false;
    }
    switch (id) {
        case ID_EDIT_DELETE:
            // The selected node's data: enabled means it is an object.
            DeleteObject(std::get<TrafficObject*>(*current_));
            return true;
        case ID_EDIT_PROPERTIES:
            document_.EditTrafficObjectProperties(*current_);
            return true;
        default:
            return false;
    }
}

DeleteOutcome CSTEdView::DeleteObject(TrafficObject* object) {
    const std::optional<TreeNodeRef> node = model_.Tree().FindTreeNode(object);
    if (!node || !node->IsObject()) {
        return DeleteOutcome::kFailed;
    }
    // Read before the removal frees it.
    const std::uint32_t firstNumber = object->Ordinal() + 1;
    const DeleteOutcome outcome = document_.DeleteTrafficObject(object, this);
    if (outcome == DeleteOutcome::kRemoved || outcome == DeleteOutcome::kEmptied) {
        // The object may be freed: it is nobody's current node any more.
        if (current_ && *current_ == SelectionTarget(object)) {
            current_.reset();
        }
        // As the sender the tree gets no removal hint: it updates itself.
        // The node that the view selects in the removed one's place is
        // announced like any selection.
        model_.RemoveObjectNode(*node, firstNumber);
    }
    return outcome;
}

void CSTEdView::OnUpdate(DocumentObserver* /*sender*/, int hint, const HintObject& object) {
    if (hint == HINT_SELECT_OBJECT) {
        const QModelIndex found = IndexOf(object);
        if (!found.isValid()) {
            return;
        }
        current_ = model_.Tree().DataOf(*model_.NodeOf(found));
        if (!selectionModel()->isSelected(found)) {
            // Announced again from here through OnSelectionChanged.
            selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
        }
        scrollTo(found);
        return;
    }
    if (hint == HINT_OBJECT_REMOVED) {
        // Redone by the undo stack: the tree sent none of these itself.
        if (const std::optional<TreeNodeRef> node = model_.Tree().FindTreeNode(object);
            node && node->IsObject()) {
            const ObjectTree::ObjectEntry& entry =
                model_.Tree().List(node->list).objects[static_cast<std::size_t>(node->object)];
            if (current_ && *current_ == SelectionTarget(entry.object)) {
                current_.reset();
            }
            model_.RemoveObjectNode(*node, entry.number);
        }
        return;
    }
    if (hint == HINT_OBJECT_RESTORED) {
        if (!model_.Tree().FindTreeNode(object)) {
            RebuildKeepingSelection();
        }
        return;
    }
    if (hint == HINT_AIRPORT_NAME) {
        if (const auto* header = std::get_if<const AirportHeader*>(&object);
            header != nullptr && *header != nullptr) {
            model_.SetRootName(**header);
        }
    }
}

void CSTEdView::RebuildKeepingSelection() {
    // An object came back into its list: numbers and list nodes are taken
    // from the document again. The tree never inserts nodes otherwise.
    const std::optional<SelectionTarget> selected = current_;
    current_.reset();
    model_.Build(document_);
    expand(model_.IndexOf({}));
    if (selected) {
        const QModelIndex found = IndexOf(ToHintObject(*selected));
        if (found.isValid()) {
            selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
            scrollTo(found);
        }
    }
}

void CSTEdView::OnSelectionChanged() {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return;
    }
    const std::optional<TreeNodeRef> node = model_.NodeOf(selected.constFirst());
    if (!node) {
        return;
    }
    current_ = model_.Tree().DataOf(*node);
    document_.SelectTrafficObject(*current_, this);
}

void CSTEdView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (const std::optional<TreeNodeRef> node = model_.NodeOf(index)) {
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            const QPoint global = event->globalPosition().toPoint();
            document_.ActivateTrafficObject(model_.Tree().DataOf(*node), this,
                                            {global.x(), global.y()});
        }
    }
    QTreeView::mousePressEvent(event);
}

void CSTEdView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        event->ignore();
        return;
    }
    QTreeView::keyPressEvent(event);
}

}  // namespace aerolane::tracksmith
