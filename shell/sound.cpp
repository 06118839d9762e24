// Playing the end-of-batch sound with QSoundEffect, waiting for it with events dispatched so
// the window stays responsive while it plays.
#include "sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

#include "delay.h"
#include "runstate.h"

namespace {

// However the sound device behaves, the batch does not wait longer than this.
constexpr int SafetyLimitMs = 60000;
constexpr int CheckMs = 100;
// A device that accepts the sound but never starts it.
constexpr int NeverStartedMs = 3000;
// After the application's end: the sleep between two turns of handling pending events.
constexpr int TerminatedTurnMs = 10;

SoundPlayer& player()
{
    static SoundPlayer installed;
    return installed;
}

bool& playerPlays()
{
    static bool plays = true;
    return plays;
}

// Waits up to `milliseconds` for `wakeUp` with events dispatched. Once the application is
// ending, its event loop no longer waits (DelayWithMessages returns at once), yet a close
// still ends the batch with its sound: pending events are then handled turn by turn, with a
// short sleep each turn so the processor is not spun.
void waitForSound(int milliseconds, const std::function<bool()>& wakeUp)
{
    if (!ApplicationTerminated) {
        DelayWithMessages(milliseconds, wakeUp);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (wakeUp())
            return;
        QThread::msleep(TerminatedTurnMs);
    } while (clock.elapsed() < milliseconds);
}

bool playWithQt(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    if (QMediaDevices::audioOutputs().isEmpty())
        return false;  // no sound device: nothing to hear

    QSoundEffect effect;
    effect.setSource(QUrl::fromLocalFile(path));
    QElapsedTimer clock;
    clock.start();
    qint64 playAskedAt = -1;
    bool sawPlaying = false;
    // Loading is asynchronous: play once the file is ready, give up on an error, and return
    // when playing has begun and ended again.
    while (clock.elapsed() < SafetyLimitMs) {
        if (effect.status() == QSoundEffect::Error)
            return false;
        if (effect.status() == QSoundEffect::Ready && playAskedAt < 0) {
            effect.play();
            playAskedAt = clock.elapsed();
        }
        if (effect.isPlaying())
            sawPlaying = true;
        else if (sawPlaying)
            return true;
        else if (playAskedAt >= 0 && clock.elapsed() - playAskedAt > NeverStartedMs)
            return false;
        waitForSound(CheckMs, [&effect, sawPlaying] {
            return effect.status() == QSoundEffect::Error || effect.isPlaying() != sawPlaying;
        });
    }
    return sawPlaying;
}

} // namespace

bool PlaySoundFile(const QString& path)
{
    if (player()) {
        player()(path);
        return playerPlays();
    }
    return playWithQt(path);
}

QString SoundFailedText()
{
    return QCoreApplication::translate(
        "Sound", "The sound could not be played: no sound device answered. Check that "
                 "the sound server (PipeWire or PulseAudio) is running and a device is "
                 "connected, or turn off the sound when done.");
}

void SetSoundPlayer(SoundPlayer player, bool plays)
{
    ::player() = std::move(player);
    playerPlays() = plays;
}
