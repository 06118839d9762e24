// Control and direction characters made visible in names the window shows.
#include "visibletext.h"

namespace {

// These are the marks, embeddings, overrides and isolates that reorder the text around them.
bool changesDirection(char16_t u)
{
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E)
           || (u >= 0x2066 && u <= 0x2069);
}

}  // namespace

QString VisibleText(const QString& text)
{
    QString visible;
    visible.reserve(text.size());
    // The loop walks UTF-16 units, so both halves of a surrogate pair fall through to the last
    // branch and are kept.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // C0 controls map by offset into the control pictures, so a tab, 0x09, becomes U+2409.
        if (u < 0x20)
            visible += QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            visible += QChar(char16_t(0x2421));
        else if ((u >= 0x80 && u <= 0x9F) || u == 0x2028 || u == 0x2029 || changesDirection(u))
            visible += QStringLiteral("<U+%1>").arg(int(u), 4, 16, QLatin1Char('0')).toUpper();
        else
            visible += c;
    }
    return visible;
}
