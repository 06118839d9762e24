// Talking to the media helper: one request at a time, each with a time limit, the helper
// started afresh after a crash or a hang.
#include "probeservice.h"

#include <csignal>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "paths.h"

namespace {

constexpr char HelperName[] = "quelmora-probe";

qint64 s_answered = 0;  // only the main thread reads and answers looks

// The longest the helper may read one file. A look the batch waits for has its own, usually
// shorter, limit (MediaLook::wait, medialook.h); this one bounds the looks nobody waits for.
constexpr int NormalTimeLimitMs = 120000;
// Background looks run at the lowest priority and may wait long for a processor on a busy
// machine; past this the row takes a look of its own when it needs one.
constexpr int BackgroundTimeLimitMs = 60000;

// After SIGKILL the kernel ends a process at once; this only bounds a process stuck in the
// kernel (a dead network mount).
constexpr int KilledEndWaitMs = 5000;

QString& helperOverride()
{
    static QString path;
    return path;
}

QPointer<ProbeService>& serviceSlot(LookPriority priority)
{
    static QPointer<ProbeService> services[2];
    return services[priority == LookPriority::Background ? 1 : 0];
}

}  // namespace

QString ProbeHelperPath()
{
    if (!helperOverride().isEmpty())
        return helperOverride();
#ifdef QUELMORA_BUILD_PROBE_HELPER
    return OwnProgramPath(QLatin1String(HelperName), QStringLiteral(QUELMORA_BUILD_PROBE_HELPER));
#else
    return OwnProgramPath(QLatin1String(HelperName));
#endif
}

void SetProbeHelperPath(const QString& path)
{
    helperOverride() = path;
    ProbeService::endAll();
}

ProbeService& ProbeService::forPriority(LookPriority priority)
{
    QPointer<ProbeService>& slot = serviceSlot(priority);
    if (!slot) {
        const bool background = priority == LookPriority::Background;
        slot = new ProbeService(priority, background ? BackgroundTimeLimitMs : NormalTimeLimitMs);
        // Ended with the application object; without one the helper ends with the program.
        if (QCoreApplication::instance())
            slot->setParent(QCoreApplication::instance());
    }
    return *slot;
}

void ProbeService::endAll()
{
    for (const auto priority : {LookPriority::Normal, LookPriority::Background}) {
        if (ProbeService* service = serviceSlot(priority))
            service->abandonActive(
                QCoreApplication::translate("Look", "the media helper was ended"));
    }
}

ProbeService::ProbeService(LookPriority priority, int timeLimitMs)
    : m_priority(priority), m_timeLimitMs(timeLimitMs)
{
    m_timeLimit.setSingleShot(true);
    connect(&m_timeLimit, &QTimer::timeout, this, &ProbeService::timeLimitReached);
}

ProbeService::~ProbeService()
{
    m_timeLimit.stop();
    if (m_helper) {
        m_helper->disconnect(this);
        m_helper->kill();
        m_helper->waitForFinished(KilledEndWaitMs);
    }
}

qint64 ProbeService::helperProcessId() const
{
    return m_helper && m_helper->state() != QProcess::NotRunning ? m_helper->processId() : 0;
}

void ProbeService::submit(ProbeRequest* request)
{
    m_queue.append(request);
    // From the event loop: the caller connects to the request's end after submitting it.
    QMetaObject::invokeMethod(this, &ProbeService::sendNext, Qt::QueuedConnection);
}

void ProbeService::withdraw(ProbeRequest* request)
{
    m_queue.removeAll(request);
    if (m_active == request) {
        // The helper is reading the file: it is ended, the next look starts another.
        m_active = nullptr;
        abandonActive({});
    }
}

bool ProbeService::startHelper()
{
    const QString program = ProbeHelperPath();
    if (program.isEmpty())
        return false;
    m_helper = std::make_unique<QProcess>();
    m_helper->setProgram(program);
    // The helper's own messages (a crash report) go where ours go; its answers come on its
    // output.
    m_helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const pid_t parent = ::getpid();
    const bool background = m_priority == LookPriority::Background;
    m_helper->setChildProcessModifier([parent, background] {
        // Dies with the program, however the program ends (the end of its input covers a
        // helper that was busy when this was set).
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(1);
        // The lowest priority of the normal class rather than the idle class: it slows the
        // encoder no more (measured), and a look still ends on a machine that is never idle.
        if (background)
            ::setpriority(PRIO_PROCESS, 0, 19);
    });
    connect(m_helper.get(), &QProcess::readyReadStandardOutput, this, &ProbeService::readAnswers);
    connect(m_helper.get(), &QProcess::finished, this, &ProbeService::helperEnded);
    m_helper->start();
    if (!m_helper->waitForStarted(-1)) {
        m_helper.reset();
        return false;
    }
    m_received.clear();
    return true;
}

void ProbeService::endHelper()
{
    m_timeLimit.stop();
    if (!m_helper)
        return;
    std::unique_ptr<QProcess> helper = std::move(m_helper);
    helper->disconnect(this);
    if (helper->state() != QProcess::NotRunning) {
        helper->kill();
        helper->waitForFinished(KilledEndWaitMs);
    }
    m_received.clear();
    // Deleted from the event loop: this may run inside one of the process's own signals.
    helper.release()->deleteLater();
}

void ProbeService::sendNext()
{
    if (m_active)
        return;
    while (!m_queue.isEmpty() && !m_queue.first())
        m_queue.removeFirst();
    if (m_queue.isEmpty())
        return;
    ProbeRequest* request = m_queue.takeFirst();
    if ((!m_helper || m_helper->state() != QProcess::Running) && !startHelper()) {
        fail(request, QCoreApplication::translate("Look", "the media helper could not be started"));
        QMetaObject::invokeMethod(this, &ProbeService::sendNext, Qt::QueuedConnection);
        return;
    }
    const QByteArray path = QFile::encodeName(request->path);
    m_active = request;
    m_helper->write(QByteArray::number(path.size()) + '\n' + path);
    m_timeLimit.start(m_timeLimitMs);
}

qint64 ProbeService::answeredCount()
{
    return s_answered;
}

void ProbeService::readAnswers()
{
    if (!m_helper)
        return;
    m_received += m_helper->readAllStandardOutput();
    const int newline = m_received.indexOf('\n');
    if (newline < 0) {
        if (m_received.size() > 32)
            abandonActive(
                QCoreApplication::translate("Look", "the media helper gave no readable answer"));
        return;
    }
    bool ok = false;
    const qint64 length = m_received.left(newline).toLongLong(&ok);
    if (!ok || length < 0 || !m_active) {
        abandonActive(
            QCoreApplication::translate("Look", "the media helper gave no readable answer"));
        return;
    }
    if (m_received.size() - newline - 1 < length)
        return;
    const QByteArray json = m_received.mid(newline + 1, length);
    m_received.remove(0, newline + 1 + length);
    m_timeLimit.stop();
    ProbeRequest* request = m_active;
    m_active = nullptr;
    ++s_answered;
    answer(request, json);
    sendNext();
}

void ProbeService::helperEnded()
{
    // The helper never ends on its own while the program keeps its input open: it crashed
    // (a file it read made it fault, or it ran out of memory) or was killed.
    const bool crashed = m_helper && m_helper->exitStatus() == QProcess::CrashExit;
    abandonActive(crashed ? QCoreApplication::translate(
                      "Look", "the media helper crashed while reading this file")
                          : QCoreApplication::translate(
                              "Look", "the media helper ended while reading this file"));
}

void ProbeService::timeLimitReached()
{
    abandonActive(
        QCoreApplication::translate("Look", "the media helper took too long reading this file"));
}

void ProbeService::abandonActive(const QString& why)
{
    ProbeRequest* request = m_active;
    m_active = nullptr;
    endHelper();
    if (request)
        fail(request, why);
    // The looks still queued go to a new helper.
    QMetaObject::invokeMethod(this, &ProbeService::sendNext, Qt::QueuedConnection);
}

void ProbeService::fail(ProbeRequest* request, const QString& why)
{
    request->info = MediaInfo();
    request->info.error = why;
    request->done = true;
    emit request->ended();
}

void ProbeService::answer(ProbeRequest* request, const QByteArray& json)
{
    request->info = ParseProbeOutput(json);
    if (!request->info.probed) {
        // The helper says why it could not read the file.
        const QString why =
            QJsonDocument::fromJson(json).object().value(QLatin1String("error")).toString();
        request->info.error =
            why.isEmpty()
                ? QCoreApplication::translate("Look", "the media helper gave no readable answer")
                : why;
    }
    request->done = true;
    emit request->ended();
}
