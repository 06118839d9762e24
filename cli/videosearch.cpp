// The command line's file list: named files as they are, folders searched for videos.
#include "videosearch.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "fileops.h"
#include "videofiles.h"

namespace {

// Natural order of two names: runs of digits compare by value ("clip2" before "clip10"),
// the rest by letter without case, then by case so that the order is total. The same in
// every locale, so a script gets the same order everywhere.
int compareNames(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype iEnd = i, jEnd = j;
            while (iEnd < a.size() && a.at(iEnd).isDigit())
                ++iEnd;
            while (jEnd < b.size() && b.at(jEnd).isDigit())
                ++jEnd;
            // Leading zeros do not count; then the longer number is the larger.
            QStringView x = QStringView(a).mid(i, iEnd - i);
            QStringView y = QStringView(b).mid(j, jEnd - j);
            while (x.size() > 1 && x.front() == u'0')
                x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0')
                y = y.mid(1);
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (const int order = x.compare(y); order != 0)
                return order;
            i = iEnd;
            j = jEnd;
            continue;
        }
        const QChar x = a.at(i).toCaseFolded();
        const QChar y = b.at(j).toCaseFolded();
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return a.compare(b);
}

bool isVideoName(const QString& name)
{
    static const QStringList extensions = VideoFileExtensions();
    const int dot = int(name.lastIndexOf(u'.'));
    return dot >= 0 && extensions.contains(name.mid(dot + 1), Qt::CaseInsensitive);
}

// The same file, however it was reached.
QString identity(const QFileInfo& info)
{
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QStringList videosIn(const QString& folder)
{
    QStringList relative;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    const QDir base(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isVideoName(it.fileName()))
            relative << base.relativeFilePath(path);
    }
    std::sort(relative.begin(), relative.end(), NaturalPathLess);
    QStringList absolute;
    absolute.reserve(relative.size());
    for (const QString& path : relative)
        absolute << QDir::cleanPath(base.absoluteFilePath(path));
    return absolute;
}

} // namespace

bool NaturalPathLess(const QString& left, const QString& right)
{
    const QStringList a = left.split(u'/', Qt::SkipEmptyParts);
    const QStringList b = right.split(u'/', Qt::SkipEmptyParts);
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int order = compareNames(a.at(i), b.at(i));
        if (order != 0)
            return order < 0;
    }
    return a.size() < b.size();
}

VideoSearch FindVideos(const QStringList& paths)
{
    VideoSearch search;
    QSet<QString> seen;
    // Output file name → the file that takes it first.
    QHash<QString, QString> outputs;
    const auto add = [&](const QString& path) {
        const QFileInfo info(path);
        if (seen.contains(identity(info)))
            return;
        seen.insert(identity(info));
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
            for (const QString& found : videosIn(info.absoluteFilePath()))
                add(found);
        } else {
            add(QDir::cleanPath(info.absoluteFilePath()));
        }
    }
    return search;
}
