// File helpers that take a path exactly as given: no pattern matching.
#include "fileops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

qint64 FileSize64(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // A folder counts as present but holds no bytes of its own. Its entry table can be larger
    // than any good output, so taking st_size would let a folder in the output file's place
    // pass for a converted file.
    if (S_ISDIR(st.st_mode))
        return 0;
    return st.st_size;
}

void ForceDeleteFile(const QString& path)
{
    if (path.isEmpty())
        return;
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (lstat(native.constData(), &st) != 0)
        return;
    // Removing a name needs only the folder's write permission, so a read-only file goes
    // without touching its mode; a link goes itself, never its target.
    if (!S_ISDIR(st.st_mode))
        unlink(native.constData());
}

QString FileNameWithoutExt(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}
