// Which FFmpeg the encoder front hands the work to, on a small tree of real files.
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <gtest/gtest.h>

#include "locateffmpeg.h"
#include "testsupport.h"

namespace {

// root/app/ffmpeg/ffmpeg is "us" (the front in the encoder folder); the others are FFmpegs
// or things that only look like one.
class LocateFfmpeg : public ::testing::Test {
protected:
    // Builds the tree: self is the front, app/ffmpeg/ffmpeg.real and sys, sys2 hold executable
    // FFmpegs, and noexec, dir, linkself, linkinto and hardself hold the look-alikes the table
    // expects to be passed over.
    void SetUp() override
    {
        root = TestSupport::NewFolder(QStringLiteral("locate"));
        self = file(QStringLiteral("app/ffmpeg/ffmpeg"), true);
        file(QStringLiteral("app/ffmpeg/ffmpeg.real"), true);
        file(QStringLiteral("sys/ffmpeg"), true);
        file(QStringLiteral("sys2/ffmpeg"), true);
        file(QStringLiteral("noexec/ffmpeg"), false);
        QDir().mkpath(path(QStringLiteral("dir/ffmpeg")));
        link(QStringLiteral("linkself/ffmpeg"), self);
        link(QStringLiteral("linkinto/ffmpeg"), path(QStringLiteral("app/ffmpeg/ffmpeg.real")));
        QDir().mkpath(path(QStringLiteral("hardself")));
        // A hard link gives the front a second name whose path differs from self's, yet the table
        // expects it skipped like self.
        ASSERT_EQ(::link(QFile::encodeName(self).constData(),
                         QFile::encodeName(path(QStringLiteral("hardself/ffmpeg"))).constData()),
                  0);
    }

    QString path(const QString& relative) const { return root + QLatin1Char('/') + relative; }

    QString file(const QString& relative, bool executable)
    {
        const QString name = path(relative);
        QDir().mkpath(QFileInfo(name).path());
        QFile out(name);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("#!/bin/sh\n");
        out.close();
        // setPermissions replaces the whole set, so group and others get no bits, and a
        // non-executable file has no execute bit at all.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        QFile::setPermissions(name, permissions);
        return name;
    }

    void link(const QString& relative, const QString& target)
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        ASSERT_TRUE(QFile::link(target, path(relative)));
    }

    // "a:b" with every name made a folder of the tree; empty names stay empty.
    std::string searchPath(const QString& names) const
    {
        QStringList folders;
        for (const QString& name : names.split(QLatin1Char(':')))
            folders << (name.isEmpty() || name.startsWith(QLatin1Char('.')) ? name : path(name));
        return folders.join(QLatin1Char(':')).toStdString();
    }

    QString locate(const QString& configured, const QString& names) const
    {
        // An empty configured name stands for no configured FFmpeg and becomes an empty string,
        // not the root folder.
        const std::string configuredPath = configured.isEmpty() ? std::string()
                                                                : path(configured).toStdString();
        // The front's own path goes in as the third field; the rows expect a candidate equal to it
        // to be passed over.
        return QString::fromStdString(EncoderFront::LocateSystemFfmpeg(
            {configuredPath, searchPath(names), self.toStdString()}));
    }

    QString root;
    QString self;
};

TEST_F(LocateFfmpeg, Table)
{
    struct Row {
        const char* name;
        QString configured;
        QString searchPath;
        QString expected;  // relative to the tree; empty for none
    };
    const Row rows[] = {
        {"the configured FFmpeg comes first", "sys/ffmpeg", "sys2", "sys/ffmpeg"},
        {"a configured FFmpeg that is gone: the search path", "gone/ffmpeg", "sys2",
         "sys2/ffmpeg"},
        {"configured as ourselves: the search path", "app/ffmpeg/ffmpeg", "sys", "sys/ffmpeg"},
        {"not executable, a folder, links and other names for us are passed over", "",
         "noexec:dir:linkself:hardself:linkinto:app/ffmpeg:sys2:sys", "sys2/ffmpeg"},
        {"a trailing slash in the search path", "", "sys/", "sys/ffmpeg"},
        {"nothing anywhere", "", "noexec:dir:linkself", ""},
        {"an empty search path", "", "", ""},
    };
    // SCOPED_TRACE adds the row's name to any failure inside the loop, so a failing row can be
    // told apart.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows with an empty expected want a null QString back, meaning no FFmpeg was found.
        EXPECT_EQ(locate(row.configured, row.searchPath),
                  row.expected.isEmpty() ? QString() : path(row.expected));
    }
}

TEST_F(LocateFfmpeg, RelativeSearchPathEntriesAreNeverUsed)
{
    // The front runs in the encoder folder; "", "." and relative names would find it there.
    const QString before = QDir::currentPath();
    // sys holds an executable ffmpeg, so a search that resolved "", "." or "./" against the
    // current folder would return it.
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("sys"))));
    const QString found = locate(QString(), QStringLiteral(":.:./"));
    // The old folder is restored before the check, so a failing expectation does not leave later
    // tests in sys.
    QDir::setCurrent(before);
    EXPECT_EQ(found, QString());
}

} // namespace
