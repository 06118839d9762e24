// The main window: its controls, the job list, the handlers and the batch's view of it.
#include "mainwindow.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include "appsettings.h"
#include "batch.h"
#include "batchprogress.h"
#include "clickablelabel.h"
#include "errorbox.h"
#include "errors.h"
#include "fileicon.h"
#include "fileops.h"
#include "filesizetext.h"
#include "freespace.h"
#include "jobliststore.h"
#include "launcherentry.h"
#include "notifications.h"
#include "outputfile.h"
#include "poweroffcountdown.h"
#include "presets.h"
#include "registryvalues.h"
#include "rowfollower.h"
#include "rowlooks.h"
#include "runstate.h"
#include "settingsdialog.h"
#include "settingsfile.h"
#include "shellservices.h"
#include "sleepinhibitor.h"
#include "statusdelegate.h"
#include "streamplan.h"
#include "videofiles.h"
#include "visibletext.h"
#include "windowanchors.h"
#include "windowlook.h"

namespace {

constexpr int ClientWidth = 730;
constexpr int ClientHeight = 583;

enum Column { FileColumn = 0, SizeColumn = 1, StatusColumn = 2 };
constexpr int ImageIndexRole = Qt::UserRole;
// The row's path exactly as listed (the cell shows it with control characters made visible).
constexpr int PathRole = Qt::UserRole + 20;
// Set when this session's batch published the row's output: Play opens it as it is.
constexpr int PublishedRole = Qt::UserRole + 21;

QString rowPath(const QTreeWidgetItem* item)
{
    return item->data(FileColumn, PathRole).toString();
}

// Paths are compared exactly: names that differ only in letter case are two files here.
QString listedKey(const QString& caption)
{
    return caption;
}

bool isExistingFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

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

QString timeLeftText(qint64 seconds)
{
    if (seconds < 60)
        return QStringLiteral("%1 s left").arg(std::max<qint64>(0, seconds));
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return QStringLiteral("%1 min left").arg(minutes);
    return QStringLiteral("%1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

int percentOf(double fraction)
{
    return std::clamp(int(fraction * 100.0), 0, 100);
}

// The job list; an empty one says what to do.
class JobList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QTreeWidget::paintEvent(event);
        if (topLevelItemCount() > 0)
            return;
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8),
                         Qt::AlignCenter | Qt::TextWordWrap, MainWindow::emptyListHint());
    }
};

bool isConverted(const QTreeWidgetItem* item)
{
    return item->text(StatusColumn) == RowStatus::Converted;
}

// Rows that failed or were stopped can be converted again.
bool isRetryable(const QTreeWidgetItem* item)
{
    const QString status = item->text(StatusColumn);
    return status == RowStatus::Stopped || status.startsWith(RowStatus::ErrorPrefix);
}

QString lengthText(double seconds)
{
    const qint64 whole = qint64(seconds + 0.5);
    if (whole >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(whole / 3600)
            .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString tracksText(const MediaInfo& info)
{
    QStringList parts;
    for (const char* kind : {"video", "audio", "subtitle"}) {
        QStringList codecs;
        for (const MediaStream& stream : info.streams) {
            if (stream.kind == QLatin1String(kind) && !stream.attachedPicture
                && !codecs.contains(stream.codec))
                codecs << stream.codec;
        }
        const int count = info.countOf(QLatin1String(kind));
        if (count > 0)
            parts << QStringLiteral("%1 %2 (%3)")
                         .arg(count)
                         .arg(QLatin1String(kind), codecs.join(QStringLiteral(", ")));
    }
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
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
    setWindowTitle(QStringLiteral("Quelmora v%1").arg(QStringLiteral(QUELMORA_VERSION_TEXT)));
    // Laid out at its first size, which is also the smallest; the list takes any growth.
    setMinimumSize(ClientWidth, ClientHeight);
    resize(ClientWidth, ClientHeight);
    setFont(WindowFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    m_looks = new RowLooks(this);
    m_looks->setWanted(
        [this](const QString& path) { return m_listedKeys.contains(listedKey(path)); });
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
    connect(m_looks, &RowLooks::looked, this, [this] { m_lineTimer.start(); });
    connect(edOutputDir, &QLineEdit::textChanged, this, [this] { m_lineTimer.start(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { m_lineTimer.start(); });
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

    Label4 = makeLabel<QLabel>(this, "Label4",
                               QStringLiteral("Convert video files to iPad compatible format"),
                               QRect(84, 54, 255, 13), bold);
    setTextColour(Label4, QColor(180, 180, 180));

    Image2 = new ClickableLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(485, 23, 61, 24);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setToolTip(QStringLiteral("Follow us on Facebook"));

    QFont link = bold;
    link.setUnderline(true);
    Label1 = makeLabel<ClickableLabel>(this, "Label1", QStringLiteral(QUELMORA_WEBSITE_TEXT),
                                       QRect(568, 27, 124, 13), link);
    setTextColour(Label1, QColor(70, 109, 213));
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setToolTip(QStringLiteral("Visit our website"));

    Bevel1 = MakeBevel(this, "Bevel1", QRect(0, 80, ClientWidth, 2));

    Lv = new JobList(this);
    Lv->setObjectName(QStringLiteral("Lv"));
    Lv->setGeometry(16, 99, 697, 161);
    Lv->setColumnCount(3);
    Lv->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Size"), QStringLiteral("Status")});
    // The Status column takes what the list gains in width.
    Lv->header()->setStretchLastSection(true);
    Lv->header()->setSectionsMovable(false);
    Lv->header()->resizeSection(FileColumn, 420);
    Lv->header()->resizeSection(SizeColumn, 110);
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
    Lv->setAccessibleName(QStringLiteral("Files to convert"));
    Lv->setContextMenuPolicy(Qt::CustomContextMenu);

    btnAddFiles = makeButton(this, "btnAddFiles", QStringLiteral("&Add"), QRect(16, 275, 136, 28),
                             QStringLiteral("Add new files"), QStringLiteral("Add"),
                             QStringLiteral("Adds video files to the list (Ctrl+O)"));
    btnRemove = makeButton(this, "btnRemove", QStringLiteral("&Remove"), QRect(160, 275, 136, 28),
                           QStringLiteral("Remove selected items"), QStringLiteral("Remove"),
                           QStringLiteral("Removes the selected files from the list (Delete)"));
    btnClearAll =
        makeButton(this, "btnClearAll", QStringLiteral("C&lear All"), QRect(304, 275, 136, 28),
                   QStringLiteral("Clear all items"), QStringLiteral("Clear All"),
                   QStringLiteral("Removes every file from the list"));

    Bevel2 = MakeBevel(this, "Bevel2", QRect(0, 322, 734, 2));
    Label2 = makeLabel<QLabel>(this, "Label2", QStringLiteral("Save video files in this &folder:"),
                               QRect(16, 339, 137, 13), plain);

    edOutputDir = new QLineEdit(this);
    edOutputDir->setObjectName(QStringLiteral("edOutputDir"));
    edOutputDir->setGeometry(16, 361, 516, 28);
    edOutputDir->setAccessibleName(QStringLiteral("Output folder"));
    edOutputDir->setAccessibleDescription(
        QStringLiteral("The folder the converted files are saved in (Alt+F)"));
    Label2->setBuddy(edOutputDir);
    Button3 = makeButton(this, "Button3", QStringLiteral("..."), QRect(538, 361, 33, 28),
                         QStringLiteral("Browse..."), QStringLiteral("Browse"),
                         QStringLiteral("Chooses the output folder in a folder picker (Alt+B)"));
    // "..." has no letter to underline: Alt+B is its key.
    Button3->setShortcut(QKeySequence(Qt::ALT | Qt::Key_B));
    Button4 = makeButton(this, "Button4", QStringLiteral("&Open"), QRect(576, 361, 136, 28), {},
                         QStringLiteral("Open"),
                         QStringLiteral("Opens the output folder in the file manager"));

    Bevel3 = MakeBevel(this, "Bevel3", QRect(0, 407, 734, 2));
    Label3 = makeLabel<QLabel>(this, "Label3", QStringLiteral("Video conversion &parameters:"),
                               QRect(16, 421, 140, 13), plain);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(16, 442, 697, 21);
    ComboBox1->addItems(PresetDisplayTexts());
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setAccessibleName(QStringLiteral("Conversion preset"));
    ComboBox1->setAccessibleDescription(
        QStringLiteral("The device and quality the files are converted for (Alt+P)"));
    Label3->setBuddy(ComboBox1);

    Bevel4 = MakeBevel(this, "Bevel4", QRect(0, 482, 734, 2));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 499, 697, 28);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName(QStringLiteral("Progress"));
    ProgressBar1->setAccessibleDescription(QStringLiteral("The whole batch's progress"));

    btnConvert = makeButton(this, "btnConvert", QStringLiteral("&Convert"), QRect(16, 540, 136, 28),
                            {}, QStringLiteral("Convert"),
                            QStringLiteral("Converts the files not converted yet"));
    btnConvert->setFont(bold);
    btnStop = makeButton(this, "btnStop", QStringLiteral("&Stop"), QRect(160, 540, 136, 28), {},
                         QStringLiteral("Stop"),
                         QStringLiteral("Stops the batch at the file being converted"));
    btnStop->setEnabled(false);
    btnSettings = makeButton(this, "btnSettings", QStringLiteral("Se&ttings"),
                             QRect(577, 540, 136, 28), {}, QStringLiteral("Settings"),
                             QStringLiteral("What happens when the batch is done"));

    for (QLabel* picture : {Image1, Image3}) {
        picture->setAccessibleName(QStringLiteral("Quelmora"));
        picture->setAccessibleDescription(Label4->text());
    }
    Label4->setAccessibleName(Label4->text());
    Label4->setAccessibleDescription(Label4->text());
    Label2->setAccessibleDescription(edOutputDir->accessibleDescription());
    Label3->setAccessibleDescription(ComboBox1->accessibleDescription());
    Image2->setAccessibleName(Image2->toolTip());
    Image2->setAccessibleDescription(QStringLiteral("Opens the maker's Facebook page"));
    Label1->setAccessibleName(Label1->toolTip());
    Label1->setAccessibleDescription(QStringLiteral("Opens the maker's web site"));
    for (QFrame* bevel : {Bevel1, Bevel2, Bevel3, Bevel4}) {
        bevel->setAccessibleName(QStringLiteral("Separator"));
        bevel->setAccessibleDescription(QStringLiteral("A line between parts of the window"));
    }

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
                                                      Label3, btnConvert, btnStop})
        m_anchors->add(w, bottomLeft);
    for (QWidget* w : std::initializer_list<QWidget*>{Bevel2, Bevel3, Bevel4, edOutputDir,
                                                      ComboBox1, ProgressBar1})
        m_anchors->add(w, bottomWide);
    for (QWidget* w : std::initializer_list<QWidget*>{Button3, Button4, btnSettings})
        m_anchors->add(w, bottomRight);

    // The links in the banner come last: the list and its commands are what the window is for.
    Image2->setFocusPolicy(Qt::TabFocus);
    Label1->setFocusPolicy(Qt::TabFocus);
    const QList<QWidget*> tabOrder{Lv,          btnAddFiles, btnRemove, btnClearAll, edOutputDir,
                                   Button3,     Button4,     ComboBox1, btnConvert,  btnStop,
                                   btnSettings, Image2,      Label1};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(btnAddFiles, &QPushButton::clicked, this, Guarded([this] { btnAddFilesClick(); }));
    connect(btnRemove, &QPushButton::clicked, this, Guarded([this] { btnRemoveClick(); }));
    connect(btnClearAll, &QPushButton::clicked, this, Guarded([this] { btnClearAllClick(); }));
    connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, Guarded([this] { Button4Click(); }));
    connect(btnSettings, &QPushButton::clicked, this, Guarded([this] { btnSettingsClick(); }));
    connect(btnConvert, &QPushButton::clicked, this, Guarded([this] { btnConvertClick(); }));
    connect(btnStop, &QPushButton::clicked, this, Guarded([this] { btnStopClick(); }));
    connect(Label1, &ClickableLabel::clicked, this, Guarded([this] { Label1Click(); }));
    connect(Image2, &ClickableLabel::clicked, this, Guarded([this] { Image2Click(); }));

    // What can be done with the selected rows: the context menu and keys.
    const auto makeAction = [this](const QString& text, const QString& description, auto handler) {
        auto* action = new QAction(text, this);
        action->setToolTip(description);
        action->setStatusTip(description);
        connect(action, &QAction::triggered, this, Guarded(handler));
        return action;
    };
    actPlay = makeAction(QStringLiteral("&Play"),
                         QStringLiteral("Opens the converted files in the video player"),
                         [this] { playSelected(); });
    actShowInFolder = makeAction(QStringLiteral("Show in &folder"),
                                 QStringLiteral("Shows the converted files in the file manager"),
                                 [this] { showSelectedInFolder(); });
    actConvertAgain =
        makeAction(QStringLiteral("Convert a&gain"),
                   QStringLiteral("Converts the selected files that failed or were stopped"),
                   [this] { convertSelectedAgain(); });
    actRemove = makeAction(QStringLiteral("&Remove"), btnRemove->accessibleDescription(),
                           [this] { btnRemoveClick(); });
    actRemove->setShortcut(QKeySequence::Delete);
    actRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actAdd = makeAction(QStringLiteral("&Add..."), btnAddFiles->accessibleDescription(),
                        [this] { btnAddFilesClick(); });
    actAdd->setShortcut(QKeySequence::Open);
    actAdd->setShortcutContext(Qt::WindowShortcut);
    actSelectAll =
        makeAction(QStringLiteral("Select &all"), QStringLiteral("Selects every file of the list"),
                   [this] { Lv->selectAll(); });
    actSelectAll->setShortcut(QKeySequence::SelectAll);
    actSelectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Lv->addActions({actRemove, actSelectAll});
    addAction(actAdd);
    connect(Lv, &QTreeWidget::itemActivated, this, Guarded([this] { playSelected(); }));
    connect(Lv, &QTreeWidget::itemSelectionChanged, this, [this] { updateRowActions(); });
    connect(Lv, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        std::unique_ptr<QMenu> menu = makeRowMenu();
        menu->exec(Lv->viewport()->mapToGlobal(at));
    });
}

std::unique_ptr<QMenu> MainWindow::makeRowMenu()
{
    updateRowActions();
    auto menu = std::make_unique<QMenu>(this);
    menu->setAccessibleName(QStringLiteral("File actions"));
    menu->addActions({actPlay, actShowInFolder});
    menu->addSeparator();
    menu->addActions({actConvertAgain, actRemove});
    menu->addSeparator();
    menu->addActions({actAdd, actSelectAll});
    return menu;
}

QList<QTreeWidgetItem*> MainWindow::selectedItems() const
{
    // In list order, whatever order they were selected in; linear in the number of rows.
    const int count = Lv->topLevelItemCount();
    std::vector<char> selected(static_cast<std::size_t>(count), 0);
    for (const QItemSelectionRange& range : Lv->selectionModel()->selection()) {
        for (int row = std::max(0, range.top()); row <= std::min(range.bottom(), count - 1); ++row)
            selected[static_cast<std::size_t>(row)] = 1;
    }
    QList<QTreeWidgetItem*> items;
    for (int row = 0; row < count; ++row) {
        if (selected[static_cast<std::size_t>(row)])
            items << Lv->topLevelItem(row);
    }
    return items;
}

void MainWindow::updateRowActions()
{
    if (!actPlay)
        return;
    bool output = false;
    bool retryable = false;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    for (const QTreeWidgetItem* item : selected) {
        output = output || !item->data(FileColumn, OutputRole).toString().isEmpty();
        retryable = retryable || isRetryable(item);
    }
    actPlay->setEnabled(output);
    actShowInFolder->setEnabled(output);
    actConvertAgain->setEnabled(retryable && btnConvert->isEnabled());
    actRemove->setEnabled(!selected.isEmpty() && btnRemove->isEnabled());
    actAdd->setEnabled(btnAddFiles->isEnabled());
    actSelectAll->setEnabled(Lv->topLevelItemCount() > 0);
}

// The selected rows' outputs that may be opened: what this session's batch published for the
// row, or what a saved list names for it when the file checks out as the row's output.
QStringList MainWindow::selectedOutputs()
{
    QStringList files;
    bool refused = false;
    for (const QTreeWidgetItem* item : selectedItems()) {
        const QString output = item->data(FileColumn, OutputRole).toString();
        if (output.isEmpty())
            continue;
        if (item->data(FileColumn, PublishedRole).toBool()
            || IsSavedOutputOf(rowPath(item), output))
            files << output;
        else
            refused = true;
    }
    if (refused && files.isEmpty()) {
        m_lineMessage = QStringLiteral("The converted file was not opened: it is no longer the "
                                       "file this program made from the listed video.");
        showIdleLine();
    }
    return files;
}

void MainWindow::playSelected()
{
    OpenFiles(selectedOutputs());
}

void MainWindow::showSelectedInFolder()
{
    ShowInFileManager(selectedOutputs());
}

void MainWindow::convertSelectedAgain()
{
    if (!actConvertAgain->isEnabled())
        return;
    QList<QTreeWidgetItem*> rows = selectedItems();
    rows.removeIf([](const QTreeWidgetItem* item) { return !isRetryable(item); });
    convertRows(rows);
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
        throw OSError(QStringLiteral("Unable to create directory: no video folder was found for this user."));
    // Any other failure is left for Convert, which reports the missing folder.
    QDir().mkpath(folder);
}

void MainWindow::addFiles(const QStringList& paths)
{
    QList<SavedRow> rows;
    rows.reserve(paths.size());
    for (const QString& path : paths)
        rows.append({path, RowStatus::Ready, QString()});
    restoreRows(rows);
}

void MainWindow::restoreRows(const QList<SavedRow>& saved)
{
    QList<QTreeWidgetItem*> rows;
    QStringList added;
    rows.reserve(saved.size());
    for (const SavedRow& row : saved) {
        const QString key = listedKey(row.path);
        if (m_listedKeys.contains(key))
            continue;
        const int imageIndex = int(ImageList1.size());
        ImageList1.append(FileTypeIcon(row.path));
        auto* item = new QTreeWidgetItem(QStringList{
            VisibleText(row.path), FormatFileSize(FileSize64(row.path)), VisibleText(row.status)});
        item->setData(FileColumn, PathRole, row.path);
        item->setIcon(FileColumn, ImageList1.at(imageIndex));
        item->setData(FileColumn, ImageIndexRole, imageIndex);
        if (!row.output.isEmpty())
            item->setData(FileColumn, OutputRole, row.output);
        describeRow(item);
        rows.append(item);
        added.append(row.path);
        m_listedKeys.insert(key);
    }
    if (rows.isEmpty())
        return;
    // One insertion for the whole selection: the view lays out once, not once per file.
    Lv->addTopLevelItems(rows);
    rowsChanged();
    if (!m_batchShown)
        m_looks->request(added);
}

// A screen reader says the file, then its size and status.
void MainWindow::describeRow(QTreeWidgetItem* item)
{
    const QString description =
        QStringLiteral("%1, %2").arg(item->text(SizeColumn), item->text(StatusColumn));
    item->setData(FileColumn, Qt::AccessibleDescriptionRole, description);
    item->setData(SizeColumn, Qt::AccessibleDescriptionRole, description);
    item->setData(StatusColumn, Qt::AccessibleDescriptionRole, description);
}

void MainWindow::rowsChanged()
{
    m_lineMessage.clear();
    const int count = Lv->topLevelItemCount();
    Lv->setAccessibleDescription(count == 0   ? emptyListHint()
                                 : count == 1 ? QStringLiteral("1 file")
                                              : QStringLiteral("%1 files").arg(count));
    Lv->viewport()->update();
    statusChanged();
}

void MainWindow::statusChanged()
{
    updateConvertCaption();
    updateRowActions();
    saveSoon();
    m_lineTimer.start();
}

QString MainWindow::emptyListHint()
{
    return QStringLiteral("Drop videos or folders here, or press Add");
}

void MainWindow::updateConvertCaption()
{
    const int count = Lv->topLevelItemCount();
    bool allConverted = count > 0;
    for (int row = 0; row < count && allConverted; ++row)
        allConverted = isConverted(Lv->topLevelItem(row));
    btnConvert->setText(allConverted ? QStringLiteral("&Convert again")
                                     : QStringLiteral("&Convert"));
    btnConvert->setAccessibleName(allConverted ? QStringLiteral("Convert again")
                                               : QStringLiteral("Convert"));
    btnConvert->setAccessibleDescription(
        allConverted ? QStringLiteral("Converts every file once more")
                     : QStringLiteral("Converts the files not converted yet"));
}

// What Convert converts: the rows not converted yet; every row when all are.
QList<QTreeWidgetItem*> MainWindow::convertibleItems() const
{
    QList<QTreeWidgetItem*> all;
    QList<QTreeWidgetItem*> pending;
    for (int row = 0; row < Lv->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = Lv->topLevelItem(row);
        all << item;
        if (!isConverted(item))
            pending << item;
    }
    return pending.isEmpty() ? all : pending;
}

bool MainWindow::keepListIn(std::unique_ptr<JobListStore> store)
{
    if (!store->claim()) {
        m_lineMessage = store->claimProblem();
        if (m_lineMessage.isEmpty())
            m_lineMessage = QStringLiteral(
                "Another Quelmora window keeps its list: this one is not kept after it closes.");
        showIdleLine();
        return false;
    }
    const JobListStore::Loaded loaded = store->load();
    m_store = std::move(store);
    QList<SavedRow> rows = loaded.rows;
    for (SavedRow& row : rows) {
        // Its encoder ended with the session that started it.
        if (row.status == RowStatus::Converting)
            row.status = RowStatus::Ready;
    }
    restoreRows(rows);
    m_saving = true;
    const int restored = Lv->topLevelItemCount();
    if (!loaded.problem.isEmpty())
        m_lineMessage = loaded.problem;
    else if (restored > 0)
        m_lineMessage =
            restored == 1
                ? QStringLiteral("1 file came back from the last session.")
                : QStringLiteral("%1 files came back from the last session.").arg(restored);
    showIdleLine();
    // What came back is saved as it now reads.
    saveSoon();
    return true;
}

void MainWindow::closeBySignal()
{
    m_keepListOnClose = true;
    close();
}

void MainWindow::saveSoon()
{
    if (m_store && m_saving && !m_saveTimer.isActive())
        m_saveTimer.start();
}

void MainWindow::saveNow()
{
    m_saveTimer.stop();
    if (!m_store || !m_saving)
        return;
    const int count = Lv->topLevelItemCount();
    if (count == 0) {
        m_store->remove();
        return;
    }
    QList<SavedRow> rows;
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        const QTreeWidgetItem* item = Lv->topLevelItem(row);
        rows.append({rowPath(item), item->text(StatusColumn),
                     item->data(FileColumn, OutputRole).toString()});
    }
    // A list that cannot be saved is said once, until saving works again.
    const bool saved = m_store->save(rows);
    if (!saved && !m_saveFailureSaid) {
        m_lineMessage = QStringLiteral("The list could not be saved (%1): it may not come back "
                                       "after a crash.")
                            .arg(m_store->saveError());
        showIdleLine();
    }
    m_saveFailureSaid = !saved;
}

void MainWindow::btnAddFilesClick()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(VideoFileFilter());
    // Where files were added from last, else the user's videos, else home: never the
    // program's own folder.
    QString folder = m_addFolder;
    if (!isExistingFolder(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (!isExistingFolder(folder))
        folder = QDir::homePath();
    dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty())
        m_addFolder = QFileInfo(chosen.first()).absolutePath();
    addFiles(chosen);
}

void MainWindow::btnRemoveClick()
{
    const int count = Lv->topLevelItemCount();
    std::vector<char> selected(static_cast<std::size_t>(count), 0);
    bool any = false;
    for (const QItemSelectionRange& range : Lv->selectionModel()->selection()) {
        for (int row = std::max(0, range.top()); row <= std::min(range.bottom(), count - 1); ++row) {
            selected[static_cast<std::size_t>(row)] = 1;
            any = true;
        }
    }
    if (!any)
        return;
    // Runs of selected rows, last first, so the row numbers of the runs still to go stay put.
    int row = count - 1;
    while (row >= 0) {
        if (!selected[static_cast<std::size_t>(row)]) {
            --row;
            continue;
        }
        const int last = row;
        while (row >= 0 && selected[static_cast<std::size_t>(row)]) {
            m_listedKeys.remove(listedKey(rowPath(Lv->topLevelItem(row))));
            --row;
        }
        Lv->model()->removeRows(row + 1, last - row);
    }
    rowsChanged();
}

void MainWindow::btnClearAllClick()
{
    Lv->clear();
    m_listedKeys.clear();
    rowsChanged();
}

void MainWindow::Button3Click()
{
    // The picker's owner is the hidden settings dialog, so the main window stays usable.
    const FolderChoice choice = BrowseForFolder(QStringLiteral("Select a folder"), m_settings);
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

void MainWindow::btnConvertClick()
{
    convertRows(convertibleItems());
}

void MainWindow::convertRows(const QList<QTreeWidgetItem*>& rows)
{
    for (int row = 0; row < Lv->topLevelItemCount(); ++row)
        Lv->topLevelItem(row)->setData(FileColumn, IncludedRole, false);
    for (QTreeWidgetItem* item : rows)
        item->setData(FileColumn, IncludedRole, true);
    // A typed folder that the batch takes is remembered, as one chosen with "..." is.
    const QString folder = edOutputDir->text();
    if (!rows.isEmpty() && isExistingFolder(AbsoluteFolderPath(folder))
        && StoredOutputFolder() != folder)
        StoreOutputFolder(folder);

    // An error that leaves the batch early skips its end: the display is ended here then, so
    // the title comes back and the machine may sleep again. A Convert pressed while a stopped
    // batch ends its row returns at once (that batch runs the new one after it) and leaves
    // the display to it.
    const bool shownBefore = m_batchShown;
    try {
        ConvertBatch(*this, batchTimings);
    } catch (...) {
        if (!shownBefore)
            endBatchDisplay();
        throw;
    }
    if (!shownBefore)
        endBatchDisplay();
}

void MainWindow::btnStopClick()
{
    StopBatch(*this);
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

int MainWindow::rowImageIndex(int row) const
{
    const QTreeWidgetItem* item = Lv->topLevelItem(row);
    return item ? item->data(FileColumn, ImageIndexRole).toInt() : -1;
}

int MainWindow::rowCount() const
{
    return Lv->topLevelItemCount();
}

// A batch started from inside another one can end first and enable Clear All while the
// outer batch still runs, so rows may be gone when the outer batch reaches them: such rows
// read as empty and take no status.
QString MainWindow::rowCaption(int row) const
{
    const QTreeWidgetItem* item = Lv->topLevelItem(row);
    return item ? rowPath(item) : QString();
}

void MainWindow::setRowStatus(int row, const QString& status)
{
    QTreeWidgetItem* item = Lv->topLevelItem(row);
    if (!item)
        return;
    item->setText(StatusColumn, status);
    if (status != RowStatus::Converting)
        item->setData(StatusColumn, StatusDelegate::ProgressRole, QVariant());
    describeRow(item);
    statusChanged();
}

bool MainWindow::rowIncluded(int row) const
{
    const QTreeWidgetItem* item = Lv->topLevelItem(row);
    return item && item->data(FileColumn, IncludedRole).toBool();
}

QString MainWindow::rowOutput(int row) const
{
    const QTreeWidgetItem* item = Lv->topLevelItem(row);
    return item ? item->data(FileColumn, OutputRole).toString() : QString();
}

void MainWindow::rowEnded(int row, const RowEnd& end)
{
    // The published file stays with its row (Play, Show in folder, the tooltip) before the
    // status is shown, so the row's description names it.
    if (QTreeWidgetItem* item = Lv->topLevelItem(row)) {
        item->setData(FileColumn, OutputRole,
                      end.outputPath.isEmpty() ? QVariant() : QVariant(end.outputPath));
        item->setData(FileColumn, PublishedRole, !end.outputPath.isEmpty());
    }
    setRowStatus(row, end.status);
}

QString MainWindow::outputFolderText() const
{
    return edOutputDir->text();
}

int MainWindow::presetIndex() const
{
    return ComboBox1->currentIndex();
}

void MainWindow::setButtonEnabled(BatchButton button, bool enabled)
{
    switch (button) {
    case BatchButton::AddFiles: btnAddFiles->setEnabled(enabled); break;
    case BatchButton::Convert: btnConvert->setEnabled(enabled); break;
    case BatchButton::ClearAll: btnClearAll->setEnabled(enabled); break;
    case BatchButton::Remove: btnRemove->setEnabled(enabled); break;
    case BatchButton::Stop: btnStop->setEnabled(enabled); break;
    }
    updateRowActions();
}

bool MainWindow::shutdownWhenDone() const
{
    return m_settings && m_settings->CheckBox2->isChecked();
}

bool MainWindow::soundWhenDone() const
{
    return m_settings && m_settings->CheckBox1->isChecked();
}

bool MainWindow::copyStreamsThatPlay() const
{
    return !m_settings || m_settings->CheckBox3->isChecked();
}

// The row's tooltip tells what its file will hold and why, then what it holds.
void MainWindow::rowContents(int row, const QString& plan, const QString& holds)
{
    QTreeWidgetItem* item = Lv->topLevelItem(row);
    if (!item)
        return;
    item->setData(FileColumn, PlanRole, plan);
    item->setData(FileColumn, HoldsRole, holds);
}

void MainWindow::showWarning(const QString& text)
{
    ShowMessageBox(QMessageBox::Warning, text);
}

// The file's own progress is drawn in its row's status cell; the bar shows the whole batch.
void MainWindow::setProgressMaximum(int maximum)
{
    m_rowMaximum = std::max(0, maximum);
}

void MainWindow::setProgressPosition(int position)
{
    QTreeWidgetItem* item = Lv->topLevelItem(m_currentRow);
    if (!item || item->text(StatusColumn) != RowStatus::Converting)
        return;
    // Like a native progress bar, a position outside the range is held at its ends.
    const double fraction =
        m_rowMaximum > 0 ? std::clamp(double(position) / m_rowMaximum, 0.0, 1.0) : 0.0;
    if (item->data(StatusColumn, StatusDelegate::ProgressRole) != QVariant(fraction))
        item->setData(StatusColumn, StatusDelegate::ProgressRole, fraction);
}

bool MainWindow::acceptsDrop(const QMimeData* data) const
{
    if (!btnAddFiles->isEnabled() || !data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

void MainWindow::dropUrls(const QList<QUrl>& urls)
{
    if (!btnAddFiles->isEnabled())
        return;
    QStringList paths;
    QStringList undecodable;  // names that are not UTF-8: said, never lost silently
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QByteArray bytes =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (QFile::encodeName(QFile::decodeName(bytes)) != bytes)
            undecodable.append(EscapedPath(bytes));
        else
            paths.append(url.toLocalFile());
    }
    SkippedFiles skipped;
    const QStringList files =
        paths.isEmpty() ? QStringList() : CollectVideoFiles(paths, &undecodable, &skipped);
    if (!files.isEmpty())
        addFiles(files);
    if (!undecodable.isEmpty())
        showWarning(UndecodableNamesMessage(undecodable));
    else if (files.isEmpty() && skipped.count > 0)
        showWarning(NoVideosFoundMessage(skipped));
}

// A drop only ever copies: a file manager that was told "moved" could delete the user's
// files, so a drag that offers nothing but a move is refused.
bool MainWindow::takeDrop(QDropEvent* event) const
{
    if (!acceptsDrop(event->mimeData()) || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    takeDrop(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    takeDrop(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (!takeDrop(event))
        return;
    const QList<QUrl> urls = event->mimeData()->urls();
    RunShowingErrors([&] { dropUrls(urls); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Lv->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter: dragEnterEvent(static_cast<QDragEnterEvent*>(event)); return true;
        case QEvent::DragMove: dragMoveEvent(static_cast<QDragMoveEvent*>(event)); return true;
        case QEvent::Drop: dropEvent(static_cast<QDropEvent*>(event)); return true;
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            const QTreeWidgetItem* item = Lv->itemAt(help->pos());
            if (!item) {
                QToolTip::hideText();
                return true;
            }
            const int row = Lv->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
            // A source not looked at yet (or changed since) is looked at now.
            m_looks->request({rowPath(item)});
            QString tip = rowToolTip(row);
            // A status cut short in its cell is shown whole first (an error has its own line).
            const int column = Lv->header()->logicalIndexAt(help->pos().x());
            const QString status = item->text(StatusColumn);
            if (column == StatusColumn && !status.startsWith(RowStatus::ErrorPrefix)
                && Lv->fontMetrics().horizontalAdvance(status) + 8 > Lv->columnWidth(StatusColumn))
                tip = status + QLatin1Char('\n') + tip;
            QToolTip::showText(help->globalPos(), tip, Lv->viewport());
            return true;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString MainWindow::batchProgressText(int fileNumber, int fileCount, std::optional<double> fraction,
                                  std::optional<qint64> secondsLeft)
{
    // No "%" is ever followed by a letter: the bar would take "%p", "%v" or "%m" as its own.
    QString text = QStringLiteral("File %1 of %2").arg(fileNumber).arg(fileCount);
    if (!fraction)
        return text;
    text += QStringLiteral(" \u00b7 %1 %").arg(percentOf(*fraction));
    if (secondsLeft)
        text += QStringLiteral(" \u00b7 ") + timeLeftText(*secondsLeft);
    return text;
}

void MainWindow::batchStarted(int fileCount)
{
    if (!m_batchShown) {
        m_batchShown = true;
        m_idleTitle = windowTitle();
        m_inhibitor->hold();
    }
    m_fileNumber = 0;
    m_fileCount = fileCount;
    m_fraction = 0;
    m_fractionKnown = true;
    m_secondsLeft.reset();
    m_shownPercent = -1;
    m_lineMessage.clear();
    m_looks->setPaused(true);
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    showBatchProgress();
}

void MainWindow::rowStarted(int row, int fileNumber, int fileCount)
{
    if (fileNumber <= 1)
        m_follower->restart();
    m_follower->follow(row);
    m_currentRow = row;
    m_rowMaximum = 0;
    m_fileNumber = fileNumber;
    m_fileCount = fileCount;
    showBatchProgress();
}

void MainWindow::batchProgressChanged(const BatchProgress& progress)
{
    m_fileNumber = progress.fileNumber;
    m_fileCount = progress.fileCount;
    m_fraction = progress.fraction;
    m_fractionKnown = progress.fractionKnown;
    m_secondsLeft = progress.secondsLeft;
    showBatchProgress();
}

void MainWindow::showBatchProgress()
{
    if (!m_batchShown)
        return;
    const QString text = batchProgressText(
        std::max(1, m_fileNumber), m_fileCount,
        m_fractionKnown ? std::optional<double>(m_fraction) : std::nullopt, m_secondsLeft);
    ProgressBar1->setFormat(text);
    ProgressBar1->setTextVisible(true);
    ProgressBar1->setValue(int(std::clamp(m_fraction, 0.0, 1.0) * 1000));
    ProgressBar1->setAccessibleDescription(text);
    if (!m_fractionKnown) {
        // No share to put in the title yet (the icon keeps the last one it showed).
        setWindowTitle(m_idleTitle);
        m_shownPercent = -1;
        return;
    }
    const int percent = percentOf(m_fraction);
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    // The percentage first, so it stays visible in a narrow task-bar entry.
    setWindowTitle(QStringLiteral("%1 % \u00b7 %2").arg(percent).arg(m_idleTitle));
    ShowLauncherProgress(m_fraction);
}

void MainWindow::batchEnded(const BatchSummary& summary)
{
    // The bar and the notification say the same, counted as the rows read.
    m_notifier->notifyBatchEnded(BatchEndTitle(summary), batchSummaryLine(summary),
                                 summary.outputFolder);
    // Kept in the window too, with or without a notification service, until the list changes.
    m_lineMessage = batchSummaryLine(summary);
    endBatchDisplay();
}

void MainWindow::endBatchDisplay()
{
    if (!m_batchShown)
        return;
    m_batchShown = false;
    setWindowTitle(m_idleTitle);
    ProgressBar1->setValue(0);
    HideLauncherProgress();
    m_inhibitor->release();
    m_shownPercent = -1;
    m_currentRow = -1;
    m_looks->setPaused(false);
    showIdleLine();
}

QString MainWindow::batchSummaryLine(const BatchSummary& summary)
{
    return BatchSummaryLine(summary);
}

void MainWindow::showIdleLine()
{
    if (m_batchShown)
        return;
    const QString text = progressLine();
    ProgressBar1->setFormat(text);
    ProgressBar1->setTextVisible(!text.isEmpty());
    ProgressBar1->setAccessibleDescription(text.isEmpty() ? QStringLiteral("No batch is running")
                                                          : text);
}

qint64 MainWindow::estimatedOutputSize(const QString& path) const
{
    const MediaInfo* info = m_looks->find(path);
    if (!info || !info->probed)
        return -1;
    // The subtitle files beside the source weigh next to nothing: the plan for the estimate
    // is made without looking for them, so the total under a long list costs no disk reads.
    const StreamPlan plan =
        PlanStreams(ComboBox1->currentIndex(), *info, {}, copyStreamsThatPlay());
    return EstimatedOutputBytes(plan, m_looks->lookedSize(path));
}

QString MainWindow::progressLine() const
{
    if (!m_lineMessage.isEmpty())
        return m_lineMessage;
    const QList<QTreeWidgetItem*> rows = convertibleItems();
    if (rows.isEmpty())
        return QString();
    qint64 total = 0;
    int known = 0;
    for (const QTreeWidgetItem* item : rows) {
        const qint64 size = estimatedOutputSize(rowPath(item));
        if (size >= 0) {
            total += size;
            ++known;
        }
    }
    const int count = int(rows.size());
    QString text;
    if (known == 0)
        text = m_looks->idle() ? QStringLiteral("The output size cannot be estimated")
                               : QStringLiteral("Estimating the output size...");
    else if (known < count)
        text = QStringLiteral("About %1 to write for %2 of %3 files")
                   .arg(FormatFileSize(total))
                   .arg(known)
                   .arg(count);
    else
        text = QStringLiteral("About %1 to write").arg(FormatFileSize(total));
    const QString folder = AbsoluteFolderPath(edOutputDir->text());
    const QStorageInfo storage(folder);
    if (!isExistingFolder(folder) || !storage.isValid())
        return text + QStringLiteral(" \u00b7 the output folder does not exist");
    const qint64 free = storage.bytesAvailable();
    text += QStringLiteral(" \u00b7 %1 free in the output folder").arg(FormatFileSize(free));
    if (known > 0 && total > free)
        text += QStringLiteral(" \u00b7 not enough space");
    return text;
}

QString MainWindow::rowToolTip(int row) const
{
    const QTreeWidgetItem* item = Lv->topLevelItem(row);
    if (!item)
        return QString();
    const QString path = rowPath(item);
    QStringList lines{VisibleText(path)};
    const MediaInfo* info = m_looks->find(path);
    if (!info) {
        lines << QStringLiteral("Looking at the file...");
    } else if (!info->probed) {
        lines << QStringLiteral("The file could not be looked at (%1)").arg(info->error);
    } else {
        QStringList shape;
        shape << (info->durationSeconds > 0
                      ? QStringLiteral("Length %1").arg(lengthText(info->durationSeconds))
                      : QStringLiteral("Length unknown"));
        if (const MediaStream* video = info->firstVideo()) {
            const bool turned = video->rotation == 90 || video->rotation == 270;
            shape << QStringLiteral("%1 \u00d7 %2")
                         .arg(turned ? video->height : video->width)
                         .arg(turned ? video->width : video->height);
            if (video->frameRate > 0)
                shape << QStringLiteral("%1 fps").arg(
                    QLocale()
                        .toString(video->frameRate, 'f', 2)
                        .remove(QRegularExpression(QStringLiteral("[.,]?0+$"))));
        }
        lines << shape.join(QStringLiteral(" \u00b7 "));
        lines << QStringLiteral("Tracks: %1").arg(tracksText(*info));
    }
    // A failed row's whole reason, however narrow its cell.
    const QString status = item->text(StatusColumn);
    if (status.startsWith(RowStatus::ErrorPrefix))
        lines << status;
    // How the batch converts the file (what is copied, what is re-encoded): the batch's own
    // plan once it has made one, else the plan the settings give now.
    QString plan = item->data(FileColumn, PlanRole).toString();
    if (plan.isEmpty() && info && info->probed)
        plan =
            PlanForSource(ComboBox1->currentIndex(), path, *info, copyStreamsThatPlay()).summary();
    if (!plan.isEmpty())
        lines << plan;
    // What the published file holds, as read back from it.
    const QString holds = item->data(FileColumn, HoldsRole).toString();
    if (!holds.isEmpty())
        lines << QStringLiteral("Holds: ") + holds;
    const qint64 estimate = estimatedOutputSize(path);
    if (estimate >= 0)
        lines << QStringLiteral("Estimated output: about %1").arg(FormatFileSize(estimate));
    const QString output = item->data(FileColumn, OutputRole).toString();
    if (!output.isEmpty()) {
        const qint64 size = FileSize64(output);
        lines
            << (size >= 0
                    ? QStringLiteral("Converted to %1 (%2)")
                          .arg(VisibleText(output), FormatFileSize(size))
                    : QStringLiteral("Converted to %1 (no longer there)").arg(VisibleText(output)));
    }
    return lines.join(QLatin1Char('\n'));
}

// Stop and the close box stay usable during the countdown and cancel it.
bool MainWindow::confirmPowerOff()
{
    PowerOffCountdown dialog(this);
    return dialog.confirm(PowerOffCountdownSeconds(), [] { return StopRequested || Closing; });
}

void MainWindow::powerOffFailed(const QString& reason)
{
    ShowMessageBox(QMessageBox::Warning,
                   QStringLiteral("The computer was not powered off: %1.").arg(reason));
}
