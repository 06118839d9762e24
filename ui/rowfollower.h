// Keeps the row being worked on in view as a batch moves down a long list, unless the user has
// scrolled away from it; scrolling back to it (or a new batch) makes the list follow again.
#pragma once

#include <QObject>

class QTreeWidget;

class RowFollower : public QObject {
    Q_OBJECT
public:
    explicit RowFollower(QTreeWidget* list);

    // `row` is now the one being worked on: scrolled into view unless the user looks elsewhere.
    void follow(int row);
    // A new batch: following starts again, wherever the user had scrolled.
    void restart();
    bool following() const { return m_following; }

private:
    bool rowVisible(int row) const;
    void userScrolled();

    QTreeWidget* m_list;
    int m_row = -1;
    bool m_following = true;
    bool m_scrolling = false;  // the list moves because we moved it
};
