// Asking the media helper about a file and reading its JSON into the streams the conversion
// cares about.
#include "mediaprobe.h"

#include <cmath>
#include <sys/stat.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "delay.h"
#include "probeservice.h"

namespace {

double numberField(const QJsonObject& object, const char* name)
{
    // ffprobe writes durations as strings ("12.345000"), "N/A" when unknown.
    bool ok = false;
    const double value = object.value(QLatin1String(name)).toString().toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0 ? value : -1;
}

// "64:45" → 64, 45. "0:1", "N/A" or nothing means square pixels.
void readPixelShape(const QString& text, int& num, int& den)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return;
    bool okNum = false;
    bool okDen = false;
    const int n = parts[0].toInt(&okNum);
    const int d = parts[1].toInt(&okDen);
    if (okNum && okDen && n > 0 && d > 0) {
        num = n;
        den = d;
    }
}

// ffprobe gives the display matrix's angle counter-clockwise ("rotation": -90 for a phone
// held upright); the older "rotate" tag gives it clockwise. Both become clockwise degrees.
int readRotation(const QJsonObject& stream)
{
    double counterClockwise = 0;
    bool found = false;
    const QJsonArray sideData = stream.value(QLatin1String("side_data_list")).toArray();
    for (const QJsonValue& entry : sideData) {
        const QJsonObject object = entry.toObject();
        if (object.contains(QLatin1String("rotation"))) {
            counterClockwise = object.value(QLatin1String("rotation")).toDouble();
            found = true;
            break;
        }
    }
    if (!found) {
        bool ok = false;
        const double clockwise = stream.value(QLatin1String("tags")).toObject()
                                     .value(QLatin1String("rotate")).toString().toDouble(&ok);
        if (!ok)
            return 0;
        counterClockwise = -clockwise;
    }
    const int quarterTurns = int(std::lround(-counterClockwise / 90.0));
    return ((quarterTurns % 4) + 4) % 4 * 90;
}

MediaStream readStream(const QJsonObject& object)
{
    MediaStream stream;
    stream.index = object.value(QLatin1String("index")).toInt(-1);
    stream.kind = object.value(QLatin1String("codec_type")).toString();
    stream.codec = object.value(QLatin1String("codec_name")).toString();
    stream.attachedPicture = object.value(QLatin1String("disposition")).toObject()
                                 .value(QLatin1String("attached_pic")).toInt() != 0;
    stream.width = object.value(QLatin1String("width")).toInt();
    stream.height = object.value(QLatin1String("height")).toInt();
    readPixelShape(object.value(QLatin1String("sample_aspect_ratio")).toString(), stream.sarNum,
                   stream.sarDen);
    stream.rotation = readRotation(object);
    stream.fieldOrder = object.value(QLatin1String("field_order")).toString();
    stream.pixelFormat = object.value(QLatin1String("pix_fmt")).toString();
    stream.colorTransfer = object.value(QLatin1String("color_transfer")).toString();
    stream.colorPrimaries = object.value(QLatin1String("color_primaries")).toString();
    stream.colorSpace = object.value(QLatin1String("color_space")).toString();
    stream.durationSeconds = numberField(object, "duration");
    for (const char* field : {"avg_frame_rate", "r_frame_rate"}) {
        int num = 0, den = 0;  // "30000/1001"; "0/0" when unknown
        readPixelShape(object.value(QLatin1String(field)).toString().replace(u'/', u':'), num, den);
        if (stream.frameRate <= 0 && num > 0 && den > 0)
            stream.frameRate = double(num) / den;
    }
    return stream;
}

bool isRegularFile(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

const MediaStream* MediaInfo::firstVideo() const
{
    for (const MediaStream& stream : streams) {
        if (stream.kind == QLatin1String("video") && !stream.attachedPicture)
            return &stream;
    }
    return nullptr;
}

const MediaStream* MediaInfo::firstAudio() const
{
    for (const MediaStream& stream : streams) {
        if (stream.kind == QLatin1String("audio"))
            return &stream;
    }
    return nullptr;
}

int MediaInfo::countOf(const QString& kind) const
{
    int count = 0;
    for (const MediaStream& stream : streams) {
        if (stream.kind == kind && !(stream.kind == QLatin1String("video") && stream.attachedPicture))
            ++count;
    }
    return count;
}

bool MediaInfo::videoIsHdr() const
{
    const MediaStream* video = firstVideo();
    return video && (video->colorTransfer == QLatin1String("smpte2084")
                     || video->colorTransfer == QLatin1String("arib-std-b67"));
}

bool MediaInfo::videoMayBeInterlaced() const
{
    const MediaStream* video = firstVideo();
    return video && video->fieldOrder != QLatin1String("progressive");
}

MediaInfo ParseProbeOutput(const QByteArray& json)
{
    MediaInfo info;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        info.error = QStringLiteral("ffprobe gave no readable answer");
        return info;
    }
    const QJsonObject root = document.object();
    const QJsonObject format = root.value(QLatin1String("format")).toObject();
    if (format.isEmpty()) {
        info.error = QStringLiteral("ffprobe could not read the file");
        return info;
    }
    info.probed = true;
    info.formatName = format.value(QLatin1String("format_name")).toString();
    info.durationSeconds = numberField(format, "duration");
    for (const QJsonValue& stream : root.value(QLatin1String("streams")).toArray())
        info.streams.append(readStream(stream.toObject()));
    return info;
}

QString ProbeProgramPath()
{
#ifdef QUELMORA_SYSTEM_FFPROBE
    const QString configured = QStringLiteral(QUELMORA_SYSTEM_FFPROBE);
    if (!configured.isEmpty() && QFile::exists(configured))
        return configured;
#endif
    return QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
}

MediaLook::MediaLook(const QString& path, Priority priority)
{
    // A pipe or a device would keep the helper waiting for data that may never come (and
    // reading it would take that data from the encoder): only regular files are looked at.
    if (!isRegularFile(path)) {
        m_info.error = QStringLiteral("not a regular file");
        m_done = true;
        return;
    }
    m_request = std::make_unique<ProbeRequest>(path);
    ProbeService::forPriority(priority).submit(m_request.get());
    m_priority = priority;
}

MediaLook::~MediaLook()
{
    cancel();
}

bool MediaLook::ended() const
{
    return m_done || m_request->done;
}

void MediaLook::onEnded(QObject* context, std::function<void()> handler)
{
    if (ended()) {
        QMetaObject::invokeMethod(context, std::move(handler), Qt::QueuedConnection);
        return;
    }
    QObject::connect(m_request.get(), &ProbeRequest::ended, context, std::move(handler),
                     Qt::QueuedConnection);
}

const MediaInfo& MediaLook::wait(int timeoutMs, const std::function<bool()>& giveUp)
{
    if (m_done)
        return m_info;
    if (ended()) {
        finish();  // no events dispatched: the caller may be a handler of one
        return m_info;
    }
    DelayWithMessages(timeoutMs, [this, &giveUp] { return ended() || (giveUp && giveUp()); });
    if (!ended()) {
        const bool gaveUp = giveUp && giveUp();
        cancel();
        m_info.error = gaveUp ? QStringLiteral("the look was given up")
                              : QStringLiteral("the look took too long");
        return m_info;
    }
    finish();
    return m_info;
}

void MediaLook::cancel()
{
    if (m_done)
        return;
    m_done = true;
    if (!m_request->done)
        ProbeService::forPriority(m_priority).withdraw(m_request.get());
    m_info = MediaInfo();
    m_info.error = QStringLiteral("the look was given up");
}

void MediaLook::finish()
{
    m_done = true;
    m_info = m_request->info;
}

MediaInfo ProbeMedia(const QString& path, int timeoutMs)
{
    MediaLook look(path);
    return look.wait(timeoutMs);
}
