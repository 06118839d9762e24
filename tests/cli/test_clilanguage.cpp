// The command line speaks the user's language to people and English to scripts: what a
// `--json` run prints under each shipped language is what it prints under the C locale, and
// its human output and errors are translated.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "testsupport.h"

namespace {

struct Output {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// `quelmora` with `arguments`, its languages set by LANGUAGE as a desktop session sets it
// (empty: the tests' C locale).
Output RunIn(const QString& language, const QStringList& arguments)
{
    QProcessEnvironment environment = TestSupport::HeadlessEnvironment();
    if (!language.isEmpty())
        environment.insert(QStringLiteral("LANGUAGE"), language);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(TestSupport::BuildBinFolder() + QStringLiteral("/quelmora"), arguments);
    Output output;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "quelmora did not end: " << qPrintable(arguments.join(u' '));
        return output;
    }
    output.exitCode = process.exitCode();
    output.out = process.readAllStandardOutput();
    output.err = process.readAllStandardError();
    return output;
}

// Times and sizes differ from run to run; the words may not.
QByteArray WithoutNumbers(QByteArray text)
{
    return QString::fromUtf8(text)
        .replace(QRegularExpression(QStringLiteral("[0-9]+")), QStringLiteral("0"))
        .toUtf8();
}

TEST(CommandLineLanguageTest, JsonRunsStayEnglishInEveryLanguage)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("videos"));
    const QString out = TestSupport::NewFolder(QStringLiteral("out"));
    const QString junk = folder + QStringLiteral("/broken.avi");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("only text with a video's name\n");
    file.close();

    // A file that fails (its status and error in the events), and a usage error.
    const QList<QStringList> calls = {
        {QStringLiteral("convert"), QStringLiteral("--json"), QStringLiteral("--output"), out,
         junk},
        {QStringLiteral("convert"), QStringLiteral("--json"), QStringLiteral("--output"), out},
    };
    for (const QStringList& call : calls) {
        const Output english = RunIn(QString(), call);
        ASSERT_FALSE(english.out.isEmpty() && english.err.isEmpty()) << qPrintable(call.join(u' '));
        for (const QString& language : TestSupport::ShippedLanguages()) {
            const Output translated = RunIn(language, call);
            EXPECT_EQ(translated.exitCode, english.exitCode) << qPrintable(language);
            EXPECT_EQ(WithoutNumbers(translated.out), WithoutNumbers(english.out))
                << qPrintable(language);
            EXPECT_EQ(WithoutNumbers(translated.err), WithoutNumbers(english.err))
                << qPrintable(language);
        }
        EXPECT_TRUE(QDir(out).isEmpty()) << "the failed file leaves nothing behind";
    }
}

// Waits for the translators: until the texts are translated they read the same.
TEST(CommandLineLanguageTest, PeopleReadTheirLanguage)
{
    const QString missing = TestSupport::SandboxFolder() + QStringLiteral("/no such video.mkv");
    const QList<QStringList> calls = {
        {QStringLiteral("--help")},
        {QStringLiteral("convert"), missing},
        {QStringLiteral("convert"), QStringLiteral("--preset"), QStringLiteral("99"), missing},
    };
    for (const QStringList& call : calls) {
        const Output english = RunIn(QString(), call);
        for (const QString& language : TestSupport::ShippedLanguages()) {
            const Output translated = RunIn(language, call);
            EXPECT_EQ(translated.exitCode, english.exitCode) << qPrintable(language);
            EXPECT_TRUE(translated.out + translated.err != english.out + english.err)
                << qPrintable(language) << ": quelmora " << qPrintable(call.join(u' '))
                << " printed English";
        }
    }
}

}  // namespace
