// The application object: the program's name and icon, and the last safety net for errors.
#pragma once

#include <QApplication>

class QuelmoraApplication : public QApplication {
    Q_OBJECT
public:
    QuelmoraApplication(int& argc, char** argv);

    // Every event passes here. Handlers catch their own errors (Guarded), so this is only the
    // last-resort net: an exception that still escapes an event is shown in the error box
    // instead of unwinding through the event loop, and the loop goes on.
    bool notify(QObject* receiver, QEvent* event) override;
};
