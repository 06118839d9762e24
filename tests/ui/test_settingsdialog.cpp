// The settings dialog: its controls, loading and storing the options, OK and Cancel, keys and
// focus. Real widgets on the offscreen platform, the settings store on a real file.

#include <functional>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "mainwindow.h"
#include "appsettings.h"
#include "errorbox.h"
#include "settingsfile.h"
#include "settingstable.h"
#include "settingsdialog.h"
#include "registryvalues.h"
#include "uitesthelpers.h"

namespace {

bool stored(const QString& name)
{
    return RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, name);
}

bool storedBool(const QString& name)
{
    return RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, name);
}

void pressKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { recorders = UiTest::FreshProgramState(); }
    void TearDown() override { UiTest::RestoreProgramState(); }

    // A program start: the dialog built and loaded as the program does it.
    std::unique_ptr<SettingsDialog> startDialog()
    {
        auto dialog = std::make_unique<SettingsDialog>();
        dialog->FormCreate();
        return dialog;
    }

    std::shared_ptr<UiTest::Recorders> recorders;
};

TEST_F(SettingsDialogTest, ControlsAndLook)
{
    SettingsDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("FrmSettings"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(dialog.size(), QSize(524, 240));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.font().pointSize(), 8);
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));

    const struct {
        const char* name;
        const char* className;
        QRect geometry;
        QString caption;
    } facts[] = {
        {"Bevel2", "QFrame", {0, 0, 524, 2}, ""},
        {"CheckBox1", "QCheckBox", {24, 39, 479, 17}, "&Play a sound when done"},
        {"CheckBox3",
         "QCheckBox",
         {24, 62, 479, 17},
         "&Copy videos that already play (faster, no loss)"},
        {"CheckBox4", "QCheckBox", {24, 85, 479, 17}, "Keep &surround sound as a second track"},
        {"CheckBox5", "QCheckBox", {24, 108, 479, 17}, "Even out &loudness (EBU R128)"},
        {"CheckBox2", "QCheckBox", {24, 131, 479, 17}, "Power off the computer &when done"},
        {"LabelAtOnce", "QLabel", {24, 154, 270, 17}, ""},
        {"ComboAtOnce", "QComboBox", {300, 152, 120, 22}, ""},
        {"Bevel1", "QFrame", {0, 182, 524, 2}, ""},
        {"Panel1", "QWidget", {0, 184, 524, 56}, ""},
        {"btnOK", "QPushButton", {24, 14, 108, 28}, "OK"},
        {"btnCancel", "QPushButton", {140, 14, 108, 28}, "Cancel"},
    };
    for (const auto& fact : facts) {
        SCOPED_TRACE(fact.name);
        auto* control = dialog.findChild<QWidget*>(QLatin1String(fact.name));
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), fact.className);
        EXPECT_EQ(control->geometry(), fact.geometry);
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), fact.caption);
        }
    }
    EXPECT_EQ(dialog.btnOK->parentWidget(), dialog.Panel1);
    EXPECT_EQ(dialog.Panel1->palette().color(QPalette::Window), QColor(248, 248, 248));
    EXPECT_TRUE(dialog.Panel1->autoFillBackground());
    EXPECT_TRUE(dialog.btnOK->isDefault());

    // Tab goes from top to bottom, then round again.
    const QList<QWidget*> order{dialog.CheckBox1, dialog.CheckBox3, dialog.CheckBox4,
                                dialog.CheckBox5, dialog.CheckBox2, dialog.ComboAtOnce,
                                dialog.btnOK,     dialog.btnCancel, dialog.CheckBox1};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget* next = order[i - 1]->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i]) << i;
    }
}

// Files at once: automatic until chosen; what is stored is loaded, anything not understood
// (another type, a number out of the box's range, text) reads as automatic and is left as it
// is; a choice is stored at once, and Cancel puts back the one the dialog opened with.
TEST_F(SettingsDialogTest, FilesAtOnceIsAutomaticUnlessAKnownNumberIsStored)
{
    {
        auto dialog = startDialog();
        EXPECT_EQ(dialog->ComboAtOnce->currentIndex(), 0);
        EXPECT_EQ(dialog->ComboAtOnce->currentText(), QStringLiteral("Automatic"));
        EXPECT_EQ(dialog->ComboAtOnce->count(), 5);
        EXPECT_EQ(dialog->LabelAtOnce->buddy(), dialog->ComboAtOnce);
        EXPECT_FALSE(stored(Settings::FilesAtOnce));
        dialog->ComboAtOnce->setCurrentIndex(3);
        EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::FilesAtOnce),
                  QStringLiteral("3"));
        dialog->ComboAtOnce->setCurrentIndex(0);
        EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::FilesAtOnce),
                  QStringLiteral("auto"));
    }
    struct Case {
        const char* name;
        std::function<void()> store;
        int index;
    };
    const auto text = [](const char* value) {
        return [value] {
            RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::FilesAtOnce,
                           QString::fromLatin1(value));
        };
    };
    const std::vector<Case> cases{
        {"one", text("1"), 1},
        {"four", text("4"), 4},
        {"auto", text("auto"), 0},
        {"five: beyond the box", text("5"), 0},
        {"zero", text("0"), 0},
        {"minus one", text("-1"), 0},
        {"padded", text(" 2"), 0},
        {"words", text("two"), 0},
        {"empty", text(""), 0},
        {"a number of another type",
         [] { RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::FilesAtOnce, true); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        const QString file = UiTest::ReadText(SettingsFilePath());
        auto dialog = startDialog();
        EXPECT_EQ(dialog->ComboAtOnce->currentIndex(), c.index);
        EXPECT_EQ(UiTest::ReadText(SettingsFilePath()), file) << "loading writes nothing back";
    }

    text("2")();
    auto dialog = startDialog();
    dialog->show();
    dialog->ComboAtOnce->setCurrentIndex(4);
    EXPECT_EQ(StoredFilesAtOnce(), 4);
    dialog->reject();
    EXPECT_EQ(dialog->ComboAtOnce->currentIndex(), 2);
    EXPECT_EQ(StoredFilesAtOnce(), 2);
}

TEST_F(SettingsDialogTest, FirstRunKeepsDesignStatesAndStoresNothing)
{
    auto dialog = startDialog();
    EXPECT_TRUE(dialog->CheckBox1->isChecked());
    EXPECT_FALSE(dialog->CheckBox2->isChecked());
    EXPECT_FALSE(stored(Settings::PlaySound));
    EXPECT_FALSE(stored(Settings::PowerOff));
    // Copying what already plays is on until the user turns it off, which is stored.
    EXPECT_TRUE(dialog->CheckBox3->isChecked());
    EXPECT_FALSE(stored(Settings::CopyStreams));
    dialog->CheckBox3->click();
    EXPECT_EQ(StoredCopyStreams(), std::optional<bool>(false));
}

// The sound's two options: surround kept and loudness as it is until the user says otherwise;
// what is stored is loaded, and the main window hands the boxes to the batch.
TEST_F(SettingsDialogTest, TheSoundOptionsStartAsDesignedAndLoadWhatIsStored)
{
    {
        MainWindow form;
        auto dialog = startDialog();
        form.setSettingsDialog(dialog.get());
        EXPECT_TRUE(dialog->CheckBox4->isChecked());
        EXPECT_FALSE(dialog->CheckBox5->isChecked());
        EXPECT_FALSE(stored(Settings::KeepSurround));
        EXPECT_FALSE(stored(Settings::EvenLoudness));
        EXPECT_EQ(form.audioChoices(), (AudioChoices{true, false}));
        dialog->CheckBox4->click();
        dialog->CheckBox5->click();
        EXPECT_EQ(StoredKeepSurround(), std::optional<bool>(false));
        EXPECT_EQ(StoredEvenLoudness(), std::optional<bool>(true));
        EXPECT_EQ(form.audioChoices(), (AudioChoices{false, true}));
    }
    auto next = startDialog();
    EXPECT_FALSE(next->CheckBox4->isChecked());
    EXPECT_TRUE(next->CheckBox5->isChecked());
}

TEST_F(SettingsDialogTest, StoredOptionsAreLoadedAndDifferencesWrittenBack)
{
    struct Case {
        const char* what;
        int sound;  // -1: not stored
        int powerOff;
        bool soundChecked;
        bool powerOffChecked;
    };
    const Case cases[] = {
        {"both stored as the design", 1, 0, true, false},
        {"both stored against the design", 0, 1, false, true},
        {"only power-off stored", -1, 1, true, true},
        {"only sound stored", 0, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSettingsFilePath(TestSupport::NewFolder(QStringLiteral("settings")) + QStringLiteral("/Quelmora.reg"));
        if (c.sound >= 0)
            RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound, c.sound);
        if (c.powerOff >= 0)
            RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, c.powerOff);
        // Stored files are compared by contents: a value written back must be the same one.
        const QString before = UiTest::ReadText(SettingsFilePath());

        auto dialog = startDialog();
        EXPECT_EQ(dialog->CheckBox1->isChecked(), c.soundChecked);
        EXPECT_EQ(dialog->CheckBox2->isChecked(), c.powerOffChecked);
        EXPECT_EQ(stored(Settings::PlaySound), c.sound >= 0) << "an absent option stays absent";
        EXPECT_EQ(stored(Settings::PowerOff), c.powerOff >= 0);
        EXPECT_EQ(UiTest::ReadText(SettingsFilePath()), before);
    }
}

TEST_F(SettingsDialogTest, EveryChangeIsStoredAtOnceAndSurvivesARestart)
{
    {
        auto dialog = startDialog();
        dialog->CheckBox2->click();  // checked
        EXPECT_TRUE(storedBool(Settings::PowerOff));
        dialog->CheckBox2->click();  // and unchecked again
        EXPECT_TRUE(stored(Settings::PowerOff));
        EXPECT_FALSE(storedBool(Settings::PowerOff));
        dialog->CheckBox1->click();  // sound off
        EXPECT_TRUE(stored(Settings::PlaySound));
        EXPECT_FALSE(storedBool(Settings::PlaySound));
    }
    auto next = startDialog();
    EXPECT_FALSE(next->CheckBox1->isChecked());
    EXPECT_FALSE(next->CheckBox2->isChecked());
}

// Escape, the close box and Cancel put back what the boxes held when the dialog opened (and
// store it again); Enter anywhere is OK and keeps the changes.
TEST_F(SettingsDialogTest, CancelEscapeAndTheCloseBoxPutBackEnterKeeps)
{
    MainWindow form;
    auto dialog = startDialog();
    form.setSettingsDialog(dialog.get());
    form.show();
    const struct {
        const char* what;
        std::function<void(SettingsDialog*)> end;
        bool kept;
    } cases[] = {
        {"Escape", [](SettingsDialog* shown) { pressKey(shown->CheckBox2, Qt::Key_Escape); }, false},
        {"the close box", [](SettingsDialog* shown) { shown->close(); }, false},
        {"Cancel", [](SettingsDialog* shown) { shown->btnCancel->click(); }, false},
        {"Enter on a box", [](SettingsDialog* shown) { pressKey(shown->CheckBox2, Qt::Key_Return); },
         true},
        {"Enter on the keypad",
         [](SettingsDialog* shown) { pressKey(shown->CheckBox1, Qt::Key_Enter); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool sound = dialog->CheckBox1->isChecked();
        const bool powerOff = dialog->CheckBox2->isChecked();
        bool stillOpen = false;
        auto answered = UiTest::AnswerNextModal<SettingsDialog>([&](SettingsDialog* shown) {
            shown->CheckBox1->click();
            shown->CheckBox2->click();
            stillOpen = shown->isVisible();
            c.end(shown);
        });
        form.btnSettings->click();
        ASSERT_TRUE(*answered);
        EXPECT_TRUE(stillOpen);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->CheckBox1->isChecked(), c.kept ? !sound : sound);
        EXPECT_EQ(dialog->CheckBox2->isChecked(), c.kept ? !powerOff : powerOff);
        // What the file holds is what the boxes show, and what the window acts on.
        EXPECT_EQ(storedBool(Settings::PlaySound), dialog->CheckBox1->isChecked());
        EXPECT_EQ(storedBool(Settings::PowerOff), dialog->CheckBox2->isChecked());
        EXPECT_EQ(form.shutdownWhenDone(), dialog->CheckBox2->isChecked());
    }

    // The main window is no dialog: Enter on its focused Settings button opens the dialog again.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        form.btnSettings->setFocus();
        auto answered =
            UiTest::AnswerNextModal<SettingsDialog>([](SettingsDialog* shown) { shown->close(); });
        pressKey(form.btnSettings, key);
        EXPECT_TRUE(*answered);
    }
    form.hide();
}

// Every showing starts on the first box, so a stray Space never ticks the power-off; its Alt
// key reaches it on purpose.
TEST_F(SettingsDialogTest, FocusStartsOnTheFirstBoxAndAltKeysReachEachBox)
{
    MainWindow form;
    auto dialog = startDialog();
    form.setSettingsDialog(dialog.get());
    form.show();
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        QWidget* firstFocus = nullptr;
        bool powerOffAfterSpace = true;
        QList<QWidget*> altTargets;
        auto answered = UiTest::AnswerNextModal<SettingsDialog>([&](SettingsDialog* shown) {
            firstFocus = shown->focusWidget();
            pressKey(firstFocus, Qt::Key_Space);
            powerOffAfterSpace = shown->CheckBox2->isChecked();
            for (int key : {Qt::Key_P, Qt::Key_C, Qt::Key_W}) {
                UiTest::PressKey(shown->focusWidget(), key, Qt::AltModifier);
                altTargets << shown->focusWidget();
            }
            // An Alt key also ticks its box, a moment later; Cancel then puts all back.
            TestSupport::WaitUntil([] { return false; }, 300);
            shown->CheckBox3->setFocus();
            shown->btnCancel->click();
        });
        form.btnSettings->click();
        ASSERT_TRUE(*answered);
        EXPECT_EQ(firstFocus, dialog->CheckBox1);
        EXPECT_FALSE(powerOffAfterSpace);
        EXPECT_EQ(altTargets,
                  (QList<QWidget*>{dialog->CheckBox1, dialog->CheckBox3, dialog->CheckBox2}));
    }
    form.hide();
}

TEST_F(SettingsDialogTest, StoreErrorWhileLoadingIsReportedAndEndsLoading)
{
    // The sound option fails (read or written back); "CheckBox2" says power off, but loading
    // must end before it is reached.
    struct Case {
        const char* what;
        bool wrongType;  // else a stored "off" whose write-back cannot be saved
    };
    // (A write-back of the value as stored writes nothing, so it cannot fail.)
    for (const Case& c : {Case{"value of the wrong type", true}}) {
        SCOPED_TRACE(c.what);
        SetSettingsFilePath(TestSupport::NewFolder(QStringLiteral("settings")) + QStringLiteral("/Quelmora.reg"));
        if (c.wrongType)
            RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound, QStringLiteral("x"));
        else
            RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound, false);
        RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, true);
        // Long enough that the file cannot be saved again under the size limit below.
        RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder,
                       TestSupport::NewFolder(QStringLiteral("out")) + QString(8000, u'x'));
        const QString before = UiTest::ReadText(SettingsFilePath());

        // A file-size limit stops the write even for an account that permissions would not.
        auto limit = std::make_unique<TestSupport::FileSizeLimit>(4096);
        auto box = UiTest::AnswerNextMessageBox();
        auto dialog = std::make_unique<SettingsDialog>();
        const bool loaded = RunShowingErrors([&] { dialog->FormCreate(); });
        limit.reset();

        EXPECT_FALSE(loaded);
        ASSERT_TRUE(box->seen);
        EXPECT_EQ(box->title, QStringLiteral("Quelmora"));
        EXPECT_EQ(box->icon, QMessageBox::Critical);
        EXPECT_TRUE(box->text.contains(QStringLiteral("the option to play a sound when done")))
            << qPrintable(box->text);
        EXPECT_FALSE(box->text.contains(QStringLiteral("CheckBox1"))) << "the stored name shows";
        EXPECT_FALSE(dialog->CheckBox2->isChecked()) << "loading went on after the error";
        EXPECT_EQ(UiTest::ReadText(SettingsFilePath()), before);
    }
}

} // namespace
