// The program's start: the main window, then the settings dialog, created hidden, each with
// its creation handler run under the error box.
#pragma once

#include <memory>

#include "mainwindow.h"
#include "settingsdialog.h"

struct ProgramWindows {
    std::unique_ptr<MainWindow> Form1;
    std::unique_ptr<SettingsDialog> FrmSettings;
};

// Creates both windows, runs their creation handlers (an error there is shown in the error
// box; the rest of that handler is skipped and the program starts all the same) and ties
// them together. Neither window is shown. Closing the main window ends the program: the
// batch is told (Closing, ApplicationTerminated) and the application quits, so every
// waiting loop ends and a running encoder is terminated. SIGTERM, SIGINT and SIGHUP close
// the main window the same way.
ProgramWindows CreateProgramWindows();
