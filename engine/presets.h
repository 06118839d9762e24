// The six conversion presets, the encoder arguments they give for a source, and the output
// file of a row.
#pragma once

#include <QString>
#include <QStringList>

#include "mediaprobe.h"

struct Preset {
    QString displayText;   // the combo box item, exactly as shown
    QString frameRate;     // -r
    QString frameSize;     // "WxH": the output frame; the picture is fitted inside it
    QString videoBitRate;  // -b:v
    QString audioBitRate;  // -b:a
};

// Always six entries; the index is the preset combo box's item index. An index outside
// 0..5 (which the combo box never gives) means the first preset.
constexpr int PresetCount = 6;
const Preset& PresetAt(int presetIndex);
QStringList PresetDisplayTexts();

// The encoder's arguments for a preset and a source as one line of text, the way they are
// shown and compared: the plan of the file (PlanForSource) made into arguments. `source` is
// what a look at the source found; without one the arguments fit any source. The first
// preset's text keeps its two blanks before the output path. Display and comparison only;
// the encoder is started from BuildEncoderCommand's list.
QString BuildEncoderArguments(int presetIndex, const QString& sourcePath, const QString& destPath,
                              const MediaInfo& source = {}, bool copyAllowed = true);

// outputFolder + "/" (when missing) + "Converted-" + FileNameWithoutExt(sourcePath) + ".mp4".
QString OutputPathForRow(const QString& outputFolder, const QString& sourcePath);
