// The job list's widget: its drawing and its rows dragged inside it.
#include "joblistwidget.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include "mainwindow.h"
#include "windowcolours.h"

namespace {

// A drag of the list's rows carries this list's own token: the process and the widget.
const QString RowsFormat = QStringLiteral("application/x-quelmora-job-rows");

QByteArray tokenOf(const JobListWidget* list)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':'
           + QByteArray::number(quintptr(list), 16);
}

}  // namespace

bool JobListWidget::isOwnRowDrag(const QMimeData* data) const
{
    return data && data->hasFormat(RowsFormat) && data->data(RowsFormat) == tokenOf(this);
}

int JobListWidget::placeAt(const QPoint& position) const
{
    QTreeWidgetItem* item = itemAt(position);
    if (!item)
        return position.y() < 0 ? 0 : topLevelItemCount();
    const int row = indexOfTopLevelItem(item);
    return position.y() < visualItemRect(item).center().y() ? row : row + 1;
}

QMimeData* JobListWidget::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    QMimeData* data = QTreeWidget::mimeData(items);
    if (!data)
        data = new QMimeData;
    data->setData(RowsFormat, tokenOf(this));
    return data;
}

// The view's own drag would remove the dragged items from the list once they are moved: here
// the rows move in the window's job list on the drop, and the items follow them.
void JobListWidget::startDrag(Qt::DropActions supportedActions)
{
    (void)supportedActions;
    const QList<QTreeWidgetItem*> items = selectedItems();
    if (items.isEmpty() || !rowsMayMove || !rowsMayMove())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData(items));
    drag->exec(Qt::MoveAction);
    showDropLine(-1);
}

bool JobListWidget::takeRowDrag(QDropEvent* event)
{
    if (!isOwnRowDrag(event->mimeData()) || !(event->possibleActions() & Qt::MoveAction)
        || !rowsMayMove || !rowsMayMove() || selectedItems().isEmpty()) {
        event->ignore();
        showDropLine(-1);
        return false;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    return true;
}

void JobListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (takeRowDrag(event))
        showDropLine(placeAt(event->position().toPoint()));
}

void JobListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!takeRowDrag(event))
        return;
    // Near the top or the bottom edge the list scrolls a row at a time, so a long list can
    // be crossed in one drag.
    const int y = event->position().toPoint().y();
    const int margin = std::max(8, fontMetrics().height());
    if (y < margin)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (y > viewport()->height() - margin)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    showDropLine(placeAt(event->position().toPoint()));
}

void JobListWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    (void)event;
    showDropLine(-1);
}

void JobListWidget::dropEvent(QDropEvent* event)
{
    if (!takeRowDrag(event))
        return;
    const int place = placeAt(event->position().toPoint());
    showDropLine(-1);
    if (moveSelectedTo)
        moveSelectedTo(place);
}

void JobListWidget::showDropLine(int place)
{
    if (place == m_dropLine)
        return;
    m_dropLine = place;
    viewport()->update();
}

void JobListWidget::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    QPainter painter(viewport());
    if (m_dropLine >= 0 && topLevelItemCount() > 0) {
        // Between two rows: the lower edge of the row above the place (the first row's upper
        // edge for the top).
        const bool atEnd = m_dropLine >= topLevelItemCount();
        const QRect row =
            visualItemRect(topLevelItem(atEnd ? topLevelItemCount() - 1 : m_dropLine));
        const int y = atEnd ? row.bottom() : row.top();
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawLine(0, y, viewport()->width(), y);
    }
    if (topLevelItemCount() > 0)
        return;
    painter.setPen(HintTextColour(palette()));
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                     MainWindow::emptyListHint());
}
