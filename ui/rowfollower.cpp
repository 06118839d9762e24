/*
 * Scrolls the row being worked on into view while following is on. A user scroll that leaves that
 * row out of view turns following off. Following turns back on after restart, or when the last row
 * is still in view as the next one starts.
 */
#include "rowfollower.h"

#include <QScrollBar>
#include <QTreeWidget>

RowFollower::RowFollower(QTreeWidget* list) : QObject(list), m_list(list)
{
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { userScrolled(); });
}

void RowFollower::restart()
{
    m_following = true;
}

void RowFollower::follow(int row)
{
    // A row that was in view when the next one starts: the user is still watching.
    if (!m_following && m_row >= 0 && rowVisible(m_row))
        m_following = true;
    m_row = row;
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!m_following || !item)
        return;
    // Our own scroll also fires valueChanged; this flag stops userScrolled from judging it.
    m_scrolling = true;
    m_list->scrollToItem(item, QAbstractItemView::EnsureVisible);
    m_scrolling = false;
}

bool RowFollower::rowVisible(int row) const
{
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!item)
        return false;
    const QRect rect = m_list->visualItemRect(item);
    // Only a row wholly inside the viewport counts, so a half-shown row stops following.
    return rect.isValid() && m_list->viewport()->rect().contains(rect);
}

void RowFollower::userScrolled()
{
    if (m_scrolling || m_row < 0)
        return;
    m_following = rowVisible(m_row);
}
