#include "tracksmith/app/ui/object_list_pane.h"

#include <QSignalBlocker>

#include "tracksmith/commands/command_ids.h"
#include "tracksmith/document/object_kind.h"

namespace aerolane::tracksmith {

namespace {}  // namespace

ObjectListPane::ObjectListPane(CTracksmithDoc& document, QWidget* parent)
    : QListWidget(parent), document_(document) {
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Right clicks are the pane's own (they activate the row), never a
    // context menu of the window around it.
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(this, &QListWidget::itemSelectionChanged, this, &ObjectListPane::OnSelectionChanged);
    document_.AddObserver(this);
    Fill(std::nullopt);
}

ObjectListPane::~ObjectListPane() {
    document_.RemoveObserver(this);
}

std::optional<SelectionTarget> ObjectListPane::TargetOf(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= targets_.size()) {
        return std::nullopt;
    }
    return targets_[static_cast<std::size_t>(row)];
}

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

bool ObjectListPane::IsCommandEnabled(int /*id*/) const {
    return false;
}

bool ObjectListPane::ExecuteCommand(int /*id*/) {
    return false;
}

void ObjectListPane::OnUpdate(DocumentObserver* /*sender*/, int hint, const HintObject& object) {
    if (hint == HINT_SELECT_OBJECT) {
        const int found = RowOf(object);
        if (found >= 0 && !item(found)->isSelected()) {
            // Announced again from here through OnSelectionChanged.
            setCurrentRow(found, QItemSelectionModel::ClearAndSelect);
        }
        return;
    }
    Fill(Selection());
}

void ObjectListPane::OnSelectionChanged() {
    if (filling_) {
        return;
    }
    if (const std::optional<SelectionTarget> selection = Selection()) {
        document_.SelectTrafficObject(*selection, this);
    }
}

void ObjectListPane::Fill(const std::optional<SelectionTarget>& selection) {
    filling_ = true;
    {
        const QSignalBlocker blocker(this);
        clear();
    }
    targets_.clear();
    const AirportHeader& header = document_.Header();
    const QString name = QString::fromLatin1(
        header.name, static_cast<qsizetype>(qstrnlen(header.name, sizeof header.name)));
    addItem(QStringLiteral("%1 (%2)").arg(name, QString::fromStdString(document_.IcaoId())));
    targets_.emplace_back(AirportNode{});
    for (int list = 0; list < kListCount; ++list) {
        TrafficObject* object = document_.ListHead(list);
        if (object == nullptr) {
            continue;
        }
        addItem(QStringLiteral("    ") +
                QString::fromStdString(FormatListName(object->SlotEntry(), object->ListIndex())));
        targets_.emplace_back(ListNode{list});
        for (; object != nullptr; object = object->Next()) {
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
    auto* pane = new ObjectListPane(document, parent);
    return {pane, pane};
}

}  // namespace aerolane::tracksmith
