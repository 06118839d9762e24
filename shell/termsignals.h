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
