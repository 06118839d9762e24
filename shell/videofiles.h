// The file types the program lists as videos: the Add dialog's filter and the command line's
// folder search use this one list.
#pragma once

#include <QStringList>

// Extensions without the dot, in lower case; a file matches whatever the case of its name.
inline QStringList VideoFileExtensions()
{
    return {QStringLiteral("mov"),  QStringLiteral("avi"),  QStringLiteral("mpeg"), QStringLiteral("mpg"),
            QStringLiteral("mp4"),  QStringLiteral("mkv"),  QStringLiteral("asf"),  QStringLiteral("3gp"),
            QStringLiteral("flv"),  QStringLiteral("rm"),   QStringLiteral("rmvb"), QStringLiteral("webm"),
            QStringLiteral("vob"),  QStringLiteral("wmv"),  QStringLiteral("divx"), QStringLiteral("3gp2"),
            QStringLiteral("amv"),  QStringLiteral("ogv")};
}
