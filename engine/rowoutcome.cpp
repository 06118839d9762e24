// How a row ends: one pure decision from what the row learned.
#include "rowoutcome.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>

#include <QCoreApplication>
#include <QRegularExpression>

#include "encoder.h"
#include "encoderlog.h"
#include "outputfile.h"

namespace {

// The system's reasons FFmpeg prints after a file's name, in the order they are looked for,
// with the words it prints for them (the C library's, whatever our own language is). The
// file names are out of the log by now, so each stands after a bare ": ".
struct SystemReason {
    int errorNumber;
    QString text;
};
const std::array<SystemReason, 6> kSystemReasons = {{
    {ENOSPC, QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "No space left on device"))},
    {EDQUOT, QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "Disk quota exceeded"))},
    {EROFS, QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "Read-only file system"))},
    {EACCES, QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "Permission denied"))},
    {ENAMETOOLONG, QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "File name too long"))},
    {EIO, QStringLiteral(QT_TRANSLATE_NOOP("RowStatus", "Input/output error"))},
}};

QString noProgressText(int seconds)
{
    if (seconds >= 60 && seconds % 60 == 0) {
        const int minutes = seconds / 60;
        return minutes == 1
                   ? QCoreApplication::translate("RowStatus",
                                                 "The encoder made no progress for 1 minute")
                   : QCoreApplication::translate("RowStatus",
                                                 "The encoder made no progress for %n minutes",
                                                 nullptr, minutes);
    }
    return seconds == 1 ? QCoreApplication::translate("RowStatus",
                                                      "The encoder made no progress for 1 second")
                        : QCoreApplication::translate("RowStatus",
                                                      "The encoder made no progress for %n seconds",
                                                      nullptr, seconds);
}

// The words a row shows for a failure.
QString failureText(const FailureCause& failure)
{
    switch (failure.reason) {
    case RowFailure::None:
        break;
    case RowFailure::CannotFind:
        return QCoreApplication::translate("RowStatus", "Cannot find the file");
    case RowFailure::NotAFile:
        return QCoreApplication::translate(
            "RowStatus",
            "Only ordinary files can be converted; this is a pipe, a device or a socket");
    case RowFailure::CannotConvert:
        return QCoreApplication::translate("RowStatus", "Cannot convert this file");
    case RowFailure::CannotStart:
        return QCoreApplication::translate("RowStatus", "Cannot start FFMPEG");
    case RowFailure::DurationUnknown:
        return QCoreApplication::translate("RowStatus",
                                           "The encoder cannot tell how long this file plays");
    case RowFailure::DurationEmpty:
        return QCoreApplication::translate(
            "RowStatus", "The encoder ended without telling how long this file plays");
    case RowFailure::NoVideo:
        return QCoreApplication::translate("RowStatus", "This file holds no video");
    case RowFailure::NotEnoughSpace:
        return QCoreApplication::translate("RowStatus",
                                           "Not enough free space in the destination folder");
    case RowFailure::SourceChanged:
        return QCoreApplication::translate("RowStatus",
                                           "The source file changed during conversion");
    case RowFailure::Incomplete:
        return QCoreApplication::translate("RowStatus", "The converted file is incomplete");
    case RowFailure::NoProgress:
        return noProgressText(failure.detail);
    case RowFailure::LogPhrase:
        // Our own words for a phrase are translated; the encoder's own phrase, shown when we
        // have none, stays as the encoder printed it unless a translation names it.
        return QCoreApplication::translate("RowStatus",
                                           ErrorPhraseMessage(failure.detail).toUtf8().constData());
    case RowFailure::LogSystemReason:
        for (const SystemReason& reason : kSystemReasons) {
            if (reason.errorNumber == failure.detail)
                return QCoreApplication::translate("RowStatus", reason.text.toUtf8().constData());
        }
        return SystemErrorText(failure.detail);
    case RowFailure::SystemError:
    case RowFailure::PublishFailed:
        return SystemErrorText(failure.detail);
    case RowFailure::MeasureFailed:
        return QCoreApplication::translate("RowStatus",
                                           "Cannot measure the loudness of this file's sound");
    case RowFailure::SourceCutShort:
        //: %1 and %2 are lengths of play, e.g. "10 s" and "20 s".
        return QCoreApplication::translate("RowStatus",
                                           "The source file ends after %1 although it states %2")
            .arg(LengthText(failure.detail), LengthText(failure.otherDetail));
    case RowFailure::LogUnwritable:
        //: %1 is the system's reason, e.g. "No space left on device".
        return QCoreApplication::translate("RowStatus", "Cannot write the encoder's log: %1")
            .arg(SystemErrorText(failure.detail));
    }
    return QString();
}

RowOutcome failed(const FailureCause& failure)
{
    RowOutcome outcome;
    outcome.end.kind = RowEndKind::Failed;
    outcome.end.failure = failure;
    //: A failed row's status; %1 says why it failed.
    outcome.end.status =
        QCoreApplication::translate("RowStatus", "Error: %1").arg(failureText(failure));
    return outcome;
}

RowOutcome stopped()
{
    RowOutcome outcome;
    outcome.end.kind = RowEndKind::Stopped;
    outcome.end.status = RowStatus::Stopped;
    return outcome;
}

RowOutcome converted()
{
    RowOutcome outcome;
    outcome.end.kind = RowEndKind::Converted;
    outcome.end.status = RowStatus::Converted;
    outcome.publish = true;
    return outcome;
}

// A failure without a phrase of the table of its own says more with the system's reason.
FailureCause withSystemReason(const FailureCause& failure, const QString& log)
{
    if (failure.reason != RowFailure::CannotConvert)
        return failure;
    const int reason = SystemReasonFromLog(log);
    return reason == 0 ? failure : FailureCause{RowFailure::LogSystemReason, reason};
}

// Failures that say more than "Cannot convert this file" even when nothing was written.
bool standsWithoutOutput(RowFailure reason)
{
    return reason == RowFailure::LogPhrase || reason == RowFailure::NoProgress
           || reason == RowFailure::LogUnwritable;
}

// The outcome as if no Stop had come.
RowOutcome decide(const RowFacts& facts)
{
    const EncoderRunResult& run = facts.run;
    if (!facts.failureBeforeRun.isNone())
        return failed(facts.failureBeforeRun);
    if (run.end == EncoderEnd::NotRun || run.end == EncoderEnd::CouldNotStart)
        return failed(run.failure.isNone() ? FailureCause{RowFailure::CannotStart} : run.failure);

    // Whatever the encoder made of a source that changed under it, that is the cause.
    if (facts.sourceChanged)
        return failed({RowFailure::SourceChanged});

    // Nothing written is a failed conversion. Its cause stays when the log named one or the
    // run knows it plainly; the program's other codes give way to the plainer text.
    if (facts.outputSize <= 0) {
        if (standsWithoutOutput(run.failure.reason))
            return failed(run.failure);
        return failed(withSystemReason({RowFailure::CannotConvert}, run.log));
    }

    FailureCause failure = run.failure;
    if (failure.isNone()) {
        if (const std::optional<int> phrase = ErrorPhraseInLog(run.log))
            failure = {RowFailure::LogPhrase, *phrase};
    }
    if (!failure.isNone())
        return failed(withSystemReason(failure, run.log));

    if (facts.check == OutputCheck::SourceCutShort) {
        // Whole seconds; a length a file states may be anything.
        const auto seconds = [](double s) { return int(std::lround(std::clamp(s, 0.0, 1e9))); };
        return failed({RowFailure::SourceCutShort, seconds(facts.outputSeconds),
                       seconds(facts.statedSeconds)});
    }
    // FFmpeg ends with status 0 when only its trailer or the file's close failed (a disk
    // that filled at the end): the reason it printed then says more than "incomplete".
    if (facts.check != OutputCheck::Good) {
        const int reason = SystemReasonFromLog(run.log);
        return failed(reason == 0 ? FailureCause{RowFailure::Incomplete}
                                  : FailureCause{RowFailure::LogSystemReason, reason});
    }
    if (facts.publishError != 0)
        return failed({RowFailure::PublishFailed, facts.publishError});
    return converted();
}

} // namespace

int SystemReasonFromLog(const QString& log)
{
    for (const SystemReason& reason : kSystemReasons) {
        if (log.contains(QStringLiteral(": ") + reason.text, Qt::CaseSensitive))
            return reason.errorNumber;
    }
    return 0;
}

std::optional<double> LastProgressSeconds(const QString& log)
{
    static const QRegularExpression time(
        QStringLiteral("time=(\\d+):(\\d{2}):(\\d{2}(?:\\.\\d+)?) "));
    qsizetype from = log.size();
    while (from > 0) {
        const qsizetype at = log.lastIndexOf(EncoderContract::ProgressStart, from - 1);
        if (at < 0)
            break;
        const QRegularExpressionMatch match =
            time.match(log, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (match.hasMatch()) {
            return match.captured(1).toDouble() * 3600 + match.captured(2).toDouble() * 60
                + match.captured(3).toDouble();
        }
        from = at;  // "time=N/A" or a negative time: look further back
    }
    return std::nullopt;
}

RowOutcome DecideRowOutcome(const RowFacts& facts)
{
    // An encode cut short by Stop or a close is unfinished whatever it left.
    if (facts.run.interrupted)
        return stopped();
    // A Stop at another moment (during the last poll, during the read-back) throws nothing
    // complete away: an output the encoder finished and that read back whole is kept.
    const RowOutcome outcome = decide(facts);
    if (facts.stopRequested && !outcome.publish)
        return stopped();
    return outcome;
}

QString ShownStatus(const QString& status)
{
    if (status == RowStatus::Ready)
        return QCoreApplication::translate("RowStatus", "Ready...");
    if (status == RowStatus::Converting)
        return QCoreApplication::translate("RowStatus", "Converting...");
    if (status == RowStatus::Converted)
        return QCoreApplication::translate("RowStatus", "Converted");
    if (status == RowStatus::Stopped)
        return QCoreApplication::translate("RowStatus", "Stopped");
    return status;
}

RowState StateOfStatusText(const QString& status)
{
    if (status == RowStatus::Converted)
        return RowState::Converted;
    if (status == RowStatus::Stopped)
        return RowState::Stopped;
    if (status.startsWith(RowStatus::ErrorPrefix))
        return RowState::Failed;
    if (status == RowStatus::Converting)
        return RowState::Converting;
    return RowState::Ready;
}
