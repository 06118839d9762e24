// Reading the media helper's JSON into the streams the conversion cares about.
#include "mediaprobe.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

// Durations arrive as text, so the value is read through toString(): a field written as a JSON
// number, a missing field, "N/A", a negative value, NaN or infinity all give -1, which callers
// read as "not stated". For example, "12.345000" gives 12.345 and "-3" gives -1.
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
    // Anything other than exactly two parts ("N/A", empty, "1:2:3") returns early and leaves the
    // caller's values untouched, so MediaStream's 1:1 default stands. A zero or negative side such
    // as "0:1" is also ignored.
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
    // The first side-data entry that carries "rotation" wins, and the "rotate" tag is only
    // consulted when no such entry exists.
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
    // Worked numbers: rotation -90 gives lround(1.0) = 1 and so 90; rotation 90 gives -1, which
    // C++'s signed % keeps negative, so (-1 % 4 + 4) % 4 = 3 and the result is 270; a "rotate" tag
    // of "270" becomes -270 counter-clockwise, then 3 quarter turns, then 270. Angles off a
    // quarter turn round to the nearest one.
    const int quarterTurns = int(std::lround(-counterClockwise / 90.0));
    return ((quarterTurns % 4) + 4) % 4 * 90;
}

// Like numberField, the rate is read only as text; zero, negative, non-numeric or missing gives
// -1.
qint64 bitRateField(const QJsonObject& object)
{
    bool ok = false;
    const qint64 value = object.value(QLatin1String("bit_rate")).toString().toLongLong(&ok);
    return ok && value > 0 ? value : -1;
}

// "30000/1001" → 30000, 1001; "0/0" or nothing stays unknown.
FrameRate readFrameRate(const QString& text)
{
    // The same two-part rule as readPixelShape, but with '/' as the separator: "30000/1001" is
    // kept as the fraction, while "0/0", "25" or "" leave both parts 0, which FrameRate::known()
    // reports as unknown.
    const QStringList parts = text.split(QLatin1Char('/'));
    FrameRate rate;
    if (parts.size() != 2)
        return rate;
    bool okNum = false;
    bool okDen = false;
    const int num = parts[0].toInt(&okNum);
    const int den = parts[1].toInt(&okDen);
    if (okNum && okDen && num > 0 && den > 0)
        rate = {num, den};
    return rate;
}

// Tags with their names in lower case: Matroska writes "TITLE", MP4 "title".
QMap<QString, QString> readTags(const QJsonObject& object)
{
    // QMap::insert replaces, so keys that differ only in case collapse to one entry holding the
    // value iterated last.
    QMap<QString, QString> tags;
    const QJsonObject raw = object.value(QLatin1String("tags")).toObject();
    for (auto it = raw.begin(); it != raw.end(); ++it)
        tags.insert(it.key().toLower(), it.value().toString());
    return tags;
}

// ffprobe writes some numbers as strings ("8", "48000"), others as numbers.
int intField(const QJsonObject& object, const char* name)
{
    // A missing field, or text that is not a whole number, gives 0, so callers see 0 as "not
    // stated".
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isDouble())
        return value.toInt();
    return value.toString().toInt();
}

// A rational field ("34000/50000") or a plain number; `fallback` when it is neither or not
// finite. The values come from the file: a zero denominator or text must not make a number.
double ratioField(const QJsonObject& object, const char* name, double fallback = 0)
{
    // toVariant() turns both a JSON string and a JSON number into text, so one path handles both
    // forms. okDen starts true because a plain number has no denominator and divides by 1.0.
    // Examples: "34000/50000" gives 0.68, "100" gives 100, and "0/0" or "abc" gives `fallback`.
    const QString text = object.value(QLatin1String(name)).toVariant().toString();
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    bool okNum = false;
    bool okDen = true;
    const double num = text.left(slash < 0 ? text.size() : slash).toDouble(&okNum);
    const double den = slash < 0 ? 1.0 : text.mid(slash + 1).toDouble(&okDen);
    const double value = num / den;
    return okNum && okDen && den != 0 && std::isfinite(value) ? value : fallback;
}

// HDR10's mastering display and light levels, and the Dolby Vision record, from the stream's
// side data.
void readHdrSideData(const QJsonObject& object, MediaStream& stream)
{
    // Each entry is classified by the keys it carries. A later entry of the same kind overwrites
    // an earlier one, and an entry matching none of the three kinds is skipped.
    const QJsonArray sideData = object.value(QLatin1String("side_data_list")).toArray();
    for (const QJsonValue& entry : sideData) {
        const QJsonObject data = entry.toObject();
        if (data.contains(QLatin1String("max_luminance"))
            && data.contains(QLatin1String("red_x"))) {
            MasteringDisplay& m = stream.mastering;
            m.red[0] = ratioField(data, "red_x");
            m.red[1] = ratioField(data, "red_y");
            m.green[0] = ratioField(data, "green_x");
            m.green[1] = ratioField(data, "green_y");
            m.blue[0] = ratioField(data, "blue_x");
            m.blue[1] = ratioField(data, "blue_y");
            m.white[0] = ratioField(data, "white_point_x");
            m.white[1] = ratioField(data, "white_point_y");
            m.maxLuminance = ratioField(data, "max_luminance");
            m.minLuminance = ratioField(data, "min_luminance");
            // Chromaticities are stored even when they read as 0; only a positive maximum
            // luminance marks the record known.
            m.known = m.maxLuminance > 0;
        } else if (data.contains(QLatin1String("max_content"))) {
            // The clamps bound whatever the file states, so a missing or negative value becomes 0
            // and an oversized one becomes 65535, 127 or 15.
            stream.maxContentLight = std::clamp(intField(data, "max_content"), 0, 65535);
            stream.maxFrameAverageLight = std::clamp(intField(data, "max_average"), 0, 65535);
        } else if (data.contains(QLatin1String("dv_profile"))) {
            stream.doviProfile = std::clamp(intField(data, "dv_profile"), 0, 127);
            stream.doviCompatibility =
                std::clamp(intField(data, "dv_bl_signal_compatibility_id"), 0, 15);
        }
    }
}

MediaStream readStream(const QJsonObject& object)
{
    MediaStream stream;
    // A missing index gives -1, matching MediaStream's default for "no number".
    stream.index = object.value(QLatin1String("index")).toInt(-1);
    stream.kind = object.value(QLatin1String("codec_type")).toString();
    stream.codec = object.value(QLatin1String("codec_name")).toString();
    stream.codecTag = object.value(QLatin1String("codec_tag_string")).toString();
    // attached_pic is read as a JSON number, and any non-zero value marks a cover picture.
    // firstVideo() and countOf() skip such streams.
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
    readHdrSideData(object, stream);
    stream.durationSeconds = numberField(object, "duration");
    bool counted = false;
    // nb_frames comes as text. When it is missing or unreadable, toLongLong fails and the count is
    // reset to -1 rather than left at 0.
    stream.frameCount = object.value(QLatin1String("nb_frames")).toString().toLongLong(&counted);
    if (!counted)
        stream.frameCount = -1;
    stream.indexEntries = object.value(QLatin1String("index_entries")).toInt();
    stream.indexSpanSeconds = numberField(object, "index_span");
    // The average rate is tried first. r_frame_rate fills in only while frameRate is still 0, so
    // "0/0" then "25/1" gives 25, and "30000/1001" first gives about 29.97. '/' is swapped for ':'
    // so that readPixelShape can split the fraction.
    for (const char* field : {"avg_frame_rate", "r_frame_rate"}) {
        int num = 0, den = 0;  // "30000/1001"; "0/0" when unknown
        readPixelShape(object.value(QLatin1String(field)).toString().replace(u'/', u':'), num, den);
        if (stream.frameRate <= 0 && num > 0 && den > 0)
            stream.frameRate = double(num) / den;
    }
    stream.profile = object.value(QLatin1String("profile")).toString();
    // -99 is kept when the field is missing, matching the header's "unknown".
    stream.level = object.value(QLatin1String("level")).toInt(-99);
    stream.parameterSetsChange = object.value(QLatin1String("parameter_sets_change")).toInt() != 0;
    stream.bitRate = bitRateField(object);
    stream.averageFrameRate =
        readFrameRate(object.value(QLatin1String("avg_frame_rate")).toString());
    stream.baseFrameRate = readFrameRate(object.value(QLatin1String("r_frame_rate")).toString());
    // intField accepts these either as text ("8", "48000") or as numbers.
    stream.bitDepth = intField(object, "bits_per_raw_sample");
    stream.channels = intField(object, "channels");
    stream.channelLayout = object.value(QLatin1String("channel_layout")).toString();
    stream.sampleRate = intField(object, "sample_rate");
    const QJsonObject disposition = object.value(QLatin1String("disposition")).toObject();
    stream.isDefault = disposition.value(QLatin1String("default")).toInt() != 0;
    stream.isForced = disposition.value(QLatin1String("forced")).toInt() != 0;
    const QMap<QString, QString> tags = readTags(object);
    stream.language = tags.value(QStringLiteral("language"));
    stream.title = tags.value(QStringLiteral("title"));
    return stream;
}

}  // namespace

// The codec name must match a listed name exactly, and the stream must be a subtitle. A subtitle
// codec in neither list is neither bitmap nor text.
bool MediaStream::isBitmapSubtitle() const
{
    static const QStringList bitmap = {QStringLiteral("hdmv_pgs_subtitle"),
                                       QStringLiteral("dvd_subtitle"),
                                       QStringLiteral("dvb_subtitle"), QStringLiteral("xsub")};
    return kind == QLatin1String("subtitle") && bitmap.contains(codec);
}

bool MediaStream::isTextSubtitle() const
{
    static const QStringList text = {QStringLiteral("subrip"), QStringLiteral("srt"),
                                     QStringLiteral("ass"),    QStringLiteral("ssa"),
                                     QStringLiteral("webvtt"), QStringLiteral("mov_text"),
                                     QStringLiteral("text")};
    return kind == QLatin1String("subtitle") && text.contains(codec);
}

// The pointer points into `streams`, so it stays valid only while that list is not modified or
// destroyed.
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

// Only "video" skips cover pictures; every other kind counts each stream whose kind matches
// exactly.
int MediaInfo::countOf(const QString& kind) const
{
    int count = 0;
    for (const MediaStream& stream : streams) {
        if (stream.kind == kind && !(stream.kind == QLatin1String("video") && stream.attachedPicture))
            ++count;
    }
    return count;
}

// Only the first non-cover video stream is checked, and no video stream means false.
bool MediaInfo::videoIsHdr() const
{
    const MediaStream* video = firstVideo();
    return video && (video->colorTransfer == QLatin1String("smpte2084")
                     || video->colorTransfer == QLatin1String("arib-std-b67"));
}

// An empty (unknown) field order counts as possibly interlaced; only "progressive" rules it out.
bool MediaInfo::videoMayBeInterlaced() const
{
    const MediaStream* video = firstVideo();
    return video && video->fieldOrder != QLatin1String("progressive");
}

// There are three outcomes. Text that is not a JSON object gives one error, an object without a
// non-empty "format" gives another, and only past both checks is `probed` set. Missing "streams"
// or "chapters" arrays leave those lists empty.
MediaInfo ParseProbeOutput(const QByteArray& json)
{
    MediaInfo info;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        info.error = QCoreApplication::translate("Look", "ffprobe gave no readable answer");
        return info;
    }
    const QJsonObject root = document.object();
    const QJsonObject format = root.value(QLatin1String("format")).toObject();
    if (format.isEmpty()) {
        info.error = QCoreApplication::translate("Look", "ffprobe could not read the file");
        return info;
    }
    info.probed = true;
    info.formatName = format.value(QLatin1String("format_name")).toString();
    info.durationSeconds = numberField(format, "duration");
    info.bitRate = bitRateField(format);
    info.tags = readTags(format);
    for (const QJsonValue& stream : root.value(QLatin1String("streams")).toArray())
        info.streams.append(readStream(stream.toObject()));
    for (const QJsonValue& entry : root.value(QLatin1String("chapters")).toArray()) {
        const QJsonObject object = entry.toObject();
        MediaChapter chapter;
        // numberField's -1 for an unknown time is raised to 0 here, so chapters never hold
        // negative times.
        chapter.startSeconds = std::max(0.0, numberField(object, "start_time"));
        chapter.endSeconds = std::max(0.0, numberField(object, "end_time"));
        chapter.title = readTags(object).value(QStringLiteral("title"));
        info.chapters.append(chapter);
    }
    return info;
}

// A path configured at build time is used only if it is non-empty and exists. Otherwise the search
// path is tried, and findExecutable returns an empty string when nothing is found.
QString ProbeProgramPath()
{
#ifdef QUELMORA_SYSTEM_FFPROBE
    const QString configured = QStringLiteral(QUELMORA_SYSTEM_FFPROBE);
    if (!configured.isEmpty() && QFile::exists(configured))
        return configured;
#endif
    return QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
}
