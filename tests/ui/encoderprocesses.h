// Finding the encoders that this test program started (directly or through its children, or
// at work on its sandbox's files), so that tests running beside ours, with encoders of their
// own, never disturb the count.
#pragma once

#include <unistd.h>

#include <QFile>
#include <QList>
#include <QString>

#include "paths.h"
#include "testsupport.h"

namespace UiTest {

using TestSupport::ParentOf;

inline bool IsRunning(qint64 pid)
{
    return TestSupport::ProcessAlive(pid);
}

// True when `pid` is gone or goes within two seconds. The encoder's whole process group is
// killed at once, but FFmpeg under our front is torn down by the kernel a moment after the
// front itself has been reaped.
inline bool EndsSoon(qint64 pid)
{
    return TestSupport::EndsWithin(pid, 2000);
}

inline bool DescendsFromUs(qint64 pid)
{
    const qint64 us = getpid();
    for (int depth = 0; pid > 1 && depth < 64; ++depth) {
        pid = ParentOf(pid);
        if (pid == us)
            return true;
    }
    return false;
}

// Every encoder front or FFmpeg at work on this test's files (their command lines name the
// sandbox), whoever their parent is now: an FFmpeg orphaned by its front counts too.
inline QList<qint64> SandboxEncoders()
{
    const QByteArray sandbox = QFile::encodeName(TestSupport::SandboxFolder());
    QList<qint64> found;
    for (const QString& image : {EncoderPath(), TestSupport::SystemFfmpeg()}) {
        for (qint64 pid : TestSupport::ProcessesWithImage(image)) {
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(sandbox)
                && IsRunning(pid))
                found.append(pid);
        }
    }
    return found;
}

// True once FFmpeg itself is at work under our front: it has written the source's duration
// to the log, or both the front and FFmpeg run.
inline bool EncoderAtWork()
{
    QFile log(LogFilePath());
    if (log.open(QIODevice::ReadOnly) && log.readAll().contains("Duration:"))
        return true;
    bool front = false;
    bool ffmpeg = false;
    for (qint64 pid : TestSupport::ProcessesWithImage(EncoderPath()))
        front = front || (DescendsFromUs(pid) && IsRunning(pid));
    for (qint64 pid : TestSupport::ProcessesWithImage(TestSupport::SystemFfmpeg()))
        ffmpeg = ffmpeg || (DescendsFromUs(pid) && IsRunning(pid));
    return front && ffmpeg;
}

} // namespace UiTest
