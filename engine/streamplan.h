// The plan of one file: for each stream of the source (and each subtitle file beside it),
// whether it is copied, converted, burned into the picture or left out, and why; the output
// picture's size, frame rate, bit rate and level; the chapters and tags kept. Decided in one
// pure function from a look at the source and the preset, and carrying every value its
// readers need: the arguments (planarguments.h), the summary text (plansummary.h) and the
// read-back check of the output (outputcheck.h) never go back to the preset.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "audiotracks.h"
#include "mediaprobe.h"
#include "subtitlefiles.h"

// The highest frame rate the H.264 presets' levels and their tablets play smoothly.
constexpr double MaximumFrameRate = 30.0;

enum class StreamAction {
    Copy,     // taken as it is
    Convert,  // encoded with the preset's settings (subtitles: to MP4 text)
    BurnIn,   // drawn into the picture (a forced bitmap subtitle)
    LeaveOut,
};

struct PlannedStream {
    QString kind;    // "video", "audio" or "subtitle"
    int input = 0;   // 0 the source; 1, 2, ... the subtitle files beside it, in order
    int index = -1;  // the stream's number in its input
    StreamAction action = StreamAction::Convert;
    QString reason;    // why it is not copied, or left out ("bit rate 17 Mbit/s above ...")
    QString note;      // video: what of the source's picture is not kept, told beside the rest
    QString language;  // ISO 639-2 code as the source gives it; "" when unknown
    QString title;
    bool isDefault = false;
    bool forced = false;
    QString label;  // how people are told about it: "English", "French (Commentary)"
    qint64 bitRate = 0;  // audio: bits a second written, the source's when copied; 0 unknown

    // Audio: the surround track written beside the stereo one of the same source stream
    // (label "English 5.1"), its channels and the layout a 6.1 or 7.1 source folds into.
    bool surround = false;
    int channels = 2;
    QString foldedLayout;
    // Measured in a first pass and brought to the target loudness as it is encoded; the
    // measures are taken into the plan before the encoder starts.
    bool evenLoudness = false;
    Loudness loudness;
};

// `stream` as the plan names it: its language ("und" made unknown), title, default and
// forced marks, and a label; `fallback` labels a stream with neither language nor title.
PlannedStream PlannedFrom(const MediaStream& stream, const QString& fallback);

// A picture's size in pixels.
struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The picture as it is shown: pixel shape made square, turned upright.
PictureSize ShownSize(const MediaStream& video);

struct StreamPlan {
    AudioChoices audioChoices;
    // False without a look at the source: the arguments then fit any source (the first video
    // that is not a cover picture, every audio stream, no subtitles; the picture fitted into
    // the frame without enlarging it, at most 30 frames a second).
    bool looked = false;
    PlannedStream video;
    QList<PlannedStream> audio;      // every audio stream, in the source's order
    QList<PlannedStream> subtitles;  // the source's subtitle streams, then the files beside it
    QList<SubtitleFile> files;       // the files beside it, inputs 1, 2, ... (taken ones only)
    QList<SubtitleFile> filesLeftOut;

    // The output picture when the video is converted (its shown size when copied).
    int width = 0;
    int height = 0;
    FrameRate frameRate;       // unknown when the source's own timing is kept
    bool keepsTiming = false;  // frames keep the source's timestamps (constant up to 30, variable)
    qint64 videoBitRate = 0;   // the ceiling: the preset's for any picture size (H.264),
                               // scaled with the picture's area (HEVC, which aims at it)
    int level = 31;            // the level times ten: H.264's (31, 40) or HEVC's (41, 50)
    bool highProfile = false;  // H.264 High profile (8x8 transforms) instead of Main
    int videoQuality = 22;     // the constant quality an encoded H.264 picture gets (x264's CRF)
    bool hevc = false;         // the preset writes HEVC (tagged "hvc1"), else H.264
    double maxFrameRate = MaximumFrameRate;  // the preset's: 30, or 60 for the HEVC presets
    bool deinterlace = false;
    bool toneMap = false;   // HDR made SDR (the H.264 presets)
    bool keepsHdr = false;  // HDR encoded as HDR: HEVC Main10 with the source's transfer
    // Where the first of two passes over the picture left what it learned, for the encode to
    // spend the bit rate by; empty: the picture is encoded in one pass.
    QString videoPassStats;
    const MediaStream* burnIn() const;  // the subtitle burned in, if any (into `source`)
    // Bits a second of each converted audio track (the preset's); without a look at the
    // source every audio stream is converted at this rate.
    qint64 audioBitRate = 0;

    int chapters = 0;             // kept from the source
    QMap<QString, QString> tags;  // the output's tags: title, date, description, show, ...
    MediaInfo source;             // what the plan was made from

    int audioCount() const;     // audio tracks the output holds
    int subtitleCount() const;  // MP4 text tracks the output holds

    // "Video copied · Audio: English (default), French · audio converted: ... · Subtitles:
    // English, French forced (burned in) · 12 chapters · left out: ..." (plansummary.cpp)
    QString summary() const;
};

// The plan for `source` with the preset, and the subtitle files found beside it. `copyAllowed`
// is the setting that lets streams that already play be copied. Pure.
StreamPlan PlanStreams(int presetIndex, const MediaInfo& source, const QList<SubtitleFile>& files,
                       bool copyAllowed, const AudioChoices& audioChoices = {});

// The plan for the file at `sourcePath`: its subtitle files are looked for beside it.
StreamPlan PlanForSource(int presetIndex, const QString& sourcePath, const MediaInfo& source,
                         bool copyAllowed, const AudioChoices& audioChoices = {});
