// The small icon of a file's type.
#include "fileicon.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

namespace {

// Outside a desktop session no icon theme is named; the Adwaita theme that the setup installs
// stands in, and hicolor behind it. Done once, before the first look-up.
void ensureIconTheme()
{
    static bool done = false;  // icons are only looked up on the window's thread
    if (done)
        return;
    done = true;
    // Without a platform theme Qt searches only its own resources: add the usual folders
    // (~/.local/share/icons and each data folder's icons, /usr/share/icons at least).
    QStringList paths = QIcon::themeSearchPaths();
    QStringList wanted = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                   QStringLiteral("icons"),
                                                   QStandardPaths::LocateDirectory);
    wanted.append(QStringLiteral("/usr/share/icons"));
    for (const QString& folder : wanted) {
        if (!paths.contains(folder) && QFileInfo(folder).isDir())
            paths.append(folder);
    }
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

// A sheet of paper with a folded corner, drawn at the sizes a list asks for.
QIcon genericFileIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal unit = size / 16.0;
        const qreal left = 2.5 * unit;
        const qreal right = 13.5 * unit;
        const qreal top = 0.5 * unit;
        const qreal bottom = 15.5 * unit;
        const qreal fold = 4 * unit;
        QPolygonF sheet;
        sheet << QPointF(left, top) << QPointF(right - fold, top) << QPointF(right, top + fold)
              << QPointF(right, bottom) << QPointF(left, bottom);
        painter.setPen(QPen(QColor(0x70, 0x70, 0x70), unit));
        painter.setBrush(Qt::white);
        painter.drawPolygon(sheet);
        QPolygonF corner;
        corner << QPointF(right - fold, top) << QPointF(right - fold, top + fold)
               << QPointF(right, top + fold);
        painter.setBrush(QColor(0xd8, 0xd8, 0xd8));
        painter.drawPolygon(corner);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon FileTypeIcon(const QString& path)
{
    ensureIconTheme();
    // By name only: reading the file could block (a pipe, a slow network share) and would
    // let the contents of a misnamed file decide.
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        if (name.isEmpty())
            continue;
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    return genericFileIcon();
}
