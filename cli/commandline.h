// The command line: `quelmora convert [options] PATH...`, `--list-presets`, `--help` and
// `--version`, running the same engine as the window with no display at all.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// The arguments that belong to the command line rather than to the window: a first
// argument that is a word (a command, so `quelmora conver` is a clear error, not a window),
// or starts with "--", or is -h / -v. Anything else, no arguments or Qt's own single-dash
// options such as `-platform`, starts the window.
bool IsCommandLineCall(int argc, char** argv);

// Runs the command line and returns the program's exit status: 0 every file converted,
// 1 any file failed or was stopped (also by SIGTERM or SIGHUP), 130 stopped by Ctrl-C
// (SIGINT), 2 a usage error or anything found wrong before the batch starts (unknown
// option or preset, no paths, a path that does not exist, no videos found, an output
// folder that is missing or not writable). Creates its own QCoreApplication, except for
// --help and --version, which print at once.
int RunCommandLine(int argc, char** argv);

enum class CommandAction { Convert, ListPresets, Help, Version, UsageError };

struct ConvertRequest {
    CommandAction action = CommandAction::UsageError;
    QString error;             // for UsageError: what is wrong, one line
    int preset = 0;
    std::optional<QString> output;  // as given
    bool json = false;
    bool powerOff = false;
    bool sound = false;
    bool alwaysEncode = false;  // never copy streams that already play
    bool noSurround = false;    // a surround source gets its stereo track only
    bool evenLoudness = false;  // the sound is measured first and brought to one loudness
    int jobs = 0;               // files converted at the same time, 1..16; 0 automatic
    QStringList paths;
};

// `arguments` without the program name.
ConvertRequest ParseCommandLine(const QStringList& arguments);

// The help text.
QString CommandLineHelp();

// The output folder when none is given: the one the window stores, when it names a folder,
// else the user's video folder. Never creates or changes the settings file.
QString DefaultOutputFolder();

// Empty when `folder` (absolute) can take the outputs, else the reason, one sentence.
QString OutputFolderProblem(const QString& folder);
