/*
 * Shows an airport as a flat list: a row for the airport, then for each list with objects a
 * heading and one row per object. targets_ holds what each row stands for, at the same index, and
 * Fill rebuilds the two together. A selection made here goes to the document with this pane as the
 * sender, and selections made elsewhere arrive through OnUpdate. While filling_ is set, selection
 * changes are not announced.
 */
#include "tracksmith/app/ui/object_list_pane.h"

#include <QMouseEvent>
#include <QSignalBlocker>

#include "tracksmith/commands/command_ids.h"
#include "tracksmith/document/object_kind.h"

namespace aerolane::tracksmith {

namespace {

// False for no selection and also for the airport row and the list headings.
bool IsObject(const std::optional<SelectionTarget>& target) {
    return target && std::holds_alternative<TrafficObject*>(*target);
}

}  // namespace

ObjectListPane::ObjectListPane(CTracksmithDoc& document, QWidget* parent)
    : QListWidget(parent), document_(document) {
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Right clicks are the pane's own (they activate the row), never a
    // context menu of the window around it.
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(this, &QListWidget::itemSelectionChanged, this, &ObjectListPane::OnSelectionChanged);
    // The destructor takes the pane off again through the same reference, so the document has to
    // outlive the pane.
    document_.AddObserver(this);
    Fill(std::nullopt);
}

ObjectListPane::~ObjectListPane() {
    document_.RemoveObserver(this);
}

std::optional<SelectionTarget> ObjectListPane::TargetOf(int row) const {
    // Covers the -1 that Qt gives for an unknown row, as well as rows past the end of targets_.
    if (row < 0 || static_cast<std::size_t>(row) >= targets_.size()) {
        return std::nullopt;
    }
    return targets_[static_cast<std::size_t>(row)];
}

// Compares as hint objects, the form in which the document's updates name things. Gives -1 when no
// row matches.
int ObjectListPane::RowOf(const HintObject& object) const {
    for (std::size_t row = 0; row < targets_.size(); ++row) {
        if (ToHintObject(targets_[row]) == object) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

std::optional<SelectionTarget> ObjectListPane::Selection() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? std::nullopt : TargetOf(row(selected.constFirst()));
}

bool ObjectListPane::HandlesCommand(int id) const {
    return id == ID_EDIT_DELETE || id == ID_EDIT_PROPERTIES;
}

// An object can be deleted and edited, the airport row only edited, and a list heading neither.
bool ObjectListPane::IsCommandEnabled(int id) const {
    const std::optional<SelectionTarget> selection = Selection();
    switch (id) {
        case ID_EDIT_DELETE:
            return IsObject(selection);
        case ID_EDIT_PROPERTIES:
            return IsObject(selection) ||
                   (selection && std::holds_alternative<AirportNode>(*selection));
        default:
            return false;
    }
}

bool ObjectListPane::ExecuteCommand(int id) {
    if (!IsCommandEnabled(id)) {
        return false;
    }
    // IsCommandEnabled has just made sure that there is a selection and, for Delete, that it is an
    // object, so neither the dereference nor std::get can fail.
    const SelectionTarget selection = *Selection();
    if (id == ID_EDIT_DELETE) {
        DeleteObject(std::get<TrafficObject*>(selection));
    } else {
        document_.EditTrafficObjectProperties(selection);
    }
    return true;
}

DeleteOutcome ObjectListPane::DeleteObject(TrafficObject* object) {
    // Row and selection are read before the deletion, because afterwards the row can no longer be
    // found by its object.
    const int removedRow = RowOf(object);
    const bool wasSelected = removedRow >= 0 && item(removedRow)->isSelected();
    const DeleteOutcome outcome = document_.DeleteTrafficObject(object, this);
    if (outcome == DeleteOutcome::kRemoved) {
        // As the sender this pane gets no removal hint: it updates itself. The
        // row that takes the removed one's place is selected and announced,
        // as a tree control selects another node.
        Fill(std::nullopt);
        if (wasSelected && count() > 0) {
            // With the airport, a heading and two objects, deleting row 3 leaves rows 0 to 2, and
            // min(3, 2) selects row 2. Fill has finished by now, so this selection is announced.
            setCurrentRow(std::min(removedRow, count() - 1));
        }
    }
    return outcome;
}

void ObjectListPane::OnUpdate(DocumentObserver* /*sender*/, int hint, const HintObject& object) {
    if (hint == HINT_SELECT_OBJECT) {
        const int found = RowOf(object);
        // A row that is already selected is left alone, which ends the round if the pane's own
        // announcement comes back as a hint.
        if (found >= 0 && !item(found)->isSelected()) {
            // Announced again from here through OnSelectionChanged.
            setCurrentRow(found, QItemSelectionModel::ClearAndSelect);
        }
        return;
    }
    // The selection is read from the old rows before Fill clears them, then looked up again by
    // what it stands for, since its row number may have changed.
    Fill(Selection());
}

void ObjectListPane::OnSelectionChanged() {
    if (filling_) {
        return;
    }
    // An emptied selection is not passed on to the document.
    if (const std::optional<SelectionTarget> selection = Selection()) {
        document_.SelectTrafficObject(*selection, this);
    }
}

void ObjectListPane::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::RightButton) {
        return;
    }
    QListWidgetItem* item = itemAt(event->position().toPoint());
    if (item == nullptr) {
        return;
    }
    // Selects the row first, so a right click acts on the row under the mouse and not on the one
    // selected before. A click below the last row has already returned.
    setCurrentItem(item);
    if (const std::optional<SelectionTarget> target = TargetOf(row(item))) {
        const QPoint global = event->globalPosition().toPoint();
        document_.ActivateTrafficObject(*target, this, {global.x(), global.y()});
    }
}

// Rebuilds all the rows and selects the given target again without announcing it. If the target no
// longer has a row, nothing is selected.
void ObjectListPane::Fill(const std::optional<SelectionTarget>& selection) {
    filling_ = true;
    {
        const QSignalBlocker blocker(this);
        clear();
    }
    targets_.clear();
    const AirportHeader& header = document_.Header();
    // A name that fills the whole array has no closing zero, so the length is limited to the size
    // of the array.
    const QString name = QString::fromLatin1(
        header.name, static_cast<qsizetype>(qstrnlen(header.name, sizeof header.name)));
    addItem(QStringLiteral("%1 (%2)").arg(name, QString::fromStdString(document_.IcaoId())));
    targets_.emplace_back(AirportNode{});
    for (int list = 0; list < kListCount; ++list) {
        TrafficObject* object = document_.ListHead(list);
        // An empty list gets no heading. With two objects in one list and none elsewhere, the rows
        // are 0 for the airport, 1 for the heading, and 2 and 3 for the objects.
        if (object == nullptr) {
            continue;
        }
        addItem(QStringLiteral("    ") +
                QString::fromStdString(FormatListName(object->SlotEntry(), object->ListIndex())));
        targets_.emplace_back(ListNode{list});
        for (; object != nullptr; object = object->Next()) {
            // Ordinals count from 0, the rows shown from 1.
            addItem(QStringLiteral("        %1").arg(object->Ordinal() + 1));
            targets_.emplace_back(object);
        }
    }
    if (selection) {
        const int found = RowOf(ToHintObject(*selection));
        if (found >= 0) {
            setCurrentRow(found);
        }
    }
    filling_ = false;
}

PaneWidget CreateTreePane(CTracksmithDoc& document, QWidget* parent) {
    // The one object fills both parts of the result, and a parent, when given, owns and deletes
    // it.
    auto* pane = new ObjectListPane(document, parent);
    return {pane, pane};
}

}  // namespace aerolane::tracksmith
