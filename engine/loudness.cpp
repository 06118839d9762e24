#include "loudness.h"

#include <map>

#include <QRegularExpression>

#include "encoder.h"
#include "encodercommand.h"
#include "paths.h"
#include "planarguments.h"

namespace {

// Only the end of the log is read for the summaries: they are the meters' last words, and a
// hostile file cannot make the program hold more than this of what the encoder printed.
constexpr qsizetype SummaryTail = 64 * 1024;

// The tracks the pass measures, in the plan's order: those evened out and encoded.
template <typename Plan> auto tracksToMeasure(Plan& plan)
{
    QList<decltype(&plan.audio.first())> tracks;
    for (auto& audio : plan.audio) {
        if (audio.evenLoudness && audio.action == StreamAction::Convert)
            tracks << &audio;
    }
    return tracks;
}

double valueAfter(const QString& block, const QString& label, bool* found)
{
    static const QRegularExpression number(QStringLiteral("\\s*(-?inf|-?[0-9]+(?:\\.[0-9]+)?)"));
    const qsizetype at = block.indexOf(label);
    *found = false;
    if (at < 0)
        return 0;
    const QRegularExpressionMatch match =
        number.match(block, at + label.size(), QRegularExpression::NormalMatch,
                     QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch())
        return 0;
    *found = true;
    const QString text = match.captured(1);
    if (text.endsWith(QLatin1String("inf")))
        return text.startsWith(QLatin1Char('-')) ? -99.0 : 99.0;
    return text.toDouble();
}

}  // namespace

bool NeedsLoudnessMeasure(const StreamPlan& plan)
{
    if (!plan.looked)
        return false;
    for (const PlannedStream& audio : plan.audio) {
        if (audio.evenLoudness && audio.action == StreamAction::Convert && !audio.loudness.known)
            return true;
    }
    return false;
}

EncoderArguments LoudnessMeasureArguments(const StreamPlan& plan, const QString& sourcePath)
{
    EncoderArguments arguments;
    arguments.global = {EncoderOption::flag(QStringLiteral("-y"))};
    arguments.inputs.append(SourceInput(sourcePath));
    QStringList graph;
    int number = 0;
    for (const PlannedStream* audio : tracksToMeasure(plan)) {
        QStringList chain;
        if (const QString shaping = AudioTrackShaping(*audio); !shaping.isEmpty())
            chain << shaping;
        // The meter's line every tenth of a second stays out of the log: only its summary
        // is read.
        chain << QStringLiteral("ebur128=peak=true:framelog=verbose");
        graph << QStringLiteral("[0:%1]").arg(audio->index) + chain.join(QLatin1Char(','))
                     + QStringLiteral("[m%1]").arg(number++);
    }
    arguments.add(QStringLiteral("-filter_complex"), graph.join(QLatin1Char(';')));
    for (int i = 0; i < number; ++i)
        arguments.add(QStringLiteral("-map"), QStringLiteral("[m%1]").arg(i));
    // No picture, subtitles or data are read beyond what demuxing the sound takes.
    arguments.output.append(EncoderOption::flag(QStringLiteral("-vn")));
    arguments.output.append(EncoderOption::flag(QStringLiteral("-sn")));
    arguments.output.append(EncoderOption::flag(QStringLiteral("-dn")));
    arguments.add(QStringLiteral("-f"), QStringLiteral("null"));
    arguments.outputPath = QStringLiteral("-");
    return arguments;
}

QList<Loudness> LoudnessFromLog(const QString& log)
{
    static const QRegularExpression summary(
        QStringLiteral("\\[Parsed_ebur128_([0-9]+) @ [^\\]]*\\] Summary:"));
    const QString tail = log.right(SummaryTail);
    // FFmpeg may set its filters up more than once (a first graph to learn the streams'
    // formats), and every meter prints a summary as it goes: the last one of each meter holds.
    std::map<int, Loudness> found;
    auto matches = summary.globalMatch(tail);
    QList<QRegularExpressionMatch> all;
    while (matches.hasNext())
        all << matches.next();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const qsizetype from = all.at(i).capturedEnd();
        const qsizetype to = i + 1 < all.size() ? all.at(i + 1).capturedStart() : tail.size();
        const QString block = tail.mid(from, to - from);
        Loudness loudness;
        bool integrated = false;
        bool threshold = false;
        bool range = false;
        bool peak = false;
        loudness.integrated = valueAfter(block, QStringLiteral("I:"), &integrated);
        loudness.threshold = valueAfter(block, QStringLiteral("Threshold:"), &threshold);
        loudness.range = valueAfter(block, QStringLiteral("LRA:"), &range);
        loudness.truePeak = valueAfter(block, QStringLiteral("Peak:"), &peak);
        loudness.known = integrated && threshold && range && peak;
        const int meter = all.at(i).captured(1).toInt();
        if (loudness.known)
            found[meter] = loudness;
        else
            found.erase(meter);
    }
    QList<Loudness> measures;
    for (const auto& [meter, loudness] : found)
        measures << loudness;
    return measures;
}

EncoderRunResult MeasureLoudness(StreamPlan& plan, const QString& sourcePath,
                                 const QString& logPath, ProgressView& progress,
                                 const RunTimings& timings,
                                 const std::function<void(EncoderArguments&)>& narrow)
{
    EncoderCommand command;
    command.program = EncoderPath();
    command.workingFolder = EncoderFolder();
    command.logPath = logPath;
    EncoderArguments arguments = LoudnessMeasureArguments(plan, sourcePath);
    if (narrow)
        narrow(arguments);
    command.arguments = QStringList{EncoderContract::EngineArgumentsMark} + arguments.list();
    // The pass writes no file: the source stands for the output whose path the log is
    // cleared of.
    EncoderRunResult result = RunEncoder(command, progress, sourcePath, sourcePath, timings);
    if (result.interrupted)
        return result;
    const QList<PlannedStream*> tracks = tracksToMeasure(plan);
    const QList<Loudness> measures = result.end == EncoderEnd::Finished && result.failure.isNone()
                                         ? LoudnessFromLog(result.log)
                                         : QList<Loudness>();
    if (measures.size() != tracks.size()) {
        result.end = EncoderEnd::Failed;
        result.failure = {RowFailure::MeasureFailed};
        return result;
    }
    for (qsizetype i = 0; i < tracks.size(); ++i)
        tracks.at(i)->loudness = measures.at(i);
    return result;
}
