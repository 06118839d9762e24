// The command that runs the encoder for one row. There is no command interpreter: the
// encoder is started directly from an argument list, so a path is always exactly one
// argument whatever characters it holds, and nothing in a file name can run a command.
#pragma once

#include <QString>
#include <QStringList>

#include "mediaprobe.h"
#include "streamplan.h"

class QProcess;

struct EncoderCommand {
    QString program;         // full path of the encoder, EncoderPath(), or of RemuxerPath()
    QStringList arguments;   // one element per argument, paths whole and unquoted
    QString workingFolder;   // EncoderFolder(), or the remuxer's
    QString logPath;         // standard output and error go here, LogFilePath()
};

// Sets `process` up to run `command`: program and arguments, working folder, standard input
// from the null device, standard output and error together into the log (emptied first).
void PrepareEncoderProcess(QProcess& process, const EncoderCommand& command);

// Our remuxer (quelmora-remux beside the program, else the one in the build folder), or empty
// when there is none.
QString RemuxerPath();
// Makes RemuxerPath() return `path` (tests); an empty path restores the search.
void SetRemuxerPath(const QString& path);

// The command for one row. A plan that copies every stream (PlanCopiesOnly) runs our remuxer
// with RemuxArguments when it is there: it makes the same file without FFmpeg's start-up.
// Otherwise: the plan's arguments (PlanArguments) as a list, one element per argument, after a
// first argument that tells our encoder front they are the engine's own, in today's FFmpeg
// options, to be passed on unchanged. The source's mark is not among them: the engine appends
// it to the finished file (AppendOutputMark).
EncoderCommand BuildEncoderCommand(const StreamPlan& plan, const QString& sourcePath,
                                   const QString& destPath);
