// The command line's file list: named files as they are, folders searched for videos.
#include "videosearch.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "fileops.h"
#include "videofiles.h"

namespace {

// The same file, however it was reached.
QString identity(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

VideoSearch FindVideos(const QStringList& paths)
{
    VideoSearch search;
    QSet<QString> seen;
    // Output file name → the file that takes it first.
    QHash<QString, QString> outputs;
    const auto add = [&](const QString& path) {
        const QString key = identity(path);
        if (seen.contains(key))
            return;
        seen.insert(key);
        const QString output = FileNameWithoutExt(path);
        const auto taken = outputs.constFind(output);
        if (taken != outputs.constEnd())
            search.clashes << *taken << path;
        else
            outputs.insert(output, path);
        search.files << path;
    };

    for (const QString& given : paths) {
        const QFileInfo info(given);
        if (!info.exists()) {
            search.missing << given;
            continue;
        }
        if (info.isDir()) {
            for (const QString& found : CollectVideoFiles({info.absoluteFilePath()}))
                add(QDir::cleanPath(found));
        } else {
            add(QDir::cleanPath(info.absoluteFilePath()));
        }
    }
    return search;
}
