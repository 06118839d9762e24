// Start to visible window: what ui/main.cpp does up to the main window being exposed (the
// application, the user's language, both windows created, the main one shown), then the
// end. The language follows LANGUAGE as for the program; bench/window_start.sh times it in
// German against English.
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include "programwindows.h"
#include "quelmoraapplication.h"
#include "translations.h"

int main(int argc, char** argv)
{
    QuelmoraApplication app(argc, argv);
    InstallTranslations(app);
    ProgramWindows windows = CreateProgramWindows();
    windows.Form1->show();
    // Exposed: the platform has the window on screen and the first frame is drawn.
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (windows.Form1->windowHandle() && windows.Form1->windowHandle()->isExposed())
            QCoreApplication::quit();
    });
    poll.start();
    return app.exec();
}
