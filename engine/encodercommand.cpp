// The command that runs the encoder for one row, as a program and an argument list.
#include "encodercommand.h"

#include <QProcess>

#include "paths.h"
#include "presets.h"

namespace {

// Blanks separate arguments; a pair of double quotes groups blanks into one argument and is
// dropped. Only our own templates come through here, never a path.
QStringList splitTemplate(const QString& text)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inArgument = true;  // "" is an argument of its own, empty
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.append(current);
    return arguments;
}

} // namespace

EncoderCommand BuildEncoderCommand(int presetIndex, const QString& sourcePath,
                                   const QString& destPath, const MediaInfo& source,
                                   const QString& outputMark)
{
    EncoderCommand command;
    command.program = EncoderPath();
    command.workingFolder = EncoderFolder();
    command.logPath = LogFilePath();
    // Split first, fill in after: whatever a path holds, it stays one argument.
    for (const QString& argument :
         splitTemplate(PresetArgumentTemplate(presetIndex, source, outputMark)))
        command.arguments.append(ReplacePlaceholders(argument, sourcePath, destPath));
    return command;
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
