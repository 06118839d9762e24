// The command that runs the encoder for one row, as a program and an argument list.
#include "encodercommand.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include "encoder.h"
#include "paths.h"
#include "planarguments.h"

namespace {

constexpr char RemuxerName[] = "quelmora-remux";

// One override for the whole process, kept in a function-local static and set by SetRemuxerPath.
QString& remuxerOverride()
{
    static QString path;
    return path;
}

}  // namespace

QString RemuxerPath()
{
    // A path that was set wins outright: when it is not executable the result is empty, so rows
    // fall back to the encoder without searching elsewhere.
    if (!remuxerOverride().isEmpty())
        return IsExecutableFile(remuxerOverride()) ? remuxerOverride() : QString();
#ifdef QUELMORA_BUILD_REMUXER
    // With the build define, the build folder is passed as a further place to look.
    return OwnProgramPath(QLatin1String(RemuxerName), QStringLiteral(QUELMORA_BUILD_REMUXER));
#else
    return OwnProgramPath(QLatin1String(RemuxerName));
#endif
}

void SetRemuxerPath(const QString& path)
{
    remuxerOverride() = path;
}

EncoderCommand BuildEncoderCommand(const StreamPlan& plan, const QString& sourcePath,
                                   const QString& destPath)
{
    EncoderCommand command;
    command.logPath = LogFilePath();
    // The remuxer is looked for only when every stream is copied; an empty path means the encoder
    // runs instead.
    const QString remuxer = PlanCopiesOnly(plan) ? RemuxerPath() : QString();
    if (!remuxer.isEmpty()) {
        command.program = remuxer;
        command.workingFolder = QFileInfo(remuxer).absolutePath();
        command.arguments = RemuxArguments(plan, sourcePath, destPath);
        return command;
    }
    command.program = EncoderPath();
    command.workingFolder = EncoderFolder();
    // The mark must come first so the front passes the rest on unchanged instead of translating
    // the older dialect.
    command.arguments = QStringList{EncoderContract::EngineArgumentsMark}
                        + PlanArguments(plan, sourcePath, destPath).list();
    return command;
}

void PrepareEncoderProcess(QProcess& process, const EncoderCommand& command)
{
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(command.workingFolder);
    // The encoder reads nothing from the terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Truncate empties the previous run's log, so reading it shows only this run; merged channels
    // put error output in the same file.
    process.setStandardOutputFile(command.logPath, QIODevice::Truncate);
}
