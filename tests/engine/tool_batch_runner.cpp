// Runs one batch from the command line, so a test can kill a whole converting program and
// see what it leaves behind.
//   batch_runner <program folder> <output folder> <source>...
// Prints "status <row> <text>" for every status change. Never powers anything off. SIGTERM,
// SIGINT and SIGHUP act as the window's close does.
#include <cstdio>

#include <QCoreApplication>
#include <QStringList>

#include "batch.h"
#include "paths.h"
#include "runstate.h"
#include "shutdown.h"
#include "sound.h"
#include "termsignals.h"

namespace {

class PrintingView : public BatchView {
public:
    PrintingView(QString outputFolder, QStringList rows)
        : m_outputFolder(std::move(outputFolder)), m_rows(std::move(rows)) {}
    int rowCount() const override { return int(m_rows.size()); }
    QString rowCaption(int row) const override { return m_rows.at(row); }
    void setRowStatus(int row, const QString& status) override
    {
        std::printf("status %d %s\n", row, qPrintable(status));
        std::fflush(stdout);
    }
    void rowEnded(int row, const RowEnd& end) override { setRowStatus(row, end.status); }
    QString outputFolderText() const override { return m_outputFolder; }
    int presetIndex() const override { return 0; }
    void setButtonEnabled(BatchButton, bool) override {}
    bool shutdownWhenDone() const override { return false; }
    bool soundWhenDone() const override { return false; }
    void showWarning(const QString& text) override { std::printf("warning %s\n", qPrintable(text)); }
    void setProgressMaximum(int) override {}
    void setProgressPosition(int) override {}

private:
    QString m_outputFolder;
    QStringList m_rows;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: batch_runner <program folder> <output folder> <source>...\n");
        return 2;
    }
    SetShutdownHandler([](unsigned) { return false; });
    SetSoundPlayer([](const QString&) {});
    SetAppFolder(args.at(1));
    WatchTerminationSignals([](int) {
        NoteSystemCommand(SC_CLOSE);
        ApplicationTerminated = true;
    });
    PrintingView view(args.at(2), args.mid(3));
    ConvertBatch(view);
    std::printf("done\n");
    return 0;
}
