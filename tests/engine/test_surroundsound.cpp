// A film's sound through whole batches with the real encoder front and FFmpeg: a surround
// source keeps a surround track after its stereo one (copied when it is AC-3 within the
// tablets' limits, else AC-3 encoded, 7.1 folded into 5.1), and with loudness evened out a
// loud and a quiet clip come out at the same loudness. The decision itself, the measure's
// reading and the first pass's failures and Stop without a real source of that kind.
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "enginetesting.h"
#include "loudness.h"
#include "outputcheck.h"
#include "streamplan.h"

using namespace EngineTesting;

namespace {

// One sound stream of a film the test makes: its layout, its codec and bit rate, its language
// and how loud it is (the amplitude of its tones).
struct Sound {
    QString layout;
    QString codec;
    QString bitRate;
    QString language = QStringLiteral("eng");
    double amplitude = 0.2;
};

int channelsOf(const QString& layout)
{
    if (layout == QLatin1String("mono"))
        return 1;
    if (layout == QLatin1String("stereo"))
        return 2;
    if (layout == QLatin1String("5.1"))
        return 6;
    return 8;  // 7.1
}

// What one output track is.
struct Track {
    QString codec;
    int channels = 0;
    bool isDefault = false;
    QString language;
    qint64 bitRate = 0;
};

class SurroundBatchTest : public EngineTest {
public:
    // The plan each row was given, as the row's tooltip shows it.
    class View : public RecordingView {
    public:
        std::map<int, QString> plans;
        void rowContents(int row, const QString& plan, const QString&) override
        {
            plans[row] = plan;
        }
    };
    View view;

    void SetUp() override
    {
        EngineTest::SetUp();
        m_files = TestSupport::NewFolder(QStringLiteral("films"));
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
    }

    // A film of `seconds` with a small picture and `sounds`, each a chord of tones (one
    // frequency per channel, so no channel is silent), in a Matroska file unless told.
    QString addFilm(const QString& name, const QList<Sound>& sounds, double seconds = 2.0,
                    const QString& extension = QStringLiteral(".mkv"))
    {
        const QString path = m_files + QLatin1Char('/') + name + extension;
        const QString length = QString::number(seconds);
        QStringList args{
            QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
            QStringLiteral("error"),        QStringLiteral("-y"),
            QStringLiteral("-f"),           QStringLiteral("lavfi"),
            QStringLiteral("-t"),           length,
            QStringLiteral("-i"),           QStringLiteral("testsrc=size=160x120:rate=25")};
        for (const Sound& sound : sounds) {
            QStringList tones;
            for (int c = 0; c < channelsOf(sound.layout); ++c)
                tones << QStringLiteral("%1*sin(2*PI*%2*t)").arg(sound.amplitude).arg(300 + 70 * c);
            args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-t")
                 << length << QStringLiteral("-i")
                 << QStringLiteral("aevalsrc=%1:c=%2:s=48000")
                        .arg(tones.join(QLatin1Char('|')), sound.layout);
        }
        args << QStringLiteral("-map") << QStringLiteral("0:v") << QStringLiteral("-c:v")
             << QStringLiteral("mpeg4");
        for (int i = 0; i < sounds.size(); ++i) {
            const QString n = QString::number(i);
            args << QStringLiteral("-map") << QStringLiteral("%1:a").arg(i + 1)
                 << QStringLiteral("-c:a:") + n << sounds[i].codec
                 << QStringLiteral("-metadata:s:a:") + n
                 << QStringLiteral("language=") + sounds[i].language;
            if (!sounds[i].bitRate.isEmpty())
                args << QStringLiteral("-b:a:") + n << sounds[i].bitRate;
        }
        args << path;
        QString output;
        EXPECT_EQ(TestSupport::RunProgram(TestSupport::SystemFfmpeg(), args, &output), 0)
            << output.toStdString();
        view.rows << path;
        return path;
    }

    QString outputOf(const QString& source) const
    {
        return view.outputFolder + QStringLiteral("/Converted-")
               + QFileInfo(source).completeBaseName() + QStringLiteral(".mp4");
    }

    static QList<Track> audioTracks(const QString& path)
    {
        QList<Track> tracks;
        const QJsonObject probe = TestSupport::Probe(path);
        for (const QJsonValue& value : probe.value(QStringLiteral("streams")).toArray()) {
            const QJsonObject stream = value.toObject();
            if (stream.value(QStringLiteral("codec_type")).toString() != QLatin1String("audio"))
                continue;
            Track track;
            track.codec = stream.value(QStringLiteral("codec_name")).toString();
            track.channels = stream.value(QStringLiteral("channels")).toInt();
            track.isDefault = stream.value(QStringLiteral("disposition"))
                                  .toObject()
                                  .value(QStringLiteral("default"))
                                  .toInt()
                              == 1;
            track.language = stream.value(QStringLiteral("tags"))
                                 .toObject()
                                 .value(QStringLiteral("language"))
                                 .toString();
            track.bitRate = stream.value(QStringLiteral("bit_rate")).toString().toLongLong();
            tracks << track;
        }
        return tracks;
    }

    // Integrated loudness and true peak of the output's audio track `track`, by FFmpeg's own
    // EBU R128 meter.
    static std::pair<double, double> loudnessOf(const QString& path, int track)
    {
        QString log;
        const int code = TestSupport::RunProgram(
            TestSupport::SystemFfmpeg(),
            {QStringLiteral("-hide_banner"), QStringLiteral("-nostats"), QStringLiteral("-i"), path,
             QStringLiteral("-map"), QStringLiteral("0:a:%1").arg(track), QStringLiteral("-af"),
             QStringLiteral("ebur128=peak=true"), QStringLiteral("-f"), QStringLiteral("null"),
             QStringLiteral("-")},
            &log);
        EXPECT_EQ(code, 0) << log.toStdString();
        const QString summary = log.mid(log.lastIndexOf(QStringLiteral("Summary:")));
        static const QRegularExpression integrated(QStringLiteral("I:\\s+(-?[0-9.]+) LUFS"));
        static const QRegularExpression peak(QStringLiteral("Peak:\\s+(-?[0-9.]+) dBFS"));
        return {integrated.match(summary).captured(1).toDouble(),
                peak.match(summary).captured(1).toDouble()};
    }

    QString m_files;
};

// Each kind of source in one batch: the stereo track first and the only default, then the
// surround track of the same language; a stereo source gets no second track.
TEST_F(SurroundBatchTest, EachSurroundStreamGetsAStereoTrackThenItsSurroundTrack)
{
    const ProgramFolder program = ProgramFolder::real();
    struct Case {
        const char* what;
        QList<Sound> sounds;
        QList<Track> expected;  // codec, channels, default, language, bit rate (0: any)
        const char* plan;
    };
    const QString ac3 = QStringLiteral("ac3");
    const QString aac = QStringLiteral("aac");
    const Case cases[] = {
        {"5.1 AC-3, copied",
         {{"5.1", ac3, "448k"}},
         {{aac, 2, true, "eng"}, {ac3, 6, false, "eng", 448000}},
         "Audio: English (default), English 5.1 · audio converted: English coded as ac3"},
        {"5.1 AAC, encoded as AC-3",
         {{"5.1", aac, "384k"}},
         {{aac, 2, true, "eng"}, {ac3, 6, false, "eng", 640000}},
         "English 5.1 aac, not AC-3"},
        {"7.1, folded into 5.1",
         {{"7.1", QStringLiteral("flac"), ""}},
         {{aac, 2, true, "eng"}, {ac3, 6, false, "eng", 640000}},
         "Audio: English (default), English 5.1 ·"},
        {"stereo, no second track",
         {{"stereo", ac3, "192k"}},
         {{aac, 2, true, "eng"}},
         "Audio: English ·"},
        {"two languages, each 5.1",
         {{"5.1", ac3, "448k", "eng"}, {"5.1", ac3, "448k", "fre"}},
         {{aac, 2, true, "eng"},
          {ac3, 6, false, "eng", 448000},
          {aac, 2, false, "fre"},
          {ac3, 6, false, "fre", 448000}},
         "Audio: English (default), English 5.1, French, French 5.1"},
    };
    for (const Case& c : cases)
        addFilm(QString::fromLatin1(c.what).section(QLatin1Char(','), 0, 0), c.sounds);

    ConvertBatch(view);

    for (int row = 0; row < int(std::size(cases)); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(view.lastStatus(row), QStringLiteral("Converted"));
        EXPECT_TRUE(view.plans[row].contains(QString::fromUtf8(c.plan)))
            << view.plans[row].toStdString();
        const QList<Track> tracks = audioTracks(outputOf(view.rows.at(row)));
        ASSERT_EQ(tracks.size(), c.expected.size());
        for (qsizetype i = 0; i < tracks.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tracks[i].codec, c.expected[i].codec);
            EXPECT_EQ(tracks[i].channels, c.expected[i].channels);
            EXPECT_EQ(tracks[i].isDefault, c.expected[i].isDefault);
            EXPECT_EQ(tracks[i].language, c.expected[i].language);
            if (c.expected[i].bitRate > 0) {
                EXPECT_EQ(tracks[i].bitRate, c.expected[i].bitRate);
            }
        }
    }
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
}

// Turned off, a surround source gets its stereo track alone, and copied video with it goes
// through the remuxer no more than before: the stereo track is encoded.
TEST_F(SurroundBatchTest, TurnedOffTheSurroundSourceGetsItsStereoTrackOnly)
{
    const ProgramFolder program = ProgramFolder::real();
    view.audio.keepSurround = false;
    const QString film = addFilm(QStringLiteral("film"), {{"5.1", QStringLiteral("ac3"), "448k"}});
    ConvertBatch(view);
    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    const QList<Track> tracks = audioTracks(outputOf(film));
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks[0].codec, QStringLiteral("aac"));
    EXPECT_EQ(tracks[0].channels, 2);
    EXPECT_TRUE(view.plans[0].contains(QString::fromUtf8("Audio: English ·")));
}

// A loud and a quiet clip, and a 5.1 film, with loudness evened out: every track comes out
// within 1 LU of the target with its true peak under the target's. The clips' AAC would be
// copied otherwise; the plan says it is encoded instead.
TEST_F(SurroundBatchTest, LoudAndQuietSoundComeOutAtTheSameLoudness)
{
    const ProgramFolder program = ProgramFolder::real();
    view.audio.evenLoudness = true;
    const QString aac = QStringLiteral("aac");
    const QString loud =
        addFilm(QStringLiteral("loud"), {{"stereo", aac, "128k", "eng", 0.9}}, 4, ".mp4");
    const QString quiet =
        addFilm(QStringLiteral("quiet"), {{"stereo", aac, "128k", "eng", 0.01}}, 4, ".mp4");
    const QString film =
        addFilm(QStringLiteral("film"), {{"5.1", QStringLiteral("ac3"), "448k", "eng", 0.05}}, 4);

    ConvertBatch(view);

    const struct {
        QString source;
        int tracks;
        const char* plan;
    } outputs[] = {{loud, 1, "its loudness is evened out"},
                   {quiet, 1, "its loudness is evened out"},
                   {film, 2, "English 5.1 its loudness is evened out"}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(view.rows.at(row).toStdString());
        EXPECT_EQ(view.lastStatus(row), QStringLiteral("Converted"));
        EXPECT_TRUE(view.plans[row].contains(QLatin1String(outputs[row].plan)))
            << view.plans[row].toStdString();
        ASSERT_EQ(audioTracks(outputOf(outputs[row].source)).size(), outputs[row].tracks);
        for (int track = 0; track < outputs[row].tracks; ++track) {
            SCOPED_TRACE(track);
            const auto [integrated, peak] = loudnessOf(outputOf(outputs[row].source), track);
            EXPECT_NEAR(integrated, LoudnessTarget::Integrated, 1.0);
            EXPECT_LE(peak, LoudnessTarget::TruePeak);
        }
    }
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
}

// The first pass is a supervised run: one that ends without a measure fails the row in
// words before any encoder starts, and Stop during it ends it and everything it started at
// once. Neither leaves an output or a temporary file.
TEST_F(SurroundBatchTest, AFailedOrStoppedMeasureLeavesNothing)
{
    const ProgramFolder program = ProgramFolder::scripted();
    view.audio.evenLoudness = true;
    const QString failing =
        addFilm(QStringLiteral("failing"), {{"stereo", QStringLiteral("aac"), "128k"}});
    const QString stopped =
        addFilm(QStringLiteral("stopped"), {{"stereo", QStringLiteral("aac"), "128k"}});
    program.setScenario(QStringLiteral("record\n"
                                       "print   Duration: 00:00:02.00, start: 0.000000\\n\n"
                                       "print size=N/A time=00:00:02.00 bitrate=N/A\\n\n"),
                        QFileInfo(failing).fileName());
    program.setScenario(QStringLiteral("spawn\n"
                                       "print   Duration: 00:00:02.00, start: 0.000000\\n\n"
                                       "hang\n"),
                        QFileInfo(stopped).fileName());
    QList<qint64> pids;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (view.currentRow == 1 && !StopRequested && program.scriptedPids().size() >= 3) {
            pids = program.scriptedPids().mid(1);  // the first is the failed row's pass
            StopBatch(view);
        }
    });
    poll.start(20);

    ConvertBatch(view);

    EXPECT_EQ(view.lastStatus(0),
              QStringLiteral("Error: Cannot measure the loudness of this file's sound"));
    EXPECT_EQ(view.lastStatus(1), QStringLiteral("Stopped"));
    // The pass read the sound alone: no picture was decoded for it.
    const QString record = program.record();
    EXPECT_TRUE(record.contains(QLatin1String("ebur128=peak=true"))) << record.toStdString();
    EXPECT_TRUE(record.contains(QLatin1String("-vn"))) << record.toStdString();
    EXPECT_FALSE(record.contains(QLatin1String("libx264"))) << "the encode never started";
    ASSERT_EQ(pids.size(), 2);
    EXPECT_TRUE(StillAlive(pids).isEmpty());
    KillLeftovers(pids);
    EXPECT_FALSE(QFileInfo::exists(outputOf(failing)));
    EXPECT_FALSE(QFileInfo::exists(outputOf(stopped)));
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
}

MediaStream surroundStream(const QString& codec, int channels, qint64 bitRate)
{
    MediaStream audio;
    audio.index = 1;
    audio.kind = QStringLiteral("audio");
    audio.codec = codec;
    audio.channels = channels;
    audio.channelLayout = channels == 8 ? QStringLiteral("7.1") : QStringLiteral("5.1(side)");
    audio.sampleRate = 48000;
    audio.bitRate = bitRate;
    return audio;
}

// Which surround sources are copied and which encoded, and what the track is called.
TEST(SurroundDecision, CopiedOnlyWithinTheTabletsLimits)
{
    const struct {
        const char* what;
        MediaStream audio;
        AudioChoices choices;
        bool kept;
        bool copied;
        const char* reason;
        QString folded;
        const char* name;
    } cases[] = {
        {"AC-3 5.1 at 640", surroundStream("ac3", 6, 640000), {}, true, true, "", "", "5.1"},
        {"AC-3 above 640",
         surroundStream("ac3", 6, 700000),
         {},
         true,
         false,
         "700 kb/s, above 640",
         "",
         "5.1"},
        {"AC-3, rate unknown",
         surroundStream("ac3", 6, -1),
         {},
         true,
         false,
         "not stated",
         "",
         "5.1"},
        {"E-AC-3 at 1024", surroundStream("eac3", 6, 1024000), {}, true, true, "", "", "5.1"},
        {"E-AC-3 7.1",
         surroundStream("eac3", 8, 768000),
         {},
         true,
         false,
         "8 channels",
         "5.1(side)",
         "5.1"},
        {"DTS", surroundStream("dts", 6, 1536000), {}, true, false, "dts, not AC-3", "", "5.1"},
        {"loudness evened out",
         surroundStream("ac3", 6, 448000),
         {true, true},
         true,
         false,
         "loudness is evened out",
         "",
         "5.1"},
        {"surround off",
         surroundStream("ac3", 6, 448000),
         {false, false},
         false,
         false,
         "",
         "",
         ""},
        {"stereo", surroundStream("ac3", 2, 192000), {}, false, false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SurroundTrack track = DecideSurround(c.audio, c.choices);
        EXPECT_EQ(track.kept, c.kept);
        if (!c.kept)
            continue;
        EXPECT_EQ(track.copied, c.copied);
        EXPECT_TRUE(track.reason.contains(QLatin1String(c.reason))) << track.reason.toStdString();
        EXPECT_EQ(track.channels, 6);
        EXPECT_EQ(track.foldedLayout, c.folded);
        EXPECT_EQ(ChannelsName(c.audio, track), QLatin1String(c.name));
    }
}

// The read-back wants the surround track where the plan has it, as AC-3 of more than two
// channels.
TEST(SurroundDecision, TheReadBackExpectsTheSurroundTrack)
{
    MediaInfo source;
    source.probed = true;
    MediaStream video;
    video.index = 0;
    video.kind = QStringLiteral("video");
    video.codec = QStringLiteral("mpeg4");
    video.width = 160;
    video.height = 120;
    source.streams = {video, surroundStream("dts", 6, 1536000)};
    const StreamPlan plan = PlanStreams(3, source, {}, true);
    ASSERT_EQ(plan.audioCount(), 2);
    MediaStream stereo = surroundStream("aac", 2, 160000);
    MediaStream surround = surroundStream("ac3", 6, 640000);
    const auto output = [&](const QList<MediaStream>& audio) {
        MediaInfo info;
        info.probed = true;
        info.streams = QList<MediaStream>{video} + audio;
        return CompareWithPlan(plan, info);
    };
    EXPECT_EQ(output({stereo, surround}), QString());
    EXPECT_FALSE(output({stereo, stereo}).isEmpty());
    EXPECT_FALSE(output({stereo, surroundStream("ac3", 2, 192000)}).isEmpty());
    EXPECT_FALSE(output({stereo, surround, surround}).isEmpty());
}

// The meters' summaries are read in the meters' order, whatever order they were printed in;
// a meter's last summary holds (FFmpeg sets its filters up twice, and the first graph's
// meters print an empty summary); a summary that lacks a figure is no measure.
TEST(LoudnessMeasure, TheSummariesAreReadInTheMetersOrder)
{
    const auto summary = [](int meter, const char* integrated, const char* peak) {
        return QStringLiteral("[Parsed_ebur128_%1 @ 0x55d0] Summary:\n\n"
                              "  Integrated loudness:\n    I:         %2 LUFS\n"
                              "    Threshold: -33.1 LUFS\n\n  Loudness range:\n"
                              "    LRA:         4.5 LU\n    Threshold: -43.0 LUFS\n\n"
                              "  True peak:\n    Peak:       %3 dBFS\n")
            .arg(meter)
            .arg(QLatin1String(integrated), QLatin1String(peak));
    };
    const QString log = summary(1, "-70.0", "-inf") + summary(3, "-70.0", "-inf")
                        + QStringLiteral("size=N/A time=00:00:02.00\n")
                        + summary(3, "-31.5", "-inf") + summary(1, "-12.0", "-0.4");
    const QList<Loudness> measures = LoudnessFromLog(log);
    ASSERT_EQ(measures.size(), 2);
    EXPECT_DOUBLE_EQ(measures[0].integrated, -12.0);
    EXPECT_DOUBLE_EQ(measures[0].truePeak, -0.4);
    EXPECT_DOUBLE_EQ(measures[0].range, 4.5);
    EXPECT_DOUBLE_EQ(measures[0].threshold, -33.1);
    EXPECT_DOUBLE_EQ(measures[1].integrated, -31.5);
    EXPECT_DOUBLE_EQ(measures[1].truePeak, -99.0);

    QString broken = summary(0, "-20.0", "-3.0");
    broken.replace(QStringLiteral("Peak:"), QStringLiteral("Pk:"));
    EXPECT_TRUE(LoudnessFromLog(broken).isEmpty());
    EXPECT_TRUE(LoudnessFromLog(QStringLiteral("Summary: I: -20 LUFS")).isEmpty());
    // Silence has no loudness to bring anywhere: no filter, the sound is encoded as it is.
    Loudness silence{true, -70.0, 0, -70.0, -99.0};
    EXPECT_EQ(LoudnessFilter(silence), QString());
}

}  // namespace
