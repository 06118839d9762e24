// The run state of a batch, shared by the batch, the encoder supervision and the main
// window. There is one user-interface thread; these are plain variables read on the next
// turn of a loop, and nothing locks them.
#pragma once

#include <QString>

// Set when the main window receives the close command.
extern bool Closing;
// Set by Stop.
extern bool StopRequested;
// The current source's duration as cut from the log ("01:02:03", "N/A" or empty).
extern QString DurationText;
// Set when the main window has closed and the application is quitting: nested event loops
// no longer wait, so every waiting loop must end when it sees this.
extern bool ApplicationTerminated;

// Clears all of the above (tests, and a fresh program start).
void ResetRunState();
