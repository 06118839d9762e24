// What the window's list items show, shared by the window's source files: the columns and the
// item roles. The facts about a row (its path, state, output, plan) live in the job list
// (engine/joblist.h); an item only draws them.
#pragma once

#include <QFileInfo>
#include <QString>
#include <QTreeWidgetItem>

enum Column { FileColumn = 0, SizeColumn = 1, StatusColumn = 2 };
constexpr int ImageIndexRole = Qt::UserRole;

inline bool isExistingFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}
