// The main window: the job list, the output folder, the preset, and the commands that build
// the list, run and stop the batch, and open the settings dialog.
#pragma once

#include <memory>

#include <QHash>
#include <QIcon>
#include <QList>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "batchview.h"
#include "encoderrun.h"
#include "joblist.h"

class BatchNotifier;
class ClickableLabel;
class JobListStore;
class QAction;
class QMenu;
class QTreeWidgetItem;
class LookCache;
struct SavedRow;
class QMimeData;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class RowFollower;
class SleepInhibitor;
class SettingsDialog;
class TrySample;
class WindowAnchors;

class MainWindow : public QWidget, public BatchView {
    Q_OBJECT
public:
    // The settings dialog holds the end-of-batch options and owns the folder picker; the
    // window works without one (no options, the picker has no owner) until it is given.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
    void setSettingsDialog(SettingsDialog* settings);

    // Keeps the list in `store` from now on: when the store can be claimed (no other window
    // holds it), a list left there by a session that did not close normally comes back (a
    // row that was converting reads "Ready..." again; the progress line says how many files
    // came back), and every change is saved, a few times a second at most. A normal close
    // removes the saved list. Returns false when another window keeps its list there: this
    // window then neither restores nor saves.
    bool keepListIn(std::unique_ptr<JobListStore> store);
    // A close asked for by a signal (a logout, Ctrl-C): the list is saved as it stands and
    // kept for the next start, like after a crash.
    void closeBySignal();

    // Fills the output folder: the stored folder when it exists, else the user's video
    // folder (not stored); the folder is then created when missing. Raises RegistryError for
    // a stored value of the wrong type (the folder stays empty) and OSError when there is no
    // folder path at all; the caller shows the error and the window opens all the same.
    void FormCreate();

    // Adds a row per path in the order given: icon, full path, size text, "Ready...". A path
    // already listed (the same path exactly) is skipped. The open-file dialog of
    // btnAddFilesClick ends here.
    void addFiles(const QStringList& paths);

    // Files and folders dropped on the window (the job list or anywhere else): the video
    // files among them, folders searched through all their subfolders, added in natural
    // order as Add adds them. Other files and addresses that are not local are ignored. While
    // Add is disabled (a batch runs) a drop is refused, as the Add button is.
    void dropUrls(const QList<QUrl>& urls);

    // Handlers.
    void btnAddFilesClick();  // the open-file dialog, then addFiles
    void btnRemoveClick();    // deletes the selected rows
    void btnClearAllClick();  // deletes every row
    void Button3Click();      // the folder picker ("..."); a chosen folder is shown and stored
    void Button4Click();      // opens the output folder in the file manager
    void btnSettingsClick();  // shows the settings dialog modally, centred over this window
    void btnConvertClick();   // runs the batch over the rows not yet converted (all when
                              // every row is converted)
    void btnStopClick();      // stops the batch at the row being converted
    void btnPauseClick();     // pauses the batch where it stands, or resumes it (also Ctrl+P)
    void Label1Click();       // opens the maker's web site (the address label)
    void Image2Click();       // opens the maker's Facebook page (the follow-us picture)
    // The window's system command; a close is noted for a running batch, which then ends.
    void WMSysCommand(unsigned command);

    // The index in ImageList1 of a row's icon.
    int rowImageIndex(int row) const;

    // What can be done with the selected rows (the list's context menu and keys). Each
    // action is disabled, not hidden, when it does not apply to the selection.
    void playSelected();          // opens the converted files (also Enter, double-click)
    void showSelectedInFolder();  // the file manager, with the converted files selected
    void convertSelectedAgain();  // a batch of the selected rows that failed or were stopped
    // Converts 20 seconds from the middle of the selected row's file with the row's preset into
    // a private temporary file, opens it in the player and tells its size with the whole
    // file's estimate (also Ctrl+T). One row, not converting, only while no batch runs; Stop
    // or a close ends it. Returns once the try has ended.
    void trySelected();
    void tryRow(int row);
    bool tryRunning() const { return m_trying; }
    void updateRowActions();
    // Moves the selected rows one place up, one down, or to the top, keeping their own order
    // (Ctrl+Up, Ctrl+Down, Ctrl+Home). During a batch only rows it has still to convert move,
    // among the places those rows hold (the top: the first of them); see movablePlaces.
    enum class RowMove { Up, Down, ToTop };
    void moveSelected(RowMove move);
    // Moves the selected rows, in their own order, before row `place` (the row count: to the
    // end), as a drag inside the list drops them.
    void moveSelectedTo(int place);
    // Whether the selected rows may move now: between batches, or during a batch when every
    // one of them is a row it has still to convert.
    bool rowsMayMove() const;
    // The places rows may move among, ascending: every row between batches; during a batch
    // those of the rows it has still to convert.
    QList<int> movablePlaces() const;
    QStringList selectedOutputs();
    // The context menu for the current selection, as the list shows it.
    std::unique_ptr<QMenu> makeRowMenu();

    // A row's tooltip: what a look at the source found, the plan (the batch's, else the one
    // the settings give now), the estimated output, and once converted, what the published
    // file holds, its name and its size.
    QString rowToolTip(int row) const;
    // The file published for a row; empty when none.
    QString rowOutput(int row) const;
    // The text under the list while no batch runs: what came back at start, the last batch's
    // summary (until the list changes), or the estimated output against the free space.
    QString progressLine() const;
    // "12 converted, 1 failed": the counts that are not zero.
    static QString batchSummaryLine(const BatchSummary& summary);
    // The hint an empty list shows.
    static QString emptyListHint();
    // The list follows the row being converted unless the user scrolled away from it.
    RowFollower* rowFollower() const { return m_follower; }
    // "730x583", with " maximized" when the window is: what the next start opens at.
    QString windowSizeText() const;
    // Opens at a size so written (at least the first size, at most the screen's room).
    void restoreWindowSize(const QString& text);

    // The preset `row` converts with: its own, or the preset box's for a row without one.
    int rowPresetIndex(int row) const;
    // Gives the selected rows that are not converting `preset` (the preset box chosen while
    // rows are selected, the rows' Preset menu). The box's own choice is left as it is.
    void setSelectedPreset(int preset);

    // The rows the list draws: what each row is, where it stands, how it ended.
    const JobList& jobList() const { return m_jobs; }

    QAction* actPlay = nullptr;
    QAction* actShowInFolder = nullptr;
    QAction* actConvertAgain = nullptr;
    QAction* actRemove = nullptr;
    QAction* actAdd = nullptr;
    QAction* actSelectAll = nullptr;
    QAction* actPause = nullptr;
    QAction* actMoveUp = nullptr;
    QAction* actMoveDown = nullptr;
    QAction* actMoveToTop = nullptr;
    QAction* actStopAfter = nullptr;  // on Stop's context menu
    QAction* actTry = nullptr;

    // BatchView.
    int rowCount() const override;
    QString rowCaption(int row) const override;
    void setRowStatus(int row, const QString& status) override;
    bool rowIncluded(int row) const override;
    // The row's end: its status column shows the end's text, and the published file stays
    // with its row (Play, Show in folder, the tooltip).
    void rowEnded(int row, const RowEnd& end) override;
    QString outputFolderText() const override;
    int presetIndex() const override;
    int rowPreset(int row) const override;
    void setButtonEnabled(BatchButton button, bool enabled) override;
    bool shutdownWhenDone() const override;
    bool soundWhenDone() const override;
    bool copyStreamsThatPlay() const override;
    AudioChoices audioChoices() const override;
    LookCache* lookCache() override { return m_looks; }
    void rowContents(int row, const QString& plan, const QString& holds) override;
    void showWarning(const QString& text) override;
    void setProgressMaximum(int maximum) override;
    void setProgressPosition(int position) override;

    // The whole batch at a glance: the progress bar's text tells which file of how many, the
    // batch's percentage and the time left; the title carries the percentage, and so does
    // the task-bar icon. The machine is kept awake from the start to the end.
    void batchStarted(int fileCount) override;
    void rowStarted(int row, int fileNumber, int fileCount) override;
    void batchProgressChanged(const BatchProgress& progress) override;
    void rowProgressChanged(int row, double fraction) override;
    int filesAtOnce() const override;
    // While paused the bar and the title say "Paused", Pause reads "Resume", and the machine
    // may sleep: the inhibitor is given back and taken again on the resume.
    void batchPaused(bool paused) override;
    // Tells the desktop how the batch went (a notification that can open the output folder).
    void batchEnded(const BatchSummary& summary) override;
    // Counts down before the power-off, with "Power off now" and "Cancel".
    bool confirmPowerOff() override;
    void powerOffFailed(const QString& reason) override;

    // "File 3 of 40 · 42 % · 5 min left" (the share and the time left once they are known).
    static QString batchProgressText(int fileNumber, int fileCount, std::optional<double> fraction,
                                     std::optional<qint64> secondsLeft);

    // The controls, by the names they are known by (also their object names); ARCHITECTURE.md
    // says what each one is.
    QLabel* Image1 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Label4 = nullptr;
    ClickableLabel* Image2 = nullptr;
    ClickableLabel* Label1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QTreeWidget* Lv = nullptr;
    QPushButton* btnAddFiles = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnClearAll = nullptr;
    QFrame* Bevel2 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edOutputDir = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QFrame* Bevel3 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QFrame* Bevel4 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btnConvert = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnPause = nullptr;
    QPushButton* btnSettings = nullptr;

    // The rows' icons. It only grows: every added row appends its own icon, and removing or
    // clearing rows removes none, so a row's index stays valid for the row's whole life.
    QList<QIcon> ImageList1;

signals:
    // The window has closed (the program ends with it).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The job list takes drops for the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The batch's waits. Tests that watch a batch's progress poll more often than the
    // program's once a second; the window keeps the defaults.
    RunTimings batchTimings;

private:
    void buildControls();
    void describeControls();
    void anchorControls();
    void connectControls();
    void buildRowActions();
    void addPresetMenu(QMenu& menu);
    void loadPictures();
    bool acceptsDrop(const QMimeData* data) const;
    bool takeDrop(QDropEvent* event) const;
    void showBatchProgress();
    // The list's rows were added, removed or restored: the summary goes, the sources are
    // looked at; statusChanged: only a status or a published file changed. Both save.
    void rowsChanged();
    void statusChanged();
    void saveSoon();
    void saveNow();
    void restoreRows(const QList<SavedRow>& rows);
    // Row numbers, in list order.
    QList<int> selectedRows() const;
    QList<int> convertibleRows() const;
    // Runs a batch of `rows` (the rules of Convert: the typed folder is stored once the
    // batch takes it).
    void convertRows(const QList<int>& rows);
    // Draws the row's status cell from the job list.
    void drawStatus(int row);
    void drawPreset(int row);
    // The preset box shows the selected rows' preset when they share one (nothing changes).
    void showSelectedPreset();
    // The preset every selected row has; empty when none is selected or they differ.
    std::optional<int> selectedRowsPreset() const;
    // Puts the rows in `order` (`order[i]` becomes row i) in the job list, then the items after
    // them, the selection kept: the one way rows move (the Move actions, a drag in the list).
    void reorderRows(const QList<int>& order);
    void showIdleLine();
    void updateConvertCaption();
    void describeRow(QTreeWidgetItem* item);
    qint64 estimatedOutputSize(const QString& path, int preset) const;
    // Ends the window's batch display (title, bar text, task-bar icon, inhibitor).
    void endBatchDisplay();
    // Pause reads "Resume" while paused.
    void showPauseButton(bool paused);

    SettingsDialog* m_settings = nullptr;
    // The rows, in the list's order: the tree's items are only their drawing.
    JobList m_jobs;

    // The batch display: whether a batch is shown, the title to come back to, and what the
    // bar's text shows.
    bool m_batchShown = false;
    QString m_idleTitle;
    int m_fileNumber = 0;
    int m_fileCount = 0;
    double m_fraction = 0;
    bool m_fractionKnown = true;
    std::optional<qint64> m_secondsLeft;
    int m_shownPercent = -1;
    bool m_paused = false;
    std::unique_ptr<SleepInhibitor> m_inhibitor;
    BatchNotifier* m_notifier = nullptr;

    // The saved list and its coalesced saving; closing stops it.
    std::unique_ptr<JobListStore> m_store;
    QTimer m_saveTimer;
    bool m_saving = false;
    bool m_keepListOnClose = false;
    bool m_saveFailureSaid = false;
    // The row being converted and its own progress (drawn in its status cell).
    int m_currentRow = -1;
    int m_rowMaximum = 0;
    // The progress line's message (what came back, the last summary) until the list changes.
    QString m_lineMessage;
    QTimer m_lineTimer;
    LookCache* m_looks = nullptr;
    std::unique_ptr<WindowAnchors> m_anchors;
    RowFollower* m_follower = nullptr;
    // Where the Add dialog opened files last; the videos folder until then.
    QString m_addFolder;
    // Each row's output estimate, with what it was made from.
    struct Estimate {
        SourceStamp stamp;
        int preset = -1;
        bool copy = true;
        AudioChoices audio;
        qint64 bytes = -2;  // -2: none made yet
    };
    mutable QHash<QString, Estimate> m_estimates;
    // The try running, and the last sample made, kept for the player until the next try
    // starts or the window goes.
    bool m_trying = false;
    std::unique_ptr<TrySample> m_trySample;
};
