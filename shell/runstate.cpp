// The run state variables shared by the batch, the encoder supervision and the main window.
#include "runstate.h"

bool Closing = false;
bool StopRequested = false;
QString DurationText;
bool ApplicationTerminated = false;

void ResetRunState()
{
    Closing = false;
    StopRequested = false;
    DurationText.clear();
    ApplicationTerminated = false;
}
