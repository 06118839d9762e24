// The plan and a finished file in words: the tracks each holds, in one line.
#include "plansummary.h"

#include <QCoreApplication>
#include <QStringList>

#include "streamplan.h"

namespace {

QString trackList(const QList<PlannedStream>& streams, bool subtitles)
{
    QStringList labels;
    for (const PlannedStream& stream : streams) {
        if (stream.action == StreamAction::LeaveOut)
            continue;
        // Each mark a track can carry is its own whole phrase around the track's name.
        const bool forced = subtitles && stream.forced;
        const char* form = nullptr;
        if (stream.action == StreamAction::BurnIn)
            form = forced ? QT_TRANSLATE_NOOP("Plan", "%1 forced (burned in)")
                          : QT_TRANSLATE_NOOP("Plan", "%1 (burned in)");
        else if (forced)
            form = QT_TRANSLATE_NOOP("Plan", "%1 forced");
        else if (!subtitles && stream.isDefault && streams.size() > 1)
            //: An audio track's name, and that it is the one a player starts with.
            form = QT_TRANSLATE_NOOP("Plan", "%1 (default)");
        labels << (form ? QCoreApplication::translate("Plan", form).arg(stream.label)
                        : stream.label);
    }
    return labels.join(QStringLiteral(", "));
}

// The audio tracks, and how they are made: "Audio: English (default), French" and "audio
// copied" or "audio converted: " with each converted track's reason.
QStringList audioParts(const QList<PlannedStream>& audio)
{
    if (audio.isEmpty())
        return {QCoreApplication::translate("Plan", "No audio")};
    QStringList converted;
    for (const PlannedStream& stream : audio) {
        if (stream.action != StreamAction::Copy)
            //: One converted audio track: %1 is its name, %2 why it is converted.
            converted << (audio.size() > 1 ? QCoreApplication::translate("Plan", "%1 %2")
                                                 .arg(stream.label, stream.reason)
                                           : stream.reason);
    }
    //: %1 lists the audio tracks, e.g. "English (default), French".
    return {QCoreApplication::translate("Plan", "Audio: %1").arg(trackList(audio, false)),
            converted.isEmpty() ? QCoreApplication::translate("Plan", "audio copied")
                                //: %1 gives why each converted audio track is converted.
                                : QCoreApplication::translate("Plan", "audio converted: %1")
                                      .arg(converted.join(QStringLiteral("; ")))};
}

QString chaptersText(qsizetype chapters)
{
    return chapters == 1
               ? QCoreApplication::translate("Plan", "1 chapter")
               : QCoreApplication::translate("Plan", "%n chapters", nullptr, int(chapters));
}

// The subtitles left out and why: "French subtitles: bitmap subtitles don't play ...".
QString leftOutText(const QList<PlannedStream>& subtitles)
{
    QStringList leftOut;
    for (const PlannedStream& subtitle : subtitles) {
        if (subtitle.action == StreamAction::LeaveOut)
            leftOut << (subtitle.input == 0 && subtitle.index >= 0
                            //: A subtitle track left out: %1 is its name, %2 why.
                            ? QCoreApplication::translate("Plan", "%1 subtitles: %2")
                                  .arg(subtitle.label, subtitle.reason)
                            : subtitle.reason);
    }
    return leftOut.join(QStringLiteral("; "));
}

}  // namespace

QString StreamPlan::summary() const
{
    if (!looked)
        return QCoreApplication::translate(
            "Plan", "Video converted, sound converted (the source could not be looked at)");
    QStringList parts;
    parts << (video.action == StreamAction::Copy
                  ? QCoreApplication::translate("Plan", "Video copied")
                  //: %1 says why the video is converted, e.g. "interlaced".
                  : QCoreApplication::translate("Plan", "Video converted: %1").arg(video.reason));
    if (!video.note.isEmpty())
        parts << video.note;
    parts << audioParts(audio);
    const QString subtitleList = trackList(subtitles, true);
    if (!subtitleList.isEmpty())
        parts << QCoreApplication::translate("Plan", "Subtitles: %1").arg(subtitleList);
    if (chapters > 0)
        parts << chaptersText(chapters);
    const QString leftOut = leftOutText(subtitles);
    if (!leftOut.isEmpty())
        parts << QCoreApplication::translate("Plan", "left out: %1").arg(leftOut);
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
            audio << PlannedFrom(
                stream, QCoreApplication::translate("Plan", "audio %1").arg(audio.size() + 1));
            if (stream.channels > 2) {
                SurroundTrack track;
                track.channels = stream.channels;
                audio.last().label += QLatin1Char(' ') + ChannelsName(stream, track);
            }
        } else if (stream.kind == QLatin1String("subtitle"))
            subtitles << PlannedFrom(
                stream,
                QCoreApplication::translate("Plan", "subtitle %1").arg(subtitles.size() + 1));
    }
    for (PlannedStream& subtitle : subtitles)
        subtitle.action = StreamAction::Convert;
    QStringList parts;
    if (const MediaStream* video = output.firstVideo()) {
        const PictureSize shown = ShownSize(*video);
        parts << QCoreApplication::translate("Plan", "Video %1x%2")
                     .arg(shown.width)
                     .arg(shown.height);
    }
    parts << (audio.isEmpty()
                  ? QCoreApplication::translate("Plan", "No audio")
                  : QCoreApplication::translate("Plan", "Audio: %1").arg(trackList(audio, false)));
    if (!subtitles.isEmpty())
        parts
            << QCoreApplication::translate("Plan", "Subtitles: %1").arg(trackList(subtitles, true));
    if (!output.chapters.isEmpty())
        parts << chaptersText(output.chapters.size());
    return parts.join(QStringLiteral(" · "));
}
