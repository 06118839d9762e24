// The command that runs the encoder for one row. There is no command interpreter: the
// encoder is started directly from an argument list, so a path is always exactly one
// argument whatever characters it holds, and nothing in a file name can run a command.
#pragma once

#include <QString>
#include <QStringList>

#include "mediaprobe.h"

class QProcess;

struct EncoderCommand {
    QString program;         // full path of the encoder, EncoderPath()
    QStringList arguments;   // one element per argument, paths whole and unquoted
    QString workingFolder;   // EncoderFolder()
    QString logPath;         // standard output and error go here, LogFilePath()
};

// Sets `process` up to run `command`: program and arguments, working folder, standard input
// from the null device, standard output and error together into the log (emptied first).
void PrepareEncoderProcess(QProcess& process, const EncoderCommand& command);

// The command for one row: the preset's template split into arguments first (blanks
// separate, double quotes group and are removed), then "%SOURCE%" and "%DEST%" replaced
// inside each argument in one pass.
// `source` is what a look at the source found: the streams to take and the filters its
// picture needs follow from it (PresetArgumentTemplate says how). Without a look
// (probed == false) the arguments fit any source: the first video stream that is not a
// cover picture, the first audio stream if there is one. The preset's template is split into
// arguments first (blanks separate, double quotes group and are removed), then "%SOURCE%"
// and "%DEST%" replaced inside each argument in one pass.
// `outputMark`, when not empty, is carried in the output's metadata (OutputMarkFor).
EncoderCommand BuildEncoderCommand(int presetIndex, const QString& sourcePath,
                                   const QString& destPath, const MediaInfo& source = {},
                                   const QString& outputMark = QString());
