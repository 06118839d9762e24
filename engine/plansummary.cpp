// The plan and a finished file in words: the tracks each holds, in one line.
#include "plansummary.h"

#include <QStringList>

#include "streamplan.h"

namespace {

QString trackList(const QList<PlannedStream>& streams, bool subtitles)
{
    QStringList labels;
    for (const PlannedStream& stream : streams) {
        if (stream.action == StreamAction::LeaveOut)
            continue;
        QString label = stream.label;
        if (subtitles && stream.forced)
            label += QStringLiteral(" forced");
        if (stream.action == StreamAction::BurnIn)
            label += QStringLiteral(" (burned in)");
        else if (!subtitles && stream.isDefault && streams.size() > 1)
            label += QStringLiteral(" (default)");
        labels << label;
    }
    return labels.join(QStringLiteral(", "));
}

// The audio tracks, and how they are made: "Audio: English (default), French" and "audio
// copied" or "audio converted: " with each converted track's reason.
QStringList audioParts(const QList<PlannedStream>& audio)
{
    if (audio.isEmpty())
        return {QStringLiteral("No audio")};
    QStringList converted;
    for (const PlannedStream& stream : audio) {
        if (stream.action != StreamAction::Copy)
            converted << (audio.size() > 1 ? stream.label + QStringLiteral(" ") : QString())
                             + stream.reason;
    }
    return {QStringLiteral("Audio: ") + trackList(audio, false),
            converted.isEmpty()
                ? QStringLiteral("audio copied")
                : QStringLiteral("audio converted: ") + converted.join(QStringLiteral("; "))};
}

QString chaptersText(qsizetype chapters)
{
    return chapters == 1 ? QStringLiteral("1 chapter")
                         : QStringLiteral("%1 chapters").arg(chapters);
}

// The subtitles left out and why: "French subtitles: bitmap subtitles don't play ...".
QString leftOutText(const QList<PlannedStream>& subtitles)
{
    QStringList leftOut;
    for (const PlannedStream& subtitle : subtitles) {
        if (subtitle.action == StreamAction::LeaveOut)
            leftOut << (subtitle.input == 0 && subtitle.index >= 0
                            ? subtitle.label + QStringLiteral(" subtitles: ") + subtitle.reason
                            : subtitle.reason);
    }
    return leftOut.join(QStringLiteral("; "));
}

}  // namespace

QString StreamPlan::summary() const
{
    if (!looked)
        return QStringLiteral(
            "Video converted, sound converted (the source could not be looked at)");
    QStringList parts;
    parts << (video.action == StreamAction::Copy
                  ? QStringLiteral("Video copied")
                  : QStringLiteral("Video converted: ") + video.reason);
    if (!video.note.isEmpty())
        parts << video.note;
    parts << audioParts(audio);
    const QString subtitleList = trackList(subtitles, true);
    if (!subtitleList.isEmpty())
        parts << QStringLiteral("Subtitles: ") + subtitleList;
    if (chapters > 0)
        parts << chaptersText(chapters);
    const QString leftOut = leftOutText(subtitles);
    if (!leftOut.isEmpty())
        parts << QStringLiteral("left out: ") + leftOut;
    return parts.join(QStringLiteral(" · "));
}

QString ContentsSummary(const MediaInfo& output)
{
    if (!output.probed)
        return QString();
    QList<PlannedStream> audio;
    QList<PlannedStream> subtitles;
    for (const MediaStream& stream : output.streams) {
        if (stream.kind == QLatin1String("audio")) {
            audio << PlannedFrom(stream, QStringLiteral("audio %1").arg(audio.size() + 1));
            if (stream.channels > 2) {
                SurroundTrack track;
                track.channels = stream.channels;
                audio.last().label += QLatin1Char(' ') + ChannelsName(stream, track);
            }
        } else if (stream.kind == QLatin1String("subtitle"))
            subtitles << PlannedFrom(stream,
                                     QStringLiteral("subtitle %1").arg(subtitles.size() + 1));
    }
    for (PlannedStream& subtitle : subtitles)
        subtitle.action = StreamAction::Convert;
    QStringList parts;
    if (const MediaStream* video = output.firstVideo()) {
        const PictureSize shown = ShownSize(*video);
        parts << QStringLiteral("Video %1x%2").arg(shown.width).arg(shown.height);
    }
    parts << (audio.isEmpty() ? QStringLiteral("No audio")
                              : QStringLiteral("Audio: ") + trackList(audio, false));
    if (!subtitles.isEmpty())
        parts << QStringLiteral("Subtitles: ") + trackList(subtitles, true);
    if (!output.chapters.isEmpty())
        parts << chaptersText(output.chapters.size());
    return parts.join(QStringLiteral(" · "));
}
