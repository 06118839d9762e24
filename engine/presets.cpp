// The conversion presets and the output file of a row.
#include "presets.h"

#include <array>

#include <QCoreApplication>

#include "fileops.h"

namespace {

const std::array<Preset, PresetCount> kPresets = {{
    {QStringLiteral(QT_TRANSLATE_NOOP(
         "Preset",
         "High Quality - Apple iPad 4  - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz")),
     QT_TRANSLATE_NOOP("Preset", "iPad 4 1080p"), 1920, 1080, 25, 3500000, 160000},
    {QStringLiteral(QT_TRANSLATE_NOOP(
         "Preset",
         "High Quality - Apple New iPad - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz")),
     QT_TRANSLATE_NOOP("Preset", "New iPad 1080p"), 1920, 1080, 25, 3500000, 160000},
    {QStringLiteral(QT_TRANSLATE_NOOP(
         "Preset", "High Quality - Apple iPad 2 - 720p, H.264, 3 Mbit/s - AAC 320 Kbit/s, 48 kHz")),
     QT_TRANSLATE_NOOP("Preset", "iPad 2 720p"), 1280, 720, 30, 3000000, 320000},
    {QStringLiteral(QT_TRANSLATE_NOOP(
         "Preset", "High Quality - Apple iPad / iPad mini - 1024x768, H.264, 2.5 Mbit/s - AAC 160 "
                   "Kbit/s, 48 kHz")),
     QT_TRANSLATE_NOOP("Preset", "iPad mini 768p"), 1024, 768, 25, 2500000, 160000},
    {QStringLiteral(QT_TRANSLATE_NOOP(
         "Preset",
         "High Quality - Apple iPad 2 HD TV - 1080p, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz")),
     QT_TRANSLATE_NOOP("Preset", "iPad 2 TV 1080p"), 1920, 1080, 25, 2500000, 160000},
    {QStringLiteral(QT_TRANSLATE_NOOP(
         "Preset",
         "High Quality - Apple iPad 2 HD TV - 720p, H.264, 2.5 Mbit/s - AAC 320 Kbit/s, 48 kHz")),
     QT_TRANSLATE_NOOP("Preset", "iPad 2 TV 720p"), 1280, 720, 25, 2500000, 320000},
    // Every iPad since 2016 (A9 and later) plays HEVC Main and Main10 up to level 5.0 in
    // hardware, and 60 frames a second. 5 Mbit/s at 1080p and 16 Mbit/s at 2160p are what
    // streaming services send those tablets for their best HEVC picture (a little over what
    // the 3.5 Mbit/s H.264 presets give, for twice the frames); both stay far below the
    // levels' 20 and 25 Mbit/s, so the tablet never stalls.
    {QStringLiteral(QT_TRANSLATE_NOOP(
         "Preset",
         "High Quality - Apple iPad (2016 and later) - 1920x1080, HEVC, 5 Mbit/s - AAC 160 "
         "Kbit/s, 48 kHz")),
     QT_TRANSLATE_NOOP("Preset", "iPad 1080p HEVC"), 1920, 1080, 30, 5000000, 160000,
     VideoCoding::Hevc, 60, 50},
    {QStringLiteral(QT_TRANSLATE_NOOP(
         "Preset", "High Quality - Apple iPad Pro - 3840x2160 (4K), HEVC, 16 Mbit/s - AAC 160 "
                   "Kbit/s, 48 kHz")),
     QT_TRANSLATE_NOOP("Preset", "iPad Pro 4K HEVC"), 3840, 2160, 30, 16000000, 160000,
     VideoCoding::Hevc, 60, 50},
}};

int clampedIndex(int presetIndex)
{
    // The combo box cannot be emptied, so an index outside the table is a caller's slip; fall back
    // to the first preset rather than read past the table.
    return IsPresetIndex(presetIndex) ? presetIndex : 0;
}

} // namespace

const Preset& PresetAt(int presetIndex)
{
    return kPresets[size_t(clampedIndex(presetIndex))];
}

QStringList PresetDisplayTexts()
{
    QStringList texts;
    for (const Preset& preset : kPresets)
        texts.append(
            QCoreApplication::translate("Preset", preset.displayText.toUtf8().constData()));
    return texts;
}

QString PresetShortName(int presetIndex)
{
    return QCoreApplication::translate("Preset", PresetAt(presetIndex).shortName);
}

QString OutputPathForRow(const QString& outputFolder, const QString& sourcePath)
{
    QString path = outputFolder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("Converted-") + FileNameWithoutExt(sourcePath)
           + QStringLiteral(".mp4");
}
