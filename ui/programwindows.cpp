// Creating the two windows at start, each creation handler under the error box.
#include "programwindows.h"

#include <QCoreApplication>

#include "errorbox.h"
#include "jobliststore.h"
#include "runstate.h"
#include "termsignals.h"

ProgramWindows CreateProgramWindows()
{
    ProgramWindows windows;
    windows.Form1 = std::make_unique<MainWindow>();
    RunShowingErrors([&] { windows.Form1->FormCreate(); });
    // The list of a session that did not close normally comes back; unless another window
    // of the program keeps its own list there.
    RunShowingErrors([&] { windows.Form1->keepListIn(std::make_unique<JobListStore>()); });

    // The settings dialog has no parent: it belongs to the program, not to the main window,
    // and centres itself over the main window each time it is shown.
    windows.FrmSettings = std::make_unique<SettingsDialog>();
    RunShowingErrors([&] { windows.FrmSettings->FormCreate(); });
    windows.Form1->setSettingsDialog(windows.FrmSettings.get());

    QObject::connect(windows.Form1.get(), &MainWindow::closed, qApp, [] {
        ApplicationTerminated = true;
        QCoreApplication::quit();
    });

    // A logout (SIGTERM), Ctrl-C (SIGINT) or a closed terminal (SIGHUP) ends the program the
    // way closing the window does: a running batch terminates its encoder and removes its
    // unfinished file before the program exits. The list is kept for the next start.
    MainWindow* form = windows.Form1.get();
    WatchTerminationSignals([form](int) { form->closeBySignal(); });
    QObject::connect(form, &QObject::destroyed, [] { WatchTerminationSignals({}); });
    return windows;
}
