// The small icon of a file's type, chosen by the name alone: the file is not opened.
#pragma once

#include <QIcon>
#include <QString>

// The theme's icon for the MIME type that the name suggests, else its generic icon, else
// our own generic file icon. Never null. The caller owns the returned value.
QIcon FileTypeIcon(const QString& path);
