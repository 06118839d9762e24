// What the window tells about a row's file: its tooltip (the look at the source, the plan,
// the estimate, what the published file holds) and the line under the list.
#include "mainwindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTreeWidget>

#include "fileops.h"
#include "filesizetext.h"
#include "freespace.h"
#include "listitems.h"
#include "lookcache.h"
#include "outputfile.h"
#include "streamplan.h"
#include "visibletext.h"

namespace {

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
    // The kinds as the media helper names them, and each kind's count and codecs in words.
    static const struct {
        const char* kind;
        const char* text;
    } kinds[] = {
        //: A count of video tracks and their codecs, e.g. "1 video (h264)".
        {"video", QT_TRANSLATE_NOOP("MainWindow", "%1 video (%2)")},
        //: A count of sound tracks and their codecs, e.g. "2 audio (aac, ac3)".
        {"audio", QT_TRANSLATE_NOOP("MainWindow", "%1 audio (%2)")},
        //: A count of subtitle tracks and their codecs, e.g. "1 subtitle (subrip)".
        {"subtitle", QT_TRANSLATE_NOOP("MainWindow", "%1 subtitle (%2)")},
    };
    for (const auto& [kind, text] : kinds) {
        QStringList codecs;
        for (const MediaStream& stream : info.streams) {
            if (stream.kind == QLatin1String(kind) && !stream.attachedPicture
                && !codecs.contains(stream.codec))
                codecs << stream.codec;
        }
        const int count = info.countOf(QLatin1String(kind));
        if (count > 0)
            parts << QCoreApplication::translate("MainWindow", text)
                         .arg(count)
                         .arg(codecs.join(QStringLiteral(", ")));
    }
    //: The tracks of a file that holds none.
    return parts.isEmpty() ? QCoreApplication::translate("MainWindow", "none")
                           : parts.join(QStringLiteral(", "));
}

}  // namespace

qint64 MainWindow::estimatedOutputSize(const QString& path, int preset) const
{
    const MediaInfo* info = m_looks->find(path);
    if (!info || !info->probed)
        return -1;
    // The line under the list sums every row whenever a look comes back: a row's estimate is
    // made again only when its look, its preset or the copy or sound settings changed.
    const SourceStamp stamp = m_looks->lookedStamp(path);
    const bool copy = copyStreamsThatPlay();
    const AudioChoices audio = audioChoices();
    Estimate& known = m_estimates[path];
    if (known.bytes != -2 && known.stamp == stamp && known.preset == preset && known.copy == copy
        && known.audio == audio)
        return known.bytes;
    // The subtitle files beside the source weigh next to nothing: the plan for the estimate
    // is made without looking for them, so the total under a long list costs no disk reads.
    known = {stamp, preset, copy, audio,
             EstimatedOutputBytes(PlanStreams(preset, *info, {}, copy, audio), stamp.size)};
    return known.bytes;
}

QString MainWindow::progressLine() const
{
    if (!m_lineMessage.isEmpty())
        return m_lineMessage;
    const QList<int> rows = convertibleRows();
    if (rows.isEmpty())
        return QString();
    qint64 total = 0;
    int known = 0;
    for (const int row : rows) {
        const qint64 size = estimatedOutputSize(m_jobs.at(row).path, rowPresetIndex(row));
        if (size >= 0) {
            total += size;
            ++known;
        }
    }
    const int count = int(rows.size());
    QString text;
    if (known == 0)
        text = m_looks->idle() ? tr("The output size cannot be estimated")
                               : tr("Estimating the output size...");
    else if (known < count)
        text = tr("About %1 to write for %2 of %3 files")
                   .arg(FormatFileSize(total))
                   .arg(known)
                   .arg(count);
    else
        text = tr("About %1 to write").arg(FormatFileSize(total));
    const QString folder = AbsoluteFolderPath(edOutputDir->text());
    const QStorageInfo storage(folder);
    if (!isExistingFolder(folder) || !storage.isValid())
        return text + QStringLiteral(" \u00b7 ") + tr("the output folder does not exist");
    const qint64 free = storage.bytesAvailable();
    text +=
        QStringLiteral(" \u00b7 ") + tr("%1 free in the output folder").arg(FormatFileSize(free));
    if (known > 0 && total > free)
        text += QStringLiteral(" \u00b7 ") + tr("not enough space");
    return text;
}

QString MainWindow::rowToolTip(int row) const
{
    if (!m_jobs.isRow(row))
        return QString();
    const JobRow& job = m_jobs.at(row);
    const QString& path = job.path;
    QStringList lines{VisibleText(path)};
    const MediaInfo* info = m_looks->find(path);
    if (!info) {
        lines << tr("Looking at the file...");
    } else if (!info->probed) {
        lines << tr("The file could not be looked at (%1)").arg(info->error);
    } else {
        QStringList shape;
        shape << (info->durationSeconds > 0 ? tr("Length %1").arg(lengthText(info->durationSeconds))
                                            : tr("Length unknown"));
        if (const MediaStream* video = info->firstVideo()) {
            const bool turned = video->rotation == 90 || video->rotation == 270;
            shape << QStringLiteral("%1 \u00d7 %2")
                         .arg(turned ? video->height : video->width)
                         .arg(turned ? video->width : video->height);
            if (video->frameRate > 0)
                shape << tr("%1 fps").arg(
                    QLocale()
                        .toString(video->frameRate, 'f', 2)
                        .remove(QRegularExpression(QStringLiteral("[.,]?0+$"))));
        }
        lines << shape.join(QStringLiteral(" \u00b7 "));
        lines << tr("Tracks: %1").arg(tracksText(*info));
    }
    // A failed row's whole reason, however narrow its cell.
    if (job.state == RowState::Failed)
        lines << VisibleText(job.status);
    // How the batch converts the file (what is copied, what is re-encoded): the batch's own
    // plan once it has made one, else the plan the row's preset and the settings give now.
    QString plan = job.plan;
    if (plan.isEmpty() && info && info->probed)
        plan =
            PlanForSource(rowPresetIndex(row), path, *info, copyStreamsThatPlay(), audioChoices())
                .summary();
    if (!plan.isEmpty())
        lines << plan;
    // What the published file holds, as read back from it.
    const QString& holds = job.holds;
    if (!holds.isEmpty())
        //: What the converted file holds, as read back from it.
        lines << tr("Holds: %1").arg(holds);
    const qint64 estimate = estimatedOutputSize(path, rowPresetIndex(row));
    if (estimate >= 0)
        lines << tr("Estimated output: about %1").arg(FormatFileSize(estimate));
    const QString& output = job.output;
    if (!output.isEmpty()) {
        const qint64 size = FileSize64(output);
        lines << (size >= 0
                      ? tr("Converted to %1 (%2)").arg(VisibleText(output), FormatFileSize(size))
                      : tr("Converted to %1 (no longer there)").arg(VisibleText(output)));
    }
    return lines.join(QLatin1Char('\n'));
}
