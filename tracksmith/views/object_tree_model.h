// The object tree as a Qt item model, for the tree view: one column, the
// root as the only top-level row. Nodes are looked up in ObjectTree when the
// view asks, so a list's rows cost nothing until the view shows them.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <array>
#include <optional>

#include "tracksmith/views/object_tree.h"
#include "tracksmith/views/tree_images.h"

namespace aerolane::tracksmith {

class ObjectTreeModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit ObjectTreeModel(QObject* parent = nullptr);

    void Build(const CTracksmithDoc& document);
    const ObjectTree& Tree() const { return tree_; }

    QModelIndex IndexOf(TreeNodeRef node) const;
    std::optional<TreeNodeRef> NodeOf(const QModelIndex& index) const;

    void SetRootName(const AirportHeader& header);
    // ObjectTree::RemoveObjectNode, each step reported to the views.
    void RemoveObjectNode(TreeNodeRef node, std::uint32_t firstNumber);

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    ObjectTree tree_;
    mutable std::array<QIcon, kTreeImageCount> icons_;  // made when first shown
};

// Image `index` of the tree's 13 as a pixmap.
QPixmap TreeImagePixmap(int index);

}  // namespace aerolane::tracksmith
