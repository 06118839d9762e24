// How a row ends: one pure decision from what the row learned.
#include "rowoutcome.h"

#include <array>
#include <cmath>

#include <QRegularExpression>

#include "batch.h"
#include "encoder.h"
#include "encoderlog.h"

namespace {

// The system's reasons FFmpeg prints after a file's name, in the order they are looked for.
// The file names are out of the log by now, so each stands after a bare ": ".
const std::array<QString, 6> kSystemReasons = {
    QStringLiteral("No space left on device"),
    QStringLiteral("Disk quota exceeded"),
    QStringLiteral("Read-only file system"),
    QStringLiteral("Permission denied"),
    QStringLiteral("File name too long"),
    QStringLiteral("Input/output error"),
};

RowOutcome failed(const QString& error)
{
    return RowOutcome{RowStatus::ErrorPrefix + error, error, false};
}

// A failure without a phrase of the table of its own says more with the system's reason.
QString withSystemReason(const QString& error, const QString& log)
{
    if (error != RowError::CannotConvert)
        return error;
    const QString reason = SystemReasonFromLog(log);
    return reason.isEmpty() ? error : reason;
}

} // namespace

QString SystemReasonFromLog(const QString& log)
{
    for (const QString& reason : kSystemReasons) {
        if (log.contains(QStringLiteral(": ") + reason, Qt::CaseSensitive))
            return reason;
    }
    return QString();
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
    const EncoderRunResult& run = facts.run;
    // Stop at any moment of the row, even during the last poll of a finished encode, and an
    // encode cut short by a close: the output is unwanted or unfinished.
    if (facts.stopRequested || run.interrupted)
        return RowOutcome{RowStatus::Stopped, QString(), false};

    if (!facts.failureBeforeRun.isEmpty())
        return failed(facts.failureBeforeRun);
    if (run.end == EncoderEnd::NotRun || run.end == EncoderEnd::CouldNotStart)
        return failed(run.failure.isEmpty() ? RowError::CannotStart : run.failure);

    // Whatever the encoder made of a source that changed under it, that is the cause.
    if (facts.sourceChanged)
        return failed(RowError::SourceChanged);

    // A missing or tiny output is a failed conversion. Its cause stays when the log named
    // one; the program's own codes give way to the plainer text.
    if (facts.outputSize <= EncoderContract::MinimumGoodOutputSize) {
        if (run.failureFromLog && !run.failure.isEmpty())
            return failed(run.failure);
        return failed(withSystemReason(RowError::CannotConvert, run.log));
    }

    QString error = run.failure;
    if (error.isEmpty())
        error = ErrorFromLog(run.log);
    if (!error.isEmpty())
        return failed(withSystemReason(error, run.log));

    if (facts.check != OutputCheck::Good)
        return failed(RowError::Incomplete);
    return RowOutcome{RowStatus::Converted, QString(), true};
}
