// What the program relies on from the encoder: the program in EncoderFolder() named
// "ffmpeg" (our encoder front, see encoder/) and the texts its log carries, which are written
// once for the engine and the programs that write the log (contract/encoderlogcontract.h).
// Whether an output is good is told by reading it back, never by its size.
#pragma once

#include <QString>

#include "encoderlogcontract.h"

namespace EncoderContract {
// The start-up wait ends once the first line holding this is complete (it carries its value
// or has ended).
inline const QString DurationSeen = QLatin1String(LogContract::DurationSeen);
// The duration is cut from between these two.
inline const QString DurationStart = QLatin1String(LogContract::DurationStart);
inline const QString DurationEnd = QLatin1String(LogContract::DurationEnd);
// The duration text of a source whose length the encoder cannot tell.
inline const QString DurationUnknown = QLatin1String(LogContract::DurationUnknown);
// Progress lines carry the position between these two.
inline const QString ProgressStart = QLatin1String(LogContract::ProgressStart);
inline const QString ProgressEnd = QLatin1String(LogContract::ProgressEnd);
// The first argument of the engine's own commands: the rest is in today's FFmpeg options and
// goes to FFmpeg unchanged. Without it the front takes the older option dialect and
// translates it. FFmpeg itself refuses it as an unknown option.
inline const QString EngineArgumentsMark = QStringLiteral("--engine-arguments");
} // namespace EncoderContract
