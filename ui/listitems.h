// What the window's list items show, shared by the window's source files: the columns and the
// item roles. The facts about a row (its path, state, output, plan) live in the job list
// (engine/joblist.h); an item only draws them.
#pragma once

#include <QFileInfo>
#include <QString>
#include <QTreeWidgetItem>

// The preset column comes last among the item's columns and is shown between Size and Status,
// so that Status stays the last one, the one that takes the list's growth.
enum Column { FileColumn = 0, SizeColumn = 1, StatusColumn = 2, PresetColumn = 3 };
constexpr int ImageIndexRole = Qt::UserRole;

inline bool isExistingFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}
