// The main of every test program: isolates the test from the user's files (HOME,
// XDG_CONFIG_HOME, XDG_RUNTIME_DIR and TMPDIR point into a fresh temporary folder), selects
// Qt's offscreen platform and the C locale, creates the application object and runs the tests.
#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace TestSupport {
extern QString g_sandbox;
}

int main(int argc, char** argv)
{
    QTemporaryDir sandbox(QDir::tempPath() + QStringLiteral("/quelmora-test-XXXXXX"));
    if (!sandbox.isValid())
        return 2;
    TestSupport::g_sandbox = sandbox.path();
    const QByteArray root = QFile::encodeName(sandbox.path());
    for (const char* sub : {"home", "config", "runtime", "tmp"})
        QDir().mkpath(sandbox.path() + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(sandbox.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", root + "/home");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("XDG_STATE_HOME", root + "/state");
    qputenv("TMPDIR", root + "/tmp");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests read the program's English texts, whatever language the developer's desktop
    // speaks; the programs they start inherit this. The tests of the translations name their
    // languages themselves. (C.UTF-8: plain C would make Qt warn that it is not UTF-8.)
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    // No sound device in tests; keep the multimedia backend quiet.
    qputenv("QT_LOGGING_RULES", "qt.multimedia.*=false");

    // Under the sanitizers, the programs a test starts (they inherit this environment) do not
    // check for leaks at exit: that check takes long enough to change the order of the events
    // the tests watch (an encoder's exit against its last words in the log). Faults still
    // stop them; the test program itself still checks for leaks.
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
        qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":detect_leaks=0");

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
