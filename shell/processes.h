// Finding and terminating encoder processes.
#pragma once

#include <QList>
#include <QString>

// Terminates every running process whose image (/proc/<pid>/exe) equals `imagePath`
// (letters a-z compared without case) and that this copy of the program started, directly
// or through its children. Encoders of other programs and of other copies are left alone.
// Raises OSError when the system refuses to terminate one of them.
void KillProcessByPath(const QString& imagePath);

// Terminates one process with SIGKILL. Returns false when the process cannot be signalled
// because it does not exist; raises OSError when the system refuses (for example EPERM).
bool TerminateProcessById(qint64 processId);

// Terminates every process of the process group `groupId` with SIGKILL, so an encoder goes
// together with whatever it started. Returns false when the group no longer exists; raises
// OSError when the system refuses. Only call it while the group's leader has not been
// reaped: after that its number may belong to someone else.
bool TerminateProcessGroup(qint64 groupId);

// The process groups that this copy's encoder runs created and that are still live. A run
// notes its group once its encoder has started and forgets it once the encoder has been
// reaped; KillProcessByPath also matches members of these groups that are no longer our
// descendants (reparented after their parent died).
void NoteOwnProcessGroup(qint64 groupId);
void ForgetOwnProcessGroup(qint64 groupId);

// The live processes that descend from this process (children, their children, ...).
QList<qint64> DescendantProcesses();
