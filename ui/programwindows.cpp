#include "programwindows.h"

#include <QCoreApplication>

#include "errorbox.h"
#include "runstate.h"
#include "termsignals.h"

ProgramWindows CreateProgramWindows()
{
    ProgramWindows windows;
    windows.Form1 = std::make_unique<TForm1>();
    RunShowingErrors([&] { windows.Form1->FormCreate(); });

    // The settings dialog has no parent: it belongs to the program, not to the main window,
    // and centres itself over the main window each time it is shown.
    windows.FrmSettings = std::make_unique<TFrmSettings>();
    RunShowingErrors([&] { windows.FrmSettings->FormCreate(); });
    windows.Form1->setSettingsDialog(windows.FrmSettings.get());

    QObject::connect(windows.Form1.get(), &TForm1::closed, qApp, [] {
        ApplicationTerminated = true;
        QCoreApplication::quit();
    });

    // A logout (SIGTERM), Ctrl-C (SIGINT) or a closed terminal (SIGHUP) ends the program the
    // way closing the window does: a running batch terminates its encoder and removes its
    // unfinished file before the program exits.
    TForm1* form = windows.Form1.get();
    WatchTerminationSignals([form](int) { form->close(); });
    QObject::connect(form, &QObject::destroyed, [] { WatchTerminationSignals({}); });
    return windows;
}
