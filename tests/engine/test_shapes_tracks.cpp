// Real conversions of what films, episodes and phone clips carry beside one picture and one
// sound: several audio languages, text subtitles inside and beside the file, bitmap subtitles
// forced and not, chapters and tags; and of what makes a file copy or keep its motion:
// streams that already play, frame rates from 24 to 60 and a variable-rate clip. Outputs are
// checked with ffprobe, subtitles by their text, burned-in subtitles by their pixels and
// motion by the output's frame timestamps.
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QStringEncoder>

#include "appsettings.h"
#include "commandline.h"
#include "enginetesting.h"
#include "medialook.h"
#include "outputcheck.h"
#include "plansummary.h"
#include "rowoutcome.h"
#include "shapetesting.h"
#include "streamplan.h"

namespace {

using namespace ShapeTesting;

constexpr double Seconds = 1.0;

class TrackConversion : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetAppFolder(BuildBinFolder()); }
    static void TearDownTestSuite() { SetAppFolder(QString()); }

    void SetUp() override { m_folder = NewFolder(QStringLiteral("tracks")); }
    QString path(const QString& name) const { return m_folder + QLatin1Char('/') + name; }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Looks at `source`, plans it, converts it through the real encoder front, and checks
    // the output against the plan as the batch does.
    StreamPlan convert(const QString& source, int preset = Preset1024, bool copy = true)
    {
        const MediaInfo info = ProbeMedia(source);
        EXPECT_TRUE(info.probed) << info.error.toStdString();
        const StreamPlan plan = PlanForSource(preset, source, info, copy);
        m_output = OutputPathForRow(m_folder, source);
        const Conversion run =
            Convert(BuildEncoderCommand(plan, source, m_output), source, m_output);
        EXPECT_EQ(run.exitCode, 0) << run.log.toStdString();
        EXPECT_EQ(ErrorFromLog(run.log), QString()) << run.log.toStdString();
        const MediaInfo output = ProbeMedia(m_output);
        EXPECT_EQ(CompareWithPlan(plan, output), QString());
        EXPECT_EQ(CheckOutput(output, plan, LastProgressSeconds(run.log)), OutputCheck::Good)
            << run.log.toStdString();
        return plan;
    }
    QString output() const { return m_output; }

    QString m_folder;
    QString m_output;
};

QStringList Sine(int frequency)
{
    return {"-f", "lavfi", "-i",
            QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2")
                .arg(frequency)
                .arg(Seconds)};
}

QStringList Values(const QList<QJsonObject>& streams, const char* kind,
                   const std::function<QString(const QJsonObject&)>& of)
{
    QStringList values;
    for (const QJsonObject& stream : streams) {
        if (stream.value("codec_type").toString() == QLatin1String(kind))
            values << of(stream);
    }
    return values;
}

QString Language(const QJsonObject& stream)
{
    return stream.value("tags").toObject().value("language").toString();
}

QString Flags(const QJsonObject& stream)
{
    const QJsonObject disposition = stream.value("disposition").toObject();
    return QStringLiteral("%1%2").arg(disposition.value("default").toInt() ? "d" : "-",
                                      disposition.value("forced").toInt() ? "f" : "-");
}

// ffprobe with the chapters too.
QJsonObject ProbeAll(const QString& file)
{
    QString text;
    RunProgram(SystemFfprobe(),
               {"-v", "error", "-print_format", "json", "-show_streams", "-show_format",
                "-show_chapters", file},
               &text);
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The text of the output's subtitle track `number`, as SubRip.
QString SubtitleText(const QString& file, int number)
{
    QString text;
    RunProgram(
        SystemFfmpeg(),
        {"-v", "error", "-i", file, "-map", QStringLiteral("0:s:%1").arg(number), "-f", "srt", "-"},
        &text);
    return text;
}

const QByteArray kSubRip =
    "1\n00:00:00,100 --> 00:00:00,800\nCaf\xc3\xa9 d\xc3\xa9j\xc3\xa0 vu, na\xc3\xafve\n\n";
const QString kAccented = QStringLiteral("Café déjà vu, naïve");

const QByteArray kAss =
    "[Script Info]\nScriptType: v4.00+\nPlayResX: 320\nPlayResY: 180\n\n[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
    "Alignment, MarginL, "
    "MarginR, MarginV, Encoding\nStyle: "
    "Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,"
    "100,100,0,0,1,1,0,2,10,10,10,1\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, "
    "MarginR, "
    "MarginV, Effect, Text\nDialogue: 0,0:00:00.10,0:00:00.80,Default,,0,0,0,,Bonjour \xc3\xa0 "
    "tous\n";

}  // namespace

// Two and three languages, the source's default or none; SubRip and ASS inside an MKV; the
// chapters and tags.
TEST_F(TrackConversion, EveryLanguageInOrderOneDefaultTextSubtitlesAndChapters)
{
    write(QStringLiteral("en.srt"), kSubRip);
    write(QStringLiteral("fr.ass"), kAss);
    write(QStringLiteral("meta.txt"),
          ";FFMETADATA1\ntitle=A Film\nshow=The Show\nencoder=old\n"
          "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=400\ntitle=Opening\n"
          "[CHAPTER]\nTIMEBASE=1/1000\nSTART=400\nEND=1000\ntitle=Caf\xc3\xa9\n");
    struct Case {
        const char* name;
        QStringList languages;
        int sourceDefault;  // -1: none marked
        QString expectedFlags;
    };
    const Case cases[] = {
        {"two.mkv", {"eng", "fre"}, -1, "d- --"},
        {"three.mkv", {"eng", "fre", "ger"}, 1, "-- d- --"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments = Picture(QStringLiteral("320x180"), Seconds);
        QStringList maps = {"-map", "0:v"};
        QStringList options;
        for (int i = 0; i < c.languages.size(); ++i) {
            arguments += Sine(300 + 100 * i);
            maps << "-map" << QStringLiteral("%1:a").arg(i + 1);
            options << QStringLiteral("-metadata:s:a:%1").arg(i)
                    << QStringLiteral("language=") + c.languages[i]
                    << QStringLiteral("-disposition:a:%1").arg(i)
                    << (i == c.sourceDefault ? "default" : "0");
        }
        const int inputs = int(c.languages.size()) + 1;
        arguments << "-i" << path("en.srt") << "-i" << path("fr.ass") << "-i" << path("meta.txt");
        maps << "-map" << QStringLiteral("%1:s").arg(inputs) << "-map"
             << QStringLiteral("%1:s").arg(inputs + 1) << "-map_metadata"
             << QString::number(inputs + 2) << "-map_chapters" << QString::number(inputs + 2);
        options << "-metadata:s:s:0"
                << "language=eng"
                << "-metadata:s:s:1"
                << "language=fre"
                << "-disposition:s:0"
                << "0"
                << "-disposition:s:1"
                << "forced";
        RunFfmpeg(arguments + maps + options + kQuickH264 + kAac
                  + QStringList{"-c:s", "copy", path(c.name)});
        ASSERT_FALSE(HasFatalFailure());

        const StreamPlan plan = convert(path(c.name));
        const QJsonObject probe = ProbeAll(output());
        const QList<QJsonObject> streams = StreamsOf(probe);
        EXPECT_EQ(Values(streams, "audio", Language), c.languages);
        EXPECT_EQ(Values(streams, "audio", Flags).join(' '), c.expectedFlags);
        EXPECT_EQ(Values(streams, "audio",
                         [](const QJsonObject& s) { return s.value("codec_name").toString(); }),
                  QStringList(c.languages.size(), QStringLiteral("aac")));
        EXPECT_EQ(Values(streams, "subtitle", Language), QStringList({"eng", "fre"}));
        EXPECT_EQ(Values(streams, "subtitle",
                         [](const QJsonObject& s) { return s.value("codec_name").toString(); }),
                  QStringList({"mov_text", "mov_text"}));
        // The forced one is shown by default; the muxer marks the first text track so too
        // when none is, which it does here only for a file without a forced one.
        EXPECT_EQ(Values(streams, "subtitle", Flags).last(), QStringLiteral("df"));
        EXPECT_TRUE(SubtitleText(output(), 0).contains(kAccented));
        EXPECT_TRUE(SubtitleText(output(), 1).contains(QStringLiteral("Bonjour à tous")));
        const QJsonArray chapters = probe.value("chapters").toArray();
        ASSERT_EQ(chapters.size(), 2);
        EXPECT_EQ(chapters[1].toObject().value("tags").toObject().value("title").toString(),
                  QStringLiteral("Café"));
        const QJsonObject tags = probe.value("format").toObject().value("tags").toObject();
        EXPECT_EQ(tags.value("title").toString(), QStringLiteral("A Film"));
        EXPECT_EQ(tags.value("show").toString(), QStringLiteral("The Show"));
        EXPECT_TRUE(plan.summary().contains(
            QStringLiteral("Subtitles: English, French forced · 2 chapters")))
            << plan.summary().toStdString();
        const QString holds = ContentsSummary(ProbeMedia(output()));
        EXPECT_TRUE(
            holds.contains(QStringLiteral("Subtitles: English, French forced · 2 chapters")))
            << holds.toStdString();
    }
}

// Subtitle files beside the video, in UTF-8 and in Windows-1252, read right; one that is no
// subtitle file is left out and the file still converts.
TEST_F(TrackConversion, SubtitleFilesBesideTheVideoInEitherCharacterSet)
{
    const QString video = path(QStringLiteral("Holiday.mkv"));
    RunFfmpeg(Picture(QStringLiteral("320x180"), Seconds) + Tone(Seconds) + kQuickH264 + kAac
              + QStringList{video});
    write(QStringLiteral("Holiday.en.srt"), kSubRip);
    write(QStringLiteral("Holiday.fr.forced.srt"),
          QString::fromUtf8(kSubRip).toLatin1());  // Windows-1252
    write(QStringLiteral("Holiday.de.srt"), "\x00\x01\x02 not subtitles");

    const StreamPlan plan = convert(video);
    const QList<QJsonObject> streams = StreamsOf(ProbeAll(output()));
    EXPECT_EQ(Values(streams, "subtitle", Language), QStringList({"eng", "fre"}));
    EXPECT_EQ(Values(streams, "subtitle", Flags).last(), QStringLiteral("df"));
    EXPECT_TRUE(SubtitleText(output(), 0).contains(kAccented))
        << SubtitleText(output(), 0).toStdString();
    EXPECT_TRUE(SubtitleText(output(), 1).contains(kAccented))
        << SubtitleText(output(), 1).toStdString();
    EXPECT_TRUE(plan.summary().contains(QStringLiteral("left out: Holiday.de.srt: ")))
        << plan.summary().toStdString();
}

// Subtitle files in the older code pages of their languages, and in UTF-8 and UTF-16, come
// out as the same text in the MP4, each labelled by its language.
TEST_F(TrackConversion, SubtitleFilesInEveryCodePageKeepTheirText)
{
    const QString video = path(QStringLiteral("Film.mkv"));
    RunFfmpeg(Picture(QStringLiteral("320x180"), Seconds) + Tone(Seconds) + kQuickH264 + kAac
              + QStringList{video});
    const auto subRip = [](const QString& line) {
        return QStringLiteral("1\n00:00:00,100 --> 00:00:00,800\n") + line + QStringLiteral("\n\n");
    };
    struct Case {
        const char* name;  // in name order, the order of the tracks
        const char* codec;
        QString line;
        const char* language;
    };
    const Case cases[] = {
        {"Film.de.srt", "UTF-8", QStringLiteral("Grüße aus Köln"), "ger"},
        {"Film.en.srt", "UTF-16LE", QStringLiteral("Naïve café, “quoted”"), "eng"},
        {"Film.fr.srt", "windows-1252", QStringLiteral("Ça a été déjà vu, à la fenêtre"), "fre"},
        {"Film.ru.srt", "windows-1251", QStringLiteral("Привет, мир"), "rus"},
        {"Film.zh.srt", "GB18030", QStringLiteral("你好，世界"), "chi"},
    };
    for (const Case& c : cases) {
        QByteArray bytes = QStringEncoder(c.codec).encode(subRip(c.line));
        if (QLatin1String(c.codec) == QLatin1String("UTF-16LE"))
            bytes.prepend("\xFF\xFE");
        write(QLatin1String(c.name), bytes);
    }

    convert(video);
    const QList<QJsonObject> streams = StreamsOf(ProbeAll(output()));
    QStringList languages;
    for (const Case& c : cases)
        languages << QLatin1String(c.language);
    EXPECT_EQ(Values(streams, "subtitle", Language), languages);
    for (int track = 0; track < int(std::size(cases)); ++track) {
        const QString text = SubtitleText(output(), track);
        EXPECT_TRUE(text.contains(cases[track].line))
            << cases[track].name << ": " << text.toStdString();
    }
}

// A picture whose frames cannot fit its length at its frame rate reads back incomplete,
// whatever the container says: 150 frames of a 6-second copy squeezed into a moment, the
// track short with them or its last frame stretched to the end.
TEST_F(TrackConversion, FramesSqueezedIntoAMomentReadBackIncomplete)
{
    const QString good = path(QStringLiteral("good.mp4"));
    RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=6", "-f", "lavfi", "-i",
               "sine=duration=6", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", good});
    const StreamPlan plan = PlanStreams(Preset1024, ProbeMedia(good), {}, true);
    EXPECT_EQ(CheckOutput(ProbeMedia(good), plan, 6.0), OutputCheck::Good);
    struct Case {
        const char* name;
        const char* timestamps;
    };
    const Case cases[] = {
        {"squeezed.mp4", "setts=ts=N"},
        {"stretched.mp4", "setts=ts=N:duration=if(eq(N\\,149)\\,76000\\,1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString squeezed = path(QLatin1String(c.name));
        RunFfmpeg({"-i", good, "-c", "copy", "-bsf:v", QLatin1String(c.timestamps), squeezed});
        const MediaInfo output = ProbeMedia(squeezed);
        ASSERT_TRUE(output.probed) << output.error.toStdString();
        EXPECT_EQ(CheckOutput(output, plan, 6.0), OutputCheck::Incomplete);
    }
}

// A DVD bitmap subtitle: forced, it is drawn into the picture at its time and nowhere else;
// not forced, it is left out with the reason. Neither reaches the MP4 as a track.
TEST_F(TrackConversion, BitmapSubtitlesAreBurnedInWhenForcedElseLeftOut)
{
    const QString spumux = QStandardPaths::findExecutable(QStringLiteral("spumux"));
    ASSERT_FALSE(spumux.isEmpty()) << "spumux (Debian's dvdauthor) makes the bitmap subtitles";
    // A white box shown from 0.5 s to 1.2 s at (260, 480) of a PAL picture.
    RunFfmpeg({"-f", "lavfi", "-i", "color=c=white:s=200x60,format=rgba", "-frames:v", "1",
               path("box.png")});
    RunFfmpeg({"-f", "lavfi", "-i", "color=black:s=720x576:r=25:d=2", "-c:v", "mpeg2video", "-f",
               "dvd", path("base.mpg")});
    write(QStringLiteral("spu.xml"),
          "<subpictures format=\"PAL\"><stream><spu start=\"00:00:00.50\" end=\"00:00:01.20\" "
          "image=\""
              + path("box.png").toUtf8()
              + "\" xoffset=\"260\" yoffset=\"480\"/></stream></subpictures>");
    QProcess mux;
    mux.setStandardInputFile(path("base.mpg"));
    mux.setStandardOutputFile(path("subtitled.mpg"));
    mux.start(spumux, {"-s0", path("spu.xml")});
    ASSERT_TRUE(mux.waitForFinished(60000));
    ASSERT_EQ(mux.exitCode(), 0) << mux.readAllStandardError().toStdString();
    for (const char* name : {"forced.mkv", "plain.mkv"}) {
        const bool forced = QLatin1String(name) == QLatin1String("forced.mkv");
        RunFfmpeg({"-fflags", "+genpts", "-i", path("subtitled.mpg"), "-map", "0:v", "-map", "0:s",
                   "-c:v", "mpeg2video", "-q:v", "5", "-c:s", "copy", "-metadata:s:s:0",
                   "language=fre", "-disposition:s:0", forced ? "forced" : "0", path(name)});
    }
    ASSERT_FALSE(HasFatalFailure());

    // The box's place, at times before, during and after it.
    const auto brightness = [](const QString& file, double at) {
        QString log;
        RunProgram(SystemFfmpeg(),
                   {"-ss", QString::number(at), "-i", file, "-frames:v", "1", "-vf",
                    "crop=180:40:270:490,signalstats,metadata=print:key=lavfi.signalstats.YAVG",
                    "-f", "null", "-"},
                   &log);
        return QRegularExpression(QStringLiteral("YAVG=([0-9.]+)"))
            .match(log)
            .captured(1)
            .toDouble();
    };
    const StreamPlan burned = convert(path("forced.mkv"));
    EXPECT_TRUE(burned.summary().contains(QStringLiteral("French forced (burned in)")))
        << burned.summary().toStdString();
    EXPECT_EQ(KindsOf(Probe(output())), kVideoOnly);
    EXPECT_LT(brightness(output(), 0.2), 40);
    EXPECT_GT(brightness(output(), 0.8), 200);
    EXPECT_LT(brightness(output(), 1.6), 40);

    const StreamPlan plain = convert(path("plain.mkv"));
    EXPECT_TRUE(plain.summary().contains(
        QStringLiteral("left out: French subtitles: bitmap subtitles don't play on the tablet")))
        << plain.summary().toStdString();
    EXPECT_EQ(KindsOf(Probe(output())), kVideoOnly);
    EXPECT_LT(brightness(output(), 0.8), 40);
}

// Frame rates up to 30 keep every frame at its time; 50 and 60 are halved exactly; a
// variable-rate clip keeps its rhythm. Each source is MPEG-4 Part 2, so it is encoded.
TEST_F(TrackConversion, MotionKeepsItsTiming)
{
    const auto times = [](const QString& file) {
        QString text;
        RunProgram(SystemFfprobe(),
                   {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time",
                    "-of", "csv=p=0", file},
                   &text);
        QList<double> list;
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            list << line.toDouble();
        std::sort(list.begin(), list.end());
        return list;
    };
    struct Case {
        const char* name;
        QString filter;  // how the source's frames are timed
        int rate;
        int keepEvery;  // every frame (1), every second (2)
    };
    const Case cases[] = {
        {"24.mkv", QString(), 24, 1},
        {"25.mkv", QString(), 25, 1},
        {"30.mkv", QString(), 30, 1},
        {"50.mkv", QString(), 50, 2},
        {"60.mkv", QString(), 60, 2},
        // A phone's variable rate: 30 a second, then a stretch of 15, then 30 again.
        {"variable.mkv",
         QStringLiteral("setpts='if(lt(N,10),N/30,if(lt(N,16),(10+(N-10)*2)/30,(22+N-16)/30))/TB'"),
         30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments = Picture(QStringLiteral("160x90"), 0.8, c.rate);
        if (!c.filter.isEmpty())
            arguments << "-vf" << c.filter << "-fps_mode"
                      << "vfr";
        RunFfmpeg(arguments + QStringList{"-c:v", "mpeg4", "-q:v", "5", path(c.name)});
        const QList<double> source = times(path(c.name));
        convert(path(c.name));
        const QList<double> converted = times(output());
        ASSERT_FALSE(source.isEmpty());
        QList<double> expected;
        for (qsizetype i = 0; i < source.size(); i += c.keepEvery)
            expected << source[i] - source[0];
        ASSERT_EQ(converted.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(converted[i] - converted[0], expected[i], 0.0015) << "frame " << i;
    }
}

// A picture that plays is copied bit for bit, tagged avc1, while its sound is converted; with
// copying off both are encoded. A portrait picture too large is fitted upright.
TEST_F(TrackConversion, APlayablePictureIsCopiedWithItsSoundConverted)
{
    const QString phone = path(QStringLiteral("phone.mkv"));
    RunFfmpeg(Picture(QStringLiteral("320x180"), Seconds) + Tone(Seconds)
              + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-profile:v", "baseline",
                            "-pix_fmt", "yuv420p", "-c:a", "ac3", phone});
    const auto videoHash = [](const QString& file) {
        QString text;
        RunProgram(SystemFfmpeg(),
                   {"-v", "error", "-i", file, "-map", "0:v", "-c", "copy", "-bsf:v",
                    "h264_mp4toannexb", "-f", "hash", "-"},
                   &text);
        return text.trimmed();
    };
    const StreamPlan copied = convert(phone, Preset1024, true);
    EXPECT_EQ(copied.video.action, StreamAction::Copy);
    EXPECT_TRUE(copied.summary().startsWith(QStringLiteral("Video copied · ")))
        << copied.summary().toStdString();
    QJsonObject probe = Probe(output());
    EXPECT_EQ(VideoOf(probe).value("codec_tag_string").toString(), QStringLiteral("avc1"));
    EXPECT_EQ(videoHash(output()), videoHash(phone));
    const QList<QJsonObject> streams = StreamsOf(probe);
    EXPECT_EQ(Values(streams, "audio",
                     [](const QJsonObject& s) {
                         return s.value("codec_name").toString()
                                + s.value("sample_rate").toString();
                     }),
              QStringList{QStringLiteral("aac48000")});

    const StreamPlan encoded = convert(phone, Preset1024, false);
    EXPECT_EQ(encoded.video.action, StreamAction::Convert);
    EXPECT_NE(videoHash(output()), videoHash(phone));
    EXPECT_EQ(VideoOf(Probe(output())).value("profile").toString(), QStringLiteral("Main"));

    const QString tall = path(QStringLiteral("tall.mkv"));
    RunFfmpeg(Picture(QStringLiteral("1080x1920"), 0.2)
              + QStringList{"-c:v", "mpeg4", "-q:v", "8", tall});
    convert(tall, 2);
    const QJsonObject picture = VideoOf(Probe(output()));
    EXPECT_EQ(picture.value("width").toInt(), 720);
    EXPECT_EQ(picture.value("height").toInt(), 1280);
    EXPECT_EQ(picture.value("level").toInt(), 31);
}

// The window's setting and the command line's flag both turn copying off; the setting is on
// until it is stored off.
TEST(CopySetting, OnByDefaultStoredAndTurnedOffByTheFlag)
{
    EXPECT_FALSE(StoredCopyStreams().has_value());
    StoreCopyStreams(false);
    EXPECT_EQ(StoredCopyStreams(), std::optional<bool>(false));
    StoreCopyStreams(true);
    EXPECT_EQ(StoredCopyStreams(), std::optional<bool>(true));
    EXPECT_FALSE(ParseCommandLine({"convert", "a.mkv"}).alwaysEncode);
    EXPECT_TRUE(ParseCommandLine({"convert", "--always-encode", "a.mkv"}).alwaysEncode);
}
