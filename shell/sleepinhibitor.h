// Keeping the machine awake while a batch runs: a systemd-logind "sleep:idle" inhibitor on
// the system bus, or, where that is refused, the desktop's screen saver inhibitor on the
// session bus. Where neither answers, the batch runs anyway.
#pragma once

#include <functional>

#include <QDBusUnixFileDescriptor>
#include <QString>

// The logind request: Inhibit(what, who, why, mode) on org.freedesktop.login1.Manager. The
// answer is the descriptor that holds the lock until it is closed; invalid when refused.
struct LogindInhibitRequest {
    QString what;
    QString who;
    QString why;
    QString mode;
};
using LogindInhibitCall = std::function<QDBusUnixFileDescriptor(const LogindInhibitRequest&)>;

// Replaces the system-bus call (tests replace it: no test ever inhibits the real machine).
// An empty call restores the real one.
void SetLogindInhibitCall(LogindInhibitCall call);

class SleepInhibitor {
public:
    enum class Kind { None, Logind, ScreenSaver };

    SleepInhibitor() = default;
    ~SleepInhibitor();
    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;

    // Takes the inhibitor if not held: logind first, then the screen saver. Each call waits
    // at most a couple of seconds for its answer; while logind is asked the window's events
    // are handled, and a system bus that does not answer its greeting in time is not used. Returns
    // what is held (None: nothing could be taken; the caller goes on all the same).
    Kind hold();
    // Lets the machine sleep again: closes the logind descriptor or gives the screen saver
    // cookie back. Nothing happens when nothing is held.
    void release();
    Kind held() const { return m_kind; }

private:
    Kind m_kind = Kind::None;
    bool m_asking = false;    // logind is being asked (the window's events run meanwhile)
    bool m_released = false;  // released while asking
    QDBusUnixFileDescriptor m_descriptor;
    uint m_cookie = 0;
};
