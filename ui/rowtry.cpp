// "Try 20 seconds": a row's preset tried on 20 seconds from the middle of its file, played in
// the system's player, with the sample's size and the whole file's estimate in the progress
// line. The sample lives in the private temporary folder, never in the output folder.
#include "mainwindow.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>

#include "batch.h"
#include "filesizetext.h"
#include "lookcache.h"
#include "medialook.h"
#include "runstate.h"
#include "shellservices.h"
#include "tryout.h"
#include "visibletext.h"

namespace {

bool stopOrClose()
{
    return StopRequested || Closing || ApplicationTerminated;
}

// A file's name as the bar shows it: made visible, and no "%" left that the bar would take
// for one of its own fields ("%p", "%v", "%m").
QString barName(const QString& path)
{
    QString name = VisibleText(QFileInfo(path).fileName());
    name.replace(QLatin1Char('%'), QStringLiteral("%\u2060"));
    return name;
}

// The look the try plans from: the window's when it still fits the file, else one taken now
// (and kept for the tooltips).
LookedSource lookForTry(LookCache& looks, const QString& path)
{
    const SourceStamp now = StampOf(path);
    if (const std::optional<LookedSource> known = looks.known(path); known && known->stamp == now)
        return *known;
    LookedSource looked{now, {}};
    if (!now.regular)
        return looked;
    MediaLook look(path);
    looked.info = look.wait(LookCache::LookLimitMs, stopOrClose);
    if (looked.info.probed)
        looks.keep(path, looked);
    return looked;
}

// The bar follows the sample's position over its length.
class TryProgress : public ProgressView {
public:
    TryProgress(QProgressBar& bar, double seconds) : m_bar(bar), m_seconds(seconds) { }
    void setProgressMaximum(int) override { }
    void setProgressPosition(int position) override
    {
        m_bar.setValue(m_seconds > 0 ? std::clamp(int(position * 1000 / m_seconds), 0, 1000) : 0);
    }

private:
    QProgressBar& m_bar;
    double m_seconds;
};

}  // namespace

void MainWindow::trySelected()
{
    const QList<int> rows = selectedRows();
    if (rows.size() == 1)
        tryRow(rows.first());
}

void MainWindow::tryRow(int row)
{
    if (m_trying || BatchRunning() || !btnAddFiles->isEnabled() || !m_jobs.isRow(row)
        || m_jobs.at(row).state == RowState::Converting)
        return;
    const QString path = m_jobs.at(row).path;
    const QString name = barName(path);

    // While the try runs, Stop ends it and nothing else starts an encoder.
    m_trying = true;
    StopRequested = false;
    Closing = false;
    // The sample of the last try goes now: the player has had it since.
    m_trySample.reset();
    struct Running {
        MainWindow& window;
        ~Running()
        {
            window.m_trying = false;
            StopRequested = false;
            window.btnConvert->setEnabled(true);
            window.btnStop->setEnabled(false);
            window.ProgressBar1->setValue(0);
            window.updateRowActions();
            window.showIdleLine();
        }
    } running{*this};
    btnConvert->setEnabled(false);
    btnStop->setEnabled(true);
    updateRowActions();
    const QString trying = tr("Trying 20 seconds of %1...").arg(name);
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    ProgressBar1->setFormat(trying);
    ProgressBar1->setTextVisible(true);
    ProgressBar1->setAccessibleDescription(trying);

    TryRequest request;
    request.sourcePath = path;
    request.looked = lookForTry(*m_looks, path);
    request.presetIndex = rowPresetIndex(row);
    request.copyAllowed = copyStreamsThatPlay();
    request.audioChoices = audioChoices();
    auto sample = std::make_unique<TrySample>();
    const double sourceSeconds = TrySourceSeconds(request.looked);
    TryProgress progress(*ProgressBar1,
                         sourceSeconds > 0 ? std::min(TrySeconds, sourceSeconds) : TrySeconds);
    const TryOutcome outcome = RunTry(request, *sample, progress, batchTimings);

    switch (outcome.end.kind) {
    case RowEndKind::Stopped:
        m_lineMessage = tr("The try of %1 was stopped.").arg(name);
        return;
    case RowEndKind::Failed: {
        QString reason = outcome.end.status;
        if (reason.startsWith(RowStatus::ErrorPrefix))
            reason.remove(0, RowStatus::ErrorPrefix.size());
        m_lineMessage = tr("The try of %1 failed: %2").arg(name, reason);
        return;
    }
    case RowEndKind::Converted:
        break;
    }
    // A sample that is not the whole file is always a try's length, give or take a frame.
    const QString size = FormatFileSize(outcome.sampleBytes);
    if (outcome.wholeFile())
        m_lineMessage = tr("The whole file (%1 s): %2")
                            .arg(std::max(1, int(std::lround(outcome.sampleSeconds))))
                            .arg(size);
    else if (outcome.estimatedBytes >= 0)
        m_lineMessage = tr("20 seconds: %1; the whole file: about %2")
                            .arg(size, FormatFileSize(outcome.estimatedBytes));
    else
        m_lineMessage = tr("20 seconds: %1; the length of the whole file is not known").arg(size);
    m_trySample = std::move(sample);
    if (!Closing && !ApplicationTerminated)
        OpenFiles({m_trySample->path()});
}
