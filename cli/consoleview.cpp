// Printing a batch: the terminal line, plain lines and JSON events.
#include "consoleview.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "batch.h"
#include "batchprogress.h"
#include "consoletext.h"
#include "presets.h"
#include "rowoutcome.h"

namespace {

// JSON progress events come at most this often; scripts want a pulse, not a flood.
constexpr qint64 JsonProgressEveryMs = 1000;

QString outcomeName(RowEndKind kind)
{
    switch (kind) {
    case RowEndKind::Converted:
        return QStringLiteral("converted");
    case RowEndKind::Failed:
        return QStringLiteral("failed");
    case RowEndKind::Stopped:
        break;
    }
    return QStringLiteral("stopped");
}

double rounded(double fraction)
{
    if (!std::isfinite(fraction))
        return 0;
    return std::round(std::clamp(fraction, 0.0, 1.0) * 1000) / 1000;
}

} // namespace

ConsoleView::ConsoleView(ConsoleOptions options, std::FILE* out, std::FILE* err)
    : m_options(std::move(options)), m_out(out), m_err(err)
{
    m_summary.outputFolder = m_options.outputFolder;
    QList<JobRow> rows;
    rows.reserve(m_options.files.size());
    for (const QString& file : m_options.files) {
        JobRow row;
        row.path = file;
        row.included = true;
        row.preset = m_options.preset;
        rows.append(row);
    }
    m_jobs.append(std::move(rows));
}

int ConsoleView::rowCount() const
{
    return m_jobs.size();
}
QString ConsoleView::rowCaption(int row) const
{
    return m_jobs.at(row).path;
}
QString ConsoleView::outputFolderText() const { return m_options.outputFolder; }
int ConsoleView::presetIndex() const { return m_options.preset; }
bool ConsoleView::shutdownWhenDone() const { return m_options.powerOff; }
bool ConsoleView::soundWhenDone() const { return m_options.sound; }

void ConsoleView::showWarning(const QString& text)
{
    clearLine();
    printLine(m_err, QStringLiteral("quelmora: ") + PrintableText(text));
}

// A row's start and end are printed from rowStarted and rowEnded, with their numbers.
void ConsoleView::setRowStatus(int row, const QString& status)
{
    m_jobs.setStatus(row, status);
}

void ConsoleView::setProgressMaximum(int maximum)
{
    m_maximum = maximum;
}

void ConsoleView::setProgressPosition(int position)
{
    m_position = position;
    if (m_row < 0 || position == 0)
        return;  // the bar's reset between rows is no progress
    drawLine();
}

void ConsoleView::batchStarted(int)
{ }

void ConsoleView::rowStarted(int row, int fileNumber, int fileCount)
{
    fileStarted(row, fileNumber, fileCount);
}

void ConsoleView::batchProgressChanged(const BatchProgress& progress)
{
    m_batchFraction = progress.fraction;
    m_batchFractionKnown = progress.fractionKnown;
    m_secondsLeft = progress.secondsLeft;
    progressChanged();
}

// The plan is told as the file starts (a "file_planned" event in JSON, a line on a terminal);
// what the file holds goes with its end. Plain output stays a line per file.
void ConsoleView::rowContents(int row, const QString& plan, const QString& holds)
{
    m_jobs.setContents(row, plan, holds);
    if (!holds.isEmpty())
        return;
    if (m_options.style == ConsoleStyle::Json) {
        printJson({{QStringLiteral("event"), QStringLiteral("file_planned")},
                   {QStringLiteral("file"), row + 1},
                   {QStringLiteral("path"), rowCaption(row)},
                   {QStringLiteral("plan"), plan}});
        return;
    }
    if (m_options.style != ConsoleStyle::Terminal)
        return;
    clearLine();
    printLine(m_out, QStringLiteral("[%1/%2] %3: %4")
                         .arg(row + 1)
                         .arg(rowCount())
                         .arg(PrintableText(rowCaption(row)), PrintableText(plan)));
    drawLine();
}

void ConsoleView::rowEnded(int row, const RowEnd& end)
{
    fileEnded(row, end);
}

void ConsoleView::batchEnded(const BatchSummary& summary)
{
    endBatch(summary);
}

bool ConsoleView::confirmPowerOff()
{
    // Asked for on the command line: nobody is there to confirm.
    if (m_options.style != ConsoleStyle::Json)
        printLine(m_out, QCoreApplication::translate("CommandLine", "Powering the computer off."));
    return m_options.powerOff;
}

// Said on the error stream whatever the style, and as an event to scripts reading JSON.
void ConsoleView::powerOffFailed(const QString& reason)
{
    if (m_options.style == ConsoleStyle::Json)
        printJson({{QStringLiteral("event"), QStringLiteral("power_off_failed")},
                   {QStringLiteral("reason"), reason}});
    printLine(m_err, QCoreApplication::translate("CommandLine",
                                                 "quelmora: the computer was not powered off: %1")
                         .arg(PrintableText(reason)));
}

// Paused and resumed: the live line says so, scripts get an event, a log gets a line.
void ConsoleView::batchPaused(bool paused)
{
    m_paused = paused;
    switch (m_options.style) {
    case ConsoleStyle::Json:
        printJson({{QStringLiteral("event"),
                    paused ? QStringLiteral("paused") : QStringLiteral("resumed")}});
        break;
    case ConsoleStyle::Plain:
        printLine(m_out, paused ? QCoreApplication::translate("CommandLine", "Paused")
                                : QCoreApplication::translate("CommandLine", "Resumed"));
        break;
    case ConsoleStyle::Terminal:
        drawLine();
        break;
    }
}

void ConsoleView::announce()
{
    if (m_options.style == ConsoleStyle::Json) {
        printJson({{QStringLiteral("event"), QStringLiteral("batch_started")},
                   {QStringLiteral("files"), rowCount()},
                   {QStringLiteral("output_folder"), m_options.outputFolder},
                   {QStringLiteral("preset"), m_options.preset},
                   {QStringLiteral("preset_name"), PresetAt(m_options.preset).displayText}});
        return;
    }
    //: %1 is the output folder, %2 the preset's number, %3 its name.
    const QString line =
        rowCount() == 1 ? QCoreApplication::translate("CommandLine",
                                                      "Converting 1 file into %1 (preset %2: %3)")
                        : QCoreApplication::translate("CommandLine",
                                                      "Converting %n files into %1 (preset %2: %3)",
                                                      nullptr, rowCount());
    printLine(m_out, line.arg(PrintableText(m_options.outputFolder))
                         .arg(m_options.preset)
                         .arg(PresetDisplayTexts().value(m_options.preset)));
}

void ConsoleView::noteSignal(int signal)
{
    if (m_signal == 0)
        m_signal = signal;
    StopBatch(*this);
}

void ConsoleView::fileStarted(int row, int fileNumber, int fileCount)
{
    if (row == m_row)
        return;  // told already
    m_jobs.start(row);
    // A signal that came before the batch began (which clears Stop) still stops it.
    if (m_signal != 0)
        StopBatch(*this);
    m_row = row;
    m_fileNumber = fileNumber;
    m_fileCount = fileCount;
    m_maximum = 0;
    m_position = 0;
    m_running[row] = {fileNumber, 0.0};
    if (m_options.style == ConsoleStyle::Json) {
        printJson({{QStringLiteral("event"), QStringLiteral("file_started")},
                   {QStringLiteral("file"), fileNumber},
                   {QStringLiteral("files"), fileCount},
                   {QStringLiteral("path"), rowCaption(row)}});
        m_lastJsonProgress.invalidate();
    }
    drawLine();
}

void ConsoleView::fileEnded(int row, const RowEnd& end)
{
    // A row ends once: an end told again is not printed again.
    if (!m_jobs.isRow(row) || m_jobs.at(row).end)
        return;
    m_jobs.start(row);
    m_jobs.finish(row, end);
    const auto running = m_running.find(row);
    const int fileNumber = running != m_running.end() ? running->second.fileNumber
                           : row == m_row             ? m_fileNumber
                                                      : row + 1;
    const int fileCount = row == m_row || running != m_running.end() ? m_fileCount : rowCount();
    if (running != m_running.end())
        m_running.erase(running);
    // Files converting beside it go on: the live line follows the newest of them.
    m_row = m_running.empty() ? -1 : m_running.rbegin()->first;
    const QString& status = end.status;
    const QString& outputPath = end.outputPath;

    if (m_options.style == ConsoleStyle::Json) {
        QJsonObject event{{QStringLiteral("event"), QStringLiteral("file_ended")},
                          {QStringLiteral("file"), fileNumber},
                          {QStringLiteral("files"), fileCount},
                          {QStringLiteral("path"), rowCaption(row)},
                          {QStringLiteral("status"), status},
                          {QStringLiteral("result"), outcomeName(end.kind)}};
        event.insert(QStringLiteral("output"),
                     outputPath.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(outputPath));
        if (const QString& holds = m_jobs.at(row).holds; !holds.isEmpty())
            event.insert(QStringLiteral("holds"), holds);
        printJson(event);
        return;
    }
    clearLine();
    QString text = QStringLiteral("[%1/%2] %3: %4")
                       .arg(fileNumber)
                       .arg(fileCount)
                       .arg(PrintableText(rowCaption(row)), PrintableText(ShownStatus(status)));
    if (!outputPath.isEmpty())
        text += QStringLiteral(" -> ") + PrintableText(outputPath);
    if (const QString& holds = m_jobs.at(row).holds;
        m_options.style == ConsoleStyle::Terminal && !holds.isEmpty())
        text += QStringLiteral(" (") + PrintableText(holds) + QLatin1Char(')');
    printLine(m_out, text);
}

void ConsoleView::rowProgressChanged(int row, double fraction)
{
    m_perRow = true;
    if (const auto running = m_running.find(row); running != m_running.end())
        running->second.fraction = fraction;
}

void ConsoleView::progressChanged()
{
    if (m_row < 0)
        return;
    if (m_options.style != ConsoleStyle::Json) {
        drawLine();
        return;
    }
    if (m_lastJsonProgress.isValid() && m_lastJsonProgress.elapsed() < JsonProgressEveryMs)
        return;
    m_lastJsonProgress.start();
    const auto print = [this](int row, int fileNumber, double fileFraction) {
        QJsonObject event{{QStringLiteral("event"), QStringLiteral("progress")},
                          {QStringLiteral("file"), fileNumber},
                          {QStringLiteral("files"), m_fileCount},
                          {QStringLiteral("path"), rowCaption(row)},
                          {QStringLiteral("file_fraction"), rounded(fileFraction)}};
        // No share of the batch is claimed before the lengths it rests on are known.
        if (m_batchFractionKnown)
            event.insert(QStringLiteral("batch_fraction"), rounded(m_batchFraction));
        if (m_secondsLeft)
            event.insert(QStringLiteral("seconds_left"), double(*m_secondsLeft));
        printJson(event);
    };
    // Files converting at the same time: one event for each, in list order.
    if (m_perRow) {
        for (const auto& [row, file] : m_running)
            print(row, file.fileNumber, file.fraction);
        return;
    }
    print(m_row, m_fileNumber, m_maximum > 0 ? double(m_position) / m_maximum : 0);
}

void ConsoleView::finish()
{
    if (m_ended)
        return;
    BatchSummary summary;
    summary.outputFolder = m_options.outputFolder;
    for (int row = 0; row < rowCount(); ++row) {
        const std::optional<RowEnd>& end = m_jobs.at(row).end;
        const RowEndKind kind = end ? end->kind : RowEndKind::Stopped;
        if (kind == RowEndKind::Converted)
            ++summary.converted;
        else if (kind == RowEndKind::Failed)
            ++summary.failed;
        else
            ++summary.stopped;
    }
    endBatch(summary);
}

void ConsoleView::endBatch(const BatchSummary& summary)
{
    if (m_ended)
        return;
    m_ended = true;
    m_paused = false;  // a pause ends with its batch
    m_summary = summary;
    m_row = -1;
    m_running.clear();
    if (m_options.style == ConsoleStyle::Json) {
        printJson({{QStringLiteral("event"), QStringLiteral("batch_ended")},
                   {QStringLiteral("converted"), summary.converted},
                   {QStringLiteral("failed"), summary.failed},
                   {QStringLiteral("stopped"), summary.stopped},
                   {QStringLiteral("output_folder"), summary.outputFolder}});
        return;
    }
    clearLine();
    //: The batch's end: the numbers of files converted, failed and stopped.
    const QString line =
        m_signal != 0
            ? QCoreApplication::translate("CommandLine",
                                          "%1 converted, %2 failed, %3 stopped (interrupted)")
            : QCoreApplication::translate("CommandLine", "%1 converted, %2 failed, %3 stopped");
    printLine(m_out, line.arg(summary.converted).arg(summary.failed).arg(summary.stopped));
}

int ConsoleView::exitStatus() const
{
    if (m_signal == 2 /* SIGINT */)
        return 130;
    if (m_outputLost)
        return 1;
    return m_summary.converted == rowCount() && rowCount() > 0 ? 0 : 1;
}

void ConsoleView::drawLine()
{
    if (m_options.style != ConsoleStyle::Terminal || m_row < 0)
        return;
    ProgressLine line;
    line.fileNumber = m_fileNumber;
    line.fileCount = m_fileCount;
    line.name = QFileInfo(rowCaption(m_row)).fileName();
    line.fileFraction = m_maximum > 0 ? double(m_position) / m_maximum : 0;
    if (m_perRow && !m_running.empty()) {
        // Files converting at the same time: their names, and the share of the first.
        QStringList names;
        for (const auto& [row, file] : m_running)
            names << QFileInfo(rowCaption(row)).fileName();
        line.name = names.join(QStringLiteral(", "));
        line.fileFraction = m_running.begin()->second.fraction;
    }
    line.batchFraction = m_batchFraction;
    line.batchFractionKnown = m_batchFractionKnown;
    line.secondsLeft = m_secondsLeft;
    line.paused = m_paused;
    // Carriage return, the line, then "erase to the end of the line".
    const QByteArray text = "\r" + ProgressLineText(line, m_options.columns - 1).toLocal8Bit() + "\x1b[K";
    std::fwrite(text.constData(), 1, size_t(text.size()), m_out);
    flushed(m_out);
    m_lineShown = true;
}

void ConsoleView::clearLine()
{
    if (!m_lineShown)
        return;
    std::fputs("\r\x1b[K", m_out);
    flushed(m_out);
    m_lineShown = false;
}

void ConsoleView::printLine(std::FILE* stream, const QString& text)
{
    if (stream == m_err)
        clearLine();
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    flushed(stream);
}

void ConsoleView::printJson(const QJsonObject& object)
{
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
    flushed(m_out);
}

// A line that cannot be written is lost for good: the run says so once, on the error stream,
// and ends with an error. A reader that has gone away (a closed pipe) ends the run as Stop
// does: no one is left to see the files' outcomes.
void ConsoleView::flushed(std::FILE* stream)
{
    if (std::fflush(stream) == 0 && !std::ferror(stream))
        return;
    const int error = errno;
    if (stream != m_out || m_outputLost)
        return;
    m_outputLost = true;
    const QByteArray text =
        "quelmora: cannot write the output: " + QByteArray(std::strerror(error)) + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), m_err);
    std::fflush(m_err);
    if (error == EPIPE)
        noteSignal(SIGPIPE);
}
