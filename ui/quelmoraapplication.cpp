// The application object: name, icon, and the last net for errors.
#include "quelmoraapplication.h"

#include "appidentity.h"
#include "errorbox.h"
#include "windowlook.h"

QuelmoraApplication::QuelmoraApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // Only the name: a display name would be appended to every window title on Linux.
    setApplicationName(ProgramTitle);
    setApplicationVersion(QStringLiteral(QUELMORA_VERSION_TEXT));
    setDesktopFileName(DesktopAppId);
    setWindowIcon(ProgramIcon());
}

bool QuelmoraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowErrorBox(ExceptionText(std::current_exception()));
        return false;
    }
}
