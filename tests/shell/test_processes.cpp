// Finding and terminating processes: only what this copy of the program started, matched by
// the exact image path, letter case aside.
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include "errors.h"
#include "processes.h"
#include "testsupport.h"

namespace {

// A copy of sleep(1) at <new folder>/<name>, so the image path is this test's alone.
QString sleeperAt(const QString& name)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("images"));
    const QString path = folder + QLatin1Char('/') + name;
    EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Reads "<pid>\n" lines that a shell wrote on its standard output.
qint64 readPid(QProcess& shell)
{
    EXPECT_TRUE(shell.waitForReadyRead(10000));
    return shell.readLine().trimmed().toLongLong();
}

class ProcessesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (qint64 pid : m_started)
            if (pid > 1 && TestSupport::ProcessAlive(pid))
                ::kill(pid_t(pid), SIGKILL);
        for (QProcess* process : m_children) {
            process->kill();
            process->waitForFinished();
            delete process;
        }
    }
    qint64 startChild(const QString& program, const QStringList& arguments)
    {
        auto* process = new QProcess;
        m_children << process;
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted());
        m_started << process->processId();
        return process->processId();
    }
    QProcess* startShell(const QString& script, bool ownGroup = false)
    {
        auto* shell = new QProcess;
        m_children << shell;
        if (ownGroup)
            shell->setChildProcessModifier([] { setpgid(0, 0); });
        shell->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        EXPECT_TRUE(shell->waitForStarted());
        return shell;
    }

    QList<qint64> m_started;
    QList<QProcess*> m_children;
};

TEST_F(ProcessesTest, KillsOnlyOurOwnProcessesWithThatImage)
{
    const QString image = sleeperAt(QStringLiteral("ffmpeg"));
    const QString otherFolderSameName = sleeperAt(QStringLiteral("ffmpeg"));

    const qint64 child = startChild(image, {QStringLiteral("600")});
    const qint64 otherImage = startChild(otherFolderSameName, {QStringLiteral("600")});
    // A grandchild: started by a shell that we started.
    QProcess* grandParent = startShell(
        QStringLiteral("'%1' 600 & echo $!; while :; do sleep 1; done").arg(image));
    const qint64 grandchild = readPid(*grandParent);
    m_started << grandchild;
    // The same image, started by someone else: a process that left us (its parent ended,
    // so it now hangs below init), standing for another copy's encoder.
    qint64 foreign = 0;
    {
        QProcess detacher;
        detacher.start(QStringLiteral("/bin/sh"),
                       {QStringLiteral("-c"), QStringLiteral("'%1' 600 >/dev/null 2>&1 & echo $!").arg(image)});
        ASSERT_TRUE(detacher.waitForFinished());
        foreign = detacher.readAllStandardOutput().trimmed().toLongLong();
        m_started << foreign;
    }
    ASSERT_GT(foreign, 0);
    ASSERT_TRUE(TestSupport::ProcessAlive(foreign));

    // Letter case is ignored (a to z only).
    KillProcessByPath(image.toUpper());

    EXPECT_TRUE(TestSupport::EndsWithin(child, 5000));
    EXPECT_TRUE(TestSupport::EndsWithin(grandchild, 5000));
    EXPECT_TRUE(TestSupport::ProcessAlive(otherImage));
    EXPECT_TRUE(TestSupport::ProcessAlive(foreign));
    EXPECT_TRUE(TestSupport::ProcessAlive(grandParent->processId())) << "the shell between has another image";
}

TEST_F(ProcessesTest, TerminatingAProcessOrAGroup)
{
    const QString image = sleeperAt(QStringLiteral("worker"));
    const qint64 child = startChild(image, {QStringLiteral("600")});
    EXPECT_TRUE(TerminateProcessById(child));
    EXPECT_TRUE(TestSupport::EndsWithin(child, 5000));

    // A group: its leader and what the leader started go together.
    QProcess* leader = startShell(QStringLiteral("'%1' 600 & echo $!; wait").arg(image), true);
    const qint64 member = readPid(*leader);
    m_started << member;
    EXPECT_TRUE(TerminateProcessGroup(leader->processId()));
    EXPECT_TRUE(leader->waitForFinished(5000));
    EXPECT_TRUE(TestSupport::EndsWithin(member, 5000));

    // Nothing there to signal (a number above the system's largest process id).
    QFile pidMaxFile(QStringLiteral("/proc/sys/kernel/pid_max"));
    ASSERT_TRUE(pidMaxFile.open(QIODevice::ReadOnly));
    const qint64 unused = pidMaxFile.readAll().trimmed().toLongLong() + 1;
    EXPECT_FALSE(TerminateProcessById(unused));
    EXPECT_FALSE(TerminateProcessGroup(unused));
    // Never our own group or every process.
    EXPECT_FALSE(TerminateProcessById(0));
    EXPECT_FALSE(TerminateProcessById(-1));
    EXPECT_FALSE(TerminateProcessGroup(0));
    EXPECT_FALSE(TerminateProcessGroup(1));
}

TEST_F(ProcessesTest, DescendantsReachBelowOurChildren)
{
    const QString image = sleeperAt(QStringLiteral("worker"));
    QProcess* shell = startShell(QStringLiteral("'%1' 600 & echo $!; wait").arg(image));
    const qint64 grandchild = readPid(*shell);
    m_started << grandchild;
    const QList<qint64> descendants = DescendantProcesses();
    EXPECT_TRUE(descendants.contains(shell->processId()));
    EXPECT_TRUE(descendants.contains(grandchild));
    EXPECT_FALSE(descendants.contains(qint64(getpid())));
    EXPECT_FALSE(descendants.contains(qint64(getppid())));
}

} // namespace
