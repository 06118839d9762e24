// A look at a media file through our media helper: asked at once, answered later, or waited
// for. What the answer holds is mediaprobe.h's; the helper's client is probeservice.h's.
#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "mediaprobe.h"
#include "probeservice.h"

class QObject;

// A look at a file that runs in the background: the media helper is asked at once and
// answers later, so the caller can go on meanwhile (the batch reads one row's output back
// while the next row's encoder starts). A look still under way when its object goes is
// given up (the helper, if it is reading the file, is ended).
class MediaLook {
public:
    using Priority = LookPriority;

    explicit MediaLook(const QString& path, Priority priority = Priority::Normal);
    ~MediaLook();
    MediaLook(const MediaLook&) = delete;
    MediaLook& operator=(const MediaLook&) = delete;

    // True once the answer is there (the helper answered, failed, or could not be started).
    bool ended() const;
    // Queues `handler` to `context` once the look has ended, so the handler may delete this
    // look. A handler already queued still comes after cancel() or deletion: it must check
    // that its look is still the one it waits for.
    void onEnded(QObject* context, std::function<void()> handler);
    // Waits with events dispatched until the answer is there, `giveUp` returns true (checked
    // whenever an event has been handled) or `timeoutMs` has passed from this call; the look
    // is given up when it is not done by then. The answer is kept: later calls return it at
    // once. Once ended() is true, this returns without dispatching any event.
    const MediaInfo& wait(int timeoutMs = 20000, const std::function<bool()>& giveUp = {});
    // Gives the look up if it is still under way; the answer is then "not probed".
    void cancel();

private:
    void finish();

    std::unique_ptr<ProbeRequest> m_request;
    Priority m_priority = Priority::Normal;
    MediaInfo m_info;
    bool m_done = false;
};

// Asks the media helper about `path`. Waits with events dispatched (the window stays
// responsive) and at most `timeoutMs`; the look is given up when it takes longer. Never
// raises; a file that cannot be looked at gives probed == false with the reason in `error`.
MediaInfo ProbeMedia(const QString& path, int timeoutMs = 20000);
