// Subtitle files beside a video: finding them and learning how to read them.
#include "subtitlefiles.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <uchardet.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStringDecoder>
#include <QThread>

#include "delay.h"
#include "encoder.h"
#include "paths.h"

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

// The older code pages subtitles of a language were written in, the usual one first, as the
// encoder names them.
struct LanguageCodePages {
    const char* languages;  // ISO 639-2 codes, bibliographic and terminological
    QStringList codePages;
};
const QList<LanguageCodePages>& languageCodePages()
{
    static const QList<LanguageCodePages> table = {
        {"eng fre fra ger deu spa ita por dut nld swe nor nob nno dan fin ice isl cat glg baq eus "
         "gle wel cym ind may msa afr",
         {QStringLiteral("CP1252")}},
        {"rus ukr bel bul srp mac mkd",
         {QStringLiteral("CP1251"), QStringLiteral("KOI8-R"), QStringLiteral("KOI8-U"),
          QStringLiteral("IBM866"), QStringLiteral("ISO-8859-5"), QStringLiteral("MAC-CYRILLIC")}},
        {"chi zho", {QStringLiteral("GB18030"), QStringLiteral("BIG5"), QStringLiteral("EUC-TW")}},
        {"jpn",
         {QStringLiteral("SHIFT_JIS"), QStringLiteral("EUC-JP"), QStringLiteral("ISO-2022-JP")}},
        {"kor", {QStringLiteral("CP949"), QStringLiteral("EUC-KR"), QStringLiteral("ISO-2022-KR")}},
        {"gre ell", {QStringLiteral("CP1253"), QStringLiteral("ISO-8859-7")}},
        {"tur", {QStringLiteral("CP1254"), QStringLiteral("ISO-8859-9")}},
        {"heb", {QStringLiteral("CP1255"), QStringLiteral("ISO-8859-8")}},
        {"ara per fas urd", {QStringLiteral("CP1256"), QStringLiteral("ISO-8859-6")}},
        {"lit lav est",
         {QStringLiteral("CP1257"), QStringLiteral("ISO-8859-13"), QStringLiteral("ISO-8859-4")}},
        {"vie", {QStringLiteral("CP1258")}},
        {"tha", {QStringLiteral("TIS-620"), QStringLiteral("CP874")}},
        {"pol cze ces slo slk hun slv hrv rum ron bos alb sqi",
         {QStringLiteral("CP1250"), QStringLiteral("ISO-8859-2"), QStringLiteral("ISO-8859-16")}},
    };
    return table;
}

QStringList codePagesOfLanguage(const QString& language)
{
    if (language.size() != 3)
        return {};
    for (const LanguageCodePages& entry : languageCodePages()) {
        if (QString::fromLatin1(entry.languages).split(QLatin1Char(' ')).contains(language))
            return entry.codePages;
    }
    return {};
}

// The character set the detector finds in `bytes`, in the encoder's names ("CP1251",
// "GB18030"); empty when it finds none. The Latin sets it tells apart only by a few letters
// are taken as Windows-1252, their common superset in practice.
QString detectedCharacterSet(const QByteArray& bytes)
{
    uchardet_t detector = uchardet_new();
    if (!detector)
        return QString();
    QString name;
    if (uchardet_handle_data(detector, bytes.constData(), size_t(bytes.size())) == 0) {
        uchardet_data_end(detector);
        name = QString::fromLatin1(uchardet_get_charset(detector)).toUpper();
    }
    uchardet_delete(detector);
    if (name.startsWith(QLatin1String("WINDOWS-")))
        return QStringLiteral("CP") + name.mid(8);
    if (name == QLatin1String("ISO-8859-1") || name == QLatin1String("ISO-8859-15")
        || name == QLatin1String("ISO-8859-2"))
        return QStringLiteral("CP1252");
    if (name == QLatin1String("ASCII") || name.startsWith(QLatin1String("UTF-")))
        return QString();
    return name;
}

// The encoder's name of a code page as Qt knows it.
QByteArray decoderName(const QString& codePage)
{
    if (codePage.startsWith(QLatin1String("CP")) && codePage.size() == 6)
        return "windows-" + codePage.mid(2).toLatin1();
    return codePage.toLatin1();
}

// The code page of bytes that are not UTF-8: what the detector finds when the file's
// language allows it, else the language's usual one, else Windows-1252. The file's language
// wins over the detector, which guesses from little text. Empty, with `problem` said, when
// the bytes are not text in that code page.
QString codePageOf(const QByteArray& bytes, const QString& language, QString& text,
                   QString& problem)
{
    const QString detected = detectedCharacterSet(bytes);
    const QStringList ofLanguage = codePagesOfLanguage(language);
    QString codePage = detected;
    if (!ofLanguage.isEmpty() && !ofLanguage.contains(detected))
        codePage = ofLanguage.first();
    if (codePage.isEmpty())
        codePage = QStringLiteral("CP1252");
    auto decoder = QStringDecoder(decoderName(codePage).constData());
    if (!decoder.isValid()) {
        // Qt does not know every set the encoder reads; the text is then only checked for
        // the markers of its format, which are ASCII in every set the detector names.
        text = QString::fromLatin1(bytes);
        return codePage;
    }
    text = decoder(bytes);
    if (decoder.hasError()) {
        problem = QCoreApplication::translate("Plan", "not readable as text in %1").arg(codePage);
        return QString();
    }
    return codePage;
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
            file.problem =
                QCoreApplication::translate("Plan", "WebVTT must be UTF-8, this file is UTF-16");
            return;
        }
        auto decoder = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                                   : QStringDecoder::Utf16BE);
        text = decoder(bytes.mid(2));
        if (decoder.hasError()) {
            file.problem = QCoreApplication::translate("Plan", "not readable as UTF-16 text");
            return;
        }
    } else if (looksLikeUtf16WithoutMark(bytes)) {
        file.problem = QCoreApplication::translate("Plan", "UTF-16 text without a byte-order mark");
        return;
    } else {
        auto utf8 = QStringDecoder(QStringDecoder::Utf8);
        text = utf8(bytes);
        if (utf8.hasError()) {
            // Not UTF-8: one of the older code pages, found from the bytes and the language.
            file.characterSet = codePageOf(bytes, file.language, text, file.problem);
            if (!file.problem.isEmpty())
                return;
        }
    }
    if (text.contains(QChar(0))) {
        file.problem = QCoreApplication::translate("Plan", "not a text file");
        file.characterSet.clear();
        return;
    }
    if (!looksLikeFormat(text, file.format)) {
        file.problem =
            QCoreApplication::translate("Plan", "holds no %1 subtitles").arg(file.format.toUpper());
        file.characterSet.clear();
    }
}

namespace {

// Reads the file at `path` whole when it is a regular file of at most `limit` bytes; else
// says why not in `problem`. Never waits: a name that leads to a pipe, a device or a socket
// is opened without waiting for a writer and refused once the open file shows what it is.
QByteArray readRegularFile(const QString& path, qint64 limit, QString& problem)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        problem = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    QByteArray bytes;
    struct stat info { };
    if (::fstat(fd, &info) != 0) {
        problem = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        problem = QCoreApplication::translate("Plan", "not a regular file");
    } else if (info.st_size > limit) {
        problem = QCoreApplication::translate("Plan", "too large for a subtitle file");
    } else {
        // The size may change while it is read: never more than the limit is taken.
        bytes.resize(qsizetype(limit) + 1);
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                problem = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        bytes.truncate(got);
        if (problem.isEmpty() && got > limit)
            problem = QCoreApplication::translate("Plan", "too large for a subtitle file");
    }
    ::close(fd);
    return problem.isEmpty() ? bytes : QByteArray();
}

}  // namespace

QList<SubtitleFile> FindSubtitleFiles(const QString& videoPath)
{
    const QFileInfo video(videoPath);
    QList<SubtitleFile> files;
    const QDir folder = video.dir();
    // Pipes, devices and dangling links named like subtitles are listed too, to be left out
    // with their reason.
    const QStringList names =
        folder.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        SubtitleFile file;
        if (name == video.fileName() || !ParseSubtitleFileName(video.fileName(), name, file))
            continue;
        file.path = folder.filePath(name);
        const QByteArray bytes = readRegularFile(file.path, MaximumSubtitleFileSize, file.problem);
        if (file.problem.isEmpty())
            ReadSubtitleBytes(bytes, file);
        files.append(file);
    }
    return files;
}

namespace {

// The encoder's last words on a file it refused, without the file's path.
QString encoderWords(const QByteArray& output, const QString& path)
{
    const QStringList lines =
        QString::fromUtf8(output.right(4096)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        QString line = it->trimmed();
        if (line.startsWith(path))
            line = line.mid(path.size());
        while (line.startsWith(QLatin1Char(':')))
            line = line.mid(1).trimmed();
        if (!line.isEmpty())
            return line;
    }
    return QString();
}

}  // namespace

void TrySubtitleFiles(QList<SubtitleFile>& files, const std::atomic<bool>& cancel, int timeoutMs)
{
    for (SubtitleFile& file : files) {
        if (cancel)
            return;
        if (!file.problem.isEmpty())
            continue;
        QStringList arguments{EncoderContract::EngineArgumentsMark, QStringLiteral("-nostdin"),
                              QStringLiteral("-hide_banner"), QStringLiteral("-v"),
                              QStringLiteral("error")};
        if (!file.characterSet.isEmpty())
            arguments << QStringLiteral("-sub_charenc") << file.characterSet;
        arguments << QStringLiteral("-i") << file.path << QStringLiteral("-map")
                  << QStringLiteral("0:s:0") << QStringLiteral("-c:s") << QStringLiteral("mov_text")
                  << QStringLiteral("-f") << QStringLiteral("null") << QStringLiteral("-");
        QProcess encoder;
        encoder.setProgram(EncoderPath());
        encoder.setArguments(arguments);
        encoder.setWorkingDirectory(EncoderFolder());
        encoder.setStandardInputFile(QProcess::nullDevice());
        encoder.setProcessChannelMode(QProcess::MergedChannels);
        encoder.start();
        if (!encoder.waitForStarted(timeoutMs)) {
            // Without an encoder to ask, the conversion will say what is wrong.
            return;
        }
        QElapsedTimer clock;
        clock.start();
        QByteArray output;
        while (!encoder.waitForFinished(100)) {
            output += encoder.readAll().right(8192);
            if (cancel || clock.elapsed() > timeoutMs) {
                encoder.kill();
                encoder.waitForFinished(5000);
                if (!cancel)
                    file.problem =
                        QCoreApplication::translate("Plan", "the encoder took too long to read it");
                break;
            }
        }
        if (!file.problem.isEmpty() || cancel)
            continue;
        output += encoder.readAll();
        if (encoder.exitStatus() != QProcess::NormalExit || encoder.exitCode() != 0) {
            const QString words = encoderWords(output, file.path);
            file.problem =
                words.isEmpty()
                    ? QCoreApplication::translate("Plan", "the encoder cannot read it")
                    : QCoreApplication::translate("Plan", "the encoder cannot read it (%1)")
                          .arg(words);
        }
    }
}

QList<SubtitleFile> FindAndTrySubtitleFiles(const QString& videoPath,
                                            const std::function<bool()>& giveUp)
{
    QList<SubtitleFile> files;
    std::atomic<bool> cancel = false;
    std::atomic<bool> done = false;
    // The worker's end is posted to this thread, so the wait below wakes at once rather than
    // at its next timer.
    QObject waker;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        files = FindSubtitleFiles(videoPath);
        TrySubtitleFiles(files, cancel);
        done = true;
        QMetaObject::invokeMethod(
            &waker, [] {}, Qt::QueuedConnection);
    }));
    worker->start();
    while (!done) {
        if (giveUp && giveUp()) {
            cancel = true;
            break;
        }
        DelayWithMessages(20, [&] { return done || (giveUp && giveUp()); });
    }
    // A cancelled trial ends its encoder at once; the files are only read.
    worker->wait();
    return cancel ? QList<SubtitleFile>() : files;
}
