// The program's settings, declared once: name, type and default of each stored value.
#pragma once

#include <QString>

namespace Settings {
// The output folder, stored as a string with a trailing separator. Absent: the user's videos.
inline const QString OutputFolder = QStringLiteral("edOutputDir");
// Play a sound when the batch is done: 32-bit integer 0 or 1. Absent: 1.
inline const QString PlaySound = QStringLiteral("CheckBox1");
constexpr bool PlaySoundDefault = true;
// Power the computer off when the batch is done: 32-bit integer 0 or 1. Absent: 0.
inline const QString PowerOff = QStringLiteral("CheckBox2");
constexpr bool PowerOffDefault = false;
// Copy video and sound that already play on the tablet instead of encoding them again:
// 32-bit integer 0 or 1. Absent: 1.
inline const QString CopyStreams = QStringLiteral("CheckBox3");
constexpr bool CopyStreamsDefault = true;
// Keep a surround source's sound as a second track (AC-3) beside the stereo one: 32-bit
// integer 0 or 1. Absent: 1.
inline const QString KeepSurround = QStringLiteral("CheckBox4");
constexpr bool KeepSurroundDefault = true;
// Measure the sound first and bring every file to the same loudness: 32-bit integer 0 or 1.
// Absent: 0.
inline const QString EvenLoudness = QStringLiteral("CheckBox5");
constexpr bool EvenLoudnessDefault = false;
// How many files a batch converts at the same time: a string "1" to "4", or "auto". Absent,
// or anything else: "auto" (a second file only where the first leaves a core idle).
inline const QString FilesAtOnce = QStringLiteral("FilesAtOnce");
// The main window's size at its last close: a string "<width>x<height>", with " maximized"
// when it was. Absent: the first size.
inline const QString WindowSize = QStringLiteral("WindowSize");
} // namespace Settings
