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

// The preset's whole argument text for a source, placeholders "%SOURCE%" and "%DEST%" still
// in it. `source` is what a look at the source found (ProbeMedia):
//  - streams are taken by kind, never by position: the first video stream that is not a
//    cover picture and the first audio stream, by their indexes; without audio the output
//    gets no audio stream and no audio options. Subtitle, data and attachment streams are
//    never taken. Without a look (probed == false), or when the look found no video, the
//    arguments fit any source: the first video that is not a cover picture ("0:V:0", so a
//    file without video fails with FFmpeg's own "matches no streams") and the first audio
//    if there is one ("0:a:0?");
//  - the picture keeps its shape: its pixel shape is made square, it is fitted inside the
//    preset's frame, centred on black bars, with square pixels and even sizes; FFmpeg turns
//    it upright from its rotation metadata before these filters see it;
//  - frames flagged interlaced are deinterlaced unless the look found the video progressive;
//  - a PQ or HLG (HDR) video is tone-mapped to SDR and the output tagged BT.709; other
//    videos keep their colours and tags;
//  - the H.264 level is the lowest of 3.1 and 4.0 that holds the preset's frame.
//  - `outputMark`, when not empty, is carried in the output's metadata under OutputMarkKey.
// The text has no blank at its start or end; the filter chain holds no blank.
QString PresetArgumentTemplate(int presetIndex, const MediaInfo& source = {},
                               const QString& outputMark = QString());

// The argument text of a preset for a source with the placeholders replaced (letter case
// ignored) in a single pass: a source path that itself holds "%DEST%" reaches the encoder
// unchanged. Display and comparison only; the encoder is started from BuildEncoderCommand's
// list.
QString BuildEncoderArguments(int presetIndex, const QString& sourcePath, const QString& destPath,
                              const MediaInfo& source = {});

// `text` with every "%SOURCE%" and "%DEST%" (letter case ignored) replaced in a single pass
// over `text`: inserted paths are never searched again.
QString ReplacePlaceholders(const QString& text, const QString& sourcePath, const QString& destPath);

// outputFolder + "/" (when missing) + "Converted-" + FileNameWithoutExt(sourcePath) + ".mp4".
QString OutputPathForRow(const QString& outputFolder, const QString& sourcePath);
