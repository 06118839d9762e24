// The settings dialog: the end-of-batch options, the copy option, the sound's options and the
// number of files converted at once. Its check boxes (and the box of files at once) are where
// the options live while the program runs; every change is stored at once, and
// Cancel (Escape, the close box) puts back and stores what the boxes held when the dialog opened.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Created hidden at start, right after the main window, and kept until the program ends.
    explicit SettingsDialog(QWidget* parent = nullptr);

    // Loads the options from the settings store. A stored value that differs from the box's
    // design state changes the box, whose click handler stores the same value back; nothing
    // else is written. A value of the wrong type, or a write-back that cannot be stored,
    // raises RegistryError there: the options not yet loaded keep their design states.
    void FormCreate();

    // Handlers. A box's handler runs whenever its checked state changes, also from code.
    void CheckBox1Click();  // stores the sound option
    void CheckBox2Click();  // stores the power-off option
    void CheckBox3Click();  // stores the copy option
    void CheckBox4Click();  // stores the surround option
    void CheckBox5Click();  // stores the loudness option
    void ComboAtOnceChange();  // stores the number of files at once
    void btnOKClick();      // hides the dialog, ending its modal showing
    // Cancel, Escape and the close box: the boxes as they were when the dialog opened, stored
    // again, and the dialog hidden.
    void reject() override;

    // Places the dialog centred over `mainWindow` (outer sizes), kept inside the desktop's
    // left and top edges. Done anew before every showing.
    void centreOver(const QWidget* mainWindow);

    // From top to bottom, which is also the Tab order; the box that powers the machine off
    // comes last, so a stray Space on the first focus never ticks it.
    QFrame* Bevel2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // play a sound when done; checked at design
    QCheckBox* CheckBox3 = nullptr;  // copy streams that already play; checked at design
    QCheckBox* CheckBox4 = nullptr;  // keep surround as a second track; checked at design
    QCheckBox* CheckBox5 = nullptr;  // even out loudness; unchecked at design
    QCheckBox* CheckBox2 = nullptr;  // power off when done; unchecked at design
    // Files converted at once: "Automatic" (index 0, the design state), then 1 to 4.
    QLabel* LabelAtOnce = nullptr;
    QComboBox* ComboAtOnce = nullptr;
    QFrame* Bevel1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* btnOK = nullptr;      // the default button: Enter
    QPushButton* btnCancel = nullptr;  // Escape

protected:
    // Each showing starts on the first box and notes the boxes' states for Cancel.
    void showEvent(QShowEvent* event) override;

private:
    // CheckBox1, CheckBox3, CheckBox4, CheckBox5, CheckBox2 when shown
    bool m_opened[5] = {false, false, false, false, false};
    int m_openedAtOnce = 0;
};
