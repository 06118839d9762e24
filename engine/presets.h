// The six conversion presets and the output file of a row.
#pragma once

#include <QString>
#include <QStringList>

struct Preset {
    QString displayText;   // the combo box item, exactly as shown
    QString frameRate;     // -r
    QString frameSize;     // -s
    QString videoBitRate;  // -b:v
    QString audioBitRate;  // -b:a
};

// Always six entries; the index is the preset combo box's item index. An index outside
// 0..5 (which the combo box never gives) means the first preset.
constexpr int PresetCount = 6;
const Preset& PresetAt(int presetIndex);
QStringList PresetDisplayTexts();

// The preset's whole argument text, placeholders "%SOURCE%" and "%DEST%" still in it.
QString PresetArgumentTemplate(int presetIndex);

// The argument text of a preset with the placeholders replaced (letter case ignored) in a
// single pass: a source path that itself holds "%DEST%" reaches the encoder unchanged.
// Display and comparison only; the encoder is started from BuildEncoderCommand's list.
QString BuildEncoderArguments(int presetIndex, const QString& sourcePath, const QString& destPath);

// `text` with every "%SOURCE%" and "%DEST%" (letter case ignored) replaced in a single pass
// over `text`: inserted paths are never searched again.
QString ReplacePlaceholders(const QString& text, const QString& sourcePath, const QString& destPath);

// outputFolder + "/" (when missing) + "Converted-" + FileNameWithoutExt(sourcePath) + ".mp4".
QString OutputPathForRow(const QString& outputFolder, const QString& sourcePath);
