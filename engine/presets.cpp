// The six conversion presets, their encoder argument texts and the output file of a row.
#include "presets.h"

#include <array>

#include "fileops.h"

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

const QString kSourcePlaceholder = QStringLiteral("%SOURCE%");
const QString kDestPlaceholder = QStringLiteral("%DEST%");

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

QString PresetArgumentTemplate(int presetIndex)
{
    const int index = clampedIndex(presetIndex);
    const Preset& preset = kPresets[size_t(index)];
    // The first preset has always carried two blanks before the output path; it is kept so
    // the text stays as users and support have seen it.
    const QString beforeDest = index == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
    return QStringLiteral("-y -strict experimental -i \"%SOURCE%\" -map 0:0 -map 0:1 -ss 0.00 "
                          "-vcodec libx264 -preset faster -profile:v main -level 31 "
                          "-pix_fmt yuv420p -b-pyramid 1 -wpredp 1 -mixed-refs 1 -me_method umh "
                          "-partitions +parti4x4+partp8x8+partb8x8 -bf 3 -refs 2 -trellis 2 "
                          "-subq 7 -brd_scale 1 -me_range 16 -qscale 5 -keyint_min 25 "
                          "-qcomp 0.6 -r ")
           + preset.frameRate + QStringLiteral(" -s ") + preset.frameSize
           + QStringLiteral(" -b:v ") + preset.videoBitRate
           + QStringLiteral(" -aspect 4:3 -acodec libvo_aacenc -b:a ") + preset.audioBitRate
           + QStringLiteral(" -ar 48000 -ac 2 -f mp4 -async 1 -threads 0") + beforeDest
           + QStringLiteral("\"%DEST%\"");
}

QString ReplacePlaceholders(const QString& text, const QString& sourcePath, const QString& destPath)
{
    // One pass over `text` only: what has been put in is never searched again, so a path
    // holding "%DEST%" or "%SOURCE%" arrives as it is.
    QString result;
    result.reserve(text.size() + sourcePath.size() + destPath.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('%')) {
            const QStringView rest = QStringView(text).mid(i);
            if (rest.startsWith(kSourcePlaceholder, Qt::CaseInsensitive)) {
                result += sourcePath;
                i += kSourcePlaceholder.size();
                continue;
            }
            if (rest.startsWith(kDestPlaceholder, Qt::CaseInsensitive)) {
                result += destPath;
                i += kDestPlaceholder.size();
                continue;
            }
        }
        result += text.at(i);
        ++i;
    }
    return result;
}

QString BuildEncoderArguments(int presetIndex, const QString& sourcePath, const QString& destPath)
{
    return ReplacePlaceholders(PresetArgumentTemplate(presetIndex), sourcePath, destPath);
}

QString OutputPathForRow(const QString& outputFolder, const QString& sourcePath)
{
    QString path = outputFolder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("Converted-") + FileNameWithoutExt(sourcePath)
           + QStringLiteral(".mp4");
}
