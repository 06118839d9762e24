// The encoder front's translation of the older FFmpeg dialect, compared list by list.
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "argumenttranslation.h"
#include "encodercommand.h"
#include "plantesting.h"
#include "presets.h"

namespace {

using Arguments = std::vector<std::string>;

// Arguments written as one text, split at blanks (rows never hold a blank inside one).
Arguments words(const QString& text)
{
    // Splits at single blanks and drops empty pieces, so doubled or trailing blanks vanish; an
    // argument with a blank inside cannot be written this way, which is why paths holding one are
    // pushed separately.
    Arguments arguments;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        arguments.push_back(word.toStdString());
    return arguments;
}

// The translator works on std::string lists, so the engine's QStringList is converted through
// UTF-8 before its arguments are checked.
Arguments toStd(const QStringList& list)
{
    Arguments arguments;
    for (const QString& item : list)
        arguments.push_back(item.toStdString());
    return arguments;
}

// The one -x264-params the translation builds from a preset's old x264 options, in their order:
// -b-pyramid 1 becomes b-pyramid=strict, -wpredp weightp, -me_method me, the -partitions flags
// i4x4,p8x8,b8x8, -bf bframes, -refs ref, -subq subme, -me_range merange, -keyint_min min-keyint;
// -brd_scale and -qscale leave no trace.
const QString kX264Settings = QStringLiteral(
    "-x264-params b-pyramid=strict:weightp=1:mixed-refs=1:me=umh:partitions=i4x4,p8x8,b8x8:"
    "bframes=3:ref=2:trellis=2:subme=7:merange=16:min-keyint=25:qcomp=0.6");

TEST(ArgumentTranslation, EveryPresetBecomesTheCurrentForm)
{
    const QString source = QStringLiteral("/home/user/Videos/holiday trip.avi");
    const QString dest = QStringLiteral("/home/user/Out/Converted-holiday trip.mp4");
    for (int index = 0; index < H264PresetCount; ++index) {
        // Tags every failure inside the loop with the preset index it happened for.
        SCOPED_TRACE(index);
        const Preset& preset = PresetAt(index);
        // The presets' arguments as the engine wrote them before it wrote today's options
        // itself, as scripts of that time still call the front with them.
        const QString frame = QStringLiteral("%1:%2").arg(preset.width).arg(preset.height);
        // Six decimals as the old form wrote them, e.g. 25 gives "25.000000"; the translation
        // passes -r through untouched, so the same text is expected.
        const QString rate = QString::number(double(preset.frameRate), 'f', 6);
        const QString videoBitRate = QString::number(preset.videoBitRate);
        const QString audioBitRate = QString::number(preset.audioBitRate);
        // Presets 1080 lines high use level 40, all others 31; -level too is expected unchanged.
        const QString level = preset.height == 1080 ? QStringLiteral("40") : QStringLiteral("31");
        // The source and destination hold a blank, so they are pushed whole instead of going
        // through words.
        Arguments old = words(QStringLiteral("-y -strict experimental -i"));
        old.push_back(source.toStdString());
        // Multi-argument arg fills the markers by number, %1 the level through %5 the audio bit
        // rate, replacing both %3 with the frame; text put in is not scanned again.
        const Arguments oldRest = words(
            QStringLiteral(
                "-map 0:V:0 -map 0:a:0? -ss 0.00 -vcodec libx264 -preset faster -profile:v main "
                "-level %1 "
                "-pix_fmt yuv420p -b-pyramid 1 -wpredp 1 -mixed-refs 1 -me_method umh "
                "-partitions +parti4x4+partp8x8+partb8x8 -bf 3 -refs 2 -trellis 2 -subq 7 "
                "-brd_scale 1 "
                "-me_range 16 -qscale 5 -keyint_min 25 -qcomp 0.6 -r %2 "
                "-vf bwdif=mode=send_frame:parity=auto:deint=interlaced,scale=trunc(iw*sar/2)*2:ih,"
                "setsar=1,scale=%3:force_original_aspect_ratio=decrease:force_divisible_by=2,"
                "pad=%3:(ow-iw)/2:(oh-ih)/2,setsar=1 -b:v %4 -acodec libvo_aacenc -b:a %5 -ar "
                "48000 "
                "-ac 2 -f mp4 -async 1 -threads 0")
                .arg(level, rate, frame, videoBitRate, audioBitRate));
        old.insert(old.end(), oldRest.begin(), oldRest.end());
        old.push_back(dest.toStdString());
        const Arguments translated = EncoderFront::TranslateArguments(old);

        Arguments expected = words(QStringLiteral("-y -strict experimental -i"));
        expected.push_back(source.toStdString());
        // Compared with the old list: the x264 options collapse into one -x264-params where the
        // first of them stood, libvo_aacenc becomes aac, and -async 1 becomes an aresample filter
        // at its own place before -threads; everything else stays, -level included (filled from %6
        // because it is the sixth argument).
        const Arguments rest = words(
            QStringLiteral("-map 0:V:0 -map 0:a:0? -ss 0.00 -vcodec libx264 -preset faster "
                           "-profile:v main -level %6 -pix_fmt yuv420p %1 -r %2 -vf %3 -b:v %4 "
                           "-acodec aac -b:a %5 -ar 48000 -ac 2 -f mp4 "
                           "-af aresample=async=1:first_pts=0 -threads 0")
                .arg(kX264Settings, rate,
                     QStringLiteral("bwdif=mode=send_frame:parity=auto:deint=interlaced,"
                                    "scale=trunc(iw*sar/2)*2:ih,setsar=1,scale=%1:"
                                    "force_original_aspect_ratio=decrease:force_divisible_by=2,"
                                    "pad=%1:(ow-iw)/2:(oh-ih)/2,setsar=1")
                         .arg(frame),
                     videoBitRate, audioBitRate, level));
        expected.insert(expected.end(), rest.begin(), rest.end());
        expected.push_back(dest.toStdString());
        EXPECT_EQ(translated, expected);
    }
}

TEST(ArgumentTranslation, NoPresetKeepsAnOptionNewerFfmpegLacks)
{
    // Options and values that FFmpeg 7 and later refuse, or that name an encoder FFmpeg no
    // longer has.
    const QStringList gone = {"-me_method", "-partitions", "-subq", "-wpredp", "-brd_scale",
                              "-async", "-b-pyramid", "-mixed-refs", "libvo_aacenc"};
    // Unlike the test above, this looks at the engine's own arguments, built for every index up to
    // PresetCount.
    for (int index = 0; index < PresetCount; ++index) {
        SCOPED_TRACE(index);
        // The engine's own arguments reach FFmpeg untranslated: they must hold none either.
        const Arguments own = toStd(
            BuildEncoderCommand(index, QStringLiteral("/in/a.avi"), QStringLiteral("/out/b.mp4"))
                .arguments);
        for (const std::string& argument : own) {
            // An argument counts only when it equals a listed word exactly; the "+part" check
            // below also catches a partitions value in the flag form whatever surrounds it.
            EXPECT_FALSE(gone.contains(QString::fromStdString(argument))) << argument;
            EXPECT_EQ(argument.find("+part"), std::string::npos) << argument;
        }
    }
}

// name labels a row in failure messages through SCOPED_TRACE; given and expected are
// blank-separated argument lists.
struct Row {
    const char* name;
    QString given;
    QString expected;
};

TEST(ArgumentTranslation, Table)
{
    // Cases worth tracing: "-bf 3 -refs 2 -x264-params bframes=1" yields
    // "bframes=3:ref=2:bframes=1", the given settings behind, so x264's later value wins; "-refs
    // -1" alone leaves no -x264-params at all; "-async 1000" before the input reaches both
    // outputs; and values after -i or -metadata are never read as options.
    const Row rows[] = {
        {"a list in today's form passes unchanged",
         "-y -i in.mkv -c:v libx264 -preset fast -crf 20 -c:a aac -b:a 128k out.mp4",
         "-y -i in.mkv -c:v libx264 -preset fast -crf 20 -c:a aac -b:a 128k out.mp4"},
        {"another video encoder keeps its own options; only the audio encoder name changes",
         "-i in.avi -vcodec mpeg4 -bf 2 -brd_scale 1 -qscale 5 -acodec libvo_aacenc out.avi",
         "-i in.avi -vcodec mpeg4 -bf 2 -brd_scale 1 -qscale 5 -acodec aac out.avi"},
        {"-c:a and per-stream forms name the audio encoder too",
         "-i in -c:a:0 libvo_aacenc -codec:a libvo_aacenc out.mp4",
         "-i in -c:a:0 aac -codec:a aac out.mp4"},
        {"values that look like legacy options stay values",
         "-i -async -vcodec libx264 -metadata -bf -metadata:s:v -subq /out/-refs.mp4",
         "-i -async -vcodec libx264 -metadata -bf -metadata:s:v -subq /out/-refs.mp4"},
        {"options without a value do not swallow the next option",
         "-y -nostdin -hide_banner -i in -vcodec libx264 -an -bf 3 -shortest out.mp4",
         "-y -nostdin -hide_banner -i in -vcodec libx264 -an -x264-params bframes=3 -shortest "
         "out.mp4"},
        {"each output is translated by its own encoder",
         "-i in -vcodec mpeg4 -bf 2 a.avi -vcodec libx264 -bf 2 b.mp4",
         "-i in -vcodec mpeg4 -bf 2 a.avi -vcodec libx264 -x264-params bframes=2 b.mp4"},
        {"a given -x264-params is merged, behind, so it still wins",
         "-i in -vcodec libx264 -bf 3 -refs 2 -x264-params bframes=1 out.mp4",
         "-i in -vcodec libx264 -x264-params bframes=3:ref=2:bframes=1 out.mp4"},
        {"names and numbers of the old choices",
         "-i in -vcodec libx264 -b-pyramid normal -wpredp smart -me_method epzs "
         "-mixed-refs false out.mp4",
         "-i in -vcodec libx264 -x264-params b-pyramid=normal:weightp=2:me=dia:mixed-refs=0 "
         "out.mp4"},
        {"-1 and auto leave x264's own default",
         "-i in -vcodec libx264 -refs -1 -mixed-refs auto -bf 2 out.mp4",
         "-i in -vcodec libx264 -x264-params bframes=2 out.mp4"},
        {"only defaults asked for: the options simply go",
         "-i in -vcodec libx264 -refs -1 out.mp4",
         "-i in -vcodec libx264 out.mp4"},
        {"partitions in the flag form, the list form and all",
         "-i in -vcodec libx264 -partitions +parti8x8+partp4x4 out1.mp4 "
         "-vcodec libx264 -partitions all,-p4x4 out2.mp4 "
         "-vcodec libx264 -partitions -parti4x4 out3.mp4",
         "-i in -vcodec libx264 -x264-params partitions=i8x8,p4x4 out1.mp4 "
         "-vcodec libx264 -x264-params partitions=i4x4,i8x8,p8x8,b8x8 out2.mp4 "
         "-vcodec libx264 -x264-params partitions=none out3.mp4"},
        {"values outside the dialect pass through for FFmpeg to judge",
         "-i in -vcodec libx264 -me_method zero -subq 7:threads=1 -partitions +partx9 out.mp4",
         "-i in -vcodec libx264 -me_method zero -subq 7:threads=1 -partitions +partx9 out.mp4"},
        {"-qscale stays when the audio encoder may use it",
         "-i in -vcodec libx264 -qscale 5 -acodec libmp3lame out.mp4",
         "-i in -vcodec libx264 -qscale 5 -acodec libmp3lame out.mp4"},
        {"-async joins the output's audio filters, after them",
         "-i in -af volume=2 -async 1 out.mp4",
         "-i in -af volume=2,aresample=async=1:first_pts=0 out.mp4"},
        {"-async is global: given before the input it reaches every output",
         "-async 1000 -i in a.mp4 b.mp4",
         "-i in -af aresample=async=1000:first_pts=0 a.mp4 -af aresample=async=1000:first_pts=0 "
         "b.mp4"},
        {"-async without audio, or with 0, has nothing to do",
         "-i in -an -async 1 a.mp4 -async 0 b.mp4",
         "-i in -an a.mp4 b.mp4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both sides go through words, so a row cannot hold an argument with a blank inside; that
        // case has a test of its own below.
        EXPECT_EQ(EncoderFront::TranslateArguments(words(row.given)), words(row.expected));
    }
}

TEST(ArgumentTranslation, PathsWithBlanksAndOddCharactersStayWhole)
{
    // The paths hold " -async 1 " and " -bf 2" inside one argument, plus a double quote; they must
    // come out whole and untouched while the real -bf 3 and the encoder name around them are
    // translated.
    const Arguments given = {"-i", "/v/my -async 1 clip.avi", "-vcodec", "libx264", "-bf", "3",
                             "-acodec", "libvo_aacenc", "/o/Converted-\"x\" -bf 2.mp4"};
    const Arguments expected = {"-i", "/v/my -async 1 clip.avi", "-vcodec", "libx264",
                                "-x264-params", "bframes=3", "-acodec", "aac",
                                "/o/Converted-\"x\" -bf 2.mp4"};
    EXPECT_EQ(EncoderFront::TranslateArguments(given), expected);
}

} // namespace
