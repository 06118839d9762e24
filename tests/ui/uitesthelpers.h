// Helpers for driving the windows in tests: answering modal boxes and dialogs as a user
// would, and a fresh settings file per test.
#pragma once

#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include "mainwindow.h"
#include "desktopbus.h"
#include "paths.h"
#include "runstate.h"
#include "settingsfile.h"
#include "shutdown.h"
#include "sleepinhibitor.h"
#include "sound.h"
#include "testsupport.h"
#include "poweroffcountdown.h"

// Qt's own key simulation offers a key to the shortcuts first, through this function of Qt's.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace UiTest {

// A key pressed and released on `widget` as the keyboard sends it: a shortcut that wants it
// takes it, else the widget gets it.
inline void PressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (qt_sendShortcutOverrideEvent(widget, 0, key, modifiers, QString(), false, 1))
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

// Calls `answer` with the next modal window of type W once it is shown (polled every 10 ms
// from the running event loop, which a modal window always has). The returned flag tells
// whether it was answered; a window that never comes leaves it false.
template <typename W>
std::shared_ptr<bool> AnswerNextModal(std::function<void(W*)> answer, int timeoutMs = 20000)
{
    auto answered = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, answered, deadline] {
        if (deadline->hasExpired()) {
            timer->deleteLater();
            return;
        }
        W* window = qobject_cast<W*>(QApplication::activeModalWidget());
        // A window that blocks nothing (the power-off countdown) is found among the others.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!window && top->isVisible())
                window = qobject_cast<W*>(top);
        }
        if (!window || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        *answered = true;
        answer(window);
    });
    timer->start();
    return answered;
}

// What a message box showed before the test pressed its OK button.
struct SeenBox {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool onTop = false;
    bool hasOwner = false;
};

inline std::shared_ptr<SeenBox> AnswerNextMessageBox(int timeoutMs = 20000)
{
    auto seen = std::make_shared<SeenBox>();
    AnswerNextModal<QMessageBox>([seen](QMessageBox* box) {
        seen->seen = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->buttonCount = int(box->buttons().size());
        seen->onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen->hasOwner = box->parentWidget() != nullptr;
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok)
            ok->click();
        else
            box->done(0);
    }, timeoutMs);
    return seen;
}

// Every test starts with a settings file of its own, no run state left from another test,
// and the power-off and the sound replaced by recorders. The desktop services reach neither
// the machine's logind nor the user's session bus, and the power-off countdown is over at
// once (tests of the countdown set their own).
struct Recorders {
    QList<unsigned> powerOffs;
    QStringList soundsPlayed;
};

inline std::shared_ptr<Recorders> FreshProgramState()
{
    ResetRunState();
    SetSettingsFilePath(TestSupport::NewFolder(QStringLiteral("settings")) + QStringLiteral("/Quelmora.reg"));
    auto recorders = std::make_shared<Recorders>();
    SetShutdownHandler([recorders](unsigned flags) {
        recorders->powerOffs.append(flags);
        return true;
    });
    SetSoundPlayer([recorders](const QString& path) { recorders->soundsPlayed.append(path); });
    SetLogindInhibitCall([](const LogindInhibitRequest&) { return QDBusUnixFileDescriptor(); });
    UseDesktopSessionBus(QString());
    SetPowerOffCountdownSeconds(0);
    return recorders;
}

inline void RestoreProgramState()
{
    // The recorders stay installed (an empty handler would restore the real power-off).
    SetSettingsFilePath(QString());
    ResetRunState();
}

inline QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The job list's rows, by their captions, in display order.
inline QStringList Captions(const MainWindow& form)
{
    QStringList result;
    for (int row = 0; row < form.rowCount(); ++row)
        result << form.rowCaption(row);
    return result;
}

// A row's status as the list shows it, and every row's in display order.
inline QString StatusOf(const MainWindow& form, int row)
{
    return form.Lv->topLevelItem(row)->text(2);
}

inline QStringList Statuses(const MainWindow& form)
{
    QStringList result;
    for (int row = 0; row < form.rowCount(); ++row)
        result << StatusOf(form, row);
    return result;
}

// Selects exactly `rows` of the list, as clicks with Ctrl held would.
inline void SelectRows(MainWindow& form, const QList<int>& rows)
{
    form.Lv->clearSelection();
    for (const int row : rows)
        form.Lv->topLevelItem(row)->setSelected(true);
}

// A small file that is no video, for rows that are never converted.
inline QString MakeSmallFile(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(QByteArray(1500, 'x'));
    return path;
}

// A test that converts through the window with the real encoder: a program state of its own,
// the program folder at the build's, a folder for its sources and one for the outputs
// (`output` ends in a separator).
class ConvertingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorders = FreshProgramState();
        SetAppFolder(TestSupport::BuildBinFolder());
        ASSERT_TRUE(QFileInfo(EncoderPath()).isExecutable()) << qPrintable(EncoderPath());
        sources = TestSupport::NewFolder(QStringLiteral("sources"));
        output = TestSupport::NewFolder(QStringLiteral("output")) + QLatin1Char('/');
    }
    void TearDown() override
    {
        SetAppFolder(QString());
        RestoreProgramState();
    }

    std::shared_ptr<Recorders> recorders;
    QString sources;
    QString output;
};

} // namespace UiTest
