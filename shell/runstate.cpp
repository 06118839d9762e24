// The run state variables shared by the batch, the encoder supervision and the main window.
#include "runstate.h"

bool Closing = false;
bool StopRequested = false;
QString ErrorText;
QString DurationText;
bool ApplicationTerminated = false;

void ResetRunState()
{
    Closing = false;
    StopRequested = false;
    ErrorText.clear();
    DurationText.clear();
    ApplicationTerminated = false;
}
