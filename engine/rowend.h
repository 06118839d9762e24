// How a row ended, as a value: converted, stopped or failed, and why it failed as a code.
// The encoder run and the batch report codes; DecideRowOutcome (rowoutcome.h) alone turns
// them into the texts a row shows, and the views receive the whole value once, when the row
// has ended.
#pragma once

#include <QString>

// The texts of a row's status column, as the rows keep them: in English, so that the saved list
// and the command line's events read the same in every language. ShownStatus (rowoutcome.h)
// gives them in the user's language.
namespace RowStatus {
inline const QString Ready = QStringLiteral("Ready...");
inline const QString Converting = QStringLiteral("Converting...");
inline const QString Converted = QStringLiteral("Converted");
inline const QString Stopped = QStringLiteral("Stopped");
inline const QString ErrorPrefix = QStringLiteral("Error: ");
}  // namespace RowStatus

enum class RowEndKind { Converted, Stopped, Failed };

// Where a listed row stands: waiting, being converted, or ended one of the three ways. The
// views keep this, never the status text, to know what a row may do next.
enum class RowState { Ready, Converting, Converted, Stopped, Failed };

inline RowState StateOfEnd(RowEndKind kind)
{
    switch (kind) {
    case RowEndKind::Converted:
        return RowState::Converted;
    case RowEndKind::Stopped:
        return RowState::Stopped;
    case RowEndKind::Failed:
        break;
    }
    return RowState::Failed;
}

// Why a row failed. Some carry a detail, named here.
enum class RowFailure {
    None,
    CannotFind,       // the source is not there
    NotAFile,         // the source is a pipe, a device or a socket, which is never read
    CannotConvert,    // the encoder failed, and nothing more precise is known
    CannotStart,      // the encoder could not be started, or wrote nothing in time
    DurationUnknown,  // the encoder cannot tell the source's duration
    DurationEmpty,    // the encoder ended or fell silent without telling the duration
    NoVideo,          // the look at the source found no video
    NotEnoughSpace,   // the folder has less room than the output is likely to need
    SourceChanged,    // the source's size or modification time changed while it converted
    Incomplete,       // the output, read back, is not a complete MP4 of what was converted
    NoProgress,       // the encoder's position stood still; detail: for how many seconds
    LogPhrase,        // a phrase of the encoder log; detail: its index in ErrorPhrases()
    LogSystemReason,  // the system's reason the encoder printed after a file's name;
                      // detail: its error number
    SystemError,      // a call of ours on the row's files failed; detail: its error number
    LogUnwritable,    // the encoder's log could not be written; detail: the error number
    PublishFailed,    // the output could not take its final name; detail: the error number
    MeasureFailed,    // the first pass that measures the sound's loudness gave no measure
    SourceCutShort,   // the source holds less than it states; detail: the seconds it holds,
                      // otherDetail: the seconds it states
};

struct FailureCause {
    RowFailure reason = RowFailure::None;
    int detail = 0;
    int otherDetail = 0;  // a second detail, for a failure that names two

    bool isNone() const { return reason == RowFailure::None; }
    bool operator==(const FailureCause&) const = default;
};

struct RowEnd {
    RowEndKind kind = RowEndKind::Failed;
    FailureCause failure;  // None unless the row failed
    // What the row shows: "Converted", "Stopped", or "Error: " and the failure's text.
    QString status;
    QString outputPath;  // the file published for the row; empty unless it converted
};
