// Waiting on the user-interface thread without freezing the window.
#pragma once

#include <functional>

// Waits `milliseconds` while Qt's event loop dispatches events, so handlers (Stop, a close)
// run nested inside the wait. The processor sleeps meanwhile. Returns early, with true, as
// soon as `wakeUp` (checked whenever an event has been handled, and when the time is up)
// returns true. Returns at once when the application is terminating.
bool DelayWithMessages(int milliseconds, const std::function<bool()>& wakeUp = {});
