// The main window: its controls, building the job list, the output folder at start and from
// the folder picker, and the Convert warnings. Real widgets on the offscreen platform.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "mainwindow.h"
#include "batch.h"
#include "clickablelabel.h"
#include "presets.h"
#include "settingsfile.h"
#include "settingstable.h"
#include "shellservices.h"
#include "settingsdialog.h"
#include "registryvalues.h"
#include "uitesthelpers.h"
#include "videofiles.h"
#include "windowlook.h"

namespace {

// Creates the file in `folder` and returns its path. A size of zero leaves it empty. A failed open
// is only an expectation, so the test goes on with a path that may not exist.
QString makeFile(const QString& folder, const QString& name, qint64 size = 0)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    if (size > 0) {
        EXPECT_TRUE(file.resize(size));  // sparse: takes no room on disk
    }
    // The QFile closes when it leaves scope, so the file's size is final on disk before any caller
    // reads it.
    return path;
}

// Each test gets fresh program state, a new videos folder, and a main window tied to a settings
// dialog that the fixture owns.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sounds played and power-offs requested are collected here; the Convert tests check that
        // both stay empty.
        recorders = UiTest::FreshProgramState();
        folder = TestSupport::NewFolder(QStringLiteral("videos"));
        settings = std::make_unique<SettingsDialog>();
        form = std::make_unique<MainWindow>();
        // The window gets a raw pointer only; the fixture keeps ownership of the dialog.
        form->setSettingsDialog(settings.get());
    }
    void TearDown() override
    {
        // The window is destroyed before the dialog it points at, and both go before program state
        // is restored, so their destructors still run under the test's state.
        form.reset();
        settings.reset();
        UiTest::RestoreProgramState();
    }

    std::shared_ptr<UiTest::Recorders> recorders;
    QString folder;
    std::unique_ptr<SettingsDialog> settings;
    std::unique_ptr<MainWindow> form;
};

// ---------------------------------------------------------------------------------------
// The controls

struct ControlFact {
    const char* name;
    const char* className;
    QRect geometry;
    // The caption is compared only for push buttons; other controls' texts are checked elsewhere.
    QString caption;  // "" for controls without one
    // The expected tool tip, empty where the control has none.
    QString hint;
};

TEST_F(MainWindowTest, ControlsStandWhereTheWindowWasDrawn)
{
    // Labels size themselves to their text from their corner, so only their corner is fixed.
    const ControlFact facts[] = {
        {"Image1", "QLabel", {0, 0, 730, 80}, "", ""},
        {"Image3", "QLabel", {17, 10, 57, 50}, "", ""},
        {"Image2", "ClickableLabel", {485, 23, 61, 24}, "", "Follow us on Facebook"},
        {"Bevel1", "QFrame", {0, 80, 730, 2}, "", ""},
        {"Lv", "QTreeWidget", {16, 99, 697, 161}, "", ""},
        {"btnAddFiles", "QPushButton", {16, 275, 136, 28}, "&Add", "Add new files"},
        {"btnRemove", "QPushButton", {160, 275, 136, 28}, "&Remove", "Remove selected items"},
        {"btnClearAll", "QPushButton", {304, 275, 136, 28}, "C&lear All", "Clear all items"},
        {"Bevel2", "QFrame", {0, 322, 734, 2}, "", ""},
        {"edOutputDir", "QLineEdit", {16, 361, 516, 28}, "", ""},
        {"Button3", "QPushButton", {538, 361, 33, 28}, "...", "Browse..."},
        {"Button4", "QPushButton", {576, 361, 136, 28}, "&Open", ""},
        {"Bevel3", "QFrame", {0, 407, 734, 2}, "", ""},
        {"ComboBox1", "QComboBox", {16, 442, 697, 21}, "", ""},
        {"Bevel4", "QFrame", {0, 482, 734, 2}, "", ""},
        {"ProgressBar1", "QProgressBar", {16, 499, 697, 28}, "", ""},
        {"btnConvert", "QPushButton", {16, 540, 136, 28}, "&Convert", ""},
        {"btnStop", "QPushButton", {160, 540, 136, 28}, "&Stop", ""},
        {"btnPause", "QPushButton", {304, 540, 136, 28}, "&Pause", ""},
        {"btnSettings", "QPushButton", {577, 540, 136, 28}, "Se&ttings", ""},
    };
    // ASSERT_NE inside the loop returns from the whole test at the first missing control, so later
    // controls go unchecked.
    for (const ControlFact& fact : facts) {
        SCOPED_TRACE(fact.name);
        QWidget* control = form->findChild<QWidget*>(QLatin1String(fact.name));
        ASSERT_NE(control, nullptr);
        // The class name must match exactly, so a subclass such as ClickableLabel cannot stand in
        // for a plain QLabel or the reverse.
        EXPECT_STREQ(control->metaObject()->className(), fact.className);
        // Geometry is compared in pixels relative to the window, so moving or resizing any control
        // breaks this.
        EXPECT_EQ(control->geometry(), fact.geometry);
        EXPECT_EQ(control->toolTip(), fact.hint);
        // qobject_cast gives null for anything that is not a push button, which skips the caption
        // check for labels, frames and lists.
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            EXPECT_EQ(button->text(), fact.caption);
        }
    }

    const struct {
        const char* name;
        QPoint corner;
        QString caption;
    } labels[] = {
        {"Label4", {84, 54}, "Convert video files to iPad compatible format"},
        {"Label1", {568, 27}, QStringLiteral(QUELMORA_WEBSITE_TEXT)},
        {"Label2", {16, 339}, "Save video files in this &folder:"},
        {"Label3", {16, 421}, "Video conversion &parameters:"},
    };
    for (const auto& fact : labels) {
        SCOPED_TRACE(fact.name);
        auto* label = form->findChild<QLabel*>(QLatin1String(fact.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pos(), fact.corner);
        EXPECT_EQ(label->text(), fact.caption);
        // The whole caption is visible in the window.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(fact.caption));
        // right() is left plus width minus one, so a label ending exactly at the window's edge
        // still passes.
        EXPECT_LE(label->geometry().right(), form->width());
    }
}

TEST_F(MainWindowTest, WindowLookAndStartingStates)
{
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quelmora v1.0"));
    EXPECT_EQ(form->size(), QSize(730, 583));
    EXPECT_EQ(form->minimumSize(), QSize(730, 583));  // its first size is its smallest
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(form->font().pointSize(), 8);

    // The banner's texts: grey bold tag line, blue bold underlined link with a hand cursor.
    EXPECT_EQ(form->Label4->palette().color(QPalette::WindowText), QColor(180, 180, 180));
    EXPECT_TRUE(form->Label4->font().bold());
    EXPECT_FALSE(form->Label4->autoFillBackground());
    // (A darker blue than RGB(70, 109, 213), which stood only 4.45:1 on the banner.)
    EXPECT_EQ(form->Label1->palette().color(QPalette::WindowText), QColor(52, 88, 196));
    EXPECT_TRUE(form->Label1->font().bold());
    EXPECT_TRUE(form->Label1->font().underline());
    EXPECT_EQ(form->Label1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form->Image2->cursor().shape(), Qt::PointingHandCursor);
    // A null pixmap means the picture resource could not be read.
    EXPECT_FALSE(form->Image1->pixmap().isNull()) << "the banner picture did not load";
    EXPECT_FALSE(form->Image2->pixmap().isNull());
    EXPECT_FALSE(form->Image3->pixmap().isNull());

    // The job list: report columns, whole rows, several at a time, nothing editable.
    QTreeWidget* lv = form->Lv;
    // The row's preset is shown between Size and Status, from the file names' room.
    ASSERT_EQ(lv->columnCount(), 4);
    const QString headers[] = {"File", "Size", "Preset", "Status"};
    const int presetWidth = lv->header()->sectionSize(3);
    // File takes whatever Preset does not use, so the two always sum to 420. A Preset width of 100
    // gives 320, 110, 100 and 163.
    const int widths[] = {420 - presetWidth, 110, presetWidth, 163};
    for (int place = 0; place < 4; ++place) {
        // logicalIndex maps a visual position to its column, so headers and widths are checked in
        // the order the user sees them, even if sections were moved.
        const int column = lv->header()->logicalIndex(place);
        EXPECT_EQ(lv->headerItem()->text(column), headers[place]);
        EXPECT_EQ(lv->header()->sectionSize(column), widths[place]);
    }
    EXPECT_GE(presetWidth, 60);
    EXPECT_LE(presetWidth, 160);
    EXPECT_EQ(lv->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(lv->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(lv->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(lv->iconSize(), QSize(16, 16));

    // The combo box holds one entry per preset, and the first one is chosen at start.
    EXPECT_EQ(form->ComboBox1->count(), PresetCount);
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(form->ComboBox1->itemText(0), PresetDisplayTexts().first());
    EXPECT_TRUE(form->btnConvert->font().bold());

    // Idle: everything usable but Stop.
    for (QPushButton* b : {form->btnAddFiles, form->btnRemove, form->btnClearAll, form->Button3,
                           form->Button4, form->btnConvert, form->btnSettings})
        EXPECT_TRUE(b->isEnabled()) << qPrintable(b->objectName());
    EXPECT_FALSE(form->btnStop->isEnabled());
    EXPECT_FALSE(form->btnPause->isEnabled());

    // Tab order follows the window from top to bottom; the banner's two links come last,
    // pictures and plain labels are skipped.
    const QStringList order{"Lv",       "btnAddFiles", "btnRemove", "btnClearAll", "edOutputDir",
                            "Button3",  "Button4",     "ComboBox1", "btnConvert",  "btnStop",
                            "btnPause", "btnSettings", "Image2",    "Label1"};
    // Walks the whole focus chain once, from Lv back round to Lv. Only the window's direct
    // children are kept, so inner widgets such as the header and viewport drop out.
    QStringList chain;
    QWidget* w = form->Lv;
    do {
        // StrongFocus and TabFocus both carry the TabFocus bit; ClickFocus and NoFocus do not,
        // which skips the pictures and plain labels.
        if (w->parentWidget() == form.get() && (w->focusPolicy() & Qt::TabFocus))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != form->Lv);
    EXPECT_EQ(chain, order);
}

TEST_F(MainWindowTest, StartsCentredOnTheDesktopWithItsFrame)
{
    // Placed before it is shown, so its frame is estimated; the frame is what the user sees.
    const QRect desktop = form->screen()->availableGeometry();
    // The test needs the outer size to exceed the client size on both axes; otherwise centring
    // would ignore the frame.
    const QSize outer = OuterSize(form.get());
    ASSERT_GT(outer.width(), form->width());
    ASSERT_GT(outer.height(), form->height()) << "the title bar must count";
    const QRect frame(form->pos(), outer);
    if (outer.width() <= desktop.width()) {
        // The left and right gaps may differ by one pixel for odd leftovers. On a desktop 1920
        // wide, a frame 746 wide at x=587 leaves 587 on each side.
        EXPECT_LE(std::abs((frame.left() - desktop.left()) - (desktop.right() - frame.right())), 1);
    }
    // Horizontal overflow is not checked; vertically, a frame taller than the desktop must keep
    // its top on it.
    if (outer.height() <= desktop.height()) {
        EXPECT_LE(std::abs((frame.top() - desktop.top()) - (desktop.bottom() - frame.bottom())), 1);
    } else {
        EXPECT_EQ(frame.top(), desktop.top()) << "the title bar stays on the desktop";
    }
}

// ---------------------------------------------------------------------------------------
// Building the list

TEST_F(MainWindowTest, AddedFileRowHoldsIconPathSizeAndReady)
{
    // 1536 bytes is 1.5 × 1024, so sizes use 1024-based units with one decimal place.
    const QString clip = makeFile(folder, QStringLiteral("clip.avi"), 1536);
    form->addFiles({clip});
    ASSERT_EQ(form->rowCount(), 1);
    const QTreeWidgetItem* row = form->Lv->topLevelItem(0);
    EXPECT_EQ(row->text(0), clip);
    EXPECT_EQ(row->text(1), QStringLiteral("1.5 KB"));
    // Text is read by logical column: index 2 holds the status, although the Preset column is
    // shown before it.
    EXPECT_EQ(row->text(2), QStringLiteral("Ready..."));
    EXPECT_FALSE(row->icon(0).isNull());
    // The first row takes icon 0, and the image list grows by one per added row.
    EXPECT_EQ(form->rowImageIndex(0), 0);
    EXPECT_EQ(form->ImageList1.size(), 1);
}

TEST_F(MainWindowTest, SizeTextOfThreeGibibyteFile)
{
    // The shift is done on a 64-bit value, giving 3 221 225 472 bytes without int overflow. A
    // whole number is shown without a decimal.
    const QString big = makeFile(folder, QStringLiteral("big.mkv"), qint64(3) << 30);
    form->addFiles({big});
    ASSERT_EQ(form->rowCount(), 1);
    EXPECT_EQ(form->Lv->topLevelItem(0)->text(1), QStringLiteral("3 GB"));
}

TEST_F(MainWindowTest, ListedFileIsNotAddedTwice)
{
    // The match is on the whole path exactly, across selections and within one selection:
    // names that differ in letter case are two files here.
    struct Case {
        const char* what;
        QStringList listed;
        QStringList added;
        QStringList expected;
    };
    const Case cases[] = {
        {"same path, later selection", {"/v/clip.avi"}, {"/v/clip.avi"}, {"/v/clip.avi"}},
        {"letter case counts", {"/a/clip.avi"}, {"/A/clip.AVI"}, {"/a/clip.avi", "/A/clip.AVI"}},
        {"whole text, not a prefix", {"/v/clip.rmvb"}, {"/v/clip.rm"}, {"/v/clip.rmvb", "/v/clip.rm"}},
        {"longer path of a listed one", {"/v/clip.rm"}, {"/v/clip.rmvb"}, {"/v/clip.rm", "/v/clip.rmvb"}},
        {"twice in one selection", {}, {"/v/a.mp4", "/v/b.mp4", "/v/a.mp4", "/V/A.MP4"},
         {"/v/a.mp4", "/v/b.mp4", "/V/A.MP4"}},
        {"order of the selection kept", {"/v/b.mp4"}, {"/v/c.mp4", "/v/b.mp4", "/v/a.mp4"},
         {"/v/b.mp4", "/v/c.mp4", "/v/a.mp4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty list.
        form->btnClearAllClick();
        // An empty `listed` just leaves the list empty before the selection is added.
        form->addFiles(c.listed);
        form->addFiles(c.added);
        EXPECT_EQ(UiTest::Captions(*form), c.expected);
    }
}

TEST_F(MainWindowTest, RemoveDeletesSelectedRowsAndKeepsOrder)
{
    // These paths do not exist on disk, yet they are still listed.
    form->addFiles({"/v/1.avi", "/v/2.avi", "/v/3.avi", "/v/4.avi"});
    form->Lv->topLevelItem(0)->setSelected(true);
    form->Lv->topLevelItem(2)->setSelected(true);
    form->btnRemove->click();
    EXPECT_EQ(UiTest::Captions(*form), (QStringList{"/v/2.avi", "/v/4.avi"}));
    // Removed paths may be added again; their rows go to the end.
    form->addFiles({"/v/1.avi", "/v/2.avi"});
    EXPECT_EQ(UiTest::Captions(*form), (QStringList{"/v/2.avi", "/v/4.avi", "/v/1.avi"}));

    // Nothing selected: nothing removed. Everything selected: empty list.
    form->Lv->clearSelection();
    form->btnRemove->click();
    EXPECT_EQ(form->rowCount(), 3);
    form->Lv->selectAll();
    form->btnRemove->click();
    EXPECT_EQ(form->rowCount(), 0);
}

TEST_F(MainWindowTest, IconIndicesKeepGrowingAfterClearAllAndRemove)
{
    form->addFiles({"/v/a.avi", "/v/b.avi", "/v/c.mkv"});
    EXPECT_EQ(form->rowImageIndex(2), 2);
    form->btnClearAll->click();
    EXPECT_EQ(form->rowCount(), 0);
    // Icons are only ever appended; clearing rows does not shrink the image list.
    EXPECT_EQ(form->ImageList1.size(), 3) << "clearing the list must keep its icons";

    form->addFiles({"/v/a.avi", "/v/d.mp4"});  // a.avi may come back after Clear All
    ASSERT_EQ(form->rowCount(), 2);
    // New rows continue after the three kept icons, so a.avi gets a new icon at 3 and does not
    // reuse index 0.
    EXPECT_EQ(form->rowImageIndex(0), 3);
    EXPECT_EQ(form->rowImageIndex(1), 4);

    form->Lv->topLevelItem(0)->setSelected(true);
    form->btnRemove->click();
    // Removing a row does not renumber the icons of the rows after it.
    EXPECT_EQ(form->rowImageIndex(0), 4) << "a row keeps its icon when rows before it go";
    EXPECT_EQ(form->ImageList1.size(), 5);
    // Matching cache keys show that the row's icon shares its data with the list's fifth entry.
    EXPECT_EQ(form->Lv->topLevelItem(0)->icon(0).cacheKey(), form->ImageList1.at(4).cacheKey());
}

TEST_F(MainWindowTest, AddButtonOffersVideoFilesAndAddsTheChosenOnes)
{
    const QString first = makeFile(folder, QStringLiteral("one.mp4"), 10);
    const QString second = makeFile(folder, QStringLiteral("two.MKV"), 20);
    QString filters;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    bool modal = false;
    QString openedIn;
    // The returned flag is read after the click to confirm that the answering function really ran
    // while the dialog was open.
    auto answered = UiTest::AnswerNextModal<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters().join(QLatin1Char('|'));
        // The folder is read before setDirectory changes it, to record where the dialog first
        // opened.
        openedIn = dialog->directory().absolutePath();
        mode = dialog->fileMode();
        // This counts as modal only when the dialog is also parented to the main window.
        modal = dialog->isModal() && dialog->parentWidget() == form.get();
        dialog->setDirectory(folder);
        // "fileNameEdit" is the name box of Qt's own widget-based file dialog, which the offscreen
        // platform uses.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Quoted, space-separated names pick several files at once. "two.MKV" relies on the
        // filter's upper-case patterns.
        name->setText(QStringLiteral("\"one.mp4\" \"two.MKV\""));
        static_cast<QDialog*>(dialog)->accept();  // the Open button, with its checks
    });
    form->btnAddFiles->click();
    ASSERT_TRUE(*answered);
    EXPECT_EQ(filters, VideoFileFilter());
    // The filter lists both letter cases, since matching may be case-sensitive.
    EXPECT_TRUE(filters.contains(QStringLiteral("*.mts *.MTS"))) << qPrintable(filters);
    EXPECT_EQ(mode, QFileDialog::ExistingFiles);
    EXPECT_TRUE(modal);
    EXPECT_EQ(UiTest::Captions(*form), (QStringList{first, second}));
    // The first time in the user's videos (home when there is no such folder), never the
    // program's own folder.
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // The expected first folder is the user's movies location if it is a directory, otherwise
    // home.
    EXPECT_EQ(openedIn, QDir(QFileInfo(videos).isDir() ? videos : QDir::homePath()).absolutePath());
    EXPECT_NE(openedIn, QDir(QCoreApplication::applicationDirPath()).absolutePath());

    // Cancelled: nothing changes. It opened where files were added from last.
    answered = UiTest::AnswerNextModal<QFileDialog>([&](QFileDialog* dialog) {
        openedIn = dialog->directory().absolutePath();
        dialog->reject();
    });
    form->btnAddFiles->click();
    ASSERT_TRUE(*answered);
    EXPECT_EQ(form->rowCount(), 2);
    // The first accept had moved the dialog to `folder`, and that folder is remembered for the
    // next opening.
    EXPECT_EQ(openedIn, QDir(folder).absolutePath());
}

// ---------------------------------------------------------------------------------------
// The output folder

class OutputFolderTest : public MainWindowTest {
protected:
    // The fallback folder that the tests below expect in the box.
    QString videoFolder() const { return SpecialFolderPath(CSIDL_MYVIDEO); }
    QString storedFolder() const
    {
        // The output folder as currently stored. It is compared with the box to show what start-up
        // and picking do and do not write.
        return RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder);
    }
};

TEST_F(OutputFolderTest, StoredFolderThatExistsIsUsed)
{
    const QString stored = TestSupport::NewFolder(QStringLiteral("out")) + QLatin1Char('/');
    RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder, stored);
    // FormCreate runs again because the window was built in SetUp, before this value was stored.
    form->FormCreate();
    EXPECT_EQ(form->edOutputDir->text(), stored);
}

TEST_F(OutputFolderTest, VanishedStoredFolderGivesWayToVideoFolderButStaysStored)
{
    const QString videos = videoFolder();
    ASSERT_FALSE(videos.isEmpty());
    // The fallback folder is made to exist, so only the stored folder is missing.
    QDir().mkpath(videos);
    const QString gone = folder + QStringLiteral("/deleted-since/");
    RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder, gone);

    form->FormCreate();
    EXPECT_EQ(form->edOutputDir->text(), videos);
    // Falling back changes only the box; the stored value keeps the vanished folder.
    EXPECT_EQ(storedFolder(), gone);
    EXPECT_FALSE(QFileInfo::exists(gone)) << "only the folder in the box is created";
}

TEST_F(OutputFolderTest, VideoFolderIsCreatedWhenNeitherExists)
{
    const QString videos = videoFolder();
    ASSERT_FALSE(videos.isEmpty());
    // Both candidates are absent, so start-up must create the fallback itself.
    QDir(videos).removeRecursively();
    RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder,
                   folder + QStringLiteral("/missing/"));

    form->FormCreate();
    EXPECT_EQ(form->edOutputDir->text(), videos);
    EXPECT_TRUE(QFileInfo(videos).isDir());
    EXPECT_EQ(storedFolder(), folder + QStringLiteral("/missing/"));
}

TEST_F(OutputFolderTest, NothingStoredMeansVideoFolderNotStored)
{
    form->FormCreate();
    EXPECT_EQ(form->edOutputDir->text(), videoFolder());
    // Using the fallback writes nothing to the settings.
    EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder));
}

TEST_F(OutputFolderTest, PickedFolderIsShownWithSeparatorAndStored)
{
    const QString picked = TestSupport::NewFolder(QStringLiteral("picked"));
    // The typed text is replaced only when a folder is accepted.
    form->edOutputDir->setText(QStringLiteral("/typed/"));
    auto answered = UiTest::AnswerNextModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(picked);
        static_cast<QDialog*>(dialog)->accept();  // the Open button, with its checks
    });
    form->Button3->click();
    ASSERT_TRUE(*answered);
    // A separator is appended after the picked folder, and the box and the stored value agree.
    EXPECT_EQ(form->edOutputDir->text(), picked + QLatin1Char('/'));
    EXPECT_EQ(storedFolder(), picked + QLatin1Char('/'));

    // Cancelled: the box and the stored value stay.
    answered = UiTest::AnswerNextModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    // A new typed value shows that cancelling keeps whatever the box holds, not the last pick.
    form->edOutputDir->setText(QStringLiteral("/typed/again/"));
    form->Button3->click();
    ASSERT_TRUE(*answered);
    EXPECT_EQ(form->edOutputDir->text(), QStringLiteral("/typed/again/"));
    EXPECT_EQ(storedFolder(), picked + QLatin1Char('/'));
}

TEST_F(OutputFolderTest, FolderThatCannotBeStoredIsReportedAndTheWindowGoesOn)
{
    // A settings file that cannot be parsed is never overwritten: storing fails with an error,
    // which the click handler does not catch; the error box shows it and the window goes on.
    QFile file(SettingsFilePath());
    // Fills the settings file with text that cannot be parsed, so storing the folder fails.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a settings file\n");
    file.close();
    // A snapshot of the file, taken to prove that the failed store left it untouched.
    const QString before = UiTest::ReadText(SettingsFilePath());
    const QString picked = TestSupport::NewFolder(QStringLiteral("picked"));

    auto answered = UiTest::AnswerNextModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(picked);
        static_cast<QDialog*>(dialog)->accept();
    });
    // The message box answerer is armed before the click, because the box appears during it.
    auto box = UiTest::AnswerNextMessageBox();
    form->Button3->click();
    ASSERT_TRUE(*answered);
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->title, QStringLiteral("Quelmora"));
    EXPECT_EQ(box->icon, QMessageBox::Critical);
    EXPECT_FALSE(box->text.isEmpty());
    // The box shows the picked folder even though storing it failed.
    EXPECT_EQ(form->edOutputDir->text(), picked + QLatin1Char('/'));
    EXPECT_EQ(UiTest::ReadText(SettingsFilePath()), before);

    // Adding a file afterwards shows that the window still works.
    form->addFiles({"/v/a.avi"});
    EXPECT_EQ(form->rowCount(), 1);
}

// ---------------------------------------------------------------------------------------
// Convert refuses to start

TEST_F(MainWindowTest, ConvertWarnsAndChangesNothing)
{
    struct Case {
        const char* what;
        QStringList rows;
        QString outputFolder;
        QString warning;
    };
    // This folder must stay uncreated; the loop checks that for both cases.
    const QString missing = folder + QStringLiteral("/not-there/");
    const Case cases[] = {
        {"empty list", {}, folder + QLatin1Char('/'), "There are no files to convert!"},
        {"missing folder", {"/v/a.avi", "/v/b.avi"}, missing, "The destination folder does not exist!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty list.
        form->btnClearAllClick();
        form->addFiles(c.rows);
        form->edOutputDir->setText(c.outputFolder);

        auto box = UiTest::AnswerNextMessageBox();
        form->btnConvert->click();
        ASSERT_TRUE(box->seen);
        EXPECT_EQ(box->title, QStringLiteral("Quelmora"));
        EXPECT_EQ(box->text, c.warning);
        EXPECT_EQ(box->icon, QMessageBox::Warning);
        // A single button, kept on top and without an owner window.
        EXPECT_EQ(box->buttonCount, 1);
        EXPECT_TRUE(box->onTop);
        EXPECT_FALSE(box->hasOwner);

        // Refusing changes nothing: same rows, all still Ready, Convert still usable and Stop
        // still disabled.
        EXPECT_EQ(form->rowCount(), c.rows.size());
        for (int row = 0; row < form->rowCount(); ++row)
            EXPECT_EQ(form->Lv->topLevelItem(row)->text(2), QStringLiteral("Ready..."));
        EXPECT_TRUE(form->btnConvert->isEnabled());
        EXPECT_FALSE(form->btnStop->isEnabled());
        EXPECT_FALSE(QFileInfo::exists(missing));
        // A refused start plays no sound and requests no power-off.
        EXPECT_TRUE(recorders->soundsPlayed.isEmpty());
        EXPECT_TRUE(recorders->powerOffs.isEmpty());
    }
}

// ---------------------------------------------------------------------------------------
// The settings dialog from the main window

TEST_F(MainWindowTest, SettingsOpenModallyCentredOverTheMainWindowEveryTime)
{
    // The window is shown so that its frame geometry includes a real frame.
    form->show();
    // The virtual geometry spans all screens, so the clamp is against the whole desktop.
    const QRect desktop = form->screen()->virtualGeometry();
    // The last main window stands mostly off the desktop: the dialog centred over it would
    // start above and left of the desktop, so it is raised to the desktop's edges.
    const QPoint placements[] = {{40, 30}, {300, 200}, {desktop.left() - 600, desktop.top() - 500}};
    for (const QPoint& place : placements) {
        SCOPED_TRACE(place.x());
        form->move(place);
        QRect seenGeometry;
        bool modal = false;
        auto answered = UiTest::AnswerNextModal<SettingsDialog>([&](SettingsDialog* dialog) {
            // The dialog's frame is captured while it is open, before OK closes it.
            seenGeometry = dialog->frameGeometry();
            modal = dialog->isModal();
            // Clicking OK ends the modal loop so that the Settings click returns.
            dialog->btnOK->click();
        });
        form->btnSettings->click();
        ASSERT_TRUE(*answered);
        EXPECT_TRUE(modal);
        const QRect main = form->frameGeometry();
        // With the main frame at (300, 200), 746×613, and a 400×300 dialog, this gives (473, 356);
        // integer halving drops the odd pixel.
        const QPoint centred(main.left() + (main.width() - seenGeometry.width()) / 2,
                             main.top() + (main.height() - seenGeometry.height()) / 2);
        // Only the left and top edges are clamped to the desktop; overflow to the right or bottom
        // is not limited here.
        EXPECT_EQ(seenGeometry.topLeft(), QPoint(std::max(centred.x(), desktop.left()),
                                                 std::max(centred.y(), desktop.top())));
        // The dialog is hidden after each OK, so every round opens it afresh.
        EXPECT_FALSE(settings->isVisible());
    }
    form->hide();
}

} // namespace
