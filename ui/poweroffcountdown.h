// The warning before the computer powers off at the end of a batch: a countdown the user can
// cut short or cancel. It protects whoever chose "power off when done" and then pressed Stop,
// closed the window or simply came back in time.
#pragma once

#include <functional>

#include <QDialog>

class QLabel;
class QPushButton;

// How long the countdown runs: 60 seconds unless changed (tests shorten it).
int PowerOffCountdownSeconds();
void SetPowerOffCountdownSeconds(int seconds);

class PowerOffCountdown : public QDialog {
    Q_OBJECT
public:
    explicit PowerOffCountdown(QWidget* parent = nullptr);

    // Shows the countdown and waits, with events dispatched, until the user answers or the
    // time runs out. True: power off (the button, or the time ran out); false: Cancel, the
    // close box, Escape, or `cancelled` turning true (checked on every turn: Stop or the main
    // window's close). The dialog blocks no other window, so the main window's Stop and close
    // box stay usable. Works also while the program is quitting after its main window
    // closed, when no modal event loop would run any more.
    bool confirm(int seconds = PowerOffCountdownSeconds(),
                 const std::function<bool()>& cancelled = {});

    // "The computer will power off in N seconds".
    static QString countdownText(int seconds);

    QLabel* Label1 = nullptr;
    QPushButton* btnPowerOffNow = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    enum class Answer { None, PowerOff, Cancel };
    Answer m_answer = Answer::None;
};
