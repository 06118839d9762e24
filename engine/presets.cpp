// The six conversion presets, the encoder arguments they give for a source, and the output
// file of a row.
#include "presets.h"

#include <array>

#include "fileops.h"
#include "streamplan.h"

namespace {

const std::array<Preset, PresetCount> kPresets = {{
    {QStringLiteral("High Quality - Apple iPad 4  - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz"),
     QStringLiteral("25.000000"), QStringLiteral("1920x1080"), QStringLiteral("3500000"),
     QStringLiteral("160000")},
    {QStringLiteral("High Quality - Apple New iPad - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz"),
     QStringLiteral("25.000000"), QStringLiteral("1920x1080"), QStringLiteral("3500000"),
     QStringLiteral("160000")},
    {QStringLiteral("High Quality - Apple iPad 2 - 720p, H.264, 3 Mbit/s - AAC 320 Kbit/s, 48 kHz"),
     QStringLiteral("30.000000"), QStringLiteral("1280x720"), QStringLiteral("3000000"),
     QStringLiteral("320000")},
    {QStringLiteral("High Quality - Apple iPad / iPad mini - 1024x768, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz"),
     QStringLiteral("25.000000"), QStringLiteral("1024x768"), QStringLiteral("2500000"),
     QStringLiteral("160000")},
    {QStringLiteral("High Quality - Apple iPad 2 HD TV - 1080p, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz"),
     QStringLiteral("25.000000"), QStringLiteral("1920x1080"), QStringLiteral("2500000"),
     QStringLiteral("160000")},
    {QStringLiteral("High Quality - Apple iPad 2 HD TV - 720p, H.264, 2.5 Mbit/s - AAC 320 Kbit/s, 48 kHz"),
     QStringLiteral("25.000000"), QStringLiteral("1280x720"), QStringLiteral("2500000"),
     QStringLiteral("320000")},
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

QString BuildEncoderArguments(int presetIndex, const QString& sourcePath, const QString& destPath,
                              const MediaInfo& source, bool copyAllowed)
{
    const StreamPlan plan = PlanForSource(presetIndex, sourcePath, source, copyAllowed);
    return PlanArguments(plan, sourcePath, destPath).text();
}

QString OutputPathForRow(const QString& outputFolder, const QString& sourcePath)
{
    QString path = outputFolder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("Converted-") + FileNameWithoutExt(sourcePath)
           + QStringLiteral(".mp4");
}
