// File-type icons on the offscreen platform: chosen from the name alone, from the icon theme,
// with a generic icon of our own when the theme has none.
#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QIcon>
#include <QPixmap>

#include <gtest/gtest.h>

#include "fileicon.h"
#include "testsupport.h"

namespace {

void expectSmallIcon(const QIcon& icon)
{
    ASSERT_FALSE(icon.isNull());
    const QPixmap pixmap = icon.pixmap(16, 16);
    EXPECT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(16, 16));
}

} // namespace

TEST(FileTypeIcon, VideoNamesGetTheThemesVideoIcon)
{
    for (const QString& path : {QStringLiteral("/no/such/folder/clip.mp4"), QStringLiteral("movie.AVI"),
                                QStringLiteral(u"/tmp/Видео.mkv")}) {
        SCOPED_TRACE(path.toStdString());
        const QIcon icon = FileTypeIcon(path);
        expectSmallIcon(icon);
        EXPECT_TRUE(icon.name().startsWith(QLatin1String("video-"))) << icon.name().toStdString();
    }
}

TEST(FileTypeIcon, UnknownTypesGetAGenericIcon)
{
    const QIcon video = FileTypeIcon(QStringLiteral("a.mp4"));
    for (const QString& path : {QStringLiteral("notes.zzqqx"), QStringLiteral("README"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        const QIcon icon = FileTypeIcon(path);
        expectSmallIcon(icon);
        EXPECT_NE(icon.name(), video.name());
    }
}

TEST(FileTypeIcon, TheNameDecidesAndTheFileIsNeverOpened)
{
    const QString folder = TestSupport::NewFolder();
    // A picture named .avi counts as a video.
    QFile misnamed(folder + QStringLiteral("/picture.avi"));
    ASSERT_TRUE(misnamed.open(QIODevice::WriteOnly));
    misnamed.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    misnamed.close();
    EXPECT_EQ(FileTypeIcon(misnamed.fileName()).name(), FileTypeIcon(QStringLiteral("other.avi")).name());

    // Opening a pipe for reading blocks until someone writes: the call must come back on its own.
    const QString pipePath = folder + QStringLiteral("/stream.avi");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipePath).constData(), 0600), 0);
    std::promise<void> returned;
    std::future<void> returnedFuture = returned.get_future();
    bool hadToRelease = false;
    std::thread watchdog([&] {
        if (returnedFuture.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
            return;
        hadToRelease = true;  // the reader is stuck: open the writing end to let it go
        const int fd = ::open(QFile::encodeName(pipePath).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    const QIcon icon = FileTypeIcon(pipePath);
    returned.set_value();
    watchdog.join();
    EXPECT_FALSE(hadToRelease);
    EXPECT_EQ(icon.name(), FileTypeIcon(QStringLiteral("other.avi")).name());
}

TEST(FileTypeIcon, OurOwnIconWhenTheThemeHasNone)
{
    FileTypeIcon(QStringLiteral("a.mp4"));  // let the theme be set up first
    const QString theme = QIcon::themeName();
    const QString fallback = QIcon::fallbackThemeName();
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    QIcon::setFallbackThemeName(QStringLiteral("no-such-theme"));
    for (const QString& path : {QStringLiteral("a.mp4"), QStringLiteral("notes.zzqqx")}) {
        SCOPED_TRACE(path.toStdString());
        const QIcon icon = FileTypeIcon(path);
        expectSmallIcon(icon);
        EXPECT_TRUE(icon.name().isEmpty());
    }
    QIcon::setFallbackThemeName(fallback);
    QIcon::setThemeName(theme);
}
