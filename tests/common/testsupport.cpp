#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

namespace TestSupport {

QString g_sandbox;  // set by test_main.cpp

QString SandboxFolder()
{
    return g_sandbox;
}

QString NewFolder(const QString& nameHint)
{
    const QString path = g_sandbox + QLatin1Char('/') + nameHint + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(path);
    return path;
}

QString BuildBinFolder()
{
    return QStringLiteral(QUELMORA_BIN_DIR);
}

QString TestToolPath(const QString& name)
{
    return QStringLiteral(QUELMORA_TEST_BIN_DIR) + QLatin1Char('/') + name;
}

QString FixturePath(const QString& name)
{
    return QStringLiteral(QUELMORA_FIXTURES_DIR) + QLatin1Char('/') + name;
}

QString SystemFfmpeg()
{
    return QStringLiteral(QUELMORA_SYSTEM_FFMPEG);
}

QString SystemFfprobe()
{
    return QStringLiteral(QUELMORA_SYSTEM_FFPROBE);
}

void MakeClip(const QString& path, const ClipSpec& spec)
{
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"), QStringLiteral("-y")};
    const QString seconds = QString::number(spec.seconds);
    if (spec.video) {
        const QString source = spec.motion
            ? QStringLiteral("mandelbrot=size=%1:rate=%2").arg(spec.size).arg(spec.rate)
            : QStringLiteral("testsrc=size=%1:rate=%2").arg(spec.size).arg(spec.rate);
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-t") << seconds
             << QStringLiteral("-i") << source;
    }
    if (spec.audio) {
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-t") << seconds
             << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:sample_rate=44100");
    }
    if (spec.video)
        args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    args << path;
    QString output;
    const int code = RunProgram(SystemFfmpeg(), args, &output);
    ASSERT_EQ(code, 0) << "could not make clip " << path.toStdString() << ": "
                       << output.toStdString();
}

QJsonObject Probe(const QString& path)
{
    QProcess probe;
    probe.start(SystemFfprobe(), {QStringLiteral("-v"), QStringLiteral("error"),
                                  QStringLiteral("-print_format"), QStringLiteral("json"),
                                  QStringLiteral("-show_streams"), QStringLiteral("-show_format"),
                                  path});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
}

int RunProgram(const QString& program, const QStringList& arguments, QString* output,
               int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return -1;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QList<qint64> ProcessesWithImage(const QString& imagePath)
{
    const QString wanted = QFileInfo(imagePath).canonicalFilePath();
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (!exe.isEmpty() && exe == wanted)
            found << pid;
    }
    return found;
}

} // namespace TestSupport
