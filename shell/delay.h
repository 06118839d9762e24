// Waiting on the user-interface thread without freezing the window.
#pragma once

#include <functional>

// Waits `milliseconds` while Qt's event loop dispatches events, so handlers (Stop, a close)
// run nested inside the wait. The processor sleeps meanwhile. Returns early, with true, as
// soon as `wakeUp` (checked whenever an event has been handled, and when the time is up)
// returns true. Events already pending are always dispatched once, even for a zero wait.
// When the application is terminating (ApplicationTerminated), returns after that one
// dispatch: nothing should wait any more then.
bool DelayWithMessages(int milliseconds, const std::function<bool()>& wakeUp = {});
