// Finding and terminating encoder processes.
#pragma once

#include <QString>

// Terminates every running process whose image (/proc/<pid>/exe) equals `imagePath`
// (letters a-z compared without case) and that this copy of the program started, directly
// or through its children. Encoders of other programs and of other copies are left alone.
void KillProcessByPath(const QString& imagePath);

// Terminates one process with SIGKILL. Returns false when the process cannot be signalled
// because it does not exist; raises OSError when the system refuses (for example EPERM).
bool TerminateProcessById(qint64 processId);
