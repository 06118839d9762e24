// The command that runs the encoder for one row, as a program and an argument list.
#include "encodercommand.h"

#include <QProcess>

#include "encoder.h"
#include "paths.h"

EncoderCommand BuildEncoderCommand(const StreamPlan& plan, const QString& sourcePath,
                                   const QString& destPath, const QString& outputMark)
{
    EncoderCommand command;
    command.program = EncoderPath();
    command.workingFolder = EncoderFolder();
    command.logPath = LogFilePath();
    command.arguments = QStringList{EncoderContract::EngineArgumentsMark}
                        + PlanArguments(plan, sourcePath, destPath, outputMark).list();
    return command;
}

EncoderCommand BuildEncoderCommand(int presetIndex, const QString& sourcePath,
                                   const QString& destPath, const MediaInfo& source,
                                   const QString& outputMark)
{
    return BuildEncoderCommand(PlanForSource(presetIndex, sourcePath, source, true), sourcePath,
                               destPath, outputMark);
}

void PrepareEncoderProcess(QProcess& process, const EncoderCommand& command)
{
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(command.workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(command.logPath, QIODevice::Truncate);
}
