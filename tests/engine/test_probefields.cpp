// What the plan reads from a look: the fields of ffprobe's JSON beyond the streams' kinds and
// shapes, read from answers written out as ffprobe gives them.
#include <gtest/gtest.h>

#include "mediaprobe.h"

// Feeds ParseProbeOutput a hand-written answer in ffprobe's JSON shape and checks the typed
// fields. Numbers ffprobe writes as strings (bit depth, bit rates, sample rate) come out as
// integers. Rates written as fractions come out as FrameRate pairs, and a disposition flag of 1
// sets isDefault or isForced.
TEST(ProbeFields, ThePlansFieldsComeFromTheKeysFfprobeWrites)
{
    const QByteArray json = R"json({
        "streams": [
            {"index": 0, "codec_type": "video", "codec_name": "h264", "profile": "Constrained Baseline",
             "level": 31, "width": 1280, "height": 720, "pix_fmt": "yuv420p", "bits_per_raw_sample": "8",
             "field_order": "progressive", "bit_rate": "2000000", "avg_frame_rate": "30000/1001",
             "r_frame_rate": "30/1", "disposition": {"default": 1, "forced": 0, "attached_pic": 0}},
            {"index": 1, "codec_type": "audio", "codec_name": "aac", "profile": "LC", "channels": 6,
             "channel_layout": "5.1(side)", "sample_rate": "44100", "bit_rate": "N/A",
             "avg_frame_rate": "0/0", "disposition": {"default": 0},
             "tags": {"LANGUAGE": "fre", "title": "Doublage"}},
            {"index": 2, "codec_type": "subtitle", "codec_name": "hdmv_pgs_subtitle",
             "disposition": {"default": 0, "forced": 1}, "tags": {"language": "eng"}},
            {"index": 3, "codec_type": "subtitle", "codec_name": "ass"}
        ],
        "chapters": [
            {"id": 0, "start_time": "0.000000", "end_time": "61.500000", "tags": {"title": "Opening"}},
            {"id": 1, "start_time": "61.500000", "end_time": "120.000000"}
        ],
        "format": {"format_name": "matroska,webm", "duration": "120.000000", "bit_rate": "2400000",
                   "tags": {"TITLE": "A Film", "DATE_RELEASED": "2011", "encoder": "x"}}
    })json";
    const MediaInfo info = ParseProbeOutput(json);
    ASSERT_TRUE(info.probed);
    // All four streams are kept, including the text subtitle whose only detail is its codec name.
    ASSERT_EQ(info.streams.size(), 4);
    const MediaStream& video = info.streams[0];
    EXPECT_EQ(video.profile, QStringLiteral("Constrained Baseline"));
    EXPECT_EQ(video.level, 31);
    EXPECT_EQ(video.bitDepth, 8);
    EXPECT_EQ(video.bitRate, 2000000);
    EXPECT_EQ(video.averageFrameRate, (FrameRate{30000, 1001}));
    EXPECT_EQ(video.baseFrameRate, (FrameRate{30, 1}));
    EXPECT_TRUE(video.isDefault);
    const MediaStream& audio = info.streams[1];
    EXPECT_EQ(audio.channels, 6);
    EXPECT_EQ(audio.channelLayout, QStringLiteral("5.1(side)"));
    EXPECT_EQ(audio.sampleRate, 44100);
    EXPECT_EQ(audio.bitRate, -1) << "N/A is not a rate";
    EXPECT_FALSE(audio.averageFrameRate.known()) << "0/0 is no rate";
    EXPECT_EQ(audio.language, QStringLiteral("fre")) << "tag names in any letter case";
    EXPECT_EQ(audio.title, QStringLiteral("Doublage"));
    EXPECT_FALSE(audio.isDefault);
    EXPECT_TRUE(info.streams[2].isForced);
    EXPECT_TRUE(info.streams[2].isBitmapSubtitle());
    EXPECT_FALSE(info.streams[2].isTextSubtitle());
    EXPECT_TRUE(info.streams[3].isTextSubtitle());
    // Stream 3 has no level key, and its level then reads -99 rather than 0.
    EXPECT_EQ(info.streams[3].level, -99);
    ASSERT_EQ(info.chapters.size(), 2);
    EXPECT_EQ(info.chapters[0].title, QStringLiteral("Opening"));
    EXPECT_DOUBLE_EQ(info.chapters[1].startSeconds, 61.5);
    // Chapter 1 carries no tags, so its title is a null string.
    EXPECT_EQ(info.chapters[1].title, QString());
    EXPECT_EQ(info.bitRate, 2400000);
    // The format tags are written as TITLE and DATE_RELEASED but found under lower-case keys, so
    // the parser stores tag names lowercased.
    EXPECT_EQ(info.tags.value(QStringLiteral("title")), QStringLiteral("A Film"));
    EXPECT_EQ(info.tags.value(QStringLiteral("date_released")), QStringLiteral("2011"));
}
