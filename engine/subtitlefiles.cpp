// Subtitle files beside a video: finding them and learning how to read them.
#include "subtitlefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

namespace {

// Subtitles of a whole film are a few hundred kilobytes; anything far larger is not one.
constexpr qint64 MaximumSubtitleFileSize = 20 * 1024 * 1024;

const QStringList kFormats = {QStringLiteral("srt"), QStringLiteral("ass"), QStringLiteral("ssa"),
                              QStringLiteral("vtt")};

bool allLetters(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return false;
    }
    return true;
}

// What the text must hold to be subtitles of its format at all; the encoder refuses the
// whole conversion for an input it cannot read.
bool looksLikeFormat(const QString& text, const QString& format)
{
    if (format == QLatin1String("srt"))
        return text.contains(QStringLiteral("-->"));
    if (format == QLatin1String("vtt"))
        return text.trimmed().startsWith(QStringLiteral("WEBVTT"))
               && text.contains(QStringLiteral("-->"));
    return text.contains(QStringLiteral("[Events]"), Qt::CaseInsensitive)
           && text.contains(QStringLiteral("Dialogue:"), Qt::CaseInsensitive);
}

// UTF-16 without a byte-order mark shows as a zero byte beside nearly every ASCII letter.
bool looksLikeUtf16WithoutMark(const QByteArray& bytes)
{
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 4096);
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < sample; ++i) {
        if (bytes.at(i) == 0)
            (i % 2 ? oddZeros : evenZeros)++;
    }
    return sample >= 8 && (evenZeros > sample / 4 || oddZeros > sample / 4);
}

// The language of a lower-case ISO 639-1 or 639-2 code; AnyLanguage when it is none.
QLocale::Language languageOfCode(const QString& lower)
{
    QLocale::Language language = QLocale::AnyLanguage;
    if (lower.size() == 2)
        language = QLocale::codeToLanguage(lower, QLocale::ISO639Part1);
    else if (lower.size() == 3)
        language = QLocale::codeToLanguage(lower, QLocale::ISO639Part2);
    return language == QLocale::C ? QLocale::AnyLanguage : language;
}

}  // namespace

QString SubtitleFile::fileName() const
{
    return QFileInfo(path).fileName();
}

QString Iso639Part2(const QString& code)
{
    const QString lower = code.toLower();
    if (!allLetters(lower))
        return QString();
    const QLocale::Language language = languageOfCode(lower);
    if (language == QLocale::AnyLanguage)
        return QString();
    // The code the file gave stands when it is a 639-2 code already (bibliographic "fre" or
    // terminological "fra" alike); a two-letter one becomes the bibliographic code, as
    // Matroska files carry them.
    return lower.size() == 3 ? lower : QLocale::languageToCode(language, QLocale::ISO639Part2B);
}

QString LanguageName(const QString& code)
{
    const QString lower = code.toLower();
    if (lower.isEmpty() || lower == QLatin1String("und"))
        return QString();
    const QLocale::Language language = languageOfCode(lower);
    if (language == QLocale::AnyLanguage)
        return code;
    return QLocale::languageToString(language);
}

bool ParseSubtitleFileName(const QString& videoName, const QString& fileName, SubtitleFile& file)
{
    const qsizetype dot = videoName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? videoName.left(dot) : videoName;
    if (stem.isEmpty() || !fileName.startsWith(stem + QLatin1Char('.')))
        return false;
    QStringList parts = fileName.mid(stem.size() + 1).split(QLatin1Char('.'));
    const QString format = parts.takeLast().toLower();
    if (!kFormats.contains(format) || parts.size() > 2)
        return false;
    file = SubtitleFile();
    file.format = format;
    if (!parts.isEmpty() && parts.last().toLower() == QLatin1String("forced")) {
        file.forced = true;
        parts.removeLast();
    }
    if (!parts.isEmpty()) {
        const QString code = parts.takeFirst();
        if (code.size() < 2 || code.size() > 3)
            return false;
        file.language = Iso639Part2(code);
        if (file.language.isEmpty())
            return false;
    }
    return parts.isEmpty();
}

void ReadSubtitleBytes(const QByteArray& bytes, SubtitleFile& file)
{
    file.characterSet.clear();
    file.problem.clear();
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The encoder reads UTF-16 with its mark in SubRip and ASS files; WebVTT is UTF-8 by
        // its definition and the encoder takes it only so.
        if (file.format == QLatin1String("vtt")) {
            file.problem = QStringLiteral("WebVTT must be UTF-8, this file is UTF-16");
            return;
        }
        auto decoder = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                                   : QStringDecoder::Utf16BE);
        text = decoder(bytes.mid(2));
        if (decoder.hasError()) {
            file.problem = QStringLiteral("not readable as UTF-16 text");
            return;
        }
    } else if (looksLikeUtf16WithoutMark(bytes)) {
        file.problem = QStringLiteral("UTF-16 text without a byte-order mark");
        return;
    } else {
        auto utf8 = QStringDecoder(QStringDecoder::Utf8);
        text = utf8(bytes);
        if (utf8.hasError()) {
            // Not UTF-8: the older Windows character set Western subtitles were written in.
            // Every byte means a letter there except five, which such files never use.
            auto windows = QStringDecoder("windows-1252");
            text = windows.isValid() ? windows(bytes) : QString::fromLatin1(bytes);
            file.characterSet = QStringLiteral("CP1252");
        }
    }
    if (text.contains(QChar(0))) {
        file.problem = QStringLiteral("not a text file");
        file.characterSet.clear();
        return;
    }
    if (!looksLikeFormat(text, file.format)) {
        file.problem = QStringLiteral("holds no %1 subtitles").arg(file.format.toUpper());
        file.characterSet.clear();
    }
}

QList<SubtitleFile> FindSubtitleFiles(const QString& videoPath)
{
    const QFileInfo video(videoPath);
    QList<SubtitleFile> files;
    const QDir folder = video.dir();
    // Regular files only: a pipe named like subtitles would keep the reader waiting.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        SubtitleFile file;
        if (name == video.fileName() || !ParseSubtitleFileName(video.fileName(), name, file))
            continue;
        file.path = folder.filePath(name);
        QFile reader(file.path);
        if (reader.size() > MaximumSubtitleFileSize) {
            file.problem = QStringLiteral("too large for a subtitle file");
        } else if (!reader.open(QIODevice::ReadOnly)) {
            file.problem = reader.errorString();
        } else {
            const QByteArray bytes = reader.read(MaximumSubtitleFileSize + 1);
            if (reader.error() != QFileDevice::NoError)
                file.problem = reader.errorString();
            else
                ReadSubtitleBytes(bytes, file);
        }
        files.append(file);
    }
    return files;
}
