// The settings dialog: the end-of-batch options and the copy option, stored at every change.
#include "settingsdialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include "appsettings.h"
#include "errorbox.h"
#include "settingstable.h"
#include "windowcolours.h"
#include "windowlook.h"

SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmSettings"));
    setWindowTitle(tr("Settings"));
    setFixedSize(524, 240);
    setFont(WindowFont(QStringLiteral("Tahoma"), 8));
    setSizeGripEnabled(false);
    // A page in the colour of a text field, white on a light desktop, with the text colour
    // made for it.
    QPalette page = palette();
    page.setColor(QPalette::Window, PageColour(page));
    page.setColor(QPalette::WindowText, page.color(QPalette::Text));
    setPalette(page);
    setAutoFillBackground(true);

    Bevel2 = MakeBevel(this, "Bevel2", QRect(0, 0, 524, 2));

    // Alt keys: P, C, S, L and W; Enter is OK, Escape is Cancel.
    CheckBox1 = new QCheckBox(tr("&Play a sound when done"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(24, 39, 479, 17);

    CheckBox3 = new QCheckBox(tr("&Copy videos that already play (faster, no loss)"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setGeometry(24, 62, 479, 17);

    CheckBox4 = new QCheckBox(tr("Keep &surround sound as a second track"), this);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    CheckBox4->setGeometry(24, 85, 479, 17);

    CheckBox5 = new QCheckBox(tr("Even out &loudness (EBU R128)"), this);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    CheckBox5->setGeometry(24, 108, 479, 17);

    // Logind powers off for an account the system allows to (a local desktop user, as a
    // rule); no administrator's rights are asked for.
    CheckBox2 = new QCheckBox(tr("Power off the computer &when done"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(24, 131, 479, 17);

    ComboAtOnce = new QComboBox(this);
    ComboAtOnce->setObjectName(QStringLiteral("ComboAtOnce"));
    ComboAtOnce->addItem(tr("Automatic"));
    for (int files = 1; files <= 4; ++files)
        ComboAtOnce->addItem(QString::number(files));
    ComboAtOnce->setGeometry(300, 152, 120, 22);
    LabelAtOnce = new QLabel(tr("Convert up to N files at &once:"), this);
    LabelAtOnce->setObjectName(QStringLiteral("LabelAtOnce"));
    LabelAtOnce->setBuddy(ComboAtOnce);
    LabelAtOnce->setGeometry(24, 154, 270, 17);

    Bevel1 = MakeBevel(this, "Bevel1", QRect(0, 182, 524, 2));

    // The button strip has a shade of its own, between the page and the window colour.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 184, 524, 56);
    QPalette strip = Panel1->palette();
    strip.setColor(QPalette::Window, StripColour(strip));
    Panel1->setPalette(strip);
    Panel1->setAutoFillBackground(true);

    btnOK = new QPushButton(tr("OK"), Panel1);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(24, 14, 108, 28);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), Panel1);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(140, 14, 108, 28);
    btnCancel->setAutoDefault(false);

    setTabOrder(CheckBox1, CheckBox3);
    setTabOrder(CheckBox3, CheckBox4);
    setTabOrder(CheckBox4, CheckBox5);
    setTabOrder(CheckBox5, CheckBox2);
    setTabOrder(CheckBox2, ComboAtOnce);
    setTabOrder(ComboAtOnce, btnOK);
    setTabOrder(btnOK, btnCancel);

    // The design states are set above, before the handlers are connected, so building the
    // dialog stores nothing.
    CheckBox1->setChecked(Settings::PlaySoundDefault);
    CheckBox2->setChecked(Settings::PowerOffDefault);
    CheckBox3->setChecked(Settings::CopyStreamsDefault);
    CheckBox4->setChecked(Settings::KeepSurroundDefault);
    CheckBox5->setChecked(Settings::EvenLoudnessDefault);
    connect(CheckBox1, &QCheckBox::toggled, this, Guarded([this] { CheckBox1Click(); }));
    connect(CheckBox2, &QCheckBox::toggled, this, Guarded([this] { CheckBox2Click(); }));
    connect(CheckBox3, &QCheckBox::toggled, this, Guarded([this] { CheckBox3Click(); }));
    connect(CheckBox4, &QCheckBox::toggled, this, Guarded([this] { CheckBox4Click(); }));
    connect(CheckBox5, &QCheckBox::toggled, this, Guarded([this] { CheckBox5Click(); }));
    connect(ComboAtOnce, &QComboBox::currentIndexChanged, this,
            Guarded([this] { ComboAtOnceChange(); }));
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void SettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_opened[0] = CheckBox1->isChecked();
    m_opened[1] = CheckBox3->isChecked();
    m_opened[2] = CheckBox4->isChecked();
    m_opened[3] = CheckBox5->isChecked();
    m_opened[4] = CheckBox2->isChecked();
    m_openedAtOnce = ComboAtOnce->currentIndex();
    CheckBox1->setFocus(Qt::OtherFocusReason);
}

void SettingsDialog::reject()
{
    // Each box put back goes through its own handler, which stores it.
    RunShowingErrors([this] {
        CheckBox1->setChecked(m_opened[0]);
        CheckBox3->setChecked(m_opened[1]);
        CheckBox4->setChecked(m_opened[2]);
        CheckBox5->setChecked(m_opened[3]);
        CheckBox2->setChecked(m_opened[4]);
        ComboAtOnce->setCurrentIndex(m_openedAtOnce);
    });
    QDialog::reject();
}

void SettingsDialog::FormCreate()
{
    // The box changes with its signal blocked and its click handler is called from here: a
    // failed write-back then ends loading, as a failed read does, instead of being caught by
    // the guarded handler while loading goes on.
    auto load = [this](QCheckBox* box, std::optional<bool> stored,
                       void (SettingsDialog::*click)()) {
        if (!stored || box->isChecked() == *stored)
            return;
        {
            const QSignalBlocker blocker(box);
            box->setChecked(*stored);
        }
        (this->*click)();
    };
    load(CheckBox1, StoredPlaySound(), &SettingsDialog::CheckBox1Click);
    load(CheckBox2, StoredPowerOff(), &SettingsDialog::CheckBox2Click);
    load(CheckBox3, StoredCopyStreams(), &SettingsDialog::CheckBox3Click);
    load(CheckBox4, StoredKeepSurround(), &SettingsDialog::CheckBox4Click);
    load(CheckBox5, StoredEvenLoudness(), &SettingsDialog::CheckBox5Click);
    // A stored value not understood reads as automatic and is left as it is until changed.
    const QSignalBlocker blocker(ComboAtOnce);
    ComboAtOnce->setCurrentIndex(StoredFilesAtOnce());
}

void SettingsDialog::CheckBox1Click()
{
    StorePlaySound(CheckBox1->isChecked());
}

void SettingsDialog::CheckBox2Click()
{
    StorePowerOff(CheckBox2->isChecked());
}

void SettingsDialog::CheckBox3Click()
{
    StoreCopyStreams(CheckBox3->isChecked());
}

void SettingsDialog::CheckBox4Click()
{
    StoreKeepSurround(CheckBox4->isChecked());
}

void SettingsDialog::CheckBox5Click()
{
    StoreEvenLoudness(CheckBox5->isChecked());
}

void SettingsDialog::ComboAtOnceChange()
{
    StoreFilesAtOnce(ComboAtOnce->currentIndex());
}

void SettingsDialog::btnOKClick()
{
    accept();
}

void SettingsDialog::centreOver(const QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    const QRect owner = mainWindow->frameGeometry();
    // Before its first showing the dialog has no frame yet; it will get the same
    // decorations as the main window, so their size stands in.
    const QSize outer = OuterSize(this, mainWindow);
    // Integer division rounds toward zero, as the placement is defined.
    int left = owner.left() + (owner.width() - outer.width()) / 2;
    int top = owner.top() + (owner.height() - outer.height()) / 2;
    if (const QScreen* screen = mainWindow->screen()) {
        const QRect desktop = screen->virtualGeometry();
        left = std::max(left, desktop.left());
        top = std::max(top, desktop.top());
    }
    move(left, top);
}
