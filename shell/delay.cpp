// Waiting inside Qt's event loop: the thread sleeps until an event or the timer comes, and
// whatever the events trigger (a click on Stop, a close, a process that ended) runs nested.
#include "delay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "runstate.h"

bool DelayWithMessages(int milliseconds, const std::function<bool()>& wakeUp)
{
    // Events already waiting are handled first, so even a zero wait dispatches them once.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (wakeUp && wakeUp())
        return true;

    QElapsedTimer clock;
    clock.start();
    // A precise timer: a coarse one may fire a little early, and the loop below would then
    // sleep until some unrelated event came.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    while (!ApplicationTerminated) {
        const qint64 remaining = qint64(milliseconds) - clock.elapsed();
        if (remaining <= 0)
            return false;
        if (!timer.isActive())
            timer.start(int(remaining));
        // Sleeps until at least one event (the timer's at the latest) has been handled.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (wakeUp && wakeUp())
            return true;
    }
    return false;
}
