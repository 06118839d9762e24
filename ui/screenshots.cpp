// Draws the two windows as a user sees them during a batch and saves them as pictures for
// the documentation. Usage: quelmora_screenshots <folder>; writes main-window.png and
// settings.png there. Run by scripts/screenshots.sh on a virtual display; never installed.
#include <cstdio>

#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>
#include <QLineEdit>

#include "batch.h"
#include "programwindows.h"
#include "quelmoraapplication.h"
#include "sleepinhibitor.h"

namespace {

void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QWidget* window, const QString& path)
{
    const QPixmap picture = window->grab();
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // The sample list is never kept: the state folder goes with the sandboxed home the script
    // gives us.
    qunsetenv("XDG_STATE_HOME");
    QuelmoraApplication app(argc, argv);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);

    ProgramWindows windows = CreateProgramWindows();
    MainWindow& form = *windows.Form1;

    // A sample list in the middle of a batch: one row done, one converting, two waiting.
    const QString videos = QStringLiteral("/home/alex/Videos/");
    form.edOutputDir->setText(videos + QStringLiteral("iPad/"));
    form.addFiles({videos + QStringLiteral("Holiday in Lisbon.mp4"),
                   videos + QStringLiteral("Birthday party.mov"),
                   videos + QStringLiteral("Interview - take 2.mkv"),
                   videos + QStringLiteral("Concert at the harbour.avi")});
    const QStringList sizes{QStringLiteral("412.73 MB"), QStringLiteral("1.27 GB"),
                            QStringLiteral("86.4 MB"), QStringLiteral("733.09 MB")};
    for (int row = 0; row < form.rowCount(); ++row)
        form.Lv->topLevelItem(row)->setText(1, sizes.value(row));
    form.rowStarted(0, 1, 4);
    form.rowEnded(0, RowEnd{RowEndKind::Converted,
                            {},
                            RowStatus::Converted,
                            videos + QStringLiteral("iPad/Converted-Holiday in Lisbon.mp4")});
    form.rowStarted(1, 2, 4);
    form.setRowStatus(1, RowStatus::Converting);
    form.setProgressMaximum(312);
    form.setProgressPosition(118);
    // The bar as the batch shows it. The drawing keeps no machine awake: logind's answer is a
    // refusal, and the script gives the program no session bus.
    SetLogindInhibitCall([](const LogindInhibitRequest&) { return QDBusUnixFileDescriptor(); });
    form.batchStarted(4);
    BatchProgress progress;
    progress.row = 1;
    progress.fileNumber = 2;
    progress.fileCount = 4;
    progress.fraction = 0.38;
    progress.secondsLeft = 5 * 60;
    form.batchProgressChanged(progress);
    for (BatchButton b : {BatchButton::AddFiles, BatchButton::Convert, BatchButton::ClearAll,
                          BatchButton::Remove})
        form.setButtonEnabled(b, false);
    form.setButtonEnabled(BatchButton::Stop, true);

    form.show();
    settle(800);
    bool ok = save(&form, folder + QStringLiteral("/main-window.png"));

    windows.FrmSettings->centreOver(&form);
    windows.FrmSettings->show();
    settle(800);
    ok = save(windows.FrmSettings.get(), folder + QStringLiteral("/settings.png")) && ok;
    windows.FrmSettings->hide();
    return ok ? 0 : 1;
}
