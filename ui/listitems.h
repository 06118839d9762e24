// What the window keeps on a row's item of the list, shared by the window's source files: the
// columns, the item roles and the questions asked of a row.
#pragma once

#include <QFileInfo>
#include <QString>
#include <QTreeWidgetItem>

#include "rowend.h"

enum Column { FileColumn = 0, SizeColumn = 1, StatusColumn = 2 };
constexpr int ImageIndexRole = Qt::UserRole;
// The row's path exactly as listed (the cell shows it with control characters made visible).
constexpr int PathRole = Qt::UserRole + 20;
// Set when this session's batch published the row's output: Play opens it as it is.
constexpr int PublishedRole = Qt::UserRole + 21;

// Where the row stands (a RowState): set when a row is added or restored, when the batch
// starts it and when it ends. What a row may do next is read from it, never from its text.
constexpr int StateRole = Qt::UserRole + 22;

inline QString rowPath(const QTreeWidgetItem* item)
{
    return item->data(FileColumn, PathRole).toString();
}

// Paths are compared exactly: names that differ only in letter case are two files here.
inline QString listedKey(const QString& caption)
{
    return caption;
}

inline bool isExistingFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

inline RowState rowState(const QTreeWidgetItem* item)
{
    return RowState(item->data(FileColumn, StateRole).toInt());
}

inline void setRowState(QTreeWidgetItem* item, RowState state)
{
    item->setData(FileColumn, StateRole, int(state));
}

inline bool isConverted(const QTreeWidgetItem* item)
{
    return rowState(item) == RowState::Converted;
}

// Rows that failed or were stopped can be converted again.
inline bool isRetryable(const QTreeWidgetItem* item)
{
    const RowState state = rowState(item);
    return state == RowState::Stopped || state == RowState::Failed;
}
