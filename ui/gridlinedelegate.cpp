// Drawing the job list's grid lines.
#include "gridlinedelegate.h"

#include <QPainter>

#include "windowcolours.h"

void GridLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    // The cell is painted first so the lines lie on top of it.
    QStyledItemDelegate::paint(painter, option, index);
    // Saving and restoring keeps this pen from reaching later painting.
    painter->save();
    painter->setPen(GridLineColour(option.palette));
    const QRect r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    // Each cell's right edge gives the column lines; its bottom edge gives the row lines.
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}
