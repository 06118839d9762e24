// How a row ends, as tables of facts with no process and no file: the decision, the
// read-back check of a finished output, the system's reasons and the last position in a log.
#include <cerrno>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "encoderlog.h"
#include "rowoutcome.h"

namespace {

// The two status texts that mark a row not failed; the decision table maps every other status to a
// Failed end.
const QString Converted = QStringLiteral("Converted");
const QString Stopped = QStringLiteral("Stopped");
// Builds the status a failed row shows: the seven characters "Error: " and then the reason, the
// prefix that EveryFailureReadsAsWords strips with mid(7).
QString error(const QString& text)
{
    return QStringLiteral("Error: ") + text;
}

// Sets only the end, the failure and the log of a run; every other field, interrupted among them,
// keeps its default, and the default arguments mean no failure and an empty log.
EncoderRunResult runEnding(EncoderEnd end, FailureCause failure = {}, const QString& log = {})
{
    EncoderRunResult run;
    run.end = end;
    run.failure = failure;
    run.log = log;
    return run;
}

// A failure found in the log, whose detail is whatever ErrorPhraseInLog gives for the phrase, or
// -1 when it gives nothing.
FailureCause logPhrase(const QString& phrase)
{
    return {RowFailure::LogPhrase, ErrorPhraseInLog(phrase).value_or(-1)};
}

TEST(RowOutcome, DecisionTable)
{
    // An encoder log after a full disk: the frame write and the trailer write both name the
    // system's reason after ": ". The finished case and the failed case both expect that reason as
    // the status.
    const QString fullDisk = QStringLiteral("av_interleaved_write_frame(): No space left on device\n"
                                            "Error writing trailer of : No space left on device\n");
    // The reason follows ": " with an empty file name before it, the form SystemReasonFromLog
    // takes as a reason further down.
    const QString denied = QStringLiteral(": Permission denied\n");
    const QString headerPhrase = QStringLiteral("Could not write header for output file #0\n");
    // A cannot-convert failure with no detail, so the message must come from the log, the size or
    // the default wording.
    const FailureCause cannotConvert{RowFailure::CannotConvert};
    const EncoderRunResult finished = runEnding(EncoderEnd::Finished);
    // A run we killed and marked interrupted: Stopped whatever the output check says, unlike a
    // finished run with a Stop request, which still publishes a good output.
    EncoderRunResult stopped = runEnding(EncoderEnd::KilledByUs);
    stopped.interrupted = true;

    // status is the exact text the row must show; publish tells whether the output is to be moved
    // onto its final name.
    struct Case {
        const char* name;
        RowFacts facts;
        QString status;
        bool publish;
    };
    // Defaults mean no Stop, an unchanged source and a publish error of 0, that is none. A size of
    // -1 stands for no output file at all, 0 for an empty one.
    const auto facts = [](FailureCause before, EncoderRunResult run, qint64 size, OutputCheck check,
                          bool stop = false, bool changed = false, int publishError = 0) {
        RowFacts f;
        f.failureBeforeRun = before;
        f.run = run;
        f.outputSize = size;
        f.check = check;
        f.stopRequested = stop;
        f.sourceChanged = changed;
        f.publishError = publishError;
        return f;
    };
    // Read together, the cases fix an order. Stop wins over an earlier failure, a failed rename
    // and a source cut short. A changed source wins over a good output and over a failed run. A
    // phrase from the table wins over the system's reason in the same log.
    const std::vector<Case> cases = {
        {"finished, checked good", facts({}, finished, 90000, OutputCheck::Good), Converted, true},
        // However small: only the read-back tells whether an output is complete.
        {"finished, a few hundred bytes, checked good", facts({}, finished, 700, OutputCheck::Good),
         Converted, true},
        {"finished, read back incomplete", facts({}, finished, 90000, OutputCheck::Incomplete),
         error(QStringLiteral("The converted file is incomplete")), false},
        // FFmpeg ends with status 0 when only the trailer's write failed.
        {"finished on a full disk, read back incomplete",
         facts({}, runEnding(EncoderEnd::Finished, {}, fullDisk), 90000, OutputCheck::Incomplete),
         error(QStringLiteral("No space left on device")), false},
        {"finished, never read back", facts({}, finished, 90000, OutputCheck::NotChecked),
         error(QStringLiteral("The converted file is incomplete")), false},
        {"finished, nothing written", facts({}, finished, 0, OutputCheck::Incomplete),
         error(QStringLiteral("Cannot convert this file")), false},
        // Stop after the encoder had finished by itself throws nothing complete away.
        {"Stop after the encode finished, output complete",
         facts({}, finished, 90000, OutputCheck::Good, true), Converted, true},
        {"Stop after the encode finished, output incomplete",
         facts({}, finished, 90000, OutputCheck::Incomplete, true), Stopped, false},
        {"run cut short by a close", facts({}, stopped, 90000, OutputCheck::NotChecked), Stopped,
         false},
        {"run cut short, even when read back good", facts({}, stopped, 90000, OutputCheck::Good),
         Stopped, false},
        {"Stop after a failure",
         facts({}, runEnding(EncoderEnd::Failed, cannotConvert), 0, OutputCheck::NotChecked, true),
         Stopped, false},
        {"Stop wins over a failure found before the run",
         facts({RowFailure::CannotFind}, {}, -1, OutputCheck::NotChecked, true), Stopped, false},
        {"source missing", facts({RowFailure::CannotFind}, {}, -1, OutputCheck::NotChecked),
         error(QStringLiteral("Cannot find the file")), false},
        {"no video", facts({RowFailure::NoVideo}, {}, -1, OutputCheck::NotChecked),
         error(QStringLiteral("This file holds no video")), false},
        {"not enough room", facts({RowFailure::NotEnoughSpace}, {}, -1, OutputCheck::NotChecked),
         error(QStringLiteral("Not enough free space in the destination folder")), false},
        {"name too long",
         facts({RowFailure::SystemError, ENAMETOOLONG}, {}, -1, OutputCheck::NotChecked),
         error(QStringLiteral("File name too long")), false},
        {"encoder could not start",
         facts({}, runEnding(EncoderEnd::CouldNotStart, {RowFailure::CannotStart}), 0,
               OutputCheck::NotChecked),
         error(QStringLiteral("Cannot start FFMPEG")), false},
        {"the log cannot be written",
         facts({}, runEnding(EncoderEnd::CouldNotStart, {RowFailure::LogUnwritable, ENOSPC}), 0,
               OutputCheck::NotChecked),
         error(QStringLiteral("Cannot write the encoder's log: No space left on device")), false},
        {"the log filled up, nothing written",
         facts({}, runEnding(EncoderEnd::KilledByUs, {RowFailure::LogUnwritable, ENOSPC}), 0,
               OutputCheck::NotChecked),
         error(QStringLiteral("Cannot write the encoder's log: No space left on device")), false},
        {"stuck, nothing written",
         facts({}, runEnding(EncoderEnd::KilledByUs, {RowFailure::NoProgress, 300}), 0,
               OutputCheck::NotChecked),
         error(QStringLiteral("The encoder made no progress for 5 minutes")), false},
        {"stuck after some output",
         facts({}, runEnding(EncoderEnd::KilledByUs, {RowFailure::NoProgress, 90}), 9000,
               OutputCheck::NotChecked),
         error(QStringLiteral("The encoder made no progress for 90 seconds")), false},
        {"source changed, output fine", facts({}, finished, 90000, OutputCheck::Good, false, true),
         error(QStringLiteral("The source file changed during conversion")), false},
        {"source changed, encoder failed",
         facts({}, runEnding(EncoderEnd::Failed, cannotConvert), 9000, OutputCheck::NotChecked,
               false, true),
         error(QStringLiteral("The source file changed during conversion")), false},
        {"no output, program's own code gives way",
         facts({}, runEnding(EncoderEnd::KilledByUs, {RowFailure::DurationUnknown}), 0,
               OutputCheck::NotChecked),
         error(QStringLiteral("Cannot convert this file")), false},
        {"no output, the log's phrase stays",
         facts({},
               runEnding(EncoderEnd::KilledByUs,
                         logPhrase(QStringLiteral(": Invalid data found when processing input"))),
               0, OutputCheck::NotChecked),
         error(QStringLiteral("Invalid data found when processing input")), false},
        {"no output, the system's reason",
         facts({}, runEnding(EncoderEnd::Failed, cannotConvert, denied), -1,
               OutputCheck::NotChecked),
         error(QStringLiteral("Permission denied")), false},
        {"large output, failure status, full disk",
         facts({}, runEnding(EncoderEnd::Failed, cannotConvert, fullDisk), 3000000,
               OutputCheck::NotChecked),
         error(QStringLiteral("No space left on device")), false},
        {"large output, failure status, no reason",
         facts({}, runEnding(EncoderEnd::Failed, cannotConvert), 3000000, OutputCheck::NotChecked),
         error(QStringLiteral("Cannot convert this file")), false},
        {"some output, program's code stays",
         facts({}, runEnding(EncoderEnd::KilledByUs, {RowFailure::DurationUnknown}), 900,
               OutputCheck::NotChecked),
         error(QStringLiteral("The encoder cannot tell how long this file plays")), false},
        {"finished, but the log names a failure",
         facts({}, runEnding(EncoderEnd::Finished, {}, headerPhrase), 90000, OutputCheck::Good),
         error(QStringLiteral("Could not write header for output file")), false},
        {"a table phrase wins over the system's reason",
         facts({}, runEnding(EncoderEnd::Failed, logPhrase(headerPhrase), headerPhrase + fullDisk),
               3000000, OutputCheck::NotChecked),
         error(QStringLiteral("Could not write header for output file")), false},
        {"complete, but the rename onto the final name failed",
         facts({}, finished, 90000, OutputCheck::Good, false, false, EACCES),
         error(QStringLiteral("Permission denied")), false},
        {"Stop, and the rename failed",
         facts({}, finished, 90000, OutputCheck::Good, true, false, EXDEV), Stopped, false},
        {"a source cut short, both lengths named",
         [&] {
             // 10.04 seconds shows as "10 s" and the stated 20.0 as "20 s": below an hour the
             // message gives whole seconds.
             RowFacts f = facts({}, finished, 90000, OutputCheck::SourceCutShort);
             f.outputSeconds = 10.04;
             f.statedSeconds = 20.0;
             return f;
         }(),
         error(QStringLiteral("The source file ends after 10 s although it states 20 s")), false},
        {"a film cut short",
         [&] {
             // 3725.4 seconds is 3600 + 120 + 5 and change, shown as 1:02:05; 5400 is exactly
             // 1:30:00, so lengths of an hour or more read as h:mm:ss.
             RowFacts f = facts({}, finished, 90000, OutputCheck::SourceCutShort);
             f.outputSeconds = 3725.4;
             f.statedSeconds = 5400.0;
             return f;
         }(),
         error(QStringLiteral("The source file ends after 1:02:05 although it states 1:30:00")),
         false},
        {"a source cut short, and Stop",
         facts({}, finished, 90000, OutputCheck::SourceCutShort, true), Stopped, false},
    };
    // SCOPED_TRACE puts the case's name on each failed expectation, since every case runs through
    // the same two checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowOutcome outcome = DecideRowOutcome(c.facts);
        // Compared as std::string so that a mismatch prints both texts readably.
        EXPECT_EQ(outcome.end.status.toStdString(), c.status.toStdString());
        EXPECT_EQ(outcome.publish, c.publish);
        // The end kind expected follows from the status alone: the two plain texts give Converted
        // or Stopped, and any error text gives Failed.
        const RowEndKind kind = c.status == Converted ? RowEndKind::Converted
                                : c.status == Stopped ? RowEndKind::Stopped
                                                      : RowEndKind::Failed;
        EXPECT_EQ(outcome.end.kind, kind);
        // A failure cause is present exactly when the row failed; a stopped or converted row
        // carries none.
        EXPECT_EQ(outcome.end.failure.isNone(), kind != RowEndKind::Failed);
        // The outcome never names a path, even when it publishes.
        EXPECT_TRUE(outcome.end.outputPath.isEmpty()) << "the batch names the published file";
    }
}

// cover sets attachedPicture; the "only a cover picture" case shows such a stream does not count
// as the output's video.
MediaStream stream(const char* kind, const char* codec, bool cover = false)
{
    MediaStream s;
    s.kind = QString::fromLatin1(kind);
    s.codec = QString::fromLatin1(codec);
    s.attachedPicture = cover;
    return s;
}

// Marks the info as probed, unlike a default MediaInfo. The default format name is the one FFmpeg
// reports for the MP4 family, and the default length is 3 seconds.
MediaInfo media(QList<MediaStream> streams, double duration = 3.0,
                const QString& format = QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2"))
{
    MediaInfo info;
    info.probed = true;
    info.formatName = format;
    info.durationSeconds = duration;
    info.streams = streams;
    return info;
}

TEST(RowOutcome, ReadBackCheck)
{
    // Sources: one with PCM sound, one with no sound, and one never probed, for which the check
    // cannot compare streams.
    const MediaInfo withAudio = media({stream("video", "mpeg4"), stream("audio", "pcm_s16le")});
    const MediaInfo silent = media({stream("video", "mpeg4")});
    const MediaInfo unknown;  // the source could not be looked at
    const MediaInfo good = media({stream("video", "h264"), stream("audio", "aac")});
    // progress is the last position read from the encoder's log, absent when none was reported.
    struct Case {
        const char* name;
        MediaInfo output;
        MediaInfo source;
        std::optional<double> progress;
        OutputCheck expected;
    };
    const std::vector<Case> cases = {
        {"complete", good, withAudio, 3.0, OutputCheck::Good},
        {"within a second of the last position", good, withAudio, 2.1, OutputCheck::Good},
        {"no position reported", good, withAudio, std::nullopt, OutputCheck::Good},
        {"source not looked at, audio", good, unknown, 3.0, OutputCheck::Good},
        {"source not looked at, no audio", media({stream("video", "h264")}), unknown, 3.0,
         OutputCheck::Good},
        {"silent source, silent output", media({stream("video", "h264")}), silent, 3.0,
         OutputCheck::Good},
        // A container with an index states what it holds; an MPEG program or transport
        // stream only guesses its length, and is not held to it.
        {"a source that holds less than its index states", good,
         media({stream("video", "mpeg4"), stream("audio", "mp2")}, 20.0), 3.0,
         OutputCheck::SourceCutShort},
        {"a Matroska source that holds less than it states", good,
         media({stream("video", "mpeg4"), stream("audio", "mp2")}, 20.0,
               QStringLiteral("matroska,webm")),
         3.0, OutputCheck::SourceCutShort},
        {"a source a little longer than the output", good,
         media({stream("video", "mpeg4"), stream("audio", "mp2")}, 4.5), 3.0, OutputCheck::Good},
        {"an MPEG program stream stating more than it holds", good,
         media({stream("video", "mpeg2video"), stream("audio", "mp2")}, 7200,
               QStringLiteral("mpeg")),
         3.0, OutputCheck::Good},
        {"an MPEG transport stream stating more than it holds", good,
         media({stream("video", "mpeg2video"), stream("audio", "mp2")}, 7200,
               QStringLiteral("mpegts")),
         3.0, OutputCheck::Good},
        // Subtitles that run past the picture lengthen the container, not the picture.
        {"subtitles past the picture",
         [] {
             // The container says 9 s because of the subtitle track, but the picture is 3.0 s and
             // the sound 3.02 s. It passes where "longer than converted", a 9 s container with no
             // stream lengths, fails.
             MediaInfo o = media(
                 {stream("video", "h264"), stream("audio", "aac"), stream("subtitle", "mov_text")},
                 9.0);
             o.streams[0].durationSeconds = 3.0;
             o.streams[1].durationSeconds = 3.02;
             o.streams[2].durationSeconds = 9.0;
             return o;
         }(),
         media({stream("video", "mpeg4"), stream("audio", "pcm_s16le"),
                stream("subtitle", "subrip")}),
         3.0, OutputCheck::Good},
        {"sound a little longer than the picture",
         [] {
             // Picture 2.6 s, sound 3.4 s, last position 3.0: a spread between tracks of this size
             // passes.
             MediaInfo o = media({stream("video", "h264"), stream("audio", "aac")}, 3.4);
             o.streams[0].durationSeconds = 2.6;
             o.streams[1].durationSeconds = 3.4;
             return o;
         }(),
         withAudio, 3.0, OutputCheck::Good},
        {"not read at all", MediaInfo{}, withAudio, 3.0, OutputCheck::Incomplete},
        {"not an MP4",
         media({stream("video", "h264"), stream("audio", "aac")}, 3.0,
               QStringLiteral("matroska,webm")),
         withAudio, 3.0, OutputCheck::Incomplete},
        {"video not H.264", media({stream("video", "mpeg4"), stream("audio", "aac")}), withAudio,
         3.0, OutputCheck::Incomplete},
        {"no video", media({stream("audio", "aac")}), withAudio, 3.0, OutputCheck::Incomplete},
        {"only a cover picture", media({stream("video", "h264", true), stream("audio", "aac")}),
         withAudio, 3.0, OutputCheck::Incomplete},
        {"two videos",
         media({stream("video", "h264"), stream("video", "h264"), stream("audio", "aac")}),
         withAudio, 3.0, OutputCheck::Incomplete},
        // The MP4 writer leaves out a sound track that received nothing: a source's declared
        // but empty track.
        {"an empty sound track left out", media({stream("video", "h264")}), withAudio, 3.0,
         OutputCheck::Good},
        {"audio out of nowhere", good, silent, 3.0, OutputCheck::Incomplete},
        {"two audio streams from one",
         media({stream("video", "h264"), stream("audio", "aac"), stream("audio", "aac")}),
         withAudio, 3.0, OutputCheck::Incomplete},
        // Without a look every audio stream of the source is taken, however many.
        {"source not looked at, two audio streams",
         media({stream("video", "h264"), stream("audio", "aac"), stream("audio", "aac")}), unknown,
         3.0, OutputCheck::Good},
        {"shorter than converted", good, withAudio, 4.5, OutputCheck::Incomplete},
        {"longer than converted", media({stream("video", "h264"), stream("audio", "aac")}, 9.0),
         withAudio, 3.0, OutputCheck::Incomplete},
        {"no duration", media({stream("video", "h264"), stream("audio", "aac")}, -1), withAudio,
         3.0, OutputCheck::Incomplete},
    };
    // Each case pairs an output with the source it came from. The 3.0 s output passes against
    // positions of 3.0 and 2.1 and fails against 4.5. Against source lengths it passes at 4.5 and
    // reports SourceCutShort at 20, except for the MPEG program and transport formats.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check compares the output with the stream plan built from the source, so the plan
        // decides how many audio streams are expected; with an unprobed source two audio outputs
        // pass.
        EXPECT_EQ(CheckOutput(c.output, PlanStreams(0, c.source, {}, true), c.progress),
                  c.expected);
    }
}

TEST(RowOutcome, SystemReasonsAndLastPosition)
{
    // Each log maps to the errno it names, or 0 when it names none; the reason must follow ": "
    // and end its line.
    const std::vector<std::pair<QString, int>> reasons = {
        {QStringLiteral("Error writing trailer of : No space left on device"), ENOSPC},
        {QStringLiteral(": Permission denied\n"), EACCES},
        {QStringLiteral(": File name too long\n"), ENAMETOOLONG},
        {QStringLiteral(": Read-only file system\n"), EROFS},
        // Only after a file's name: a reason as part of other words is not one.
        {QStringLiteral("Permission denied by nobody"), 0},
        {QString(), 0},
    };
    // Each pair is a log and the errno the log should yield.
    for (const auto& [log, reason] : reasons)
        EXPECT_EQ(SystemReasonFromLog(log), reason) << log.toStdString();

    // Progress lines are split by carriage returns and the last "time=" wins: 01:02:03.50 is 3600
    // + 120 + 3.5 = 3723.5 seconds. A "Duration:" line is no position.
    const std::vector<std::pair<QString, std::optional<double>>> positions = {
        {QStringLiteral("frame=1 time=00:00:00.04 bitrate=9.0kbits/s\rframe=75 time=00:00:03.00 bitrate=2208.2kbits/s\n"),
         3.0},
        {QStringLiteral("time=01:02:03.50 bitrate=1"), 3723.5},
        // A position the encoder could not tell yet is passed over.
        {QStringLiteral("time=00:00:02.48 bitrate=1\rtime=N/A bitrate=N/A\r"), 2.48},
        {QStringLiteral("Duration: 00:00:03.00, start"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& [log, seconds] : positions) {
        const std::optional<double> got = LastProgressSeconds(log);
        // ASSERT rather than EXPECT so that *got is never read when no position came back.
        ASSERT_EQ(got.has_value(), seconds.has_value()) << log.toStdString();
        if (got) {
            // A small tolerance, since the seconds are parsed from decimal text into a double.
            EXPECT_NEAR(*got, *seconds, 1e-9) << log.toStdString();
        }
    }
}

// Every failure a row can show reads as words: none reaches the user as a program's code.
TEST(RowOutcome, EveryFailureReadsAsWords)
{
    // Matches upper-case words joined by underscores, the shape of a constant's name, which a
    // status must never show.
    const QRegularExpression code(QStringLiteral("[A-Z]+_[A-Z_]+"));
    // Visits every RowFailure numbered after None up to PublishFailed, each set as the failure
    // found before the run.
    for (int reason = int(RowFailure::None) + 1; reason <= int(RowFailure::PublishFailed);
         ++reason) {
        RowFacts facts;
        // NoProgress takes 300 as its detail, the seconds that DecisionTable shows as "5 minutes";
        // every other reason takes ENOSPC as a system reason.
        facts.failureBeforeRun = {RowFailure(reason),
                                  reason == int(RowFailure::NoProgress) ? 300 : ENOSPC};
        // A log-phrase failure takes a phrase value from ErrorPhraseInLog as its detail rather
        // than an errno, so it is given 0 here.
        if (RowFailure(reason) == RowFailure::LogPhrase)
            facts.failureBeforeRun.detail = 0;
        // No run, no output and no Stop: only the failure before the run decides the status.
        const QString status = DecideRowOutcome(facts).end.status;
        SCOPED_TRACE(status.toStdString());
        ASSERT_TRUE(status.startsWith(QStringLiteral("Error: ")));
        // Seven characters is the length of "Error: ".
        const QString text = status.mid(7);
        // Words, not a code: a capital first letter, at least one space, and no match for the
        // constant-name pattern.
        EXPECT_TRUE(text.at(0).isUpper());
        EXPECT_TRUE(text.contains(QLatin1Char(' ')));
        EXPECT_FALSE(code.match(text).hasMatch());
    }
}

} // namespace
