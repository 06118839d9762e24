// The look the two windows share: their fonts and their pictures.
#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QFrame;
class QRect;
class QWidget;

// `designFamily` at `pointSize` when it is installed; otherwise the nearest sans font at the
// same size (the fonts the windows were designed with are rarely installed on Linux).
QFont WindowFont(const QString& designFamily, int pointSize);

// One of the program's pictures (":/artwork/<name>.svg") drawn at `size` logical pixels,
// sharp at the screen's pixel ratio `devicePixelRatio`. A null pixmap when the picture or
// the SVG image plugin is missing; the window then just shows no picture.
QPixmap ArtworkPixmap(const QString& name, const QSize& size, qreal devicePixelRatio = 1.0);

// The window icon, which is also the desktop icon.
QIcon ProgramIcon();

// The size of top-level `window` with its frame. Until a window manager has framed it the
// frame is not known and is estimated: the same decorations as `framedLike` when given,
// else a usual title bar and border.
QSize OuterSize(const QWidget* window, const QWidget* framedLike = nullptr);

// A sunken horizontal separator line named `name` at `geometry` inside `parent`.
QFrame* MakeBevel(QWidget* parent, const char* name, const QRect& geometry);
