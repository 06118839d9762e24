// Turning the signals that end a program (SIGTERM at logout, SIGINT from Ctrl-C, SIGHUP when
// the terminal goes) into a call on the user-interface thread, so that a batch can stop the
// way Stop does: its encoder ended, its unfinished file removed.
#pragma once

#include <functional>

// From now on, SIGTERM, SIGINT and SIGHUP no longer end the program at once: each calls
// `handler` with the signal's number from Qt's event loop (the next time events are
// dispatched, also inside a batch's waits). Needs a QCoreApplication. Calling it again
// replaces the handler; an empty handler restores the default actions.
void WatchTerminationSignals(std::function<void(int)> handler);

// Turning the signals that steer a running batch into calls on the user-interface thread
// the same way: SIGTSTP (Ctrl-Z), SIGCONT (fg, bg) and SIGUSR1. The same pipe carries them;
// an empty handler restores their default actions.
void WatchBatchControlSignals(std::function<void(int)> handler);

// Stops this process as Ctrl-Z does when nobody catches it (the shell then shows it as
// stopped), once the caller has done what must come first; returns once the process has
// been continued. False when the system did not stop it (a process whose shell is gone is
// never stopped by SIGTSTP): nobody would be there to continue it.
bool StopOwnProcess();
