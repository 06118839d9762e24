// A look at a media file through our media helper.
#include "medialook.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>

#include "delay.h"

namespace {

bool isRegularFile(const QString& path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

MediaLook::MediaLook(const QString& path, Priority priority)
{
    // A pipe or a device would keep the helper waiting for data that may never come (and
    // reading it would take that data from the encoder): only regular files are looked at.
    if (!isRegularFile(path)) {
        m_info.error = QCoreApplication::translate("Look", "not a regular file");
        m_done = true;
        return;
    }
    m_request = std::make_unique<ProbeRequest>(path);
    ProbeService::forPriority(priority).submit(m_request.get());
    m_priority = priority;
}

MediaLook::~MediaLook()
{
    cancel();
}

bool MediaLook::ended() const
{
    return m_done || m_request->done;
}

void MediaLook::onEnded(QObject* context, std::function<void()> handler)
{
    if (ended()) {
        QMetaObject::invokeMethod(context, std::move(handler), Qt::QueuedConnection);
        return;
    }
    QObject::connect(m_request.get(), &ProbeRequest::ended, context, std::move(handler),
                     Qt::QueuedConnection);
}

const MediaInfo& MediaLook::wait(int timeoutMs, const std::function<bool()>& giveUp)
{
    if (m_done)
        return m_info;
    if (ended()) {
        finish();  // no events dispatched: the caller may be a handler of one
        return m_info;
    }
    DelayWithMessages(timeoutMs, [this, &giveUp] { return ended() || (giveUp && giveUp()); });
    if (!ended()) {
        const bool gaveUp = giveUp && giveUp();
        cancel();
        m_info.error = gaveUp ? QCoreApplication::translate("Look", "the look was given up")
                              : QCoreApplication::translate("Look", "the look took too long");
        return m_info;
    }
    finish();
    return m_info;
}

void MediaLook::cancel()
{
    if (m_done)
        return;
    m_done = true;
    if (!m_request->done)
        ProbeService::forPriority(m_priority).withdraw(m_request.get());
    m_info = MediaInfo();
    m_info.error = QCoreApplication::translate("Look", "the look was given up");
}

void MediaLook::finish()
{
    m_done = true;
    m_info = m_request->info;
}

MediaInfo ProbeMedia(const QString& path, int timeoutMs)
{
    MediaLook look(path);
    return look.wait(timeoutMs);
}
