// Turning the encoder's log into the source duration, the position reached and a failure.
#include "encoderlog.h"

#include <array>
#include <utility>

#include "encoder.h"
#include "text.h"

namespace {

// Searched in this order; the first phrase found anywhere in the log wins, wherever it
// stands. The message shown is the row's own message, or, where it has none, the phrase
// after NormalizeErrorPhrase.
struct ErrorPhrase {
    QString phrase;
    QString message;
};

const QString kNeedsTooMuchMemory = QStringLiteral(
    QT_TRANSLATE_NOOP("RowStatus", "This file needs more memory than a conversion may take"));

const std::array<ErrorPhrase, 19> kErrorPhrases = {{
    // The encoder runs under an address-space limit (probe/mediaopen.h); what it and its
    // libraries say when a file asks for more. Above the rest: a failure to open an encoder
    // or a stream follows from it.
    {QLatin1String(LogContract::CannotAllocate), kNeedsTooMuchMemory},
    {QStringLiteral("malloc of size"), kNeedsTooMuchMemory},
    {QStringLiteral("std::bad_alloc"), kNeedsTooMuchMemory},
    {QLatin1String(LogContract::NoSuchFile), {}},
    {QLatin1String(LogContract::NoCodecParameters), {}},
    {QStringLiteral("Could not find codec parameters for stream"), {}},
    {QStringLiteral(": unspecified frame size"), {}},
    {QLatin1String(LogContract::InvalidData), {}},
    {QStringLiteral("Error while opening encoder for output stream"), {}},
    {QStringLiteral("Could not find input stream matching output stream"), {}},
    // A file that only a reader of several files takes (a playlist, a concat list): refused
    // before anything it names is opened, and said as the media helper says it.
    {QStringLiteral("Format not on whitelist"),
     QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "Invalid data found when processing input"))},
    {QStringLiteral(": Invalid argument"), {}},
    {QStringLiteral(": audio conversion failed"), {}},
    {QLatin1String(LogContract::CannotWriteHeader), {}},
    {QStringLiteral(": Operation not permitted"), {}},
    {QStringLiteral("Invalid frame size"), {}},
    {QStringLiteral("Unknown encoder"), {}},
    {QStringLiteral("Stream map '0:1' matches no streams"), {}},
    // What FFmpeg says when the arguments that fit any source (used when the source could
    // not be looked at first) meet a file without a video stream.
    {QStringLiteral("Stream map '0:V:0' matches no streams"),
     QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "This file holds no video"))},
}};

// Everything from the first "." on is dropped: "00:01:23.45" -> "00:01:23".
QString cutAtDot(const QString& text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

} // namespace

QString ProgressTimeFromLog(const QString& text)
{
    return TextBetween(text, EncoderContract::ProgressStart, EncoderContract::ProgressEnd);
}

QString DurationTextFromLog(const QString& log)
{
    return cutAtDot(TextBetween(log, EncoderContract::DurationStart, EncoderContract::DurationEnd));
}

std::optional<int> DurationSecondsFromLog(const QString& log)
{
    const QString text = DurationTextFromLog(log);
    if (text.isEmpty() || text == EncoderContract::DurationUnknown)
        return std::nullopt;
    return TimeToSeconds(text);
}

QString NormalizeErrorPhrase(const QString& phrase)
{
    QString message = phrase;
    message.remove(QStringLiteral(": "));
    if (!message.isEmpty()) {
        const char16_t first = message.at(0).unicode();
        if (first >= u'a' && first <= u'z')
            message[0] = QChar(first - u'a' + u'A');
    }
    return message;
}

const QStringList& ErrorPhrases()
{
    static const QStringList phrases = [] {
        QStringList list;
        for (const ErrorPhrase& row : kErrorPhrases)
            list.append(row.phrase);
        return list;
    }();
    return phrases;
}

std::optional<int> ErrorPhraseInLog(const QString& text)
{
    for (size_t i = 0; i < kErrorPhrases.size(); ++i) {
        if (text.contains(kErrorPhrases[i].phrase, Qt::CaseSensitive))
            return int(i);
    }
    return std::nullopt;
}

QString ErrorPhraseMessage(int index)
{
    if (index < 0 || size_t(index) >= kErrorPhrases.size())
        return QString();
    const ErrorPhrase& row = kErrorPhrases[size_t(index)];
    return row.message.isEmpty() ? NormalizeErrorPhrase(row.phrase) : row.message;
}

QString ErrorFromLog(const QString& text)
{
    const std::optional<int> index = ErrorPhraseInLog(text);
    return index ? ErrorPhraseMessage(*index) : QString();
}

std::optional<int> ProgressPositionFromLog(const QString& log)
{
    // The newest line comes first in the tail, so the newest progress line decides.
    const QString tail = LastLines(log, 3);
    if (tail.isEmpty())
        return std::nullopt;
    const QString time = cutAtDot(ProgressTimeFromLog(tail));
    if (time.isEmpty())
        return std::nullopt;
    return TimeToSeconds(time);
}

QString LogWithoutPaths(const QString& log, const QString& sourcePath, const QString& destPath)
{
    // The encoder prints paths as given ("from '<path>':", "<path>: No such file or
    // directory"), so taking out exactly the path text leaves the encoder's own words,
    // including an error phrase that follows a path. The longer path goes first, so one
    // path that holds the other is taken out whole.
    std::pair<QString, QString> paths(sourcePath, destPath);
    if (paths.second.size() > paths.first.size())
        std::swap(paths.first, paths.second);
    QString result = log;
    for (const QString& path : {paths.first, paths.second}) {
        if (!path.isEmpty())
            result.remove(path, Qt::CaseSensitive);
    }
    return result;
}

QString LogWithoutMetadata(const QString& log)
{
    static const QString heading = QStringLiteral("Metadata:");
    QString result;
    result.reserve(log.size());
    const qsizetype size = log.size();
    qsizetype headingIndent = -1;  // the indent of the "Metadata:" heading being skipped under
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && log.at(end) != QLatin1Char('\n') && log.at(end) != QLatin1Char('\r'))
            ++end;
        const qsizetype next = end < size ? end + 1 : end;
        const QStringView line = QStringView(log).mid(start, end - start);
        qsizetype indent = 0;
        while (indent < line.size() && line.at(indent) == QLatin1Char(' '))
            ++indent;
        if (headingIndent >= 0 && indent > headingIndent && indent < line.size()) {
            start = next;
            continue;
        }
        headingIndent = -1;
        // The encoder indents every heading of its file summaries; a "Metadata:" at the
        // start of a line is not one of them.
        if (indent > 0 && line.mid(indent) == heading)
            headingIndent = indent;
        result += QStringView(log).mid(start, next - start);
        start = next;
    }
    return result;
}
