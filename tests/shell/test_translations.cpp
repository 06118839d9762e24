// Which translation the program installs for the user's languages: the first shipped one
// before any English, with Qt's own for the standard dialogs; English (no translator at all)
// otherwise. Read from the environment as a user's session sets it, and switched in one run.
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTranslator>

#include <gtest/gtest.h>

#include "testsupport.h"
#include "translations.h"

namespace {

QStringList InstalledFiles()
{
    QStringList files;
    for (const QTranslator* translator : qApp->findChildren<QTranslator*>())
        files << QFileInfo(translator->filePath()).fileName();
    files.sort();
    return files;
}

// A button text of Qt's own message boxes and pickers, as the installed translators give it.
QString QtCancelText()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

class TranslationsTest : public ::testing::Test {
protected:
    void TearDown() override { RemoveTranslations(*qApp); }
};

TEST_F(TranslationsTest, FirstShippedLanguageBeforeAnyEnglishIsInstalled)
{
    struct Case {
        QStringList languages;
        QString installed;  // empty: English
    };
    const Case cases[] = {
        {{"de"}, "de"},
        {{"de_AT"}, "de"},
        {{"fr-CA"}, "fr"},
        {{"es_MX.UTF-8"}, "es"},
        {{"pt_BR", "pt", "es"}, "es"},  // no Portuguese: the next language the user reads
        {{"en_GB", "de"}, ""},          // English preferred to German
        {{"en"}, ""},
        {{"C"}, ""},
        {{"pt_BR"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const QString what = c.languages.join(u':');
        EXPECT_EQ(InstallTranslations(*qApp, c.languages), c.installed) << qPrintable(what);
        if (c.installed.isEmpty()) {
            EXPECT_EQ(InstalledFiles(), QStringList()) << qPrintable(what);
            EXPECT_EQ(QtCancelText(), QStringLiteral("Cancel")) << qPrintable(what);
        } else {
            EXPECT_EQ(InstalledFiles(), QStringList({"qtbase_" + c.installed + ".qm",
                                                     "quelmora_" + c.installed + ".qm"}))
                << qPrintable(what);
            EXPECT_NE(QtCancelText(), QStringLiteral("Cancel"))
                << qPrintable(what) << ": Qt's dialogs stay English";
        }
    }
}

TEST_F(TranslationsTest, ASecondLanguageReplacesTheFirstAndRemovingLeavesOtherTranslators)
{
    QTranslator foreign;
    ASSERT_TRUE(foreign.load(QStringLiteral("qtbase_fr"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&foreign);

    EXPECT_EQ(InstallTranslations(*qApp, {QStringLiteral("de")}), QStringLiteral("de"));
    EXPECT_EQ(InstallTranslations(*qApp, {QStringLiteral("es")}), QStringLiteral("es"));
    EXPECT_EQ(InstalledFiles(), QStringList({"qtbase_es.qm", "quelmora_es.qm"}));
    EXPECT_EQ(QtCancelText(), QStringLiteral("Cancelar"));

    RemoveTranslations(*qApp);
    EXPECT_EQ(InstalledFiles(), QStringList());
    EXPECT_EQ(QtCancelText(), QStringLiteral("Annuler")) << "a translator of someone else's stays";
    QCoreApplication::removeTranslator(&foreign);
}

// The user's languages as a session gives them: LANGUAGE (a list, in order) first, then the
// first of LC_ALL, LC_MESSAGES and LANG.
TEST(TranslationsEnvironmentTest, FollowsTheSessionsLocale)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> environment;
        QString installed;
    };
    const Case cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "es_ES.UTF-8"}},
         "es"},
        {{{"LANGUAGE", "pt_BR:fr:de"}, {"LANG", "es_ES.UTF-8"}}, "fr"},
        {{{"LANGUAGE", "en_US:de"}, {"LANG", "de_DE.UTF-8"}}, ""},
        {{{"LANG", "C.UTF-8"}}, ""},
        {{{"LANG", "it_IT.UTF-8"}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QString what;
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            environment.remove(QLatin1String(name));
        for (const auto& [name, value] : c.environment) {
            environment.insert(QLatin1String(name), QLatin1String(value));
            what += QStringLiteral("%1=%2 ").arg(QLatin1String(name), QLatin1String(value));
        }
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(TestSupport::TestToolPath(QStringLiteral("installed_language")), QStringList());
        ASSERT_TRUE(tool.waitForFinished(60000)) << qPrintable(what);
        EXPECT_EQ(tool.exitCode(), 0) << qPrintable(what);
        EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()).trimmed(), c.installed)
            << qPrintable(what);
    }
}

}  // namespace
