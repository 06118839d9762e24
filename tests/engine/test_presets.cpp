// Tests of the presets, their argument texts and the output file of a row.

#include <gtest/gtest.h>

#include "plantesting.h"
#include "presets.h"
#include "testsupport.h"
#include "videoquality.h"

TEST(Presets, DisplayTextsAreExactlyTheComboBoxItems)
{
    const QStringList expected = {
        // Two blanks after "iPad 4", as users have always seen it.
        QStringLiteral(
            "High Quality - Apple iPad 4  - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz"),
        QStringLiteral("High Quality - Apple New iPad - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 "
                       "Kbit/s, 48 kHz"),
        QStringLiteral(
            "High Quality - Apple iPad 2 - 720p, H.264, 3 Mbit/s - AAC 320 Kbit/s, 48 kHz"),
        QStringLiteral("High Quality - Apple iPad / iPad mini - 1024x768, H.264, 2.5 Mbit/s - AAC "
                       "160 Kbit/s, 48 kHz"),
        QStringLiteral("High Quality - Apple iPad 2 HD TV - 1080p, H.264, 2.5 Mbit/s - AAC 160 "
                       "Kbit/s, 48 kHz"),
        QStringLiteral(
            "High Quality - Apple iPad 2 HD TV - 720p, H.264, 2.5 Mbit/s - AAC 320 Kbit/s, 48 kHz"),
        // After the six, so that the numbers of older settings and scripts keep their preset.
        QStringLiteral("High Quality - Apple iPad (2016 and later) - 1920x1080, HEVC, 5 Mbit/s - "
                       "AAC 160 Kbit/s, 48 kHz"),
        QStringLiteral("High Quality - Apple iPad Pro - 3840x2160 (4K), HEVC, 16 Mbit/s - AAC 160 "
                       "Kbit/s, 48 kHz"),
    };
    EXPECT_EQ(PresetDisplayTexts(), expected);
    for (int i = 0; i < PresetCount; ++i)
        EXPECT_EQ(PresetAt(i).displayText, expected.at(i)) << i;
}

// Rebuilds the full argument text expected for each H.264 preset and compares it character for
// character with BuildEncoderArguments. The encoder tuning in the middle comes from
// VideoEncoderOptions rather than being written out, so this test pins down everything around it.
TEST(Presets, ArgumentTextsAreExactForEveryPreset)
{
    const QString src = QStringLiteral("/home/user/Videos/holiday.avi");
    const QString dst = QStringLiteral("/home/user/Out/Converted-holiday.mp4");
    // The whole text for a source nobody has looked at, character for character: only the
    // profile, the level, the frame in the filter chain and the bit rates differ, and the
    // first preset has two blanks before the output path. The encoder's tuning is its own
    // function's.
    const auto text = [&](int preset, int level, int width, int height, qint64 videoBitRate,
                          const char* audioBitRate, const char* blanks) {
        // The lambda fills the VideoTarget the built text is expected to use for an unprobed
        // source: the preset's own profile flag and quality, the given frame box, 30 frames per
        // second and the video rate as the ceiling.
        const PresetQuality quality = QualityOfPreset(preset);
        VideoTarget target;
        target.highProfile = quality.highProfile;
        target.quality = quality.quality;
        target.width = width;
        target.height = height;
        target.frameRate = 30;
        target.bitRateCeiling = videoBitRate;
        target.level = level;
        QStringList tuning = VideoEncoderOptions(target);
        // Any tuning word holding a blank is wrapped in double quotes before the words are joined.
        // The expected text therefore carries such a value as one quoted argument.
        for (QString& word : tuning) {
            if (word.contains(QLatin1Char(' ')))
                word = QLatin1Char('"') + word + QLatin1Char('"');
        }
        // QString::arg fills the lowest remaining placeholder. The four single-argument calls take
        // %1 to %4 in turn, and the last three-argument call fills %5, %6 and %7, which is why the
        // profile is %7 though it comes first in the text. For text(2, 31, 1280, 720, 3000000,
        // "320000", " ") this gives -level 31, min(1280,iw), min(720,ih), -b:a 320000 and
        // "-threads 0" followed by one blank before the quoted output.
        return QStringLiteral(
                   "-y -strict experimental -max_alloc 536870912 -protocol_whitelist file "
                   "-format_whitelist "
                   "mov,matroska,avi,mpeg,mpegvideo,mpegts,asf,flv,rm,ogg,dv,mxf,srt,ass,webvtt "
                   "-i \"/home/user/Videos/holiday.avi\" -map 0:V:0 "
                   "-c:v libx264 -profile:v %7 -level %1 -pix_fmt yuv420p %2 -fpsmax 30 "
                   "-vf bwdif=mode=send_frame:parity=auto:deint=interlaced,"
                   "scale=trunc(iw*sar/2)*2:ih,setsar=1,scale=w='min(%3,iw)':h='min(%4,ih)':"
                   "force_original_aspect_ratio=decrease:force_divisible_by=2,setsar=1 "
                   "-map 0:a? -c:a aac -b:a %5 -ar 48000 -ac 2 -af aresample=async=1:first_pts=0 "
                   "-f mp4 -threads 0%6\"/home/user/Out/Converted-holiday.mp4\"")
            .arg(level)
            .arg(tuning.join(QLatin1Char(' ')))
            .arg(width)
            .arg(height)
            .arg(QLatin1String(audioBitRate), QLatin1String(blanks),
                 QLatin1String(quality.highProfile ? "high" : "main"));
    };
    // There is one entry per H.264 preset, in table order. Video rates are in bits per second, so
    // 3.5 Mbit/s is passed as 3500000. The last argument is exactly what stands between "-threads
    // 0" and the quoted output path.
    const QString expected[H264PresetCount] = {
        text(0, 40, 1920, 1080, 3500000, "160000", "  "),
        text(1, 40, 1920, 1080, 3500000, "160000", " "),
        text(2, 31, 1280, 720, 3000000, "320000", " "),
        text(3, 31, 1024, 768, 2500000, "160000", " "),
        text(4, 40, 1920, 1080, 2500000, "160000", " "),
        text(5, 31, 1280, 720, 2500000, "320000", " "),
    };
    // The second check gets its own failure message if a text starts with a blank, apart from the
    // whole-text comparison.
    for (int i = 0; i < H264PresetCount; ++i) {
        EXPECT_EQ(BuildEncoderArguments(i, src, dst), expected[i]) << "preset " << i;
        EXPECT_FALSE(BuildEncoderArguments(i, src, dst).startsWith(QLatin1Char(' ')));
    }
}

// Percent-sign text in either path must come through untouched. The source must appear verbatim in
// quotes right after -i and before -map, and the output verbatim in quotes at the very end.
TEST(Presets, PathsGoInWholeAndAreNeverSearched)
{
    struct Case {
        const char* what;
        QString source, dest;
    };
    // Each case puts percent-sign text where a substitution could catch it: names in upper, lower
    // or mixed case, the source's name inside the output path, and bare percent signs.
    const Case cases[] = {
        {"a source holding a placeholder of old", QStringLiteral("/v/%DEST%.avi"),
         QStringLiteral("/o/Converted-%DEST%.mp4")},
        {"in any letter case", QStringLiteral("/v/%dest% and %Source%.avi"),
         QStringLiteral("/o/Converted-x.mp4")},
        {"an output holding the source placeholder", QStringLiteral("/v/a.avi"),
         QStringLiteral("/o/%SOURCE%/Converted-a.mp4")},
        {"percent signs alone", QStringLiteral("/v/100%.avi"), QStringLiteral("/o/%%.mp4")},
    };
    for (const Case& c : cases) {
        // Preset 3 has a single blank after "-threads 0", which the endsWith check below spells
        // out.
        const QString text = BuildEncoderArguments(3, c.source, c.dest);
        EXPECT_TRUE(text.contains(QStringLiteral(" -i \"") + c.source + QStringLiteral("\" -map ")))
            << c.what << ": " << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("-threads 0 \"") + c.dest + QLatin1Char('"')))
            << c.what << ": " << text.toStdString();
    }
}

// Going by the cases, the output is the folder, "Converted-", and the source's file name with only
// its last extension dropped, then .mp4.
TEST(Presets, OutputPathIsConvertedDashTheNameWithoutExtensionInTheOutputFolder)
{
    struct Case {
        QString folder, source, expected;
    };
    // A trailing slash on the folder is not doubled. Only the last extension goes, so
    // clip.part1.mov keeps .part1. A name with no dot stays whole, and a dot in a folder name is
    // not an extension. A file named .avi leaves an empty name. The root folder gives
    // /Converted-a.mp4. Accents, blanks and wildcard characters pass through as they are.
    const Case cases[] = {
        {QStringLiteral("/home/user/Out"), QStringLiteral("/home/user/Videos/holiday.avi"),
         QStringLiteral("/home/user/Out/Converted-holiday.mp4")},
        {QStringLiteral("/home/user/Out/"), QStringLiteral("/home/user/Videos/holiday.avi"),
         QStringLiteral("/home/user/Out/Converted-holiday.mp4")},
        {QStringLiteral("/home/user/Out"), QStringLiteral("/v/clip.part1.mov"),
         QStringLiteral("/home/user/Out/Converted-clip.part1.mp4")},
        {QStringLiteral("/home/user/Out"), QStringLiteral("/v/noext"),
         QStringLiteral("/home/user/Out/Converted-noext.mp4")},
        {QStringLiteral("/home/user/Out"), QStringLiteral("/home/user/my.videos/clip"),
         QStringLiteral("/home/user/Out/Converted-clip.mp4")},
        {QStringLiteral("/home/user/Out"), QStringLiteral("/v/.avi"),
         QStringLiteral("/home/user/Out/Converted-.mp4")},
        {QStringLiteral("/"), QStringLiteral("/v/a.mp4"), QStringLiteral("/Converted-a.mp4")},
        // An MP4 source gets a new name, so it is never overwritten by its own output.
        {QStringLiteral("/v"), QStringLiteral("/v/a.mp4"), QStringLiteral("/v/Converted-a.mp4")},
        {QStringLiteral("/home/user/Vidéos convertis"), QStringLiteral("/v/été *?.avi"),
         QStringLiteral("/home/user/Vidéos convertis/Converted-été *?.mp4")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputPathForRow(c.folder, c.source), c.expected) << c.source.toStdString();

    // The example a user would check first: preset 2 on a file in a folder without a slash.
    const QString output = OutputPathForRow(QStringLiteral("/data/Out"),
                                            QStringLiteral("/home/user/Videos/holiday.avi"));
    EXPECT_EQ(output, QStringLiteral("/data/Out/Converted-holiday.mp4"));
    // The same output fed to preset 2 must show its 1280x720 frame box, constant-quality rate
    // control and 320000 audio rate, and end with that path quoted. The expected maxrate 2850000
    // is 0.95 times the 3000000 ceiling.
    const QString text = BuildEncoderArguments(2, QStringLiteral("/home/user/Videos/holiday.avi"), output);
    EXPECT_TRUE(text.contains(QStringLiteral("scale=w='min(1280,iw)':h='min(720,ih)'")));
    // 3 Mbit/s is the ceiling: a constant quality, its buffer's rate a little under it.
    EXPECT_TRUE(text.contains(QStringLiteral(" -crf 22 -maxrate 2850000 ")));
    EXPECT_TRUE(text.contains(QStringLiteral(" -b:a 320000 ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("-threads 0 \"/data/Out/Converted-holiday.mp4\"")));
}

// For a negative index, for PresetCount itself (one past the last) and for a far-off 1000, both
// PresetAt and BuildEncoderArguments must give exactly what preset 0 gives.
TEST(Presets, AnIndexOutsideTheTableMeansTheFirstPreset)
{
    for (int index : {-1, PresetCount, 1000}) {
        EXPECT_EQ(PresetAt(index).displayText, PresetAt(0).displayText) << index;
        EXPECT_EQ(BuildEncoderArguments(index, QStringLiteral("/a.avi"), QStringLiteral("/b.mp4")),
                  BuildEncoderArguments(0, QStringLiteral("/a.avi"), QStringLiteral("/b.mp4")))
            << index;
    }
}

TEST(Presets, HevcPresetsWriteTaggedHevcWithinTheirLevelForAnyInput)
{
    // Without a look at the source: HEVC Main tagged for the tablets' player, at most the
    // rate whose frames the level holds (the 4K frame at 60 would be beyond 5.0).
    struct Case {
        int preset;
        const char* level;
        const char* frameRate;
        const char* frame;
    };
    // Preset 6 is checked for a 1920x1080 box at up to 60 frames per second and level-idc 4.1, and
    // preset 7 for a 3840x2160 box capped at 30 and level-idc 5.0. The frame strings include the
    // scale filter's inner quotes, so they match only inside that filter.
    const Case cases[] = {{6, "level-idc=4.1", "-fpsmax 60 ", "min(1920,iw)':h='min(1080,ih)"},
                          {7, "level-idc=5.0", "-fpsmax 30 ", "min(3840,iw)':h='min(2160,ih)"}};
    for (const Case& c : cases) {
        const QString text =
            BuildEncoderArguments(c.preset, QStringLiteral("/a.avi"), QStringLiteral("/b.mp4"));
        // Each part carries its trailing blank, so "-profile:v main " cannot match a longer
        // profile name.
        for (const char* part : {"-c:v libx265 ", "-profile:v main ", "-pix_fmt yuv420p ",
                                 "-tag:v hvc1 ", c.level, c.frameRate, c.frame})
            EXPECT_TRUE(text.contains(QLatin1String(part)))
                << c.preset << " " << part << " in " << text.toStdString();
        // Any mention of the H.264 encoder fails, so the text must not name both encoders.
        EXPECT_FALSE(text.contains(QLatin1String("libx264"))) << c.preset;
    }
}
