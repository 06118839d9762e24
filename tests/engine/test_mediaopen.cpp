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
#include <QProcess>

#include <gtest/gtest.h>

#include "encodercommand.h"
#include "enginetesting.h"
#include "mediaprobe.h"
#include "probeservice.h"

using namespace EngineTesting;

namespace {

// Tells whether anything opened or read one file while it was watched.
class OpenWatch {
public:
    explicit OpenWatch(const QString& path)
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(m_fd, 0) << std::strerror(errno);
        if (m_fd >= 0) {
            EXPECT_GE(
                ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS),
                0)
                << std::strerror(errno);
        }
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool touched() const
    {
        alignas(inotify_event) char buffer[4096];
        return m_fd >= 0 && ::read(m_fd, buffer, sizeof buffer) > 0;
    }

private:
    int m_fd = -1;
};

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

class MediaOpenTest : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_files = TestSupport::NewFolder(QStringLiteral("files"));
        QDir(m_files).mkpath(QStringLiteral("private"));
        // The clip a hostile list points at: a good video the user never listed.
        m_secret = m_files + QStringLiteral("/private/secret.mp4");
        TestSupport::MakeClip(m_secret);
    }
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
        const OpenWatch watch(m_secret);

        const MediaInfo look = ProbeMedia(path);
        EXPECT_FALSE(look.probed);
        EXPECT_EQ(look.error, QStringLiteral("Invalid data found when processing input"));

        ASSERT_FALSE(RemuxerPath().isEmpty()) << "build the quelmora_remux target";
        QString log;
        EXPECT_NE(TestSupport::RunProgram(
                      RemuxerPath(), {"--input", path, "--output", output, "--video", "0"}, &log),
                  0);
        EXPECT_TRUE(log.contains(": Invalid data found when processing input"))
            << log.toStdString();
        EXPECT_FALSE(QFileInfo::exists(output));

        EXPECT_FALSE(watch.touched()) << "the listed clip was opened";
    }
}

TEST_F(MediaOpenTest, ConvertFailsTheRowOfADisguisedListAndPublishesNothing)
{
    const ProgramFolder program = ProgramFolder::real();
    RecordingView view;
    view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
    for (const Disguise& d : kDisguises)
        view.rows << disguised(d);
    const OpenWatch watch(m_secret);

    ConvertBatch(view);

    for (int row = 0; row < view.rows.size(); ++row)
        EXPECT_EQ(view.lastStatus(row),
                  QStringLiteral("Error: Invalid data found when processing input"))
            << kDisguises[row].what;
    EXPECT_EQ(QDir(view.outputFolder).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "nothing published, no temporary file left";
    EXPECT_FALSE(watch.touched()) << "the listed clip was opened";
    EXPECT_EQ(TestSupport::StillAlive(TestSupport::ProcessesWithImage(program.encoderPath())),
              QList<qint64>());
}

// An MP4 of a few hundred bytes whose one track states `samples` samples of one byte each, all
// in one chunk: a reader that believes it builds an index of gigabytes.
QByteArray box(const char* type, const QByteArray& content)
{
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << quint32(8 + content.size());
    out.append(type, 4);
    return out + content;
}

QByteArray be32(quint32 value)
{
    QByteArray out;
    QDataStream(&out, QIODevice::WriteOnly) << value;
    return out;
}

QByteArray be16(quint16 value)
{
    QByteArray out;
    QDataStream(&out, QIODevice::WriteOnly) << value;
    return out;
}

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
    const auto moovWith = [&](quint32 chunkOffset) {
        const QByteArray stco = box("stco", fullBox + be32(1) + be32(chunkOffset));
        const QByteArray stbl = box("stbl", stsd + stts + stsc + stsz + stco);
        const QByteArray dinf =
            box("dinf", box("dref", fullBox + be32(1) + box("url ", QByteArray("\0\0\0\1", 4))));
        const QByteArray minf =
            box("minf", box("vmhd", QByteArray("\0\0\0\1", 4) + QByteArray(8, '\0')) + dinf + stbl);
        return box("moov", mvhd + box("trak", tkhd + box("mdia", mdhd + hdlr + minf)));
    };
    const quint32 offset = quint32(ftyp.size() + moovWith(0).size() + 8);
    return ftyp + moovWith(offset) + mdat;
}

// What the kernel counts for a process: its peak resident memory and its address-space limit.
struct ProcessMemory {
    qint64 peakResidentKb = -1;
    QString addressSpaceLimit;  // "Max address space" of /proc/<pid>/limits, its soft value
};

ProcessMemory memoryOf(qint64 pid)
{
    ProcessMemory memory;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                memory.peakResidentKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (limits.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : limits.readAll().split('\n')) {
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
    ASSERT_LT(QFileInfo(bomb).size(), 1024);
    const QString good = folder + QStringLiteral("/good.mp4");
    TestSupport::MakeClip(good);

    // The helper as the program keeps it: one process, one look after another.
    QProcess helper;
    helper.start(ProbeHelperPath(), {});
    ASSERT_TRUE(helper.waitForStarted(10000)) << ProbeHelperPath().toStdString();
    const auto look = [&](const QString& path) -> QByteArray {
        const QByteArray name = QFile::encodeName(path);
        helper.write(QByteArray::number(name.size()) + '\n' + name);
        QByteArray answer;
        qsizetype expected = -1;
        while (helper.state() == QProcess::Running && (expected < 0 || answer.size() < expected)) {
            helper.waitForReadyRead(1000);
            answer += helper.readAllStandardOutput();
            const qsizetype newline = answer.indexOf('\n');
            if (expected < 0 && newline > 0)
                expected = newline + 1 + answer.left(newline).toLongLong();
        }
        return answer.mid(answer.indexOf('\n') + 1);
    };

    const QByteArray answer = look(bomb);
    ASSERT_EQ(helper.state(), QProcess::Running) << "the helper lives on after the look";
    const MediaInfo bombInfo = ParseProbeOutput(answer);
    // However far it gets, the file does not make a playable video of 89 million frames.
    if (bombInfo.probed) {
        EXPECT_EQ(bombInfo.countOf(QStringLiteral("video")), 1) << answer.toStdString();
    } else {
        EXPECT_FALSE(bombInfo.error.isEmpty());
    }
    const ProcessMemory memory = memoryOf(helper.processId());
    EXPECT_GT(memory.peakResidentKb, 0);
    EXPECT_LT(memory.peakResidentKb, 400 * 1024) << "a look that states 89 million samples";
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(memory.addressSpaceLimit, QString::number(1536ll << 20));
#endif

    // The next look is answered as ever.
    const MediaInfo goodInfo = ParseProbeOutput(look(good));
    EXPECT_TRUE(goodInfo.probed) << goodInfo.error.toStdString();
    EXPECT_EQ(goodInfo.countOf(QStringLiteral("video")), 1);

    helper.closeWriteChannel();
    EXPECT_TRUE(helper.waitForFinished(10000));
}

}  // namespace
