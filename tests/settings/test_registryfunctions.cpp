// The five settings helpers on a real settings file in a temporary folder: round trips, the
// type rules for reads, the key created by a first read, and keys that cannot be opened.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "errors.h"
#include "settingstable.h"
#include "settingstesting.h"
#include "testsupport.h"
#include "registryvalues.h"

namespace {

using SettingsTesting::kKeyLines;

// Uses the base fixture's temporary settings folder and file (m_folder, m_file) and its fileBytes
// and writeFile helpers, and adds nothing of its own.
class SettingsHelpers : public SettingsTesting::SettingsFileTest {};

// Returns the permission bits of path, including the setuid, setgid and sticky bits kept by the
// 07777 mask, or -1 when stat fails, so a missing path never matches an expected mode.
int modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

// Before anything is written the file does not exist, and reads give defaults (false, an empty
// string) instead of throwing.
TEST_F(SettingsHelpers, FirstReadCreatesTheEmptyKeyAndNoValue)
{
    EXPECT_FALSE(QFileInfo::exists(m_file));
    EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder));
    EXPECT_FALSE(RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound));
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder), QString());
    // The reads created the file, and it holds only kKeyLines: the key with no values, since
    // nothing was written.
    EXPECT_EQ(fileBytes(), kKeyLines);
    // With 0700 and 0600, only the owner may list the folder or read and write the file.
    EXPECT_EQ(modeOf(m_folder), 0700);
    EXPECT_EQ(modeOf(m_file), 0600);
}

// Bools are stored as dword 1 or 0. Rewriting a value replaces it in place, and values keep the
// order in which they were first written: edOutputDir, then CheckBox2 (PowerOff), then CheckBox1
// (PlaySound).
TEST_F(SettingsHelpers, BoolsRoundTripAsIntegers)
{
    RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder,
                   QStringLiteral("/v/"));
    // Toggling true, false, true checks that each write replaces the value: the file ends with one
    // CheckBox2 line holding 1.
    for (bool value : {true, false, true}) {
        RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, value);
        EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff));
        EXPECT_EQ(RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff), value);
    }
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound, false);
    EXPECT_EQ(fileBytes(), kKeyLines + "\"edOutputDir\"=\"/v/\"\n"
                                       "\"CheckBox2\"=dword:00000001\n"
                                       "\"CheckBox1\"=dword:00000000\n");
    // Rewriting the file keeps mode 0600.
    EXPECT_EQ(modeOf(m_file), 0600);
}

TEST_F(SettingsHelpers, StringsRoundTrip)
{
    // Covers non-Latin text, quotes and backslashes, line breaks, surrounding blanks, text shaped
    // like a key header and a value line, and the empty string, which must still count as a stored
    // value.
    const QString texts[] = {
        QStringLiteral("/home/me/Videos/"),
        QStringLiteral(u"/home/Zoë/Видео/視頻 🎬/"),
        QStringLiteral("C:\\quoted \"dir\"\\"),
        QStringLiteral("two\nlines\r\nand a tab\t"),
        QStringLiteral("  blanks around  "),
        QStringLiteral("[HKEY_CURRENT_USER\\Evil]\n\"CheckBox2\"=dword:00000001"),
        QString(),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder, text);
        EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder), text);
        EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder));
        // For the text shaped like a CheckBox2 line, this shows that writing it did not add a
        // CheckBox2 value to the file.
        EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff));
    }
    // Text ends at its first NUL, as the stored data do.
    RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder,
                   QStringLiteral("/a/") + QChar(0) + QStringLiteral("/b/"));
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder),
              QStringLiteral("/a/"));
}

// Stored values, written by hand as a user or another tool would, and what each read makes of
// them: a value, or the error that names the value.
TEST_F(SettingsHelpers, ReadsFollowTheStoredType)
{
    // Each row gives the line stored under the key, the helper that reads it, and the name that is
    // asked for.
    enum Read { Bool, String };
    struct Row {
        const char* stored;
        Read read;
        const char* name;
        QString expected;  // "true"/"false" for bools, the text for strings, or the error
    };
    // The errors say what the value is for, never the name it is stored under.
    const QString badType =
        QStringLiteral("The saved setting for %1 cannot be read: it is of the wrong type.");
    const QString badData =
        QStringLiteral("The saved setting for %1 cannot be read: it is too long.");
    // Maps a stored name to the wording used in error messages. Any name other than CheckBox1 or
    // CheckBox2 maps to the output folder.
    const auto purpose = [](const QString& name) {
        return name == u"CheckBox1"   ? QStringLiteral("the option to play a sound when done")
               : name == u"CheckBox2" ? QStringLiteral("the power-off option")
                                      : QStringLiteral("the output folder");
    };
    // For bools, dword or hex(4) data of up to 4 bytes is read, any nonzero data is true and empty
    // data is false. Text or binary data of up to 4 bytes is the wrong type, and more than 4 bytes
    // is too long whatever the type. For strings, plain text and hex(1) or hex(2) data are read up
    // to the first NUL, and %HOME% is not expanded. Empty data of any type reads as empty, and
    // other types holding data are the wrong type. Names match regardless of case.
    const Row rows[] = {
        {"\"CheckBox1\"=dword:00000001", Bool, "CheckBox1", "true"},
        {"\"CheckBox1\"=dword:00000000", Bool, "CheckBox1", "false"},
        {"\"CheckBox1\"=dword:00000100", Bool, "CheckBox1", "true"},
        {"\"checkbox1\"=dword:ffffffff", Bool, "CheckBox1", "true"},
        {"\"CheckBox1\"=hex(4):01", Bool, "CheckBox1", "true"},
        {"\"CheckBox1\"=hex(4):", Bool, "CheckBox1", "false"},
        {"\"CheckBox1\"=\"1\"", Bool, "CheckBox1", badType},          // 4 bytes of text
        {"\"CheckBox1\"=hex:01,00,00,00", Bool, "CheckBox1", badType},
        {"\"CheckBox1\"=hex:", Bool, "CheckBox1", badType},
        {"\"CheckBox1\"=hex(5):00,00,00,01", Bool, "CheckBox1", badType},
        {"\"CheckBox1\"=\"12\"", Bool, "CheckBox1", badData},         // 6 bytes of text
        {"\"CheckBox1\"=hex:01,00,00,00,00", Bool, "CheckBox1", badData},
        {"\"CheckBox1\"=hex(4):01,00,00,00,00", Bool, "CheckBox1", badData},
        {"\"CheckBox2\"=hex(b):01,00,00,00,00,00,00,00", Bool, "CheckBox2", badData},
        {"\"edOutputDir\"=\"/srv/films/\"", String, "edOutputDir", "/srv/films/"},
        {"\"EDOUTPUTDIR\"=\"/srv/films/\"", String, "edOutputDir", "/srv/films/"},
        {"\"edOutputDir\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,2f,00,00,00", String,
         "edOutputDir", "%HOME%/"},
        {"\"edOutputDir\"=hex(1):2f,00,61,00", String, "edOutputDir", "/a"},
        {"\"edOutputDir\"=hex(1):2f,00,00,00,2f,00,62,00,00,00", String, "edOutputDir", "/"},
        {"\"edOutputDir\"=hex:", String, "edOutputDir", ""},
        {"\"edOutputDir\"=hex(4):", String, "edOutputDir", ""},
        {"\"edOutputDir\"=dword:00000001", String, "edOutputDir", badType},
        {"\"edOutputDir\"=hex:2f,00,00,00", String, "edOutputDir", badType},
        {"\"edOutputDir\"=hex(7):61,00,00,00,00,00", String, "edOutputDir", badType},
        {"\"edOutputDir\"=hex(0):2f,00", String, "edOutputDir", badType},
    };
    // Each row replaces the whole file with the key lines plus its one stored line, so no row sees
    // another row's value.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        const QByteArray contents = kKeyLines + row.stored + "\n";
        writeFile(contents);
        const QString name = QString::fromLatin1(row.name);
        QString got;
        try {
            if (row.read == Bool)
                got = RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, name) ? "true" : "false";
            else
                got = RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, name);
        } catch (const RegistryError& error) {
            got = error.message();
        }
        // Error rows are compared against the message with the purpose filled in, and value rows
        // are compared as they stand.
        EXPECT_EQ(got, row.expected.contains(QLatin1String("%1")) ? row.expected.arg(purpose(name))
                                                                  : row.expected);
        if (row.expected.contains(QLatin1String("%1"))) {
            // The check ignores case, so neither CheckBox1 nor checkbox1 may appear in the
            // message.
            EXPECT_FALSE(got.contains(name, Qt::CaseInsensitive)) << "the stored name shows";
        }
        // A value that cannot be read still counts as existing.
        EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, name));
        EXPECT_EQ(fileBytes(), contents);  // reading changes nothing
    }
}

// A new value is appended after the key's existing values and before the blank line that separates
// keys. Binary values and the other key's hex(2) value are kept byte for byte.
TEST_F(SettingsHelpers, AWriteKeepsOtherKeysAndTypes)
{
    const QByteArray other = "[HKEY_CURRENT_USER\\Software\\Other]\n"
                             "\"Path\"=hex(2):25,00,41,00,25,00,00,00\n";
    writeFile(kKeyLines + "\"Blob\"=hex:01,02\n\n" + other);
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, true);
    EXPECT_EQ(fileBytes(),
              kKeyLines + "\"Blob\"=hex:01,02\n\"CheckBox2\"=dword:00000001\n\n" + other);
}

// Key paths match regardless of letter case and of leading or trailing backslashes.
TEST_F(SettingsHelpers, KeyPathSpellingsNameTheSameKey)
{
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, true);
    for (const QString& path : {QStringLiteral("Software\\Ostrivane\\Quelmora"),
                                QStringLiteral("\\SOFTWARE\\ostrivane\\QUELMORA\\")}) {
        EXPECT_TRUE(RegReadBool(HKEY_CURRENT_USER, path, Settings::PowerOff));
    }
    const QByteArray before = fileBytes();
    // A path that cannot name a key opens nothing: defaults, and nothing written.
    const QString broken = QStringLiteral("\\Software\\\\Quelmora\\");
    // The empty segment between two backslashes makes the path unusable: no value exists, and the
    // write below is dropped without throwing.
    EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, broken, Settings::PowerOff));
    RegWriteBool(HKEY_CURRENT_USER, broken, Settings::PowerOff, false);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(SettingsHelpers, AKeyThatCannotBeOpenedGivesDefaultsAndTakesNoWrites)
{
    // The settings folder would have to be made inside a plain file.
    const QString blocker = TestSupport::NewFolder() + QStringLiteral("/plain-file");
    // Creates an empty plain file, whose path then has to act as a folder.
    QFile(blocker).open(QIODevice::WriteOnly);
    // Points the helpers at a file below that plain file, so the settings folders can never be
    // created.
    SetSettingsFilePath(blocker + QStringLiteral("/Ostrivane/Quelmora.reg"));
    EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff));
    EXPECT_FALSE(RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff));
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder), QString());
    EXPECT_NO_THROW(RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, true));
    EXPECT_NO_THROW(
        RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder, "/x/"));
    // The plain file is still empty, so neither write reached it.
    EXPECT_EQ(QFileInfo(blocker).size(), 0);
}

TEST_F(SettingsHelpers, AValueThatCannotBeStoredRaisesAnErrorNamingIt)
{
    // The key opens, but the file may not grow: the replacement cannot be written. A file-size
    // limit holds even for an account that permissions would not stop.
    writeFile(kKeyLines);
    QString message;
    try {
        // The limit is held only inside the try block, which covers just the write.
        const TestSupport::FileSizeLimit limit(4096);
        // 8000 characters cannot fit in a file capped at 4096 bytes, so the replacement file
        // cannot be written.
        RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder,
                       QString(8000, u'x'));
    } catch (const RegistryError& error) {
        message = error.message();
    }
    // The message names the setting by its purpose and includes neither the stored name nor the
    // file path.
    EXPECT_EQ(message, QStringLiteral("The output folder could not be saved."));
    // The failed write left the settings file exactly as it was.
    EXPECT_EQ(fileBytes(), kKeyLines);
    // Only the settings file and its lock file remain, so no partly written replacement is left
    // behind.
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files),
              QStringList({"Quelmora.reg", "Quelmora.reg.lock"}));
}
