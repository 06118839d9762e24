#include "fileops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

qint64 FileSize64(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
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
    if (S_ISREG(st.st_mode))
        chmod(native.constData(), st.st_mode | S_IWUSR);
    if (!S_ISDIR(st.st_mode))
        unlink(native.constData());
}

QString FileNameWithoutExt(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}
