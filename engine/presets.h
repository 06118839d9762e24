// The six conversion presets and the output file of a row.
#pragma once

#include <QString>
#include <QStringList>

struct Preset {
    QString displayText;  // the combo box item, exactly as shown
    int width = 0;        // the output frame; the picture is fitted inside it
    int height = 0;
    int frameRate = 0;        // frames a second the preset was made for
    qint64 videoBitRate = 0;  // bits a second: the ceiling for a picture that fills the frame
    qint64 audioBitRate = 0;  // bits a second of each converted audio track
};

// Always six entries; the index is the preset combo box's item index. An index outside
// 0..5 (which the combo box never gives) means the first preset.
constexpr int PresetCount = 6;
const Preset& PresetAt(int presetIndex);
QStringList PresetDisplayTexts();

// outputFolder + "/" (when missing) + "Converted-" + FileNameWithoutExt(sourcePath) + ".mp4".
QString OutputPathForRow(const QString& outputFolder, const QString& sourcePath);
