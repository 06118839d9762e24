// The main window's layout and controls: building them, the window's size and place, the output
// folder and the settings, the banner's links, and the close.
#include "mainwindow.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include "appsettings.h"
#include "batch.h"
#include "clickablelabel.h"
#include "errorbox.h"
#include "errors.h"
#include "jobliststore.h"
#include "joblistwidget.h"
#include "launcherentry.h"
#include "listitems.h"
#include "lookcache.h"
#include "notifications.h"
#include "outputfile.h"
#include "presets.h"
#include "registryvalues.h"
#include "rowfollower.h"
#include "settingsdialog.h"
#include "settingsfile.h"
#include "shellservices.h"
#include "sleepinhibitor.h"
#include "statusdelegate.h"
#include "tryout.h"
#include "windowanchors.h"
#include "windowcolours.h"
#include "windowlook.h"

namespace {

constexpr int ClientWidth = 730;
constexpr int ClientHeight = 583;

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry, const QString& hint, const QString& accessibleName,
                        const QString& description)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // A focused button takes Enter as well as Space. The window is no dialog, so no button
    // becomes the default one that Enter would press from elsewhere.
    button->setAutoDefault(true);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    button->setAccessibleName(accessibleName);
    button->setAccessibleDescription(description);
    return button;
}

// Labels size themselves to their text from their top-left corner, so a font wider than
// the one the window was drawn with never cuts a caption short.
template <typename Label>
Label* makeLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                 const QFont& font)
{
    auto* label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setText(caption);
    label->setFont(font);
    const int textWidth = label->fontMetrics().horizontalAdvance(caption) + 2;
    const int width = std::min(std::max(geometry.width(), textWidth), ClientWidth - geometry.left());
    const int height = std::max(geometry.height(), label->fontMetrics().height());
    label->setGeometry(geometry.left(), geometry.top(), width, height);
    return label;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// Centred with its frame, which is what the user sees; a window taller or wider than the
// desktop keeps its title bar on the screen.
void centreOnScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        const QSize outer = OuterSize(window);
        window->move(
            std::max(desktop.left(), desktop.left() + (desktop.width() - outer.width()) / 2),
            std::max(desktop.top(), desktop.top() + (desktop.height() - outer.height()) / 2));
    }
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    //: The window's title: the program's name and its version number.
    setWindowTitle(tr("Quelmora v%1").arg(QStringLiteral(QUELMORA_VERSION_TEXT)));
    // Laid out at its first size, which is also the smallest; the list takes any growth.
    setMinimumSize(ClientWidth, ClientHeight);
    resize(ClientWidth, ClientHeight);
    setFont(WindowFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    m_looks = new LookCache(this);
    m_looks->setWanted([this](const QString& path) { return m_jobs.contains(path); });
    buildControls();
    loadPictures();
    m_follower = new RowFollower(Lv);

    // Saves come at most a few times a second, however fast the rows change.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(300);
    connect(&m_saveTimer, &QTimer::timeout, this, Guarded([this] { saveNow(); }));
    m_lineTimer.setSingleShot(true);
    m_lineTimer.setInterval(150);
    connect(&m_lineTimer, &QTimer::timeout, this, Guarded([this] { showIdleLine(); }));
    connect(m_looks, &LookCache::looked, this, [this] { m_lineTimer.start(); });
    connect(edOutputDir, &QLineEdit::textChanged, this, [this] { m_lineTimer.start(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { m_lineTimer.start(); });
    // A preset chosen in the box (by the user: the box showing the selection's preset chooses
    // nothing) goes to the selected rows; the box keeps it for the rows added next.
    connect(ComboBox1, &QComboBox::activated, this,
            [this](int preset) { RunShowingErrors([&] { setSelectedPreset(preset); }); });
    rowsChanged();

    m_inhibitor = std::make_unique<SleepInhibitor>();
    m_notifier = new BatchNotifier([](const QString& folder) { OpenFolder(folder); }, this);
    // What the desktop could not open is said here, once the handler that asked has returned.
    SetDesktopFailureHandler([window = QPointer<MainWindow>(this)](const QString& sentence) {
        QTimer::singleShot(0, window, [window, sentence] {
            if (window)
                window->showWarning(sentence);
        });
    });
    // Files and folders can be dropped anywhere on the window; the job list passes its drops on.
    setAcceptDrops(true);
    Lv->viewport()->setAcceptDrops(true);
    Lv->viewport()->installEventFilter(this);

    centreOnScreen(this);
}

MainWindow::~MainWindow()
{
    SetDesktopFailureHandler({});
}

void MainWindow::setSettingsDialog(SettingsDialog* settings)
{
    m_settings = settings;
}

void MainWindow::buildControls()
{
    const QFont plain = font();
    QFont bold = plain;
    bold.setBold(true);

    // The banner first: the labels created after it are drawn over it, without a
    // background of their own.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, ClientWidth, 80);

    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(17, 10, 57, 50);

    Label4 = makeLabel<QLabel>(this, "Label4", tr("Convert video files to iPad compatible format"),
                               QRect(84, 54, 255, 13), bold);
    setTextColour(Label4, TagLineColour());

    Image2 = new ClickableLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(485, 23, 61, 24);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setToolTip(tr("Follow us on Facebook"));

    QFont link = bold;
    link.setUnderline(true);
    Label1 = makeLabel<ClickableLabel>(this, "Label1", QStringLiteral(QUELMORA_WEBSITE_TEXT),
                                       QRect(568, 27, 124, 13), link);
    setTextColour(Label1, WebAddressColour());
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setToolTip(tr("Visit our website"));

    Bevel1 = MakeBevel(this, "Bevel1", QRect(0, 80, ClientWidth, 2));

    auto* list = new JobListWidget(this);
    Lv = list;
    // Rows dragged inside the list move as the Move actions move them.
    list->setDragEnabled(true);
    list->rowsMayMove = [this] { return rowsMayMove(); };
    list->moveSelectedTo = [this](int place) { RunShowingErrors([&] { moveSelectedTo(place); }); };
    Lv->setObjectName(QStringLiteral("Lv"));
    Lv->setGeometry(16, 99, 697, 161);
    Lv->setColumnCount(4);
    //: The job list's column headers: the video's path, its size, where its conversion stands,
    //: and the preset it is converted with.
    Lv->setHeaderLabels({tr("File"), tr("Size"), tr("Status"), tr("Preset")});
    // The Status column takes what the list gains in width: the preset is shown before it.
    Lv->header()->moveSection(PresetColumn, StatusColumn);
    Lv->header()->setStretchLastSection(true);
    Lv->header()->setSectionsMovable(false);
    // The preset column is as wide as its longest name; the file names give up that room.
    int presetWidth = Lv->fontMetrics().horizontalAdvance(Lv->headerItem()->text(PresetColumn));
    for (int preset = 0; preset < PresetCount; ++preset)
        presetWidth =
            std::max(presetWidth, Lv->fontMetrics().horizontalAdvance(PresetShortName(preset)));
    presetWidth = std::min(presetWidth + 16, 160);
    Lv->header()->resizeSection(FileColumn, 420 - presetWidth);
    Lv->header()->resizeSection(SizeColumn, 110);
    Lv->header()->resizeSection(PresetColumn, presetWidth);
    Lv->header()->resizeSection(StatusColumn, 163);
    Lv->setRootIsDecorated(false);
    Lv->setItemsExpandable(false);
    Lv->setUniformRowHeights(true);  // thousands of rows stay cheap to lay out
    Lv->setSortingEnabled(false);
    Lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lv->setAllColumnsShowFocus(true);
    Lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lv->setIconSize(QSize(16, 16));
    Lv->setItemDelegate(new StatusDelegate(StatusColumn, Lv));
    Lv->setAccessibleName(tr("Files to convert"));
    Lv->setContextMenuPolicy(Qt::CustomContextMenu);

    btnAddFiles =
        makeButton(this, "btnAddFiles", tr("&Add"), QRect(16, 275, 136, 28), tr("Add new files"),
                   tr("Add"), tr("Adds video files to the list (Ctrl+O)"));
    btnRemove = makeButton(this, "btnRemove", tr("&Remove"), QRect(160, 275, 136, 28),
                           tr("Remove selected items"), tr("Remove"),
                           tr("Removes the selected files from the list (Delete)"));
    btnClearAll =
        makeButton(this, "btnClearAll", tr("C&lear All"), QRect(304, 275, 136, 28),
                   tr("Clear all items"), tr("Clear All"), tr("Removes every file from the list"));

    Bevel2 = MakeBevel(this, "Bevel2", QRect(0, 322, 734, 2));
    Label2 = makeLabel<QLabel>(this, "Label2", tr("Save video files in this &folder:"),
                               QRect(16, 339, 137, 13), plain);

    edOutputDir = new QLineEdit(this);
    edOutputDir->setObjectName(QStringLiteral("edOutputDir"));
    edOutputDir->setGeometry(16, 361, 516, 28);
    edOutputDir->setAccessibleName(tr("Output folder"));
    edOutputDir->setAccessibleDescription(
        tr("The folder the converted files are saved in (Alt+F)"));
    Label2->setBuddy(edOutputDir);
    Button3 =
        makeButton(this, "Button3", QStringLiteral("..."), QRect(538, 361, 33, 28), tr("Browse..."),
                   tr("Browse"), tr("Chooses the output folder in a folder picker (Alt+B)"));
    // "..." has no letter to underline: Alt+B is its key.
    Button3->setShortcut(QKeySequence(Qt::ALT | Qt::Key_B));
    Button4 = makeButton(this, "Button4", tr("&Open"), QRect(576, 361, 136, 28), {}, tr("Open"),
                         tr("Opens the output folder in the file manager"));

    Bevel3 = MakeBevel(this, "Bevel3", QRect(0, 407, 734, 2));
    Label3 = makeLabel<QLabel>(this, "Label3", tr("Video conversion &parameters:"),
                               QRect(16, 421, 140, 13), plain);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(16, 442, 697, 21);
    ComboBox1->addItems(PresetDisplayTexts());
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setAccessibleName(tr("Conversion preset"));
    ComboBox1->setAccessibleDescription(
        tr("The device and quality the files are converted for (Alt+P)"));
    Label3->setBuddy(ComboBox1);

    Bevel4 = MakeBevel(this, "Bevel4", QRect(0, 482, 734, 2));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 499, 697, 28);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName(tr("Progress"));
    ProgressBar1->setAccessibleDescription(tr("The whole batch's progress"));

    btnConvert = makeButton(this, "btnConvert", tr("&Convert"), QRect(16, 540, 136, 28), {},
                            tr("Convert"), tr("Converts the files not converted yet"));
    btnConvert->setFont(bold);
    btnStop = makeButton(this, "btnStop", tr("&Stop"), QRect(160, 540, 136, 28), {}, tr("Stop"),
                         tr("Stops the batch at the file being converted"));
    btnStop->setEnabled(false);
    btnPause = makeButton(this, "btnPause", tr("&Pause"), QRect(304, 540, 136, 28), {}, tr("Pause"),
                          tr("Pauses the batch where it stands, or resumes it"));
    btnPause->setEnabled(false);
    btnSettings = makeButton(this, "btnSettings", tr("Se&ttings"), QRect(577, 540, 136, 28), {},
                             tr("Settings"), tr("What happens when the batch is done"));

    describeControls();
    anchorControls();
    connectControls();
    buildRowActions();
}

// What a screen reader says of the controls that have no text of their own to say.
void MainWindow::describeControls()
{
    for (QLabel* picture : {Image1, Image3}) {
        picture->setAccessibleName(QStringLiteral("Quelmora"));
        picture->setAccessibleDescription(Label4->text());
    }
    Label4->setAccessibleName(Label4->text());
    Label4->setAccessibleDescription(Label4->text());
    Label2->setAccessibleDescription(edOutputDir->accessibleDescription());
    Label3->setAccessibleDescription(ComboBox1->accessibleDescription());
    Image2->setAccessibleName(Image2->toolTip());
    Image2->setAccessibleDescription(tr("Opens the maker's Facebook page"));
    Label1->setAccessibleName(Label1->toolTip());
    Label1->setAccessibleDescription(tr("Opens the maker's web site"));
    for (QFrame* bevel : {Bevel1, Bevel2, Bevel3, Bevel4}) {
        bevel->setAccessibleName(tr("Separator"));
        bevel->setAccessibleDescription(tr("A line between parts of the window"));
    }
}

void MainWindow::anchorControls()
{
    // A larger window: the list takes the growth; what is under it keeps its place at the
    // bottom, the wide controls grow with the width, and the right-hand buttons stay right.
    m_anchors = std::make_unique<WindowAnchors>(QSize(ClientWidth, ClientHeight));
    const Qt::Edges topLeft = Qt::TopEdge | Qt::LeftEdge;
    const Qt::Edges topWide = topLeft | Qt::RightEdge;
    const Qt::Edges bottomLeft = Qt::BottomEdge | Qt::LeftEdge;
    const Qt::Edges bottomWide = bottomLeft | Qt::RightEdge;
    const Qt::Edges bottomRight = Qt::BottomEdge | Qt::RightEdge;
    for (QWidget* w : std::initializer_list<QWidget*>{Image3, Label4})
        m_anchors->add(w, topLeft);
    for (QWidget* w : std::initializer_list<QWidget*>{Image1, Bevel1})
        m_anchors->add(w, topWide);
    for (QWidget* w : std::initializer_list<QWidget*>{Image2, Label1})
        m_anchors->add(w, Qt::TopEdge | Qt::RightEdge);
    m_anchors->add(Lv, topWide | Qt::BottomEdge);
    for (QWidget* w : std::initializer_list<QWidget*>{btnAddFiles, btnRemove, btnClearAll, Label2,
                                                      Label3, btnConvert, btnStop, btnPause})
        m_anchors->add(w, bottomLeft);
    for (QWidget* w : std::initializer_list<QWidget*>{Bevel2, Bevel3, Bevel4, edOutputDir,
                                                      ComboBox1, ProgressBar1})
        m_anchors->add(w, bottomWide);
    for (QWidget* w : std::initializer_list<QWidget*>{Button3, Button4, btnSettings})
        m_anchors->add(w, bottomRight);

    // The links in the banner come last: the list and its commands are what the window is for.
    Image2->setFocusPolicy(Qt::TabFocus);
    Label1->setFocusPolicy(Qt::TabFocus);
    const QList<QWidget*> tabOrder{Lv,       btnAddFiles, btnRemove, btnClearAll, edOutputDir,
                                   Button3,  Button4,     ComboBox1, btnConvert,  btnStop,
                                   btnPause, btnSettings, Image2,    Label1};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void MainWindow::connectControls()
{
    connect(btnAddFiles, &QPushButton::clicked, this, Guarded([this] { btnAddFilesClick(); }));
    connect(btnRemove, &QPushButton::clicked, this, Guarded([this] { btnRemoveClick(); }));
    connect(btnClearAll, &QPushButton::clicked, this, Guarded([this] { btnClearAllClick(); }));
    connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, Guarded([this] { Button4Click(); }));
    connect(btnSettings, &QPushButton::clicked, this, Guarded([this] { btnSettingsClick(); }));
    connect(btnConvert, &QPushButton::clicked, this, Guarded([this] { btnConvertClick(); }));
    connect(btnStop, &QPushButton::clicked, this, Guarded([this] { btnStopClick(); }));
    connect(btnPause, &QPushButton::clicked, this, Guarded([this] { btnPauseClick(); }));
    // Ctrl+P anywhere in the window, as long as the button could be pressed.
    actPause = new QAction(tr("Pause"), this);
    actPause->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    actPause->setShortcutContext(Qt::WindowShortcut);
    actPause->setEnabled(false);
    addAction(actPause);
    connect(actPause, &QAction::triggered, this, Guarded([this] { btnPauseClick(); }));
    // Stop's own menu (a right click on it, or the menu key) ends the batch once the file
    // being converted is published, instead of throwing that file away.
    actStopAfter = new QAction(tr("Stop after this file"), this);
    btnStop->addAction(actStopAfter);
    btnStop->setContextMenuPolicy(Qt::ActionsContextMenu);
    actStopAfter->setEnabled(false);
    connect(actStopAfter, &QAction::triggered, this, Guarded([this] {
                StopAfterCurrentFile(*this);
                actStopAfter->setEnabled(!StopAfterCurrentRequested() && btnStop->isEnabled());
            }));
    connect(Label1, &ClickableLabel::clicked, this, Guarded([this] { Label1Click(); }));
    connect(Image2, &ClickableLabel::clicked, this, Guarded([this] { Image2Click(); }));
}

void MainWindow::loadPictures()
{
    const qreal ratio = devicePixelRatioF();
    Image1->setPixmap(ArtworkPixmap(QStringLiteral("banner"), Image1->size(), ratio));
    Image3->setPixmap(ArtworkPixmap(QStringLiteral("logo"), Image3->size(), ratio));
    Image2->setPixmap(ArtworkPixmap(QStringLiteral("followus"), Image2->size(), ratio));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_anchors)
        return;  // still being built
    m_anchors->apply(event->size());
    if (Image1->size() != Image1->pixmap().deviceIndependentSize().toSize())
        Image1->setPixmap(
            ArtworkPixmap(QStringLiteral("banner"), Image1->size(), devicePixelRatioF()));
}

QString MainWindow::windowSizeText() const
{
    const QSize size = isMaximized() || isFullScreen() ? normalGeometry().size() : this->size();
    QString text = QStringLiteral("%1x%2")
                       .arg(std::max(size.width(), ClientWidth))
                       .arg(std::max(size.height(), ClientHeight));
    if (isMaximized())
        text += QStringLiteral(" maximized");
    return text;
}

void MainWindow::restoreWindowSize(const QString& text)
{
    // Written by us, yet read from a file: anything else leaves the first size.
    static const QRegularExpression form(QStringLiteral("^(\\d{3,5})x(\\d{3,5})( maximized)?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return;
    QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size =
            size.boundedTo(screen->availableGeometry().size() - (OuterSize(this) - this->size()));
    resize(size.expandedTo(QSize(ClientWidth, ClientHeight)));
    centreOnScreen(this);
    if (!match.captured(3).isEmpty())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::FormCreate()
{
    // A settings file that cannot be used is said once, when the window is up.
    SetSettingsNoticeHandler([](const QString& text) {
        QTimer::singleShot(0, [text] { ShowMessageBox(QMessageBox::Warning, text); });
    });
    if (const std::optional<QString> stored = StoredOutputFolder()) {
        if (isExistingFolder(*stored))
            edOutputDir->setText(*stored);
    }
    // The user's video folder stands in for a missing or vanished choice; it is not stored,
    // so the stored choice is kept for when its folder comes back.
    if (edOutputDir->text().isEmpty())
        edOutputDir->setText(SpecialFolderPath(CSIDL_MYVIDEO));
    // The size the window had at its last close; a value that cannot be read leaves the first.
    try {
        if (const std::optional<QString> size = StoredWindowSize())
            restoreWindowSize(*size);
    } catch (const RegistryError&) { }

    const QString folder = edOutputDir->text();
    if (isExistingFolder(folder))
        return;
    if (folder.isEmpty())
        throw OSError(tr("Unable to create directory: no video folder was found for this user."));
    // Any other failure is left for Convert, which reports the missing folder.
    QDir().mkpath(folder);
}

void MainWindow::Button3Click()
{
    // The picker's owner is the hidden settings dialog, so the main window stays usable.
    const FolderChoice choice = BrowseForFolder(tr("Select a folder"), m_settings);
    if (!choice.chosen)
        return;
    QString folder = choice.path;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    edOutputDir->setText(folder);
    StoreOutputFolder(edOutputDir->text());
}

void MainWindow::Button4Click()
{
    OpenFolder(edOutputDir->text());
}

void MainWindow::btnSettingsClick()
{
    if (!m_settings)
        return;
    // Placed anew before every showing: the main window may have moved since.
    m_settings->centreOver(this);
    m_settings->exec();
}

void MainWindow::Label1Click()
{
    OpenWithShell(QStringLiteral(QUELMORA_WEBSITE_URL));
}

void MainWindow::Image2Click()
{
    OpenWithShell(QStringLiteral(QUELMORA_FACEBOOK_URL));
}

void MainWindow::WMSysCommand(unsigned command)
{
    NoteSystemCommand(command);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    WMSysCommand(SC_CLOSE);
    // The size is only remembered: a settings file that cannot take it never holds up a close.
    try {
        StoreWindowSize(windowSizeText());
    } catch (...) { }
    // A normal close forgets the list; a close by a signal keeps it as it stands for the next
    // start. Either way nothing is saved after the close.
    if (m_store && m_saving) {
        if (m_keepListOnClose)
            saveNow();
        else
            m_store->remove();
    }
    m_saving = false;
    m_saveTimer.stop();
    // The batch ends before its next row; nothing keeps the machine awake past the close.
    m_inhibitor->release();
    if (m_batchShown)
        HideLauncherProgress();
    event->accept();
    emit closed();
}
