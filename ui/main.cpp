// Quelmora: converts a batch of video files into MP4 files that play on iPads, through
// FFmpeg. With no arguments it starts the application, the main window and the hidden
// settings dialog, and runs the event loop until the main window closes; `quelmora convert`
// and the other commands run the same engine from the command line, with no display.
#include <cstdio>

#include "commandline.h"
#include "errorbox.h"
#include "fileops.h"
#include "paths.h"
#include "processes.h"
#include "programwindows.h"
#include "quelmoraapplication.h"
#include "translations.h"

namespace {

// Without a display the toolkit would abort with a long message about platform plugins;
// one plain line says what is wrong.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv)
{
    // The command line needs no display and never loads a platform plugin.
    if (IsCommandLineCall(argc, argv))
        return RunCommandLine(argc, argv);

    if (!hasDisplay()) {
        std::fputs("Quelmora needs a graphical desktop: no display found (DISPLAY is not set).\n", stderr);
        return 1;
    }

    QuelmoraApplication app(argc, argv);
    InstallTranslations(app);
    // Logs that copies killed before their end left in the private folder go now.
    RemoveLogsOfEndedRuns();
    ProgramWindows windows = CreateProgramWindows();
    windows.Form1->show();
    const int result = app.exec();

    // The batch terminates its encoder when the window closes; should one still be running
    // (the batch ended by an error before it could), it goes with the program. This is the
    // last safety net: the event loop is over, so a failure here is only reported on stderr.
    try {
        KillProcessByPath(EncoderPath());
    } catch (...) {
        std::fprintf(stderr, "Quelmora: %s\n",
                     qPrintable(ExceptionText(std::current_exception())));
    }
    // The log is named after this process and no one reads it once we are gone.
    ForceDeleteFile(LogFilePath());
    return result;
}
