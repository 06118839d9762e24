// The main window: its controls, the job list, the handlers and the batch's view of it.
#include "Unit1.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include "batch.h"
#include "clickablelabel.h"
#include "errorbox.h"
#include "errors.h"
#include "fileicon.h"
#include "fileops.h"
#include "filesizetext.h"
#include "gridlinedelegate.h"
#include "launcherentry.h"
#include "notifications.h"
#include "presets.h"
#include "appsettings.h"
#include "shellservices.h"
#include "sleepinhibitor.h"
#include "uFrmPowerOff.h"
#include "uFrmSettings.h"
#include "uRegistryFunctions.h"
#include "videofiles.h"
#include "windowlook.h"

namespace {

constexpr int ClientWidth = 730;
constexpr int ClientHeight = 583;

enum Column { FileColumn = 0, SizeColumn = 1, StatusColumn = 2 };
constexpr int ImageIndexRole = Qt::UserRole;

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
                        const QRect& geometry, const QString& hint = {})
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // A focused button takes Enter as well as Space. The window is no dialog, so no button
    // becomes the default one that Enter would press from elsewhere.
    button->setAutoDefault(true);
    if (!hint.isEmpty())
        button->setToolTip(hint);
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

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quelmora v%1").arg(QStringLiteral(QUELMORA_VERSION_TEXT)));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(WindowFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    buildControls();
    loadPictures();

    m_inhibitor = std::make_unique<SleepInhibitor>();
    m_notifier = new BatchNotifier([](const QString& folder) { OpenFolder(folder); }, this);
    // Files and folders can be dropped anywhere on the window; the job list passes its drops on.
    setAcceptDrops(true);
    Lv->viewport()->setAcceptDrops(true);
    Lv->viewport()->installEventFilter(this);

    // Centred with its frame, which is what the user sees; a window taller or wider than the
    // desktop keeps its title bar on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        const QSize outer = OuterSize(this);
        move(std::max(desktop.left(), desktop.left() + (desktop.width() - outer.width()) / 2),
             std::max(desktop.top(), desktop.top() + (desktop.height() - outer.height()) / 2));
    }
}

TForm1::~TForm1() = default;

void TForm1::setSettingsDialog(TFrmSettings* settings)
{
    m_settings = settings;
}

void TForm1::buildControls()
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

    Lv = new QTreeWidget(this);
    Lv->setObjectName(QStringLiteral("Lv"));
    Lv->setGeometry(16, 99, 697, 161);
    Lv->setColumnCount(3);
    Lv->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Size"), QStringLiteral("Status")});
    Lv->header()->setStretchLastSection(false);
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
    Lv->setItemDelegate(new GridLineDelegate(Lv));

    btnAddFiles = makeButton(this, "btnAddFiles", QStringLiteral("Add"), QRect(16, 275, 136, 28),
                             QStringLiteral("Add new files"));
    btnRemove = makeButton(this, "btnRemove", QStringLiteral("Remove"), QRect(160, 275, 136, 28),
                           QStringLiteral("Remove selected items"));
    btnClearAll = makeButton(this, "btnClearAll", QStringLiteral("Clear All"),
                             QRect(304, 275, 136, 28), QStringLiteral("Clear all items"));

    Bevel2 = MakeBevel(this, "Bevel2", QRect(0, 322, 734, 2));
    Label2 = makeLabel<QLabel>(this, "Label2", QStringLiteral("Save video files in this folder:"),
                               QRect(16, 339, 137, 13), plain);

    edOutputDir = new QLineEdit(this);
    edOutputDir->setObjectName(QStringLiteral("edOutputDir"));
    edOutputDir->setGeometry(16, 361, 516, 28);
    Button3 = makeButton(this, "Button3", QStringLiteral("..."), QRect(538, 361, 33, 28),
                         QStringLiteral("Browse..."));
    Button4 = makeButton(this, "Button4", QStringLiteral("Open"), QRect(576, 361, 136, 28));

    Bevel3 = MakeBevel(this, "Bevel3", QRect(0, 407, 734, 2));
    Label3 = makeLabel<QLabel>(this, "Label3", QStringLiteral("Video conversion parameters:"),
                               QRect(16, 421, 140, 13), plain);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(16, 442, 697, 21);
    ComboBox1->addItems(PresetDisplayTexts());
    ComboBox1->setCurrentIndex(0);

    Bevel4 = MakeBevel(this, "Bevel4", QRect(0, 482, 734, 2));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 499, 697, 28);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    btnConvert = makeButton(this, "btnConvert", QStringLiteral("Convert"), QRect(16, 540, 136, 28));
    btnConvert->setFont(bold);
    btnStop = makeButton(this, "btnStop", QStringLiteral("Stop"), QRect(160, 540, 136, 28));
    btnStop->setEnabled(false);
    btnSettings = makeButton(this, "btnSettings", QStringLiteral("Settings"),
                             QRect(577, 540, 136, 28));

    // Pictures and labels take no keyboard focus; the rest in the order they stand.
    const QList<QWidget*> tabOrder{Lv, btnAddFiles, btnRemove, btnClearAll, edOutputDir, Button3,
                                   Button4, ComboBox1, btnConvert, btnStop, btnSettings};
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
}

void TForm1::loadPictures()
{
    const qreal ratio = devicePixelRatioF();
    Image1->setPixmap(ArtworkPixmap(QStringLiteral("banner"), Image1->size(), ratio));
    Image3->setPixmap(ArtworkPixmap(QStringLiteral("logo"), Image3->size(), ratio));
    Image2->setPixmap(ArtworkPixmap(QStringLiteral("followus"), Image2->size(), ratio));
}

void TForm1::FormCreate()
{
    if (const std::optional<QString> stored = StoredOutputFolder()) {
        if (isExistingFolder(*stored))
            edOutputDir->setText(*stored);
    }
    // The user's video folder stands in for a missing or vanished choice; it is not stored,
    // so the stored choice is kept for when its folder comes back.
    if (edOutputDir->text().isEmpty())
        edOutputDir->setText(SpecialFolderPath(CSIDL_MYVIDEO));

    const QString folder = edOutputDir->text();
    if (isExistingFolder(folder))
        return;
    if (folder.isEmpty())
        throw OSError(QStringLiteral("Unable to create directory: no video folder was found for this user."));
    // Any other failure is left for Convert, which reports the missing folder.
    QDir().mkpath(folder);
}

void TForm1::addFiles(const QStringList& paths)
{
    QList<QTreeWidgetItem*> rows;
    rows.reserve(paths.size());
    for (const QString& path : paths) {
        const QString key = listedKey(path);
        if (m_listedKeys.contains(key))
            continue;
        const int imageIndex = int(ImageList1.size());
        ImageList1.append(FileTypeIcon(path));
        auto* row = new QTreeWidgetItem(
            QStringList{path, FormatFileSize(FileSize64(path)), RowStatus::Ready});
        row->setIcon(FileColumn, ImageList1.at(imageIndex));
        row->setData(FileColumn, ImageIndexRole, imageIndex);
        rows.append(row);
        m_listedKeys.insert(key);
    }
    // One insertion for the whole selection: the view lays out once, not once per file.
    Lv->addTopLevelItems(rows);
}

void TForm1::btnAddFilesClick()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(VideoFileFilter());
    if (dialog.exec() != QDialog::Accepted)
        return;
    addFiles(dialog.selectedFiles());
}

void TForm1::btnRemoveClick()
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
            m_listedKeys.remove(listedKey(Lv->topLevelItem(row)->text(FileColumn)));
            --row;
        }
        Lv->model()->removeRows(row + 1, last - row);
    }
}

void TForm1::btnClearAllClick()
{
    Lv->clear();
    m_listedKeys.clear();
}

void TForm1::Button3Click()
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

void TForm1::Button4Click()
{
    OpenFolder(edOutputDir->text());
}

void TForm1::btnSettingsClick()
{
    if (!m_settings)
        return;
    // Placed anew before every showing: the main window may have moved since.
    m_settings->centreOver(this);
    m_settings->exec();
}

void TForm1::btnConvertClick()
{
    // An error that leaves the batch early skips its end: the display is ended here then, so
    // the title comes back and the machine may sleep again.
    const int depth = m_batchDepth;
    try {
        ConvertBatch(*this);
    } catch (...) {
        endBatchDisplay(depth);
        throw;
    }
    endBatchDisplay(depth);
}

void TForm1::btnStopClick()
{
    StopBatch(*this);
}

void TForm1::Label1Click()
{
    OpenWithShell(QStringLiteral(QUELMORA_WEBSITE_URL));
}

void TForm1::Image2Click()
{
    OpenWithShell(QStringLiteral(QUELMORA_FACEBOOK_URL));
}

void TForm1::WMSysCommand(unsigned command)
{
    NoteSystemCommand(command);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    WMSysCommand(SC_CLOSE);
    // The batch ends before its next row; nothing keeps the machine awake past the close.
    m_inhibitor->release();
    if (m_batchDepth > 0)
        HideLauncherProgress();
    event->accept();
    emit closed();
}

int TForm1::rowImageIndex(int row) const
{
    const QTreeWidgetItem* item = Lv->topLevelItem(row);
    return item ? item->data(FileColumn, ImageIndexRole).toInt() : -1;
}

int TForm1::rowCount() const
{
    return Lv->topLevelItemCount();
}

// A batch started from inside another one can end first and enable Clear All while the
// outer batch still runs, so rows may be gone when the outer batch reaches them: such rows
// read as empty and take no status.
QString TForm1::rowCaption(int row) const
{
    const QTreeWidgetItem* item = Lv->topLevelItem(row);
    return item ? item->text(FileColumn) : QString();
}

void TForm1::setRowStatus(int row, const QString& status)
{
    if (QTreeWidgetItem* item = Lv->topLevelItem(row))
        item->setText(StatusColumn, status);
}

QString TForm1::outputFolderText() const
{
    return edOutputDir->text();
}

int TForm1::presetIndex() const
{
    return ComboBox1->currentIndex();
}

void TForm1::setButtonEnabled(BatchButton button, bool enabled)
{
    switch (button) {
    case BatchButton::AddFiles: btnAddFiles->setEnabled(enabled); break;
    case BatchButton::Convert: btnConvert->setEnabled(enabled); break;
    case BatchButton::ClearAll: btnClearAll->setEnabled(enabled); break;
    case BatchButton::Remove: btnRemove->setEnabled(enabled); break;
    case BatchButton::Stop: btnStop->setEnabled(enabled); break;
    }
}

bool TForm1::shutdownWhenDone() const
{
    return m_settings && m_settings->CheckBox2->isChecked();
}

bool TForm1::soundWhenDone() const
{
    return m_settings && m_settings->CheckBox1->isChecked();
}

bool TForm1::copyStreamsThatPlay() const
{
    return !m_settings || m_settings->CheckBox3->isChecked();
}

// The row's tooltip tells what its file will hold and why, then what it holds.
void TForm1::rowContents(int row, const QString& plan, const QString& holds)
{
    QTreeWidgetItem* item = Lv->topLevelItem(row);
    if (!item)
        return;
    const QString tip = holds.isEmpty() ? plan : plan + QStringLiteral("\nHolds: ") + holds;
    for (int column = 0; column < Lv->columnCount(); ++column)
        item->setToolTip(column, tip);
}

void TForm1::showWarning(const QString& text)
{
    ShowMessageBox(QMessageBox::Warning, text);
}

void TForm1::setProgressMaximum(int maximum)
{
    m_progressMaximum = std::max(0, maximum);
    // Qt draws a range of 0..0 as a busy indicator; an empty bar is meant.
    ProgressBar1->setRange(0, std::max(1, m_progressMaximum));
    ProgressBar1->setValue(std::clamp(ProgressBar1->value(), 0, m_progressMaximum));
}

void TForm1::setProgressPosition(int position)
{
    // Like a native progress bar, a position outside the range is held at its ends.
    ProgressBar1->setValue(std::clamp(position, 0, m_progressMaximum));
}

bool TForm1::acceptsDrop(const QMimeData* data) const
{
    if (!btnAddFiles->isEnabled() || !data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

void TForm1::dropUrls(const QList<QUrl>& urls)
{
    if (!btnAddFiles->isEnabled())
        return;
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    const QStringList files = CollectVideoFiles(paths);
    if (!files.isEmpty())
        addFiles(files);
}

// A drop only ever copies: a file manager that was told "moved" could delete the user's
// files, so a drag that offers nothing but a move is refused.
bool TForm1::takeDrop(QDropEvent* event) const
{
    if (!acceptsDrop(event->mimeData()) || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    takeDrop(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    takeDrop(event);
}

void TForm1::dropEvent(QDropEvent* event)
{
    if (!takeDrop(event))
        return;
    const QList<QUrl> urls = event->mimeData()->urls();
    RunShowingErrors([&] { dropUrls(urls); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Lv->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter: dragEnterEvent(static_cast<QDragEnterEvent*>(event)); return true;
        case QEvent::DragMove: dragMoveEvent(static_cast<QDragMoveEvent*>(event)); return true;
        case QEvent::Drop: dropEvent(static_cast<QDropEvent*>(event)); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString TForm1::batchProgressText(int fileNumber, int fileCount, double fraction,
                                  std::optional<qint64> secondsLeft)
{
    // No "%" is ever followed by a letter: the bar would take "%p", "%v" or "%m" as its own.
    QString text = QStringLiteral("File %1 of %2 \u00b7 %3 %").arg(fileNumber).arg(fileCount).arg(percentOf(fraction));
    if (secondsLeft)
        text += QStringLiteral(" \u00b7 ") + timeLeftText(*secondsLeft);
    return text;
}

void TForm1::batchStarted(int fileCount)
{
    if (m_batchDepth++ == 0) {
        m_idleTitle = windowTitle();
        m_inhibitor->hold();
    }
    m_fileNumber = 0;
    m_fileCount = fileCount;
    m_fraction = 0;
    m_secondsLeft.reset();
    m_shownPercent = -1;
    showBatchProgress();
}

void TForm1::rowStarted(int row, int fileNumber, int fileCount)
{
    (void)row;
    m_fileNumber = fileNumber;
    m_fileCount = fileCount;
    showBatchProgress();
}

void TForm1::batchProgressChanged(const BatchProgress& progress)
{
    m_fileNumber = progress.fileNumber;
    m_fileCount = progress.fileCount;
    m_fraction = progress.fraction;
    m_secondsLeft = progress.secondsLeft;
    showBatchProgress();
}

void TForm1::showBatchProgress()
{
    if (m_batchDepth == 0)
        return;
    ProgressBar1->setFormat(batchProgressText(std::max(1, m_fileNumber), m_fileCount, m_fraction, m_secondsLeft));
    ProgressBar1->setTextVisible(true);
    const int percent = percentOf(m_fraction);
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    // The percentage first, so it stays visible in a narrow task-bar entry.
    setWindowTitle(QStringLiteral("%1 % \u00b7 %2").arg(percent).arg(m_idleTitle));
    ShowLauncherProgress(m_fraction);
}

void TForm1::batchEnded(const BatchSummary& summary)
{
    m_notifier->notifyBatchEnded(summary.converted, summary.failed, summary.stopped, summary.outputFolder);
    endBatchDisplay(m_batchDepth - 1);
}

void TForm1::endBatchDisplay(int depth)
{
    if (m_batchDepth <= depth)
        return;
    m_batchDepth = std::max(0, depth);
    if (m_batchDepth > 0)
        return;
    setWindowTitle(m_idleTitle);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->resetFormat();
    HideLauncherProgress();
    m_inhibitor->release();
    m_shownPercent = -1;
}

bool TForm1::confirmPowerOff()
{
    TFrmPowerOff dialog(this);
    return dialog.confirm();
}
