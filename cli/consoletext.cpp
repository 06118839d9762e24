// The command line's printed texts.
#include "consoletext.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>

QString PrintableText(const QString& text)
{
    QString printable = text;
    for (QChar& c : printable) {
        const char16_t u = c.unicode();
        // Tests UTF-16 code units, so surrogate halves (0xD800 and up) pass through and characters
        // outside the BMP stay intact.
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u <= 0x9f))
            c = u'?';
    }
    return printable;
}

QString TimeLeftText(qint64 seconds)
{
    // Zero or negative input is raised to one, so "1 s" is the smallest text.
    seconds = std::max<qint64>(seconds, 1);
    if (seconds < 60)
        return QCoreApplication::translate("CommandLine", "%1 s").arg(seconds);
    // Rounds to the nearest minute: 89 s gives 1 min and 90 s gives 2 min. 3599 s rounds to 60 and
    // so reads "1 h 00 min".
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return QCoreApplication::translate("CommandLine", "%1 min").arg(minutes);
    //: Hours and minutes, e.g. "1 h 05 min".
    return QCoreApplication::translate("CommandLine", "%1 h %2 min")
        .arg(minutes / 60)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString BarText(double fraction, int width)
{
    // NaN or infinity counts as nothing done. Flooring fills the last cell only at 1.0: 0.95 with
    // width 10 gives 9 cells.
    const double clamped = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
    const int done = int(std::floor(clamped * width));
    return QString(done, u'#') + QString(width - done, u'.');
}

namespace {

QString percent(double fraction)
{
    const double clamped = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
    // The share is floored and right-aligned to three characters, so 0.5 prints " 50%" and the
    // columns stay steady.
    return QStringLiteral("%1%").arg(int(std::floor(clamped * 100)), 3);
}

} // namespace

QString ProgressLineText(const ProgressLine& line, int columns)
{
    const QString counter = QStringLiteral("[%1/%2] ").arg(line.fileNumber).arg(line.fileCount);
    const int barWidth = columns >= 100 ? 20 : 10;
    QString rest = QStringLiteral(" [%1] %2")
                       .arg(BarText(line.fileFraction, barWidth), percent(line.fileFraction));
    if (line.batchFractionKnown)
        //: The whole batch's bar and share, after the file's own.
        rest += QStringLiteral(" | ")
                + QCoreApplication::translate("CommandLine", "all [%1] %2")
                      .arg(BarText(line.batchFraction, barWidth), percent(line.batchFraction));
    if (line.paused)
        rest += QStringLiteral(" | ") + QCoreApplication::translate("CommandLine", "Paused");
    else if (line.secondsLeft)
        rest += QStringLiteral(" | ")
                + QCoreApplication::translate("CommandLine", "%1 left")
                      .arg(TimeLeftText(*line.secondsLeft));

    QString name = PrintableText(line.name);
    // Room left for the name once the fixed parts are set. Below 4, the name is dropped and the
    // line is cut to `columns`, clamped so a negative width yields empty.
    const int room = columns - int(counter.size()) - int(rest.size());
    if (room < 4)
        return (counter + rest).left(std::max(columns, 0));
    // A long name is cut to exactly `room`: with room 10, a 15-character name keeps 7 characters
    // plus "...".
    if (name.size() > room)
        name = name.left(room - 3) + QStringLiteral("...");
    return counter + name + rest;
}
