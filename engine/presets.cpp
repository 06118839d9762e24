// The six conversion presets and the output file of a row.
#include "presets.h"

#include <array>

#include "fileops.h"

namespace {

const std::array<Preset, PresetCount> kPresets = {{
    {QStringLiteral(
         "High Quality - Apple iPad 4  - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz"),
     1920, 1080, 25, 3500000, 160000},
    {QStringLiteral(
         "High Quality - Apple New iPad - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz"),
     1920, 1080, 25, 3500000, 160000},
    {QStringLiteral("High Quality - Apple iPad 2 - 720p, H.264, 3 Mbit/s - AAC 320 Kbit/s, 48 kHz"),
     1280, 720, 30, 3000000, 320000},
    {QStringLiteral("High Quality - Apple iPad / iPad mini - 1024x768, H.264, 2.5 Mbit/s - AAC 160 "
                    "Kbit/s, 48 kHz"),
     1024, 768, 25, 2500000, 160000},
    {QStringLiteral(
         "High Quality - Apple iPad 2 HD TV - 1080p, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz"),
     1920, 1080, 25, 2500000, 160000},
    {QStringLiteral(
         "High Quality - Apple iPad 2 HD TV - 720p, H.264, 2.5 Mbit/s - AAC 320 Kbit/s, 48 kHz"),
     1280, 720, 25, 2500000, 320000},
}};

int clampedIndex(int presetIndex)
{
    // The combo box cannot be emptied, so an index outside 0..5 is a caller's slip; fall back
    // to the first preset rather than read past the table.
    return presetIndex >= 0 && presetIndex < PresetCount ? presetIndex : 0;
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
        texts.append(preset.displayText);
    return texts;
}

QString OutputPathForRow(const QString& outputFolder, const QString& sourcePath)
{
    QString path = outputFolder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("Converted-") + FileNameWithoutExt(sourcePath)
           + QStringLiteral(".mp4");
}
