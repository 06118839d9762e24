// The main window: the job list, the output folder, the preset, and the commands that build
// the list, run and stop the batch, and open the settings dialog.
#pragma once

#include <QList>
#include <QIcon>
#include <QSet>
#include <QWidget>

#include "batchview.h"

class ClickableLabel;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TFrmSettings;

class TForm1 : public QWidget, public BatchView {
    Q_OBJECT
public:
    // The settings dialog holds the end-of-batch options and owns the folder picker; the
    // window works without one (no options, the picker has no owner) until it is given.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;
    void setSettingsDialog(TFrmSettings* settings);

    // Fills the output folder: the stored folder when it exists, else the user's video
    // folder (not stored); the folder is then created when missing. Raises RegistryError for
    // a stored value of the wrong type (the folder stays empty) and OSError when there is no
    // folder path at all; the caller shows the error and the window opens all the same.
    void FormCreate();

    // Adds a row per path in the order given: icon, full path, size text, "Ready...". A path
    // already listed (whole text, letter case ignored) is skipped. The open-file dialog of
    // btnAddFilesClick ends here.
    void addFiles(const QStringList& paths);

    // Handlers.
    void btnAddFilesClick();  // the open-file dialog, then addFiles
    void btnRemoveClick();    // deletes the selected rows
    void btnClearAllClick();  // deletes every row
    void Button3Click();      // the folder picker ("..."); a chosen folder is shown and stored
    void Button4Click();      // opens the output folder in the file manager
    void btnSettingsClick();  // shows the settings dialog modally, centred over this window
    void btnConvertClick();   // runs the batch over every row
    void btnStopClick();      // stops the batch at the row being converted
    void Label1Click();       // opens the maker's web site (the address label)
    void Image2Click();       // opens the maker's Facebook page (the follow-us picture)
    // The window's system command; a close is noted for a running batch, which then ends.
    void WMSysCommand(unsigned command);

    // The index in ImageList1 of a row's icon.
    int rowImageIndex(int row) const;

    // BatchView.
    int rowCount() const override;
    QString rowCaption(int row) const override;
    void setRowStatus(int row, const QString& status) override;
    QString outputFolderText() const override;
    int presetIndex() const override;
    void setButtonEnabled(BatchButton button, bool enabled) override;
    bool shutdownWhenDone() const override;
    bool soundWhenDone() const override;
    void showWarning(const QString& text) override;
    void setProgressMaximum(int maximum) override;
    void setProgressPosition(int position) override;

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
    QPushButton* btnSettings = nullptr;

    // The rows' icons. It only grows: every added row appends its own icon, and removing or
    // clearing rows removes none, so a row's index stays valid for the row's whole life.
    QList<QIcon> ImageList1;

signals:
    // The window has closed (the program ends with it).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void loadPictures();

    TFrmSettings* m_settings = nullptr;
    // The listed captions, case-folded, for the duplicate check: adding stays linear in the
    // number of files even with thousands of rows listed.
    QSet<QString> m_listedKeys;
    // The progress maximum as the batch set it (the bar itself never gets a maximum of 0,
    // which Qt would draw as a busy indicator).
    int m_progressMaximum = 0;
};
