// The job list's widget: its drawing (an empty list says what to do) and rows dragged inside
// it. Where dragged rows go is the window's to decide: the widget only tells the place.
#pragma once

#include <functional>

#include <QTreeWidget>

class JobListWidget : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    // Whether the selected rows may move now, and moving them before row `place` (the row
    // count: to the end). Rows dragged while they may not move are refused.
    std::function<bool()> rowsMayMove;
    std::function<void(int place)> moveSelectedTo;

    // Whether `data` is a drag of this list's own rows (never another list's, nor another
    // copy of the program's).
    bool isOwnRowDrag(const QMimeData* data) const;
    // The place dragged rows dropped at `position` (in the viewport) go to: before the row
    // under it when in its upper half, else after it; below the last row, the end.
    int placeAt(const QPoint& position) const;

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool takeRowDrag(QDropEvent* event);
    void showDropLine(int place);

    int m_dropLine = -1;  // the place the dragged rows would go, drawn as a line; -1: none
};
