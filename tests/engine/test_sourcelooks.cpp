// The batch's looks at its sources on real clips: taken ahead in the background, reused while
// a file is unchanged, taken again when it changed, and never left running.
#include <cerrno>
#include <map>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <gtest/gtest.h>

#include "medialook.h"
#include "probeservice.h"
#include "sourcelooks.h"
#include "testsupport.h"

namespace {

using TestSupport::ClipSpec;
using TestSupport::MakeClip;
using TestSupport::NewFolder;
using TestSupport::WaitUntil;

QString clip(const QString& folder, const QString& name, double seconds, bool audio = true)
{
    ClipSpec spec;
    spec.seconds = seconds;
    spec.audio = audio;
    const QString path = folder + QLatin1Char('/') + name;
    MakeClip(path, spec);
    return path;
}

// The ffprobe processes this process has started and not yet reaped, and their nice values:
// there should be none, the looks go to the media helper.
int ffprobeChildren(QList<int>* niceValues = nullptr)
{
    int count = 0;
    DIR* proc = ::opendir("/proc");
    while (dirent* entry = proc ? ::readdir(proc) : nullptr) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(entry->d_name)));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (text.contains("(ffprobe)") && fields.size() > 16 && fields[1].toLongLong() == ::getpid()) {
            ++count;
            if (niceValues)
                niceValues->append(fields[16].toInt());  // the 19th field of the whole line
        }
    }
    if (proc)
        ::closedir(proc);
    return count;
}

bool near(double seconds, double expected)
{
    return seconds > expected - 0.2 && seconds < expected + 0.2;
}

} // namespace

// Looking ahead reaches every regular file in order, in the background (the caller's events
// go on meanwhile); a pipe and a missing file are passed over and never block. A row whose
// file has not changed gets the look taken ahead, without another ffprobe.
TEST(SourceLooks, LookAheadReachesEveryFileInOrderAndIsReused)
{
    const QString folder = NewFolder(QStringLiteral("looks"));
    const QString pipe = folder + QStringLiteral("/pipe.avi");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QStringList paths = {clip(folder, QStringLiteral("one.mkv"), 1.0), pipe,
                               folder + QStringLiteral("/missing.avi"),
                               clip(folder, QStringLiteral("two.mp4"), 2.0, false)};
    SourceLooks looks(paths);
    std::vector<std::pair<int, double>> looked;
    looks.looked = [&](int row, const MediaInfo& info) { looked.emplace_back(row, info.durationSeconds); };
    std::vector<int> passedOver;  // the batch counts them as looked at: no length will come
    looks.passedOver = [&](int row) { passedOver.push_back(row); };

    looks.lookAhead();
    ASSERT_TRUE(WaitUntil([&] { return looked.size() == 2; }));
    EXPECT_EQ(passedOver, (std::vector<int>{1, 2}));
    EXPECT_EQ(looked[0].first, 0);
    EXPECT_EQ(looked[1].first, 3);
    EXPECT_TRUE(near(looked[0].second, 1.0)) << looked[0].second;
    EXPECT_TRUE(near(looked[1].second, 2.0)) << looked[1].second;
    EXPECT_EQ(ffprobeChildren(), 0);

    const LookedSource first = looks.lookAt(0, paths[0], {});
    EXPECT_TRUE(first.info.probed);
    EXPECT_TRUE(first.stamp.regular);
    EXPECT_NE(first.info.firstAudio(), nullptr);
    const LookedSource second = looks.lookAt(3, paths[3], {});
    EXPECT_NE(second.info.firstVideo(), nullptr);
    EXPECT_EQ(second.info.firstAudio(), nullptr);
    EXPECT_EQ(looked.size(), 2u) << "an unchanged file is not looked at again";

    const LookedSource fromPipe = looks.lookAt(1, pipe, {});
    EXPECT_TRUE(fromPipe.stamp.file);
    EXPECT_FALSE(fromPipe.stamp.regular);
    EXPECT_FALSE(fromPipe.info.probed);
    const LookedSource gone = looks.lookAt(2, paths[2], {});
    EXPECT_FALSE(gone.stamp.file);
    EXPECT_FALSE(gone.info.probed);
}

// A row whose file changed since its look, or whose text now names another file, gets a
// fresh look of what is there now.
TEST(SourceLooks, AChangedFileIsLookedAtAgain)
{
    struct Case {
        const char* name;
        bool otherPath;  // the row names another file; else the same file is replaced
    };
    for (const Case& c : {Case{"file replaced", false}, Case{"another file in the row", true}}) {
        SCOPED_TRACE(c.name);
        const QString folder = NewFolder(QStringLiteral("changed"));
        const QString path = clip(folder, QStringLiteral("clip.mkv"), 1.0);
        SourceLooks looks({path});
        ASSERT_TRUE(near(looks.lookAt(0, path, {}).info.durationSeconds, 1.0));

        QString now = path;
        if (c.otherPath)
            now = clip(folder, QStringLiteral("other.mkv"), 3.0);
        else
            clip(folder, QStringLiteral("clip.mkv"), 3.0);
        const LookedSource again = looks.lookAt(0, now, {});
        EXPECT_TRUE(near(again.info.durationSeconds, 3.0)) << again.info.durationSeconds;
    }
}

// Looks in the store from before are used while the file is unchanged, a stale one is not, and
// the looks the batch takes itself land in the store; only the rows given are looked at ahead.
TEST(SourceLooks, AnEarlierLookIsUsedWhileTheFileIsUnchangedAndOnlyTheRowsGivenAreLookedAhead)
{
    const QString folder = NewFolder(QStringLiteral("shared"));
    const QStringList paths = {clip(folder, QStringLiteral("a.mkv"), 1.0),
                               clip(folder, QStringLiteral("b.mkv"), 2.0),
                               clip(folder, QStringLiteral("c.mkv"), 3.0)};
    // What no look of the files would find: a sign the earlier look was used.
    auto earlier = [](const SourceStamp& stamp) {
        MediaInfo info;
        info.probed = true;
        info.durationSeconds = 42;
        return LookedSource{stamp, info};
    };
    SourceStamp stale = StampOf(paths[2]);
    stale.size += 1;
    LookCache store;
    store.keep(paths[0], earlier(StampOf(paths[0])));
    store.keep(paths[2], earlier(stale));
    QStringList taken;
    QObject::connect(&store, &LookCache::looked, [&](const QString& path) { taken << path; });
    SourceLooks looks(paths, &store);
    std::map<int, double> looked;
    looks.looked = [&](int row, const MediaInfo& info) { looked[row] = info.durationSeconds; };

    looks.lookAhead(QList<int>{0, 2});
    ASSERT_TRUE(WaitUntil([&] { return looked.size() == 2; }));
    EXPECT_EQ(looked[0], 42.0);
    EXPECT_TRUE(near(looked[2], 3.0)) << "a stale look is looked at again: " << looked[2];
    EXPECT_EQ(taken, QStringList{paths[2]});
    TestSupport::WaitUntil([] { return false; }, 300);
    EXPECT_EQ(looked.count(1), 0u) << "a row left out is never looked at ahead";

    EXPECT_TRUE(near(looks.lookAt(1, paths[1], {}).info.durationSeconds, 2.0));
    EXPECT_EQ(taken, (QStringList{paths[2], paths[1]}));
    EXPECT_EQ(looks.lookAt(0, paths[0], {}).info.durationSeconds, 42.0);
    ASSERT_NE(store.find(paths[2]), nullptr);
    EXPECT_TRUE(near(store.find(paths[2])->durationSeconds, 3.0)) << "the stale look is replaced";
    EXPECT_EQ(store.lookedStamp(paths[2]), StampOf(paths[2]));
}

// Giving up (Stop, a close) ends a wait at once with no answer, and a look under way goes
// with the batch: the helper reading for it is ended, never left to read on. Looks ahead run
// at the lowest processor priority. A stand-in helper hangs on the files here, so the looks
// stay under way for as long as the test needs.
TEST(SourceLooks, GivingUpAndEndingLeaveNoLookUnderWay)
{
    SetProbeHelperPath(TestSupport::TestToolPath(QStringLiteral("probe_standin")));
    const QString folder = NewFolder(QStringLiteral("giveup"));
    QStringList paths;
    for (const char* name : {"hang0.mkv", "hang1.mkv"}) {
        paths << folder + QLatin1Char('/') + QLatin1String(name);
        QFile file(paths.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto background = [] {
        return ProbeService::forPriority(MediaLook::Priority::Background).helperProcessId();
    };

    qint64 helper = 0;
    {
        SourceLooks looks(paths);
        looks.lookAhead();  // row 0 is under way in the background
        ASSERT_TRUE(WaitUntil([&] { return background() > 0; }));
        helper = background();
        errno = 0;
        EXPECT_EQ(::getpriority(PRIO_PROCESS, id_t(helper)), 19) << "at the lowest priority";

        const LookedSource answer = looks.lookAt(0, paths[0], [] { return true; });
        EXPECT_FALSE(answer.info.probed);
        EXPECT_TRUE(answer.stamp.file);
        EXPECT_TRUE(TestSupport::EndsWithin(helper, 5000)) << "the row took the look over";

        looks.lookAhead(1);
        ASSERT_TRUE(WaitUntil([&] { return background() > 0; }));
        helper = background();
    }
    EXPECT_TRUE(TestSupport::EndsWithin(helper, 5000)) << "the look under way went with the batch";
    EXPECT_EQ(ffprobeChildren(), 0);
    SetProbeHelperPath(QString());
}
