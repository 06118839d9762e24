// What a media file holds, before or after a conversion: its streams and their shape, as our
// media helper reads them with FFmpeg's libraries (probe/) and writes them as JSON. Asking the
// helper is medialook.h's; this is the answer and its reading.
#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A frame rate as a fraction ("30000/1001"); 0/0 when the file does not say.
struct FrameRate {
    int num = 0;
    int den = 0;
    bool known() const { return num > 0 && den > 0; }
    double value() const { return known() ? double(num) / den : 0; }
    bool operator==(const FrameRate&) const = default;
};

// How bright and how wide in colour the picture was mastered (HDR10's static metadata), as
// the file states it: chromaticities as CIE x and y, luminance in candelas a square metre.
struct MasteringDisplay {
    bool known = false;
    double red[2] = {0, 0};
    double green[2] = {0, 0};
    double blue[2] = {0, 0};
    double white[2] = {0, 0};
    double maxLuminance = 0;
    double minLuminance = 0;
};

// One stream as ffprobe reports it; fields a stream does not carry keep their defaults.
struct MediaStream {
    int index = -1;              // the stream's number in the file (what "-map 0:N" names)
    QString kind;                // "video", "audio", "subtitle", "data", "attachment"
    QString codec;               // "h264", "aac", "mpeg2video", ...
    QString codecTag;            // the container's name for the coding: "avc1", "hvc1", "hev1"
    bool attachedPicture = false;  // a cover picture stored as a video stream
    int width = 0;               // stored size, before the pixel shape and rotation
    int height = 0;
    int sarNum = 1;              // pixel shape; 1:1 when the file says nothing (or 0:1)
    int sarDen = 1;
    int rotation = 0;            // clockwise degrees to turn for display: 0, 90, 180 or 270
    QString fieldOrder;          // "progressive", "tt", "bb", "tb", "bt" or "" (unknown)
    QString pixelFormat;         // "yuv420p", "yuv420p10le", ...
    QString colorTransfer;       // "bt709", "smpte2084" (PQ), "arib-std-b67" (HLG), ...
    QString colorPrimaries;      // "bt709", "bt2020", ...
    QString colorSpace;          // "bt709", "bt2020nc", ...
    MasteringDisplay mastering;  // HDR10 static metadata, when stated
    int maxContentLight = 0;     // brightest pixel and brightest frame's average, cd/m2; 0
    int maxFrameAverageLight = 0;  // when not stated
    int doviProfile = -1;          // the Dolby Vision record's profile (8 for a phone's); -1 none
    int doviCompatibility = -1;    // what its base layer plays as: 1 HDR10, 2 SDR, 4 HLG
    double durationSeconds = -1; // the stream's own duration; -1 when not stated
    double frameRate = 0;        // average frames per second (else the stated rate); 0 unknown
    qint64 frameCount = -1;      // frames (samples) the file states; -1 when not stated
    int indexEntries = 0;        // frames the file's own index lists (an MP4's: every one)
    double indexSpanSeconds = -1;  // from the first listed frame's timestamp to the last's
    QString profile;               // "Main", "High", "Constrained Baseline", "LC", ...
    int level = -99;  // H.264 level times ten (31, 40), HEVC's times thirty (123, 150); -99 unknown
    // The stream's packets carry parameter sets unlike its first (size, profile or level
    // change within the file): what the start declares does not hold for all of it. Only our
    // media helper says so.
    bool parameterSetsChange = false;
    qint64 bitRate = -1;         // average bits a second; -1 when not stated
    FrameRate averageFrameRate;  // frames over the duration
    FrameRate baseFrameRate;     // the lowest rate that represents every timestamp exactly
    int bitDepth = 0;            // bits a sample of the picture; 0 when not stated
    int channels = 0;
    QString channelLayout;  // "stereo", "5.1(side)", ...
    int sampleRate = 0;     // samples a second
    QString language;       // the file's language tag as it stands ("eng", "fre", "und")
    QString title;
    bool isDefault = false;  // marked to play (or show) when nothing is chosen
    bool isForced = false;   // subtitles shown even when none are chosen

    // A subtitle stream drawn as pictures (PGS, VobSub, DVB, XSUB) rather than text.
    bool isBitmapSubtitle() const;
    // A subtitle stream of text the tablet's text tracks can carry.
    bool isTextSubtitle() const;
};

struct MediaChapter {
    double startSeconds = 0;
    double endSeconds = 0;
    QString title;
};

struct MediaInfo {
    // False when the file could not be looked at (ffprobe missing, failed, or too slow; a
    // pipe or device that is not a regular file is not looked at). The conversion then goes
    // ahead with arguments that fit any source and the encoder's own log tells what is wrong.
    bool probed = false;
    QString error;               // why it was not probed, for messages and tests
    QString formatName;          // ffprobe's format_name, "mov,mp4,m4a,3gp,3g2,mj2" for MP4
    double durationSeconds = -1; // the container's duration; -1 when not stated
    qint64 bitRate = -1;         // the whole file's average bits a second; -1 when not stated
    QList<MediaStream> streams;  // in file order
    QList<MediaChapter> chapters;
    // The file's tags, names in lower case ("title", "date", "show", ...).
    QMap<QString, QString> tags;

    // The first video stream that is not a cover picture, and the first audio stream.
    const MediaStream* firstVideo() const;
    const MediaStream* firstAudio() const;
    int countOf(const QString& kind) const;  // cover pictures do not count as video

    // The first video stream is coded with the PQ or HLG transfer (HDR).
    bool videoIsHdr() const;
    // The first video stream's fields are stored interlaced (or says nothing about them).
    bool videoMayBeInterlaced() const;
};

// Reads ffprobe's JSON (-show_format -show_streams -show_chapters). Unreadable text gives
// probed == false.
MediaInfo ParseProbeOutput(const QByteArray& json);

// FFmpeg's own probe program: the one found when the program was built, else "ffprobe" on
// the search path; empty when there is none. The program's looks go to our media helper
// (probeservice.h); tests and benchmarks compare its answers with this program's.
QString ProbeProgramPath();
