// The fonts, pictures, separator lines and placement the two windows share.
#include "windowlook.h"

#include <QFontDatabase>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QImageReader>

QFont WindowFont(const QString& designFamily, int pointSize)
{
    // Tahoma and MS Sans Serif are narrow humanist faces; of what Linux desktops carry, these
    // come closest, in this order. The desktop's own sans font is the last resort.
    const QStringList candidates{designFamily,
                                 QStringLiteral("Tahoma"),
                                 QStringLiteral("Microsoft Sans Serif"),
                                 QStringLiteral("Liberation Sans"),
                                 QStringLiteral("Arimo"),
                                 QStringLiteral("Noto Sans"),
                                 QStringLiteral("DejaVu Sans")};
    for (const QString& family : candidates) {
        if (QFontDatabase::hasFamily(family)) {
            QFont font(family, pointSize);
            font.setStyleHint(QFont::SansSerif);
            return font;
        }
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

QPixmap ArtworkPixmap(const QString& name, const QSize& size, qreal devicePixelRatio)
{
    QImageReader reader(QStringLiteral(":/artwork/%1.svg").arg(name));
    reader.setScaledSize(size * devicePixelRatio);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon ProgramIcon()
{
    return QIcon(QStringLiteral(":/artwork/quelmora.svg"));
}

QFrame* MakeBevel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QLatin1String(name));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(geometry);
    return bevel;
}

QSize OuterSize(const QWidget* window, const QWidget* framedLike)
{
    const QSize outer = window->frameGeometry().size();
    if (window->testAttribute(Qt::WA_WState_Created) && outer != window->size())
        return outer;
    if (framedLike)
        return window->size() + (framedLike->frameGeometry().size() - framedLike->size());
    // What most window managers draw: a title bar of about 30 pixels and a thin border.
    return window->size() + QSize(2 * 4, 30 + 4);
}
