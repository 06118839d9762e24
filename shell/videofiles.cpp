#include "videofiles.h"

#include <algorithm>

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

// Sort keys made once per name: comparing keys is far cheaper than collating on every
// comparison, which counts with thousands of files.
void sortNaturally(QStringList& names, const QCollator& collator)
{
    if (names.size() < 2)
        return;
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(std::size_t(names.size()));
    for (QString& name : names)
        keyed.emplace_back(collator.sortKey(name), std::move(name));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    names.clear();
    for (auto& entry : keyed)
        names.append(std::move(entry.second));
}

void collectFolder(const QString& folder, const QCollator& collator, QStringList& found)
{
    const QDir dir(folder);
    QStringList files = dir.entryList(QDir::Files, QDir::NoSort);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QString& name) { return !IsVideoFileName(name); }),
                files.end());
    sortNaturally(files, collator);
    for (const QString& name : files)
        found.append(dir.filePath(name));

    QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
    sortNaturally(folders, collator);
    for (const QString& name : folders)
        collectFolder(dir.filePath(name), collator, found);
}

} // namespace

const QStringList& VideoFileExtensions()
{
    // The video types FFmpeg reads that users keep.
    static const QStringList extensions{
        QStringLiteral("mov"),  QStringLiteral("avi"), QStringLiteral("mpeg"), QStringLiteral("mpg"),
        QStringLiteral("mp4"),  QStringLiteral("mkv"), QStringLiteral("asf"),  QStringLiteral("3gp"),
        QStringLiteral("flv"),  QStringLiteral("rm"),  QStringLiteral("rmvb"), QStringLiteral("webm"),
        QStringLiteral("vob"),  QStringLiteral("wmv"), QStringLiteral("divx"), QStringLiteral("3gp2"),
        QStringLiteral("amv"),  QStringLiteral("ogv")};
    return extensions;
}

QString VideoFileFilter()
{
    QStringList patterns;
    for (const QString& extension : VideoFileExtensions())
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("Video Files (%1)").arg(patterns.join(QLatin1Char(' ')));
}

bool IsVideoFileName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.indexOf(QLatin1Char('/'), dot) >= 0)
        return false;
    const QStringView extension = QStringView(name).mid(dot + 1);
    return std::any_of(VideoFileExtensions().begin(), VideoFileExtensions().end(),
                       [extension](const QString& known) {
                           return extension.compare(known, Qt::CaseInsensitive) == 0;
                       });
}

QStringList CollectVideoFiles(const QStringList& paths)
{
    // The user's language decides how names sort; the bare C locale has no collation rules
    // (not even numbers), so English rules stand in for it.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                               : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    QStringList files;
    QStringList folders;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir())
            folders.append(info.absoluteFilePath());
        else if (info.isFile() && IsVideoFileName(info.fileName()))
            files.append(info.absoluteFilePath());
    }
    sortNaturally(files, collator);
    sortNaturally(folders, collator);
    QStringList found = files;
    for (const QString& folder : folders)
        collectFolder(folder, collator, found);
    return found;
}
