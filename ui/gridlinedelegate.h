// Draws the job list's grid lines: a thin line under every row and between the columns.
#pragma once

#include <QStyledItemDelegate>

class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
