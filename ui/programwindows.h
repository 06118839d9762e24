// The program's start: the main window, then the settings dialog, created hidden, each with
// its creation handler run under the error box.
#pragma once

#include <memory>

#include "Unit1.h"
#include "uFrmSettings.h"

struct ProgramWindows {
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TFrmSettings> FrmSettings;
};

// Creates both windows, runs their creation handlers (an error there is shown in the error
// box; the rest of that handler is skipped and the program starts all the same) and ties
// them together. Neither window is shown. Closing the main window ends the program: the
// batch is told (Closing, ApplicationTerminated) and the application quits, so every
// waiting loop ends and a running encoder is terminated. SIGTERM, SIGINT and SIGHUP close
// the main window the same way.
ProgramWindows CreateProgramWindows();
