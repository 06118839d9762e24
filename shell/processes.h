// Finding and terminating encoder processes.
#pragma once

#include <QList>
#include <QString>

// Terminates every running process whose image (/proc/<pid>/exe) equals `imagePath`
// (letters a-z compared without case) and that descends from this process (its children,
// their children, ...). Encoders of other programs and of other copies are left alone, and
// so is a process that left us (reparented after its parent died): its number may be
// anyone's by now. An encoder run ends its own process group itself; this is the last sweep
// at the program's end. Raises OSError when the system refuses to terminate one of them.
void KillProcessByPath(const QString& imagePath);

// Terminates one process with SIGKILL. Returns false when the process cannot be signalled
// because it does not exist; raises OSError when the system refuses (for example EPERM).
bool TerminateProcessById(qint64 processId);

// Terminates every process of the process group `groupId` with SIGKILL, so an encoder goes
// together with whatever it started. Returns false when the group no longer exists; raises
// OSError when the system refuses. Only call it while the group's leader has not been
// reaped: after that its number may belong to someone else.
bool TerminateProcessGroup(qint64 groupId);

// The live processes that descend from this process (children, their children, ...).
QList<qint64> DescendantProcesses();
