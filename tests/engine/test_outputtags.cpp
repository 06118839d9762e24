// The tags of a converted file where the tablet's players read them: the file's title, date,
// description, show, season and episode as the MP4 atoms players and common tools read
// ("©nam", "©day", "desc", "tvsh", "tvsn", "tves"), each audio and subtitle track's title as
// its handler name, and the source's mark in a box of its own, whether the file was encoded by
// FFmpeg or copied by our remuxer. An output of an earlier version, whose mark is a
// QuickTime metadata key, is still known as the same source's.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include "encodercommand.h"
#include "enginetesting.h"
#include "medialook.h"
#include "mediaprobe.h"
#include "outputmark.h"
#include "planarguments.h"
#include "shapetesting.h"
#include "streamplan.h"

using namespace EngineTesting;
using ShapeTesting::RunFfmpeg;

namespace {

constexpr int Preset = 3;

// A film's tags as a Matroska file gives them, and what the tablet should show of them.
const QStringList kFileTags = {"-metadata", "title=A Film",         "-metadata", "date=2011",
                               "-metadata", "description=About it", "-metadata", "show=The Show",
                               "-metadata", "season_number=2",      "-metadata", "episode_sort=5"};

// The sources, made once: a Matroska film with two English tracks titled "Main" and
// "Commentary" and a titled subtitle (encoded), and the same picture and sound in an MP4
// with the film's tags in iTunes atoms (copied).
class Sources {
public:
    static const Sources& get()
    {
        static const Sources sources;
        return sources;
    }
    QString path(const QString& name) const { return m_folder + QLatin1Char('/') + name; }

private:
    Sources() : m_folder(TestSupport::NewFolder(QStringLiteral("tagsources")))
    {
        WriteFile(path("signs.srt"), "1\n00:00:00,000 --> 00:00:01,000\nHello\n");
        RunFfmpeg(QStringList{"-f",
                              "lavfi",
                              "-i",
                              "testsrc2=size=192x108:rate=25:duration=1.2",
                              "-f",
                              "lavfi",
                              "-i",
                              "sine=frequency=440:duration=1.2",
                              "-f",
                              "lavfi",
                              "-i",
                              "sine=frequency=660:duration=1.2",
                              "-i",
                              path("signs.srt"),
                              "-map",
                              "0",
                              "-map",
                              "1",
                              "-map",
                              "2",
                              "-map",
                              "3",
                              "-c:v",
                              "libx264",
                              "-preset",
                              "veryfast",
                              "-profile:v",
                              "main",
                              "-pix_fmt",
                              "yuv420p",
                              "-c:a",
                              "aac",
                              "-b:a",
                              "96k",
                              "-metadata:s:a:0",
                              "language=eng",
                              "-metadata:s:a:0",
                              "title=Main",
                              "-metadata:s:a:1",
                              "language=eng",
                              "-metadata:s:a:1",
                              "title=Commentary",
                              "-metadata:s:s:0",
                              "language=eng",
                              "-metadata:s:s:0",
                              "title=Signs"}
                  + kFileTags + QStringList{path("film.mkv")});
        RunFfmpeg(QStringList{"-i", path("film.mkv"), "-map", "0:v", "-map", "0:a", "-c", "copy",
                              "-map_metadata", "-1"}
                  + kFileTags + QStringList{path("episode.mp4")});
    }
    QString m_folder;
};

// ffprobe's account of a file's format and streams.
QJsonObject Account(const QString& path)
{
    QProcess probe;
    probe.start(TestSupport::SystemFfprobe(),
                {"-v", "error", "-print_format", "json", "-show_format", "-show_streams", path});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
}

QList<QJsonObject> StreamsOf(const QJsonObject& account, const QString& kind)
{
    QList<QJsonObject> streams;
    for (const QJsonValue& value : account.value("streams").toArray()) {
        if (value.toObject().value("codec_type").toString() == kind)
            streams << value.toObject();
    }
    return streams;
}

// The boxes of an MP4, read the way a player's library reads them, as far as these tests
// need: the movie's metadata (its handler and its items) and the top-level boxes.
struct Mp4Boxes {
    QList<QByteArray> top;               // the top-level boxes' types, in order
    QByteArray metadataHandler;          // "mdir" for iTunes atoms, "mdta" for QuickTime keys
    bool hasKeys = false;                // a "keys" box (QuickTime metadata keys)
    QMap<QByteArray, QByteArray> items;  // atom -> its "data" box's value; numbers as text

    explicit Mp4Boxes(const QByteArray& file)
    {
        for (const auto& [type, body] : children(file))
            top << type;
        const QByteArray movie = child(file, "moov");
        const QByteArray meta = child(child(movie, "udta"), "meta");
        if (meta.size() < 4)
            return;
        const QByteArray inside = meta.mid(4);  // a full box: version and flags first
        const QByteArray handler = child(inside, "hdlr");
        metadataHandler = handler.mid(8, 4);
        hasKeys = !child(inside, "keys").isNull();
        for (const auto& [type, body] : children(child(inside, "ilst"))) {
            const QByteArray data = child(body, "data");
            if (data.size() < 8)
                continue;
            const quint32 kind = be32(data.constData());
            const QByteArray value = data.mid(8);
            if (kind == 21 && !value.isEmpty()) {  // a signed big-endian integer
                qint64 number = 0;
                for (char c : value)
                    number = number << 8 | quint8(c);
                items.insert(type, QByteArray::number(number));
            } else {
                items.insert(type, value);
            }
        }
    }

    static quint32 be32(const char* p)
    {
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | quint32(u[3]);
    }
    static QList<std::pair<QByteArray, QByteArray>> children(const QByteArray& data)
    {
        QList<std::pair<QByteArray, QByteArray>> boxes;
        qsizetype at = 0;
        while (at + 8 <= data.size()) {
            quint64 size = be32(data.constData() + at);
            qsizetype header = 8;
            if (size == 1 && at + 16 <= data.size()) {
                size = quint64(be32(data.constData() + at + 8)) << 32
                       | be32(data.constData() + at + 12);
                header = 16;
            } else if (size == 0) {
                size = quint64(data.size() - at);
            }
            if (size < quint64(header) || size > quint64(data.size() - at))
                break;
            boxes.append({data.mid(at + 4, 4), data.mid(at + header, qsizetype(size) - header)});
            at += qsizetype(size);
        }
        return boxes;
    }
    static QByteArray child(const QByteArray& data, const char* type)
    {
        for (const auto& [name, body] : children(data)) {
            if (name == type)
                return body;
        }
        return QByteArray();
    }
};

class OutputTagsTest : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_FALSE(RemuxerPath().isEmpty()) << "build the quelmora_remux target";
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
        view.preset = Preset;
    }
    QString outputOf(const QString& sourcePath) const
    {
        return TestSupport::OutputOf(view.outputFolder, sourcePath);
    }

    RecordingView view;
};

// The film's tags, from a Matroska film encoded by FFmpeg and from an MP4 copied by our
// remuxer: read back by FFmpeg's reader under their usual names, and found as the iTunes
// atoms; the mark in its own box; no QuickTime keys anywhere.
TEST_F(OutputTagsTest, FileTagsAreTheAtomsPlayersRead)
{
    struct Case {
        const char* what;
        const char* source;
        bool copy;
    };
    const Case cases[] = {
        {"encoded", "film.mkv", false},
        {"copied", "episode.mp4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = Sources::get().path(QLatin1String(c.source));
        ASSERT_FALSE(HasFatalFailure());
        const ProgramFolder program = ProgramFolder::real();
        RecordingView row;
        row.outputFolder = view.outputFolder;
        row.preset = Preset;
        row.copyStreams = c.copy;
        row.rows << source;
        EXPECT_EQ(PlanCopiesOnly(PlanForSource(Preset, source, ProbeMedia(source), c.copy)),
                  c.copy);

        ConvertBatch(row, QuickTimings());

        ASSERT_EQ(row.lastStatus(0), QStringLiteral("Converted"));
        const QString output = outputOf(source);
        const QJsonObject tags =
            Account(output).value("format").toObject().value("tags").toObject();
        EXPECT_EQ(tags.value("title").toString(), "A Film");
        EXPECT_EQ(tags.value("date").toString(), "2011");
        EXPECT_EQ(tags.value("description").toString(), "About it");
        EXPECT_EQ(tags.value("show").toString(), "The Show");
        EXPECT_EQ(tags.value("season_number").toString(), "2");
        EXPECT_EQ(tags.value("episode_sort").toString(), "5");
        EXPECT_FALSE(tags.contains(OutputMarkKey)) << "the mark is no tag";

        const Mp4Boxes boxes(FileContent(output));
        EXPECT_EQ(boxes.metadataHandler, QByteArray("mdir"));
        EXPECT_FALSE(boxes.hasKeys);
        EXPECT_EQ(boxes.items.value("\xa9nam"), QByteArray("A Film"));
        EXPECT_EQ(boxes.items.value("\xa9"
                                    "day"),
                  QByteArray("2011"));
        EXPECT_EQ(boxes.items.value("desc"), QByteArray("About it"));
        EXPECT_EQ(boxes.items.value("tvsh"), QByteArray("The Show"));
        EXPECT_EQ(boxes.items.value("tvsn"), QByteArray("2"));
        EXPECT_EQ(boxes.items.value("tves"), QByteArray("5"));
        EXPECT_EQ(boxes.top.value(0), QByteArray("ftyp"));
        EXPECT_EQ(boxes.top.last(), QByteArray("uuid")) << "the mark, after the movie";
        EXPECT_EQ(ReadOutputMark(output), OutputMarkFor(source));
    }
}

// Each audio and subtitle track's title is its handler name too, which FFmpeg's reader gives
// and players show; languages and the default track stay as planned. Encoded through the
// batch, and copied by the remuxer with the titles the plan gives it.
TEST_F(OutputTagsTest, TrackTitlesAreReadable)
{
    const QString film = Sources::get().path(QStringLiteral("film.mkv"));
    ASSERT_FALSE(HasFatalFailure());
    const ProgramFolder program = ProgramFolder::real();
    view.copyStreams = false;
    view.rows << film;

    ConvertBatch(view, QuickTimings());

    ASSERT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    const StreamPlan plan = PlanForSource(Preset, film, ProbeMedia(film), false);
    const QJsonObject encoded = Account(outputOf(film));
    const QList<QJsonObject> audio = StreamsOf(encoded, "audio");
    ASSERT_EQ(audio.size(), 2);
    const char* const titles[] = {"Main", "Commentary"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(titles[i]);
        const QJsonObject tags = audio[i].value("tags").toObject();
        EXPECT_EQ(tags.value("handler_name").toString(), titles[i]);
        EXPECT_EQ(tags.value("language").toString(), "eng");
        EXPECT_EQ(audio[i].value("disposition").toObject().value("default").toInt(),
                  int(plan.audio[i].isDefault));
    }
    const QList<QJsonObject> subtitles = StreamsOf(encoded, "subtitle");
    ASSERT_EQ(subtitles.size(), 1);
    EXPECT_EQ(subtitles[0].value("tags").toObject().value("handler_name").toString(), "Signs");
    EXPECT_EQ(subtitles[0].value("tags").toObject().value("language").toString(), "eng");
    EXPECT_EQ(StreamsOf(encoded, "video")[0].value("tags").toObject().value("handler_name"),
              "VideoHandler");

    // The remuxer, given titles for the tracks it copies.
    const QString copied = view.outputFolder + QStringLiteral("/copied.mp4");
    ASSERT_EQ(
        TestSupport::RunProgram(
            RemuxerPath(), {"--input", Sources::get().path(QStringLiteral("episode.mp4")),
                            "--output", copied, "--video", "0", "--audio", "1", "--language", "eng",
                            "--title", "Main", "--default", "--audio", "2", "--language", "fre"}),
        0);
    const QList<QJsonObject> copiedAudio = StreamsOf(Account(copied), "audio");
    ASSERT_EQ(copiedAudio.size(), 2);
    EXPECT_EQ(copiedAudio[0].value("tags").toObject().value("handler_name").toString(), "Main");
    EXPECT_EQ(copiedAudio[0].value("disposition").toObject().value("default").toInt(), 1);
    EXPECT_EQ(copiedAudio[1].value("tags").toObject().value("handler_name").toString(),
              "SoundHandler")
        << "no title, the usual name";
    EXPECT_EQ(copiedAudio[1].value("tags").toObject().value("language").toString(), "fre");
    EXPECT_EQ(copiedAudio[1].value("disposition").toObject().value("default").toInt(), 0);
}

// An output of an earlier version carries the mark as a QuickTime metadata key: it is still
// recognised as this program's output (the mark is read, a folder search passes over it). It
// was published before outputs were recorded, so nothing proves it unchanged since: it is kept
// as it is, and the new file, which carries the mark in its own box, takes the next name.
TEST_F(OutputTagsTest, EarlierOutputsMarkedByKeyAreStillOurs)
{
    const QString source = Sources::get().path(QStringLiteral("episode.mp4"));
    ASSERT_FALSE(HasFatalFailure());
    const QString mark = OutputMarkFor(source);
    const QString earlier = outputOf(source);
    RunFfmpeg({"-i", source, "-c", "copy", "-movflags", "+use_metadata_tags", "-metadata",
               OutputMarkKey + QLatin1Char('=') + mark, earlier});
    ASSERT_EQ(Mp4Boxes(FileContent(earlier)).metadataHandler, QByteArray("mdta"));
    ASSERT_EQ(ReadOutputMark(earlier), mark);
    EXPECT_TRUE(IsMarkedOutput(earlier));
    const QByteArray before = FileContent(earlier);
    view.rows << source;

    ConvertBatch(view, QuickTimings());

    ASSERT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    const QString next = view.outputFolder + QStringLiteral("/Converted-episode (2).mp4");
    EXPECT_EQ(QDir(view.outputFolder).entryList(QDir::Files | QDir::Hidden),
              QStringList({QFileInfo(next).fileName(), QFileInfo(earlier).fileName()}));
    EXPECT_EQ(FileContent(earlier), before) << "kept";
    const QByteArray after = FileContent(next);
    EXPECT_EQ(Mp4Boxes(after).metadataHandler, QByteArray("mdir"));
    EXPECT_EQ(ReadOutputMark(next), mark);
}

// The mark's box: what ReadOutputMark finds, and what it passes over.
TEST(OutputMarkBox, ReadBackAndHostileBoxes)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("marks"));
    const QString plain = folder + QStringLiteral("/plain.mp4");
    RunFfmpeg(
        {"-f", "lavfi", "-i", "testsrc=size=32x32:rate=5:duration=0.4", "-c:v", "libx264", plain});
    ASSERT_EQ(ReadOutputMark(plain), QString());
    const QByteArray film = FileContent(plain);
    const QString mark(64, QLatin1Char('a'));

    const QString marked = folder + QStringLiteral("/marked.mp4");
    WriteFile(marked, film);
    ASSERT_EQ(AppendOutputMark(marked, mark), 0);
    EXPECT_EQ(ReadOutputMark(marked), mark);
    EXPECT_EQ(FileContent(marked).left(film.size()), film) << "only appended";

    // Appending refuses what is no regular file or no mark, and leaves no half box.
    EXPECT_NE(AppendOutputMark(folder, mark), 0);
    EXPECT_NE(AppendOutputMark(folder + QStringLiteral("/none.mp4"), mark), 0);
    EXPECT_NE(AppendOutputMark(marked, QString()), 0);
    EXPECT_NE(AppendOutputMark(marked, QString(300, QLatin1Char('b'))), 0);
    EXPECT_EQ(ReadOutputMark(marked), mark);
    const QString link = folder + QStringLiteral("/link.mp4");
    ASSERT_TRUE(QFile::link(plain, link));
    EXPECT_NE(AppendOutputMark(link, mark), 0);
    EXPECT_EQ(FileContent(plain), film) << "not written through a link";

    const QByteArray box = FileContent(marked).mid(film.size());
    struct Case {
        const char* what;
        QByteArray content;
    };
    QByteArray otherId = box;
    otherId[10] = char(otherId[10] ^ 0xff);
    QByteArray tooLong = box;
    tooLong[2] = 0x10;  // 4 KB claimed, beyond the file's end
    const Case hostile[] = {
        {"another program's uuid box", film + otherId},
        {"a box running past the end", film + tooLong},
        {"no MP4 before it", box},
        {"cut short", film + box.left(box.size() - 1)},
    };
    for (const Case& c : hostile) {
        SCOPED_TRACE(c.what);
        const QString path = folder + QStringLiteral("/hostile.mp4");
        WriteFile(path, c.content);
        EXPECT_EQ(ReadOutputMark(path), QString());
    }
}

}  // namespace
