// The media helper's client. Looks at files go to our helper program (quelmora-probe, beside
// the program), which stays running and answers one look after another over a pipe: a look
// costs a few milliseconds instead of a program start, and a hostile file is parsed in the
// helper, never in the program. One helper serves the looks of each priority until it is
// ended (the batch ends them when it ends, so an idle window holds none); a helper that
// crashes or hangs on a file fails only that file's look and is started afresh for the next.
// Helpers die with the program.
#pragma once

#include <memory>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "mediaprobe.h"

class QProcess;

// Background looks run at the lowest processor priority: they take little from the encoder,
// and may take a while on a busy machine.
enum class LookPriority { Normal, Background };

// The helper program started: the one beside the program, else the one in the build folder.
// Empty when there is none.
QString ProbeHelperPath();
// Points the looks at another helper program (tests use stand-ins that crash or hang); an
// empty path restores the real one. Helpers already running are ended.
void SetProbeHelperPath(const QString& path);

// One look asked of a helper. Ends once: with the helper's answer or the reason there is none.
class ProbeRequest : public QObject {
    Q_OBJECT
public:
    explicit ProbeRequest(const QString& path) : path(path) { }

    const QString path;
    bool done = false;
    MediaInfo info;

signals:
    void ended();
};

class ProbeService : public QObject {
    Q_OBJECT
public:
    // The helper that takes the looks of `priority`: background looks go to a helper of their
    // own that runs at the lowest processor priority, so they take little from the encoder
    // and never hold up a look the batch waits for.
    static ProbeService& forPriority(LookPriority priority);
    // Ends every helper (the next look starts one again).
    static void endAll();
    // How many looks the helpers have answered since the program started, across priorities:
    // what tells how often a file was really read.
    static qint64 answeredCount();

    // Queues `request`; it ends from the event loop. A request still queued when it is
    // withdrawn never ends; one the helper is reading ends the helper.
    void submit(ProbeRequest* request);
    void withdraw(ProbeRequest* request);

    // The running helper's process id, 0 when none runs.
    qint64 helperProcessId() const;

    ~ProbeService() override;

private:
    ProbeService(LookPriority priority, int timeLimitMs);

    void sendNext();
    bool startHelper();
    void readAnswers();
    void helperEnded();
    void timeLimitReached();
    // Ends the helper; the request it was reading, if any, ends with `why`.
    void abandonActive(const QString& why);
    void endHelper();
    void fail(ProbeRequest* request, const QString& why);
    void answer(ProbeRequest* request, const QByteArray& json);

    const LookPriority m_priority;
    const int m_timeLimitMs;  // a look the helper spends longer on ends it
    std::unique_ptr<QProcess> m_helper;
    QList<QPointer<ProbeRequest>> m_queue;
    QPointer<ProbeRequest> m_active;  // the request the helper is reading
    QByteArray m_received;
    QTimer m_timeLimit;
};
