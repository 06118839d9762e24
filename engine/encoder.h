// What the program relies on from the encoder: the program in EncoderFolder() named
// "ffmpeg" (our encoder front, see encoder/) and the texts its log carries. Whether an
// output is good is told by reading it back, never by its size.
#pragma once

#include <QString>

namespace EncoderContract {
// The start-up wait ends once the first line holding this is complete (it carries its value
// or has ended).
inline const QString DurationSeen = QStringLiteral("Duration:");
// The duration is cut from between these two.
inline const QString DurationStart = QStringLiteral("Duration: ");
inline const QString DurationEnd = QStringLiteral(", ");
// The duration text of a source whose length the encoder cannot tell.
inline const QString DurationUnknown = QStringLiteral("N/A");
// Progress lines carry the position between these two.
inline const QString ProgressStart = QStringLiteral("time=");
inline const QString ProgressEnd = QStringLiteral(" bitrate=");
// The first argument of the engine's own commands: the rest is in today's FFmpeg options and
// goes to FFmpeg unchanged. Without it the front takes the older option dialect and
// translates it. FFmpeg itself refuses it as an unknown option.
inline const QString EngineArgumentsMark = QStringLiteral("--engine-arguments");
} // namespace EncoderContract
