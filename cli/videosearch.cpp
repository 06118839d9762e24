// The command line's file list: named files as they are, folders searched for videos.
#include "videosearch.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "videofiles.h"

namespace {

// The same file, however it was reached.
QString identity(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath resolves links but is empty for a path that does not exist, so the
    // absolute path serves as the key then.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

VideoSearch FindVideos(const QStringList& paths)
{
    VideoSearch search;
    QSet<QString> seen;
    const auto add = [&](const QString& path) {
        // Keyed by identity, so a file reached twice keeps only its first place; the list holds
        // the path as reached, not the canonical one.
        const QString key = identity(path);
        if (seen.contains(key))
            return;
        seen.insert(key);
        search.files << path;
    };

    for (const QString& given : paths) {
        const QFileInfo info(given);
        if (!info.exists()) {
            // Recorded as given, not made absolute.
            search.missing << given;
            continue;
        }
        if (info.isDir()) {
            for (const QString& found :
                 CollectVideoFiles({info.absoluteFilePath()}, &search.undecodable, &search.skipped))
                add(QDir::cleanPath(found));
        } else {
            add(QDir::cleanPath(info.absoluteFilePath()));
        }
    }
    return search;
}
