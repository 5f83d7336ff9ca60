/*
 * Presents an ObjectTree to Qt views by translating between QModelIndex and TreeNodeRef. IndexOf
 * and NodeOf are the two directions, and index, parent, rowCount and data go through them. An
 * index carries the list's build-time number in its internal id and, for an object, its place in
 * the row, so no pointer to a node has to be kept alive. Changes to the tree are wrapped in Qt's
 * begin and end calls so that views stay in step.
 */
#include "tracksmith/views/object_tree_model.h"

#include <QImage>
#include <QPixmap>

#include "tracksmith/dialogs/forms/ansi_text.h"

namespace aerolane::tracksmith {
namespace {

// Internal ids: 0 the root, 1 + i the list node built for list i, and
// kObjectIdBase + i an object node under it. Ids of list nodes never change
// while others go.
constexpr quintptr kRootId = 0;
// List ids run from 1 to kListCount, so object ids begin just past them and one comparison tells
// the two kinds apart.
constexpr quintptr kObjectIdBase = 1 + kListCount;

}  // namespace

QPixmap TreeImagePixmap(int index) {
    const TreeImagePixels pixels = TreeImageAt(index);
    QImage image(kTreeImageSize, kTreeImageSize, QImage::Format_ARGB32);
    for (int y = 0; y < kTreeImageSize; ++y) {
        for (int x = 0; x < kTreeImageSize; ++x) {
            image.setPixel(x, y, pixels[TreeImagePixel(x, y)]);
        }
    }
    return QPixmap::fromImage(image);
}

ObjectTreeModel::ObjectTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

// The reset makes views drop the indexes they hold, which the rebuilt tree could no longer resolve
// correctly.
void ObjectTreeModel::Build(const CTracksmithDoc& document) {
    beginResetModel();
    tree_.Build(document);
    endResetModel();
}

// Returns an invalid index for a position past the end, which RemoveObjectNode and index rely on
// as their range check.
QModelIndex ObjectTreeModel::IndexOf(TreeNodeRef node) const {
    if (node.IsRoot()) {
        return createIndex(0, 0, kRootId);
    }
    if (node.list >= static_cast<int>(tree_.Lists().size())) {
        return {};
    }
    const auto listId = static_cast<quintptr>(tree_.List(node.list).listIndex);
    if (node.IsList()) {
        return createIndex(node.list, 0, 1 + listId);
    }
    if (node.object >= tree_.ObjectCount(node.list)) {
        return {};
    }
    // All objects of a list share one id; the row tells them apart.
    return createIndex(node.object, 0, kObjectIdBase + listId);
}

// Foreign and invalid indexes give nothing, as do those whose list has since been erased.
std::optional<TreeNodeRef> ObjectTreeModel::NodeOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) {
        return std::nullopt;
    }
    const quintptr id = index.internalId();
    if (id == kRootId) {
        return TreeNodeRef{};
    }
    if (id < kObjectIdBase) {
        // The row is ignored for a list node: its current position is looked up from the id, so an
        // index made before an earlier list went still finds the right node.
        const int list = tree_.ListPosition(static_cast<int>(id - 1));
        return list < 0 ? std::nullopt : std::optional(TreeNodeRef{list, -1});
    }
    const int list = tree_.ListPosition(static_cast<int>(id - kObjectIdBase));
    // An object is known only by its row, so an index past the shortened list is refused.
    if (list < 0 || index.row() >= tree_.ObjectCount(list)) {
        return std::nullopt;
    }
    return TreeNodeRef{list, index.row()};
}

void ObjectTreeModel::SetRootName(const AirportHeader& header) {
    tree_.SetRootName(header);
    const QModelIndex root = IndexOf({});
    emit dataChanged(root, root, {Qt::DisplayRole});
}

// Does the work of ObjectTree::RemoveObjectNode step by step, because Qt needs a call before and
// after each change of rows. An invalid node changes nothing and sends no signal.
void ObjectTreeModel::RemoveObjectNode(TreeNodeRef node, std::uint32_t firstNumber) {
    const QModelIndex listIndex = IndexOf({node.list, -1});
    if (!node.IsObject() || !IndexOf(node).isValid()) {
        return;
    }
    tree_.RenumberFollowing(node, firstNumber);
    const int last = tree_.ObjectCount(node.list) - 1;
    // The new numbers are announced while the old rows still stand. Removing row 1 of 4 reports
    // rows 2 to 3; removing the last row has nothing to report.
    if (node.object < last) {
        emit dataChanged(index(node.object + 1, 0, listIndex), index(last, 0, listIndex),
                         {Qt::DisplayRole});
    }
    beginRemoveRows(listIndex, node.object, node.object);
    const bool emptied = tree_.EraseObjectNode(node);
    endRemoveRows();
    if (emptied) {
        // The empty list node is a row of the root, not of the list, so it needs its own removal
        // notice with another parent.
        beginRemoveRows(IndexOf({}), node.list, node.list);
        tree_.EraseList(node.list);
        endRemoveRows();
    }
}

QModelIndex ObjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // A negative row must stop here, because in a TreeNodeRef a negative position means the root
    // or a list node.
    if (column != 0 || row < 0) {
        return {};
    }
    if (!parent.isValid()) {
        // The invisible top level has a single row, the airport.
        return row == 0 ? IndexOf({}) : QModelIndex();
    }
    const std::optional<TreeNodeRef> node = NodeOf(parent);
    if (!node || node->IsObject()) {
        return {};
    }
    return node->IsRoot() ? IndexOf({row, -1}) : IndexOf({node->list, row});
}

QModelIndex ObjectTreeModel::parent(const QModelIndex& child) const {
    const std::optional<TreeNodeRef> node = NodeOf(child);
    if (!node || node->IsRoot()) {
        return {};
    }
    return node->IsList() ? IndexOf({}) : IndexOf({node->list, -1});
}

int ObjectTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return 1;
    }
    const std::optional<TreeNodeRef> node = NodeOf(parent);
    if (!node || node->IsObject()) {
        // Objects are leaves, and an index that no longer resolves has no rows either.
        return 0;
    }
    return node->IsRoot() ? static_cast<int>(tree_.Lists().size()) : tree_.ObjectCount(node->list);
}

int ObjectTreeModel::columnCount(const QModelIndex& /*parent*/) const {
    return 1;
}

QVariant ObjectTreeModel::data(const QModelIndex& index, int role) const {
    const std::optional<TreeNodeRef> node = NodeOf(index);
    if (!node) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            // Airport names are the system's single-byte text (Windows-1252).
            return QString::fromStdString(AnsiToUtf8(tree_.TextOf(*node)));
        case Qt::DecorationRole: {
            const TreeNodeImages images = tree_.ImagesOf(*node);
            const auto at = static_cast<std::size_t>(images.normal);
            // Icons are cached under the normal image alone, so nodes that share a normal image
            // must share the selected one too. The cache is mutable because data is const.
            if (icons_[at].isNull()) {
                QIcon icon(TreeImagePixmap(images.normal));
                icon.addPixmap(TreeImagePixmap(images.selected), QIcon::Selected);
                icons_[at] = icon;
            }
            return icons_[at];
        }
        default:
            return {};
    }
}

Qt::ItemFlags ObjectTreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace aerolane::tracksmith
