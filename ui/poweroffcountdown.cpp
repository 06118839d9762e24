#include "poweroffcountdown.h"

#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "delay.h"
#include "errorbox.h"
#include "runstate.h"

namespace {

int& countdownSeconds()
{
    static int seconds = 60;
    return seconds;
}

// While the program quits, the turns of handling events are spaced by this sleep.
constexpr int TerminatedTurnMs = 10;

} // namespace

int PowerOffCountdownSeconds()
{
    return countdownSeconds();
}

void SetPowerOffCountdownSeconds(int seconds)
{
    countdownSeconds() = std::max(0, seconds);
}

QString PowerOffCountdown::countdownText(int seconds)
{
    return seconds == 1 ? tr("The computer will power off in 1 second")
                        : tr("The computer will power off in %n seconds", nullptr, seconds);
}

PowerOffCountdown::PowerOffCountdown(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmPowerOff"));
    setWindowTitle(ProgramTitle);
    // Not modal: Stop and the main window's close box cancel the countdown.
    setWindowModality(Qt::NonModal);

    Label1 = new QLabel(countdownText(PowerOffCountdownSeconds()), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    btnPowerOffNow = new QPushButton(tr("Power off now"), this);
    btnPowerOffNow->setObjectName(QStringLiteral("btnPowerOffNow"));
    btnPowerOffNow->setAutoDefault(false);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter pressed by chance keeps the machine on.
    btnCancel->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPowerOffNow);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(18);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnPowerOffNow, &QPushButton::clicked, this, [this] {
        m_answer = Answer::PowerOff;
        hide();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_answer = Answer::Cancel;
        hide();
    });
}

bool PowerOffCountdown::confirm(int seconds, const std::function<bool()>& cancelled)
{
    m_answer = Answer::None;
    const auto cancelledNow = [&cancelled] { return cancelled && cancelled(); };
    const qint64 totalMs = qint64(std::max(0, seconds)) * 1000;
    QElapsedTimer clock;
    clock.start();
    Label1->setText(countdownText(std::max(0, seconds)));
    btnCancel->setFocus();
    show();
    activateWindow();

    // Counted against the clock, not in ticks, so a busy machine never stretches the wait.
    while (m_answer == Answer::None) {
        if (cancelledNow()) {
            m_answer = Answer::Cancel;
            break;
        }
        const qint64 leftMs = totalMs - clock.elapsed();
        if (leftMs <= 0) {
            m_answer = Answer::PowerOff;
            break;
        }
        Label1->setText(countdownText(int((leftMs + 999) / 1000)));
        // Wake when the shown number changes.
        const int untilNextSecond = int(leftMs % 1000 == 0 ? 1000 : leftMs % 1000);
        if (!ApplicationTerminated) {
            DelayWithMessages(untilNextSecond, [this, &cancelledNow] {
                return m_answer != Answer::None || !isVisible() || cancelledNow();
            });
        } else {
            // The program is quitting: its event loops return at once, so the dialog's events
            // are handled turn by turn.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(TerminatedTurnMs);
        }
        // The close box and Escape hide the dialog without an answer, and so does the main
        // window's close: that is a Cancel.
        if (m_answer == Answer::None && (!isVisible() || cancelledNow()))
            m_answer = Answer::Cancel;
    }
    hide();
    return m_answer == Answer::PowerOff;
}
