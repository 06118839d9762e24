// Text helpers for reading the encoder's log while the encoder is still writing it.
#include "text.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include "errors.h"

namespace {

// Blanks, tabs, line breaks and the other control characters separate time fields.
bool isFieldGap(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// The fields of a time text: a field ends at ":" or at a gap; gaps before the first field and
// after a field or a ":" are skipped, so a run of them separates two fields as a ":" does;
// two ":" in a row give an empty field, and so does a ":" at the very end.
QStringList timeFields(const QString& text)
{
    QStringList fields;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isFieldGap(text.at(i)))
        ++i;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && !isFieldGap(text.at(i)) && text.at(i) != QLatin1Char(':'))
            ++i;
        fields.append(text.mid(start, i - start));
        while (i < n && isFieldGap(text.at(i)))
            ++i;
        if (i < n && text.at(i) == QLatin1Char(':')) {
            if (i + 1 == n)
                fields.append(QString());
            ++i;
            while (i < n && isFieldGap(text.at(i)))
                ++i;
        }
    }
    return fields;
}

} // namespace

QString ReadWholeFile(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QByteArray native = QFile::encodeName(path);
    // Read-only and shared: the encoder still holds the log open for writing.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return QString();
        throw OSError::fromErrno(error, path);
    }
    QByteArray bytes;
    int readError = 0;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        readError = errno;
    } else if (S_ISDIR(st.st_mode)) {
        readError = EISDIR;
    } else if (st.st_size > 0) {
        // The size is taken once: what the writer appends from now on waits for the next call.
        bytes.resize(qsizetype(st.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                readError = errno;
                break;
            }
            if (got == 0)
                break;  // truncated meanwhile
            done += got;
        }
        bytes.truncate(done);
    }
    ::close(fd);
    if (readError != 0)
        throw OSError::fromErrno(readError, path);
    return QString::fromLocal8Bit(bytes);
}

QString LastLines(const QString& text, int count)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(text.mid(start));

    QString result;
    for (qsizetype k = lines.size() - 1; k >= 0 && k >= lines.size() - count; --k)
        result += lines.at(k) + QStringLiteral("\r\n");
    return result;
}

QString TextBetween(const QString& text, const QString& startMarker, const QString& endMarker)
{
    const qsizetype start = text.indexOf(startMarker);
    if (start < 0)
        return QString();
    const qsizetype from = start + startMarker.size();
    const qsizetype end = text.indexOf(endMarker, from);
    if (end < 0)
        return QString();
    return text.mid(from, end - from);
}

int TimeToSeconds(const QString& timeText)
{
    if (timeText.isEmpty())
        return 0;
    const QStringList fields = timeFields(timeText);
    if (fields.size() < 3)
        return 0;
    bool hoursOk = false;
    bool minutesOk = false;
    bool secondsOk = false;
    const qlonglong hours = fields.at(0).toLongLong(&hoursOk, 10);
    const qlonglong minutes = fields.at(1).toLongLong(&minutesOk, 10);
    const double seconds = fields.at(2).toDouble(&secondsOk);
    if (!hoursOk || !minutesOk || !secondsOk || !std::isfinite(seconds))
        return 0;
    // Wider than int on the way, so absurd texts clamp instead of wrapping round.
    const long double total = static_cast<long double>(std::trunc(seconds))
                              + static_cast<long double>(minutes) * 60
                              + static_cast<long double>(hours) * 3600;
    if (total > INT_MAX)
        return INT_MAX;
    if (total < INT_MIN)
        return INT_MIN;
    return static_cast<int>(total);
}
