// Size texts for the job list.
#include "filesizetext.h"

#include <QCoreApplication>

namespace {

// At most this many significant digits of a value take part in its rounding.
constexpr int kSignificantDigits = 18;

// Adds one to the last digit of `digits`, carrying; returns true when the string grew by a
// leading "1".
bool incrementDigits(QString& digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
        digits[i] = u'0';
    }
    digits.prepend(u'1');
    return true;
}

// Keeps the first `keep` digits of `digits` (the point after the first `point` of them),
// rounding half away from zero on the digit that follows.
void roundDigits(QString& digits, qsizetype& point, qsizetype keep)
{
    if (keep < 0 || digits.size() <= keep)
        return;
    const bool up = digits[keep] >= u'5';
    digits.truncate(keep);
    if (up && incrementDigits(digits))
        ++point;
}

// `magnitude` / 2^shift written "#.##" with `decimalPoint`: exact decimal digits (a division by
// a power of two ends after `shift` decimals), rounded to 18 significant digits and then to
// two decimals, trailing zeros and a bare point dropped, no digit for a zero integer part.
QString formatMagnitude(quint64 magnitude, int shift, const QString& decimalPoint)
{
    const quint64 whole = magnitude >> shift;
    QString digits = whole == 0 ? QString() : QString::number(whole);
    qsizetype point = digits.size();
    if (shift > 0) {
        // remainder / 2^shift == remainder * 5^shift / 10^shift; below 2^30 * 5^30 < 2^100.
        unsigned __int128 fraction = magnitude & ((quint64(1) << shift) - 1);
        for (int i = 0; i < shift; ++i)
            fraction *= 5;
        QString fractionDigits(shift, u'0');
        for (int i = shift - 1; i >= 0 && fraction != 0; --i) {
            fractionDigits[i] = QChar(u'0' + int(fraction % 10));
            fraction /= 10;
        }
        digits += fractionDigits;
    }

    qsizetype leadingZeros = 0;
    while (leadingZeros < digits.size() && digits[leadingZeros] == u'0')
        ++leadingZeros;
    roundDigits(digits, point, leadingZeros + kSignificantDigits);
    roundDigits(digits, point, point + 2);
    // Rounding to the significant digits can end the string before the point (a whole number
    // of more than 18 digits); the integer digits it dropped are zeros.
    if (digits.size() < point)
        digits += QString(point - digits.size(), u'0');

    QString integerPart = digits.left(point);
    while (integerPart.startsWith(u'0'))
        integerPart.remove(0, 1);
    QString fractionPart = digits.mid(point);
    while (fractionPart.endsWith(u'0'))
        fractionPart.chop(1);
    return fractionPart.isEmpty() ? integerPart : integerPart + decimalPoint + fractionPart;
}

} // namespace

QString FormatFileSize(qint64 size, const QLocale& locale)
{
    constexpr qint64 kGiB = qint64(1) << 30;
    constexpr qint64 kMiB = qint64(1) << 20;
    int shift = 10;
    //: The units of a file's size, after the number.
    QString unit = QCoreApplication::translate("FileSize", "KB");
    if (size > kGiB) {
        shift = 30;
        unit = QCoreApplication::translate("FileSize", "GB");
    } else if (size > kMiB) {
        shift = 20;
        unit = QCoreApplication::translate("FileSize", "MB");
    } else if (size <= 1024) {
        shift = 0;
        unit = QCoreApplication::translate("FileSize", "bytes");
    }
    // Only the bytes can be negative (-1 for a file that was not found), and they are whole.
    const quint64 magnitude = size < 0 ? quint64(0) - quint64(size) : quint64(size);
    const QString number = formatMagnitude(magnitude, shift, locale.decimalPoint());
    return (size < 0 ? QStringLiteral("-") : QString()) + number + u' ' + unit;
}
