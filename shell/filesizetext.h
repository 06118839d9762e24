// Size texts for the job list: "bytes", "KB", "MB", "GB".
#pragma once

#include <QLocale>
#include <QString>

// `size` (-1 when the file was not found) as "#.## <unit>": GB above 1 GiB, MB above 1 MiB,
// bytes at 1024 or less, KB otherwise. At most two decimals, rounded half away from zero,
// trailing zeros dropped, no digit for a zero integer part, no thousands separator, the
// locale's decimal separator. FormatFileSize(0) is " bytes".
QString FormatFileSize(qint64 size, const QLocale& locale = QLocale());
