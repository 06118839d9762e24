// Where the program's pieces live: the program folder, the encoder folder beside it, the
// user's private temporary folder and the encoder log inside it, the state folder. Every
// folder path returned here ends in a separator, but the state folder's.
#pragma once

#include <QString>

// The folder of the running executable. Tests and benchmarks may point it elsewhere with
// SetAppFolder (for example at a temporary program folder holding a scripted encoder).
QString AppFolder();
void SetAppFolder(const QString& folder);  // empty restores the executable's folder

// True when `path` is a regular file we may run.
bool IsExecutableFile(const QString& path);

// One of our helper programs, `name`: beside the program (AppFolder), else beside the running
// executable, else at `buildPath` (tests and benchmarks run away from the program's folder);
// empty when none of them is an executable file.
QString OwnProgramPath(const QString& name, const QString& buildPath = QString());

// AppFolder + "ffmpeg/": the folder that holds our encoder front, named "ffmpeg".
QString EncoderFolder();
// The full path of the encoder: EncoderFolder() + "ffmpeg".
QString EncoderPath();

// A folder only the current user can reach: $XDG_RUNTIME_DIR when it is set and usable,
// otherwise a folder of the user's own with mode 0700 under the system's temporary folder,
// checked to be owned by the user and not to be a link; when that name is taken by anything
// else, a fresh private folder beside it, kept for the rest of the run. Other accounts can
// neither read the log nor plant a file in its place. "/" means no such folder could be had.
QString TempFolderPath();

// The program's state folder: $XDG_STATE_HOME/quelmora, or ~/.local/state/quelmora where
// that is unset or not absolute (as the XDG base directories have it). The saved job list and
// the records of outputs in the making live there. No trailing separator.
QString StateFolderPath();

// Why MakePrivateFolder could not give a folder: it could not be made or written (`error`
// says why), it is not a folder (a link among others), or it belongs to another user.
enum class PrivateFolderFault { None, CannotWrite, NotAFolder, OtherUser };
struct PrivateFolder {
    PrivateFolderFault fault = PrivateFolderFault::None;
    int error = 0;  // errno, with CannotWrite
    bool ok() const { return fault == PrivateFolderFault::None; }
};

// `folder` as a folder of the user's own that no one else can reach: made with mode 0700
// (the folders above it as usual) when it is missing; one that is there must be a real folder,
// not a link, owned by the user, who can write it, and loses any group and other access.
PrivateFolder MakePrivateFolder(const QString& folder);

// The encoder log of this copy of the program, for a run outside a batch. The name carries
// the process id, so two copies converting at the same time never read, delete or follow
// each other's log.
QString LogFilePath();
// The encoder log of one row of a batch: LogFilePath's name with the row's serial (unique
// within this copy) added, so a row read back while the next one converts never shares its
// log with it. The batch removes it when the row ends.
QString RowLogFilePath(int serial);
// A sample converted to try a preset on a file, and its log: named like the logs, with the
// try's serial, so a killed copy's samples go at the next start like its logs.
QString TrySamplePath(int serial);
QString TryLogFilePath(int serial);
// The pattern of a folder that holds a picture's first-pass analysis while its row converts
// (for QTemporaryDir): named with our process id, so a killed copy's folders go at the next
// start like its logs.
QString VideoPassFolderTemplate();

// Removes the logs and try samples that copies of this program killed before their end left
// in TempFolderPath: only files named as LogFilePath, RowLogFilePath, TrySamplePath and
// TryLogFilePath name them, regular files of this user, whose process id is proven gone (no
// process of that id exists); and such a copy's first-pass folders (VideoPassFolderTemplate),
// folders of this user holding only regular files, a few at most. Another running copy's
// files, our own, and anything else are left alone. Called at start; returns how many files
// and folders went.
int RemoveLogsOfEndedRuns();
