// Drawing the status cell's progress fill.
#include "statusdelegate.h"

#include <algorithm>

#include <QPainter>

#include "windowcolours.h"

// The status column's index is fixed here; paint compares each cell's column against it.
StatusDelegate::StatusDelegate(int statusColumn, QObject* parent)
    : GridLineDelegate(parent), m_statusColumn(statusColumn)
{ }

void StatusDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    const QVariant progress = index.data(ProgressRole);
    // Other columns, or a status cell with no ProgressRole value, get only the base drawing, done
    // last so text and grid lines land on top of any fill.
    if (index.column() == m_statusColumn && progress.isValid()) {
        const double fraction = std::clamp(progress.toDouble(), 0.0, 1.0);
        QRect fill = option.rect.adjusted(1, 2, -2, -2);
        // The width is truncated: a cell 100 wide leaves a fill 97 wide after the insets, and 0.38
        // of it gives int(36.86) = 36 pixels.
        fill.setWidth(int(fill.width() * fraction));
        painter->save();
        painter->fillRect(fill, ProgressWashColour(option.palette));
        // The bar is the fill's bottom 3 pixels, painted over the wash.
        painter->fillRect(fill.adjusted(0, fill.height() - 3, 0, 0),
                          ProgressBarColour(option.palette));
        painter->restore();
    }
    GridLineDelegate::paint(painter, option, index);
}
