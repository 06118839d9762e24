#include "audiotracks.h"

#include <algorithm>

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

QString kilobits(qint64 bitsPerSecond)
{
    return QStringLiteral("%1 kb/s").arg((bitsPerSecond + 500) / 1000);
}

// Why a surround stream cannot be copied into the MP4 as it is; empty when it can. The
// tablets pass AC-3 and E-AC-3 on to a receiver untouched, up to 5.1 channels at the rates
// the formats' own discs and broadcasts use.
QString copyObstacle(const MediaStream& audio)
{
    const bool ac3 = audio.codec == QLatin1String("ac3");
    const bool eac3 = audio.codec == QLatin1String("eac3");
    if (!ac3 && !eac3)
        return QCoreApplication::translate("Plan", "%1, not AC-3")
            .arg(audio.codec.isEmpty() ? QCoreApplication::translate("Plan", "unknown")
                                       : audio.codec);
    if (audio.channels > 6)
        return QCoreApplication::translate("Plan", "%1 channels, more than 5.1")
            .arg(audio.channels);
    if (audio.sampleRate != 48000 && audio.sampleRate != 44100)
        return QCoreApplication::translate("Plan", "%1 kHz, not 44.1 or 48")
            .arg(audio.sampleRate / 1000.0);
    const qint64 limit = ac3 ? SurroundBitRate : SurroundCopyLimitEac3;
    if (audio.bitRate <= 0)
        return QCoreApplication::translate("Plan", "its bit rate is not stated");
    if (audio.bitRate > limit)
        return QCoreApplication::translate("Plan", "%1, above %2")
            .arg(kilobits(audio.bitRate), kilobits(limit));
    return QString();
}

QString number(double value)
{
    return QString::number(value, 'f', 2);
}

}  // namespace

SurroundTrack DecideSurround(const MediaStream& audio, const AudioChoices& choices)
{
    SurroundTrack track;
    if (!choices.keepSurround || audio.channels <= 2)
        return track;
    track.kept = true;
    track.channels = std::min(audio.channels, 6);
    // 6.1 and 7.1 fold into 5.1 with side surrounds: the rear channels go into the surrounds
    // at -3 dB, so nothing of the mix is lost.
    if (audio.channels > 6)
        track.foldedLayout = QStringLiteral("5.1(side)");
    track.reason = copyObstacle(audio);
    if (track.reason.isEmpty() && choices.evenLoudness)
        track.reason = QCoreApplication::translate("Plan", "its loudness is evened out");
    track.copied = track.reason.isEmpty();
    return track;
}

QString ChannelsName(const MediaStream& audio, const SurroundTrack& track)
{
    if (!track.foldedLayout.isEmpty())
        return QStringLiteral("5.1");
    static const QRegularExpression named(QStringLiteral("^[1-7]\\.[01]"));
    const QRegularExpressionMatch match = named.match(audio.channelLayout);
    if (match.hasMatch())
        return match.captured(0);
    return audio.channels == 6
               ? QStringLiteral("5.1")
               : QCoreApplication::translate("Plan", "%1 channels").arg(track.channels);
}

QString LoudnessFilter(const Loudness& measured)
{
    // Below the absolute gate nothing was heard: there is no loudness to bring anywhere.
    if (!measured.known || measured.integrated <= -70.0)
        return QString();
    const double peak = std::clamp(measured.truePeak, -99.0, 99.0);
    const double range = std::clamp(measured.range, 0.0, 99.0);
    const double threshold = std::clamp(measured.threshold, -99.0, 0.0);
    const double integrated = std::clamp(measured.integrated, -99.0, 0.0);
    return QStringLiteral("loudnorm=I=%1:TP=%2:LRA=%3:measured_I=%4:measured_TP=%5:"
                          "measured_LRA=%6:measured_thresh=%7:linear=true:print_format=none,"
                          "aresample=48000")
        .arg(number(LoudnessTarget::Integrated), number(LoudnessTarget::TruePeak),
             number(LoudnessTarget::Range), number(integrated), number(peak), number(range),
             number(threshold));
}
