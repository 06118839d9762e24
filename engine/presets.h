// The conversion presets and the output file of a row.
#pragma once

#include <QString>
#include <QStringList>

// The video coding a preset writes: H.264 for the tablets of 2010-2012, HEVC for every
// tablet since 2016, which decodes it (8- and 10-bit) in hardware.
enum class VideoCoding { H264, Hevc };

struct Preset {
    QString displayText;  // the combo box item, in English: the name the events carry
    // The short name a row shows in its preset column and the rows' menu (translated when
    // shown: PresetShortName).
    const char* shortName = "";
    int width = 0;  // the output frame; the picture is fitted inside it
    int height = 0;
    int frameRate = 0;        // frames a second the preset was made for
    qint64 videoBitRate = 0;  // bits a second: the ceiling for a picture that fills the frame
    qint64 audioBitRate = 0;  // bits a second of each converted audio track
    VideoCoding coding = VideoCoding::H264;
    double maxFrameRate = 30;  // frames a second kept at most; a faster source is reduced evenly
    int maxLevel = 50;         // HEVC presets: the highest level (times ten) copied and written

    bool hevc() const { return coding == VideoCoding::Hevc; }
};

// The six H.264 presets first (their numbers are those of older settings and scripts), then
// the two HEVC ones; the index is the preset combo box's item index. An index outside the
// table (which the combo box never gives) means the first preset.
constexpr int PresetCount = 8;
constexpr int H264PresetCount = 6;  // presets 0..5; the HEVC ones follow
const Preset& PresetAt(int presetIndex);
// The presets' texts as the combo box shows them, in the user's language.
QStringList PresetDisplayTexts();
// The preset's short name, translated ("iPad 4 1080p"); the first preset's for an index
// outside the table, as PresetAt.
QString PresetShortName(int presetIndex);
// Whether `presetIndex` names a preset of the table (a saved list's value is outside input).
constexpr bool IsPresetIndex(int presetIndex)
{
    return presetIndex >= 0 && presetIndex < PresetCount;
}

// outputFolder + "/" (when missing) + "Converted-" + FileNameWithoutExt(sourcePath) + ".mp4".
QString OutputPathForRow(const QString& outputFolder, const QString& sourcePath);
