// The settings file as a file: where it lives, that it is never left half written, that two
// copies of the program writing at once lose nothing, and that a file it cannot parse is left
// exactly as it was.
#include <csignal>
#include <random>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include "errors.h"
#include "regfile.h"
#include "settingstable.h"
#include "settingstesting.h"
#include "testsupport.h"
#include "registryvalues.h"

namespace {

using SettingsTesting::kKeyLines;

class SettingsFile : public SettingsTesting::SettingsFileTest {
protected:
    // The settings file parsed on its own, as the next start of the program would read it.
    RegValue storedValue(const QString& name)
    {
        RegParseError error;
        const std::optional<RegDocument> doc = RegDocument::parse(fileBytes(), &error);
        EXPECT_TRUE(doc) << "line " << error.line << ": " << error.reason.toStdString();
        if (!doc)
            return {};
        const RegKey* key =
            doc->findKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Ostrivane\\Quelmora"));
        const RegValue* value = key ? RegDocument::findValue(*key, name) : nullptr;
        return value ? *value : RegValue();
    }
    // Every call raises RegistryError naming the settings file, and the message holds `detail`.
    void expectErrorsNamingTheFile(std::initializer_list<void (*)()> calls,
                                   const QString& detail = QString())
    {
        for (auto call : calls) {
            try {
                call();
                ADD_FAILURE() << "no error raised";
            } catch (const RegistryError& error) {
                EXPECT_TRUE(
                    error.message().contains(QLatin1Char('\'') + m_file + QLatin1Char('\'')))
                    << error.what();
                EXPECT_TRUE(error.message().contains(detail)) << error.what();
            }
        }
    }
    QStringList leftovers() const
    {
        QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("Quelmora.reg"));
        names.removeAll(QStringLiteral("Quelmora.reg.lock"));
        return names;
    }
};

QString writerTool()
{
    return TestSupport::TestToolPath(QStringLiteral("settings_writer"));
}

} // namespace

TEST(SettingsFileLocation, LivesUnderTheUsersConfigFolder)
{
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QString config = TestSupport::NewFolder(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    EXPECT_EQ(SettingsFilePath(), config + QStringLiteral("/Ostrivane/Quelmora.reg"));

    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, true);
    EXPECT_TRUE(QFile::exists(config + QStringLiteral("/Ostrivane/Quelmora.reg")));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(config + QStringLiteral("/Ostrivane")).constData(), &info),
              0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // Unset or relative: the usual ~/.config.
    for (const QByteArray& value : {QByteArray(), QByteArray("relative/config")}) {
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(SettingsFilePath(),
                  QDir::homePath() + QStringLiteral("/.config/Ostrivane/Quelmora.reg"));
    }
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

TEST_F(SettingsFile, AFileThatCannotBeParsedIsLeftUntouched)
{
    const QByteArray contents[] = {
        QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Ostrivane\\Quelmora]\n\"CheckBox1\"=dword:"
        "00000001\n",
        kKeyLines + "\"CheckBox1\"=dword:00000001\n\"edOutputDir\"=\"/home/me/half",
        kKeyLines + "\"edOutputDir\"=\"C:\\Users\\me\"\n",
        kKeyLines + "CheckBox2=1\n",
        "[Settings]\nedOutputDir=/home/me/Videos/\n",
    };
    for (const QByteArray& bytes : contents) {
        SCOPED_TRACE(bytes.toStdString());
        writeFile(bytes);
        expectErrorsNamingTheFile({
            +[] { RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound); },
            +[] { RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound); },
            +[] { RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder); },
            +[] { RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, true); },
            +[] {
                RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder, "/x/");
            },
        });
        EXPECT_EQ(fileBytes(), bytes);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    }
}

TEST_F(SettingsFile, AFileOver16MegabytesIsRefusedUnread)
{
    constexpr qint64 kLimit = 16 * 1024 * 1024;
    const QByteArray start = kKeyLines + "\"CheckBox2\"=dword:00000001\n";

    // Just over the limit: sparse, so the test writes almost nothing.
    writeFile(start);
    ASSERT_TRUE(QFile::resize(m_file, kLimit + 1));
    expectErrorsNamingTheFile(
        {
            +[] { RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff); },
            +[] { RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff); },
            +[] { RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, false); },
        },
        QStringLiteral("larger than 16 MB"));
    EXPECT_EQ(QFileInfo(m_file).size(), kLimit + 1);
    EXPECT_TRUE(fileBytes().startsWith(start));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();

    // At the limit the file still reads (blanks fill it up).
    writeFile(start + QByteArray(kLimit - start.size(), ' '));
    EXPECT_TRUE(RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff));
}

TEST_F(SettingsFile, ALeftoverTemporaryFileDoesNotMatter)
{
    // What a crash between writing the replacement and renaming it leaves behind.
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, true);
    QFile leftover(m_file + QStringLiteral(".Xy12Ab"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write(kKeyLines + "\"CheckBox2\"=dword:000");
    leftover.close();

    EXPECT_TRUE(RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff));
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound, false);
    EXPECT_EQ(fileBytes(),
              kKeyLines + "\"CheckBox2\"=dword:00000001\n\"CheckBox1\"=dword:00000000\n");
}

TEST_F(SettingsFile, AWriterKilledMidWriteLeavesTheOldOrTheNewValue)
{
    // A large value makes each write take long enough for the kill to land inside one.
    constexpr int kSize = 400000;
    RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder,
                   QStringLiteral("/kept/"));
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        QProcess writer;
        writer.start(writerTool(), {m_file, QStringLiteral("churn"), QStringLiteral("Big"),
                                    QString::number(kSize)});
        ASSERT_TRUE(writer.waitForReadyRead(30000)) << writer.readAllStandardError().toStdString();
        QThread::msleep(std::uniform_int_distribution<int>(0, 40)(random));
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished();

        const RegValue value = storedValue(QStringLiteral("Big"));
        const QString text = RegDataText(value.data);
        EXPECT_EQ(value.type, RegType::String);
        EXPECT_EQ(text.size(), kSize);
        EXPECT_TRUE(text == QString(kSize, u'a') || text == QString(kSize, u'b'));
        EXPECT_EQ(RegDataText(storedValue(Settings::OutputFolder).data), QStringLiteral("/kept/"));
    }
    // The killed writers hold no lock any more: the next write goes through.
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, true);
    EXPECT_TRUE(RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff));
}

TEST_F(SettingsFile, TwoWritersAtOnceBothKeepTheirValues)
{
    constexpr int kCount = 150;
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound, true);
    QProcess first;
    QProcess second;
    first.start(writerTool(),
                {m_file, QStringLiteral("many"), QStringLiteral("First"), QString::number(kCount)});
    second.start(writerTool(), {m_file, QStringLiteral("many"), QStringLiteral("Second"),
                                QString::number(kCount)});
    // Once both have begun writing, this process writes meanwhile too.
    for (QProcess* writer : {&first, &second})
        ASSERT_TRUE(writer->waitForReadyRead(60000))
            << writer->readAllStandardError().toStdString();
    for (int i = 0; i < 30; ++i)
        RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, QStringLiteral("Third%1").arg(i), i % 2);
    for (QProcess* writer : {&first, &second}) {
        ASSERT_TRUE(writer->waitForFinished(300000));
        EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardError().toStdString();
    }
    for (const QString& prefix : {QStringLiteral("First"), QStringLiteral("Second")}) {
        for (int i = 0; i < kCount; ++i) {
            const QString name = prefix + QString::number(i);
            EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, name), name);
        }
    }
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, QStringLiteral("Third%1").arg(i)),
                  i % 2 == 1);
    EXPECT_TRUE(RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

namespace {

// A settings file behind a link, with another program's key and line ends: the window's start
// (reads, and the write-back of a value as it is stored) leaves every byte as it was; a real
// change is written through the link.
TEST_F(SettingsFile, NothingIsWrittenThatTheUserDidNotChangeAndALinkStaysALink)
{
    const QString target =
        TestSupport::NewFolder(QStringLiteral("dotfiles")) + QStringLiteral("/quelmora.reg");
    const QByteArray original = "Windows Registry Editor Version 5.00\r\n\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"x\"=\"y\"\r\n\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Ostrivane\\Quelmora]\r\n"
                                "\"CheckBox1\"=dword:00000000\r\n";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    QDir().mkpath(m_folder);
    ASSERT_TRUE(QFile::link(target, m_file));
    const auto targetBytes = [&] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    EXPECT_FALSE(RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound));
    EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff));
    EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, QStringLiteral("\\Software\\Elsewhere\\"),
                                Settings::PowerOff));
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound, false);  // as stored
    EXPECT_EQ(targetBytes(), original);
    EXPECT_TRUE(QFileInfo(m_file).isSymLink());

    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound, true);
    EXPECT_TRUE(QFileInfo(m_file).isSymLink()) << "written through the link";
    EXPECT_EQ(QFileInfo(m_file).symLinkTarget(), target);
    EXPECT_TRUE(RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound));
    EXPECT_TRUE(targetBytes().contains("\"x\"=\"y\"")) << "the other key is kept";
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// A settings file that cannot be used is said once in a run: by the first read to the notice
// handler, or by the first write as an error; then the store stays quiet.
TEST_F(SettingsFile, AStoreThatCannotBeUsedIsSaidOnce)
{
    QDir().mkpath(m_file);  // a folder where the file should be: it cannot be read
    QStringList notices;
    SetSettingsNoticeHandler([&](const QString& text) { notices << text; });
    ResetSettingsNotice();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff));
        EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder),
                  QString());
    }
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QLatin1Char('\'') + m_file + QLatin1Char('\'')))
        << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(QStringLiteral("not read or stored")))
        << notices[0].toStdString();
    EXPECT_NO_THROW(RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, true));

    ResetSettingsNotice();
    expectErrorsNamingTheFile(
        {+[] { RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, true); }},
        QStringLiteral("not read or stored"));
    EXPECT_NO_THROW(RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, true));
    EXPECT_EQ(notices.size(), 1);
    EXPECT_TRUE(QFileInfo(m_file).isDir());
    SetSettingsNoticeHandler({});
    ResetSettingsNotice();
}

TEST_F(SettingsFile, AChangeThatWouldPassTheCapIsRefusedBeforeWriting)
{
    constexpr qint64 kLimit = 16 * 1024 * 1024;
    // Another program's long value fills the file up to a few bytes short of the limit.
    const QByteArray start = kKeyLines + "\"CheckBox2\"=dword:00000001\n\"notes\"=\"";
    const QByteArray nearlyFull = start + QByteArray(kLimit - start.size() - 22, 'n') + "\"\n";
    writeFile(nearlyFull);
    expectErrorsNamingTheFile({+[] {
                                  RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath,
                                                 Settings::OutputFolder, QString(100, u'x'));
                              }},
                              QStringLiteral("would grow past 16 MB"));
    EXPECT_EQ(fileBytes(), nearlyFull);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    // A change that fits is stored.
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, false);
    EXPECT_FALSE(RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff));
}

}  // namespace
