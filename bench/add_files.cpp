// Benchmark: adds 10,000 files to the main window's list in one selection, the way the Add
// button does once the open-file dialog returns, then drops a folder holding 10,000 files in
// nested subfolders on a fresh window, and prints the times and the peak memory.
// Usage: bench_add_files [count]. Run through bench/add_files.sh, which keeps the user's own
// settings out of reach. Prints figures only; no pass or fail.
#include <sys/resource.h>

#include <cstdio>
#include <iterator>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include "mainwindow.h"
#include "settingsdialog.h"

namespace {

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void settle()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;

    // The files, with the extensions the open-file dialog offers, so icons of several types
    // are looked up.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const char* extensions[] = {"mov", "avi", "mpeg", "mpg", "mp4", "mkv", "asf", "3gp", "flv",
                                "rm", "rmvb", "webm", "vob", "wmv", "divx", "3gp2", "amv", "ogv"};
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/Holiday video %2.%3")
                                 .arg(folder.path())
                                 .arg(i, 5, 10, QLatin1Char('0'))
                                 .arg(QLatin1String(extensions[i % std::size(extensions)]));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(1024 + i))
            return 1;
        paths << path;
    }

    SettingsDialog settings;
    MainWindow form;
    form.setSettingsDialog(&settings);
    form.show();
    settle();
    const long before = peakResidentKiB();

    QElapsedTimer timer;
    timer.start();
    form.addFiles(paths);
    form.repaint();  // the list drawn with its new rows
    QCoreApplication::processEvents();
    const qint64 addMs = timer.elapsed();

    // The same selection again: every file is already listed and skipped.
    timer.restart();
    form.addFiles(paths);
    const qint64 againMs = timer.elapsed();

    std::printf("files: %d rows: %d\n", count, form.rowCount());
    std::printf("add (one selection, list drawn): %lld ms (goal < 2000 ms)\n", static_cast<long long>(addMs));
    std::printf("same selection again (all skipped): %lld ms\n", static_cast<long long>(againMs));

    // The same number of files in nested folders (10 × 10 folders, a level below each),
    // dropped as one folder on a fresh window's job list.
    QTemporaryDir tree;
    if (!tree.isValid())
        return 1;
    for (int i = 0; i < count; ++i) {
        const QString sub = QStringLiteral("%1/Trip %2/Day %3").arg(tree.path()).arg(i % 10 + 1).arg(i / 10 % 10 + 1);
        if (i < 100 && !QDir().mkpath(sub))
            return 1;
        QFile file(QStringLiteral("%1/clip %2.%3").arg(sub).arg(i).arg(QLatin1String(extensions[i % std::size(extensions)])));
        if (!file.open(QIODevice::WriteOnly) || !file.resize(1024 + i))
            return 1;
    }
    MainWindow dropTarget;
    dropTarget.setSettingsDialog(&settings);
    dropTarget.show();
    settle();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(tree.path())});
    timer.restart();
    // A drag enters before it drops, as from a file manager: the drop goes where it entered.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dropTarget.Lv->viewport(), &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dropTarget.Lv->viewport(), &drop);
    dropTarget.repaint();
    QCoreApplication::processEvents();
    const qint64 dropMs = timer.elapsed();

    std::printf("peak memory: %.1f MB (before adding: %.1f MB; goal < 300 MB)\n",
                peakResidentKiB() / 1024.0, before / 1024.0);
    std::printf("drop of one folder, %d files in nested folders (searched, sorted, list drawn): %lld ms (goal < 2000 ms), rows: %d\n",
                count, static_cast<long long>(dropMs), dropTarget.rowCount());
    return form.rowCount() == count && dropTarget.rowCount() == count ? 0 : 1;
}
