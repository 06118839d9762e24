// The job list's cells: grid lines, and in the status cell of the row being converted, the
// file's own progress drawn as a fill behind its unchanged text.
#pragma once

#include "gridlinedelegate.h"

class StatusDelegate : public GridLineDelegate {
    Q_OBJECT
public:
    // The role that holds a row's progress, 0 to 1, in its status column; no value, no fill.
    static constexpr int ProgressRole = Qt::UserRole + 10;

    StatusDelegate(int statusColumn, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int m_statusColumn;
};
