// A file opens only itself, in bounded memory: a playlist or a concat list named like a video
// is refused by the media helper, the remuxer and the encoder alike without the file it names
// ever being opened; a few bytes that state tens of millions of samples cost a look no more
// than a small file does.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "encodercommand.h"
#include "enginetesting.h"
#include "medialook.h"
#include "mediaprobe.h"
#include "probeservice.h"
#include "streamplan.h"

using namespace EngineTesting;

namespace {

// Tells whether anything opened or read one file while it was watched.
class OpenWatch {
public:
    // Opens a non-blocking inotify instance and watches the one path for opens and reads. A
    // failure at either step is reported as a test failure, and the watch then never reports a
    // touch.
    explicit OpenWatch(const QString& path)
    {
        // IN_NONBLOCK keeps touched() from waiting when nothing has happened; IN_CLOEXEC keeps the
        // descriptor out of the programs the tests start.
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(m_fd, 0) << std::strerror(errno);
        if (m_fd >= 0) {
            EXPECT_GE(
                ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS),
                0)
                << std::strerror(errno);
        }
    }
    // Closes only a descriptor that inotify_init1 really gave.
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Copying is refused so that two objects never close the same descriptor.
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Any open or read of the path since construction counts. One non-blocking read returns a
    // positive byte count only when at least one event is queued; with none queued it fails with
    // EAGAIN and the answer is false. The read consumes the events, so a later call reports only
    // newer ones.
    bool touched() const
    {
        // Aligned for inotify_event records; only whether bytes arrive matters, never their
        // content.
        alignas(inotify_event) char buffer[4096];
        return m_fd >= 0 && ::read(m_fd, buffer, sizeof buffer) > 0;
    }

private:
    // Stays -1 when inotify_init1 fails, and every use checks it first.
    int m_fd = -1;
};

// One hostile list: `what` labels it in traces and failure messages, `name` is the video-like file
// name it is saved under.
struct Disguise {
    const char* what;
    const char* name;
    // The file's text, with %1 standing for the path of the clip it names.
    const char* text;
};

// Lists of other files as users' files may come, whatever their names say.
const Disguise kDisguises[] = {
    {"an HLS playlist", "trailer.avi",
     "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n%1\n#EXT-X-ENDLIST\n"},
    {"an ffconcat list", "holiday.mkv", "ffconcat version 1.0\nfile '%1'\n"},
    {"an HLS playlist named by a relative path", "clip.mp4",
     "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nprivate/secret.mp4\n#EXT-X-ENDLIST\n"},
};

// Each test gets a fresh files folder holding private/secret.mp4, a real clip the lists point at;
// disguised() writes one list beside it.
class MediaOpenTest : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_files = TestSupport::NewFolder(QStringLiteral("files"));
        // The private folder must exist before MakeClip writes into it.
        QDir(m_files).mkpath(QStringLiteral("private"));
        // The clip a hostile list points at: a good video the user never listed.
        m_secret = m_files + QStringLiteral("/private/secret.mp4");
        // Made before any OpenWatch exists, so creating the clip never counts as a touch.
        TestSupport::MakeClip(m_secret);
    }
    // Writes the list under its video-like name in m_files, with each %1 replaced by the absolute
    // path of m_secret. The relative-path list has no %1, but private/secret.mp4 read from m_files
    // is the same file, so all three lists name one clip.
    QString disguised(const Disguise& d) const
    {
        const QString path = m_files + QLatin1Char('/') + QLatin1String(d.name);
        WriteFile(path, QString::fromLatin1(d.text).arg(m_secret).toUtf8());
        return path;
    }

    QString m_files;
    QString m_secret;
};

TEST_F(MediaOpenTest, ADisguisedListIsNotAVideoAndTheFileItNamesIsNeverOpened)
{
    for (const Disguise& d : kDisguises) {
        SCOPED_TRACE(d.what);
        const QString path = disguised(d);
        const QString output = TestSupport::NewFolder(QStringLiteral("out")) + "/copy.mp4";
        // Started after the list and the output folder exist, so only what the probe and the
        // remuxer do afterwards can touch the clip.
        const OpenWatch watch(m_secret);

        // The probe must refuse the list with the plain invalid-data message rather than follow
        // what it names.
        const MediaInfo look = ProbeMedia(path);
        EXPECT_FALSE(look.probed);
        EXPECT_EQ(look.error, QStringLiteral("Invalid data found when processing input"));

        // When the remuxer was not built, this ASSERT ends the whole test, not just this disguise.
        ASSERT_FALSE(RemuxerPath().isEmpty()) << "build the quelmora_remux target";
        QString log;
        // Asked to copy stream 0 of the list, the remuxer must exit non-zero, print the same error
        // after a colon, and leave no output file.
        EXPECT_NE(TestSupport::RunProgram(
                      RemuxerPath(), {"--input", path, "--output", output, "--video", "0"}, &log),
                  0);
        EXPECT_TRUE(log.contains(": Invalid data found when processing input"))
            << log.toStdString();
        EXPECT_FALSE(QFileInfo::exists(output));

        // Checked last, once the probe and the remuxer have both had the chance to open the clip.
        EXPECT_FALSE(watch.touched()) << "the listed clip was opened";
    }
}

TEST_F(MediaOpenTest, ConvertFailsTheRowOfADisguisedListAndPublishesNothing)
{
    const ProgramFolder program = ProgramFolder::real();
    RecordingView view;
    view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
    // Rows follow kDisguises order, so row i's status below is reported under kDisguises[i].what.
    for (const Disguise& d : kDisguises)
        view.rows << disguised(d);
    const OpenWatch watch(m_secret);

    ConvertBatch(view);

    for (int row = 0; row < view.rows.size(); ++row)
        EXPECT_EQ(view.lastStatus(row),
                  QStringLiteral("Error: Invalid data found when processing input"))
            << kDisguises[row].what;
    // QDir::Hidden also lists dot-files, so a hidden temporary left behind would fail the
    // comparison.
    EXPECT_EQ(QDir(view.outputFolder).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "nothing published, no temporary file left";
    EXPECT_FALSE(watch.touched()) << "the listed clip was opened";
    // No process running the encoder's image may outlive the batch.
    EXPECT_EQ(TestSupport::StillAlive(TestSupport::ProcessesWithImage(program.encoderPath())),
              QList<qint64>());
}

// Runs the system ffmpeg quietly and overwrites outputs. A failure is fatal only inside this
// helper, so callers must check HasFatalFailure themselves, as the subtitle test does.
void RunFfmpeg(const QStringList& arguments)
{
    QString log;
    ASSERT_EQ(TestSupport::RunProgram(TestSupport::SystemFfmpeg(),
                                      QStringList{"-hide_banner", "-v", "error", "-y"} + arguments,
                                      &log),
              0)
        << log.toStdString();
}

// A forced DVD subtitle whose index states a canvas of 16000x16000, as a VobSub index can:
// drawn at that size, each of its pictures would take a gigabyte and the conversion hours.
TEST_F(MediaOpenTest, AForcedBitmapSubtitleOnAnAbsurdCanvasIsLeftOutAndTheVideoConverts)
{
    const QString spumux = QStandardPaths::findExecutable(QStringLiteral("spumux"));
    ASSERT_FALSE(spumux.isEmpty()) << "spumux (Debian's dvdauthor) makes the bitmap subtitles";
    const auto path = [&](const char* name) { return m_files + QLatin1Char('/') + name; };
    // A white box from 0.5 s to 1.2 s over a PAL picture, muxed as a DVD's subtitle.
    RunFfmpeg({"-f", "lavfi", "-i", "color=c=white:s=200x60,format=rgba", "-frames:v", "1",
               path("box.png")});
    // Two seconds of black 720x576 at 25 fps in MPEG-2, written as the DVD program stream that
    // spumux takes as input.
    RunFfmpeg({"-f", "lavfi", "-i", "color=black:s=720x576:r=25:d=2", "-c:v", "mpeg2video", "-f",
               "dvd", path("base.mpg")});
    // The 200x60 box placed at 260,480 fits the 720x576 picture: it ends at x 460 and y 540.
    WriteFile(path("spu.xml"),
              "<subpictures format=\"PAL\"><stream><spu start=\"00:00:00.50\" end=\"00:00:01.20\" "
              "image=\""
                  + path("box.png").toUtf8()
                  + "\" xoffset=\"260\" yoffset=\"480\"/></stream></subpictures>");
    // spumux reads the program stream on stdin and writes it into huge.sub with the subtitle added
    // as stream 0 (-s0).
    QProcess mux;
    mux.setStandardInputFile(path("base.mpg"));
    mux.setStandardOutputFile(path("huge.sub"));
    mux.start(spumux, {"-s0", path("spu.xml")});
    ASSERT_TRUE(mux.waitForFinished(60000));
    ASSERT_EQ(mux.exitCode(), 0) << mux.readAllStandardError().toStdString();
    // Catches a fatal failure raised inside RunFfmpeg above, which does not end this test by
    // itself.
    ASSERT_FALSE(HasFatalFailure());
    // The index: the subtitle's pack in the .sub, and the canvas it states.
    QString packets;
    // Lists the byte position of each subtitle packet in huge.sub, one per line; only the first is
    // used.
    ASSERT_EQ(TestSupport::RunProgram(TestSupport::SystemFfprobe(),
                                      {"-v", "error", "-select_streams", "s", "-show_entries",
                                       "packet=pos", "-of", "csv=p=0", path("huge.sub")},
                                      &packets),
              0);
    // Rounds the first packet's position down to a 2048-byte pack boundary: 4100 gives 4096. An
    // empty listing gives 0.
    const qint64 pack = packets.trimmed().split('\n').value(0).toLongLong() / 2048 * 2048;
    // The index states the 16000x16000 canvas and points at that pack, with filepos in hexadecimal
    // padded to nine digits: 4096 becomes 000001000.
    WriteFile(path("huge.idx"),
              "# VobSub index file, v7 (do not modify this line!)\nsize: 16000x16000\n"
              "palette: 000000, 828282, 828282, 828282, 828282, 828282, 828282, ffffff, 828282, "
              "bababa, 828282, 828282, 828282, 828282, 828282, 828282\n\nid: en, index: 0\n"
              "timestamp: 00:00:00:500, filepos: "
                  + QByteArray::number(pack, 16).rightJustified(9, '0') + "\n");
    const QString film = path("film.mkv");
    // Reads the subtitle through the hand-written index, with genpts supplying timestamps, and
    // copies both streams into film.mkv with the subtitle marked forced.
    RunFfmpeg({"-fflags", "+genpts", "-i", path("base.mpg"), "-i", path("huge.idx"), "-map", "0:v",
               "-map", "1:s", "-c", "copy", "-disposition:s:0", "forced", film});
    ASSERT_FALSE(HasFatalFailure());

    const MediaInfo look = ProbeMedia(film);
    ASSERT_TRUE(look.probed) << look.error.toStdString();
    // Planning must leave the forced subtitle out, give a reason that names its size, and choose
    // nothing to burn in.
    const StreamPlan plan = PlanForSource(0, film, look, true);
    ASSERT_EQ(plan.subtitles.size(), 1);
    EXPECT_EQ(plan.subtitles[0].action, StreamAction::LeaveOut);
    EXPECT_EQ(plan.subtitles[0].reason,
              QStringLiteral("its pictures are 16000x16000, far larger than the video"));
    EXPECT_EQ(plan.burnIn(), nullptr);

    const ProgramFolder program = ProgramFolder::real();
    RecordingView view;
    view.preset = 0;
    view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
    view.rows << film;
    ConvertBatch(view);
    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    const QString output = view.outputFolder + QStringLiteral("/Converted-film.mp4");
    const QJsonObject probe = TestSupport::Probe(output);
    QStringList kinds;
    for (const QJsonValue& stream : probe.value(QStringLiteral("streams")).toArray())
        kinds << stream.toObject().value(QStringLiteral("codec_type")).toString();
    // The converted file must hold the video alone, so the subtitle is neither burned in nor
    // carried along.
    EXPECT_EQ(kinds, QStringList{QStringLiteral("video")});
}

// An MP4 of a few hundred bytes whose one track states `samples` samples of one byte each, all
// in one chunk: a reader that believes it builds an index of gigabytes.
QByteArray box(const char* type, const QByteArray& content)
{
    // The 4-byte size is written in QDataStream's default big-endian order and counts the 8-byte
    // header: 10 bytes of content give a size of 18. The four type characters and the content
    // follow.
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << quint32(8 + content.size());
    out.append(type, 4);
    return out + content;
}

// Four bytes, most significant first, as QDataStream writes by default.
QByteArray be32(quint32 value)
{
    QByteArray out;
    QDataStream(&out, QIODevice::WriteOnly) << value;
    return out;
}

// Two bytes, most significant first.
QByteArray be16(quint16 value)
{
    QByteArray out;
    QDataStream(&out, QIODevice::WriteOnly) << value;
    return out;
}

// The movie, track and media durations are all stated as the sample count. The one stts entry
// gives every sample a duration of 1, the one stsc entry puts all of them in chunk 1, stsz gives
// them one shared size of 1 byte, and stco has one chunk.
QByteArray sampleTableBomb(quint32 samples)
{
    const QByteArray fullBox(4, '\0');  // version and flags
    QByteArray matrix;
    for (quint32 value : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u})
        matrix += be32(value);
    const QByteArray mvhd = box("mvhd", fullBox + be32(0) + be32(0) + be32(1000) + be32(samples)
                                            + be32(0x10000) + be16(0x100) + QByteArray(10, '\0')
                                            + matrix + QByteArray(24, '\0') + be32(2));
    const QByteArray tkhd =
        box("tkhd", QByteArray("\0\0\0\3", 4) + be32(0) + be32(0) + be32(1) + be32(0)
                        + be32(samples) + QByteArray(8, '\0') + be16(0) + be16(0) + be16(0)
                        + be16(0) + matrix + be32(16 << 16) + be32(16 << 16));
    const QByteArray mdhd = box("mdhd", fullBox + be32(0) + be32(0) + be32(1000) + be32(samples)
                                            + be16(0x55c4) + be16(0));
    const QByteArray hdlr = box("hdlr", fullBox + be32(0) + QByteArray("vide")
                                            + QByteArray(12, '\0') + QByteArray("v", 2));
    // A picture entry: 16x16 MPEG-4 pictures.
    const QByteArray visual = QByteArray(6, '\0') + be16(1) + QByteArray(16, '\0') + be16(16)
                              + be16(16) + be32(0x480000) + be32(0x480000) + be32(0) + be16(1)
                              + QByteArray(32, '\0') + be16(24) + be16(0xffff);
    const QByteArray stsd = box("stsd", fullBox + be32(1) + box("mp4v", visual));
    const QByteArray stts = box("stts", fullBox + be32(1) + be32(samples) + be32(1));
    const QByteArray stsc = box("stsc", fullBox + be32(1) + be32(1) + be32(samples) + be32(1));
    const QByteArray stsz = box("stsz", fullBox + be32(1) + be32(samples));
    const QByteArray ftyp = box("ftyp", QByteArray("isom") + be32(0x200) + QByteArray("isommp41"));
    const QByteArray mdat = box("mdat", QByteArray(64, '\0'));
    // Builds the movie box around a given chunk offset. The stco entry is always 4 bytes, so the
    // box has the same size whatever the offset.
    const auto moovWith = [&](quint32 chunkOffset) {
        const QByteArray stco = box("stco", fullBox + be32(1) + be32(chunkOffset));
        const QByteArray stbl = box("stbl", stsd + stts + stsc + stsz + stco);
        const QByteArray dinf =
            box("dinf", box("dref", fullBox + be32(1) + box("url ", QByteArray("\0\0\0\1", 4))));
        const QByteArray minf =
            box("minf", box("vmhd", QByteArray("\0\0\0\1", 4) + QByteArray(8, '\0')) + dinf + stbl);
        return box("moov", mvhd + box("trak", tkhd + box("mdia", mdhd + hdlr + minf)));
    };
    // Because moovWith(0) has the final size, the offset can be worked out in advance: ftyp, then
    // moov, then mdat's 8-byte header. The chunk therefore starts at the first of mdat's 64 zero
    // bytes.
    const quint32 offset = quint32(ftyp.size() + moovWith(0).size() + 8);
    return ftyp + moovWith(offset) + mdat;
}

// What the kernel counts for a process: its peak resident memory and its address-space limit.
struct ProcessMemory {
    // Stays -1 when the status file cannot be read or has no VmHWM line.
    qint64 peakResidentKb = -1;
    QString addressSpaceLimit;  // "Max address space" of /proc/<pid>/limits, its soft value
};

// Reads both values from /proc for the given pid. A field keeps its default when its file cannot
// be opened or its line is missing.
ProcessMemory memoryOf(qint64 pid)
{
    ProcessMemory memory;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            // A line such as "VmHWM:   12345 kB" yields 12345.
            if (line.startsWith("VmHWM:"))
                memory.peakResidentKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (limits.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : limits.readAll().split('\n')) {
            // mid(26) skips the padded column of limit names. After simplified(), the first word
            // is the soft limit, either a byte count or a word such as unlimited.
            if (line.startsWith("Max address space"))
                memory.addressSpaceLimit =
                    QString::fromLatin1(line.mid(26).simplified().split(' ').value(0));
        }
    }
    return memory;
}

TEST(MediaOpen, ASampleTableThatStatesMillionsOfSamplesIsLookedAtInBoundedMemory)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("bomb"));
    const QString bomb = folder + QStringLiteral("/tiny.mp4");
    WriteFile(bomb, sampleTableBomb(89'000'000));
    // The file states 89 million samples yet takes under 1024 bytes on disk.
    ASSERT_LT(QFileInfo(bomb).size(), 1024);
    const QString good = folder + QStringLiteral("/good.mp4");
    TestSupport::MakeClip(good);

    // The helper as the program keeps it: one process, one look after another.
    QProcess helper;
    // Started with no arguments; requests go to its stdin.
    helper.start(ProbeHelperPath(), {});
    ASSERT_TRUE(helper.waitForStarted(10000)) << ProbeHelperPath().toStdString();
    // A request is the name's byte length in decimal, a newline and the encoded name. The answer
    // comes back the same way: its length, a newline and that many bytes.
    const auto look = [&](const QString& path) -> QByteArray {
        const QByteArray name = QFile::encodeName(path);
        helper.write(QByteArray::number(name.size()) + '\n' + name);
        QByteArray answer;
        qsizetype expected = -1;
        // Reads until the helper exits or the whole answer has arrived. The length is known once a
        // newline follows at least one digit: "12\n" and twelve bytes give expected 3 + 12 = 15.
        // The one-second wait only paces the loop.
        while (helper.state() == QProcess::Running && (expected < 0 || answer.size() < expected)) {
            helper.waitForReadyRead(1000);
            answer += helper.readAllStandardOutput();
            const qsizetype newline = answer.indexOf('\n');
            if (expected < 0 && newline > 0)
                expected = newline + 1 + answer.left(newline).toLongLong();
        }
        // Drops the length line. With no newline, indexOf gives -1 and the whole buffer is
        // returned.
        return answer.mid(answer.indexOf('\n') + 1);
    };

    const QByteArray answer = look(bomb);
    // The helper must survive the bomb, since the same process answers the next look.
    ASSERT_EQ(helper.state(), QProcess::Running) << "the helper lives on after the look";
    const MediaInfo bombInfo = ParseProbeOutput(answer);
    // However far it gets, the file does not make a playable video of 89 million frames.
    if (bombInfo.probed) {
        EXPECT_EQ(bombInfo.countOf(QStringLiteral("video")), 1) << answer.toStdString();
    } else {
        EXPECT_FALSE(bombInfo.error.isEmpty());
    }
    // Read while the helper still runs, so its /proc entries exist.
    const ProcessMemory memory = memoryOf(helper.processId());
    EXPECT_GT(memory.peakResidentKb, 0);
    // VmHWM is in kB, so this bounds the helper's peak resident memory so far at 400 MiB.
    EXPECT_LT(memory.peakResidentKb, 400 * 1024) << "a look that states 89 million samples";
#if !defined(__SANITIZE_ADDRESS__)
    // The soft address-space limit must be 1536 << 20 bytes, that is 1.5 GiB; this check is
    // skipped in AddressSanitizer builds.
    EXPECT_EQ(memory.addressSpaceLimit, QString::number(1536ll << 20));
#endif

    // The next look is answered as ever.
    const MediaInfo goodInfo = ParseProbeOutput(look(good));
    EXPECT_TRUE(goodInfo.probed) << goodInfo.error.toStdString();
    EXPECT_EQ(goodInfo.countOf(QStringLiteral("video")), 1);

    // Closing stdin ends the requests; the helper must then exit within 10 s.
    helper.closeWriteChannel();
    EXPECT_TRUE(helper.waitForFinished(10000));
}

}  // namespace
