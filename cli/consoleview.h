// The command line's side of the batch: the files found are the rows, the options stand in
// for the window's controls, and what the batch does is printed as a live terminal line,
// plain lines, or JSON events.
#pragma once

#include <cstdio>
#include <map>

#include <QElapsedTimer>
#include <QStringList>

#include "batchview.h"
#include "joblist.h"

enum class ConsoleStyle {
    Terminal,  // a live progress line redrawn in place, a line per file as it ends
    Plain,     // a line per file as it ends, nothing else moving: for logs and pipes
    Json,      // one JSON object per line per event, for scripts
};

struct ConsoleOptions {
    QStringList files;       // absolute paths, the rows in order
    QString outputFolder;    // absolute
    int preset = 0;
    bool powerOff = false;
    bool sound = false;
    bool copyStreams = true;  // streams that already play are copied
    AudioChoices audio;       // surround kept, loudness evened out
    int filesAtOnce = 0;      // 1..16, or 0 for automatic
    ConsoleStyle style = ConsoleStyle::Plain;
    int columns = 80;        // the terminal's width (Terminal style)
};

// Events come from the batch's view hooks: a row's start through rowStarted, its end through
// rowEnded, the batch's share and time left through batchProgressChanged; the progress bar's
// position only redraws the live line.
class ConsoleView : public BatchView {
public:
    ConsoleView(ConsoleOptions options, std::FILE* out, std::FILE* err);

    int rowCount() const override;
    QString rowCaption(int row) const override;
    void setRowStatus(int row, const QString& status) override;
    QString outputFolderText() const override;
    int presetIndex() const override;
    void setButtonEnabled(BatchButton, bool) override {}
    bool shutdownWhenDone() const override;
    bool soundWhenDone() const override;
    void showWarning(const QString& text) override;
    void setProgressMaximum(int maximum) override;
    void setProgressPosition(int position) override;

    void batchStarted(int fileCount) override;
    void rowStarted(int row, int fileNumber, int fileCount) override;
    void batchProgressChanged(const BatchProgress& progress) override;
    void rowProgressChanged(int row, double fraction) override;
    void rowEnded(int row, const RowEnd& end) override;
    bool copyStreamsThatPlay() const override { return m_options.copyStreams; }
    AudioChoices audioChoices() const override { return m_options.audio; }
    int filesAtOnce() const override { return m_options.filesAtOnce; }
    void rowContents(int row, const QString& plan, const QString& holds) override;
    void batchPaused(bool paused) override;
    void batchEnded(const BatchSummary& summary) override;
    bool confirmPowerOff() override;
    void powerOffFailed(const QString& reason) override;

    // Prints what the batch is about to do (call before the batch).
    void announce();
    // A termination signal arrived: the batch stops like Stop, and the exit status tells it.
    void noteSignal(int signal);
    // After the batch: the closing summary when the batch gave none.
    void finish();
    // How the batch went.
    BatchSummary summary() const { return m_summary; }
    // The rows as the batch left them.
    const JobList& jobList() const { return m_jobs; }
    // 0 every file converted; 1 any failed or stopped, or the output could not be written;
    // 130 when Ctrl-C (SIGINT) stopped it.
    int exitStatus() const;

private:
    void fileStarted(int row, int fileNumber, int fileCount);
    void fileEnded(int row, const RowEnd& end);
    void progressChanged();
    void endBatch(const BatchSummary& summary);
    void drawLine();
    void clearLine();
    void printLine(std::FILE* stream, const QString& text);
    void printJson(const class QJsonObject& object);
    void flushed(std::FILE* stream);

    ConsoleOptions m_options;
    std::FILE* m_out;
    std::FILE* m_err;

    bool m_ended = false;          // the batch's end is told
    int m_signal = 0;
    bool m_paused = false;
    int m_row = -1;                // the row converting, -1 between rows
    int m_fileNumber = 0;
    int m_fileCount = 0;
    int m_maximum = 0;
    int m_position = 0;
    // The rows converting at the same time (by row): each one's file number and own share.
    struct RunningFile {
        int fileNumber = 0;
        double fraction = 0;
    };
    std::map<int, RunningFile> m_running;
    bool m_perRow = false;  // the rows tell their own shares (several at once)
    double m_batchFraction = 0;
    bool m_batchFractionKnown = true;
    std::optional<qint64> m_secondsLeft;
    JobList m_jobs;  // the files found, in order; how each ended and what its file holds
    BatchSummary m_summary;
    QElapsedTimer m_lastJsonProgress;
    bool m_lineShown = false;      // a live progress line is on the terminal
    bool m_outputLost = false;     // writing to the output failed (full, closed, no reader)
};
