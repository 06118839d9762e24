/*
 * Each widget's design geometry is stored with its edges, and on every resize apply recomputes
 * every control from that stored rectangle and the window's growth over the design size. Because
 * each call starts again from the design rectangle, repeated resizes never add up or drift.
 */
#include "windowanchors.h"

#include <algorithm>

#include <QWidget>

void WindowAnchors::add(QWidget* widget, Qt::Edges edges)
{
    // The widget must still be at its design geometry when added, that is, before any apply.
    m_anchors.append({widget, widget->geometry(), edges});
}

void WindowAnchors::apply(QSize size) const
{
    // Growth is clamped at zero, so a window smaller than the design leaves controls at their
    // design places. With a design 600 wide and a window 680 wide, dw is 80.
    const int dw = std::max(0, size.width() - m_design.width());
    const int dh = std::max(0, size.height() - m_design.height());
    for (const Anchor& anchor : m_anchors) {
        QRect r = anchor.design;
        const bool left = anchor.edges.testFlag(Qt::LeftEdge);
        const bool right = anchor.edges.testFlag(Qt::RightEdge);
        const bool top = anchor.edges.testFlag(Qt::TopEdge);
        const bool bottom = anchor.edges.testFlag(Qt::BottomEdge);
        if (right && left)
            r.setWidth(r.width() + dw);
        else if (right)
            r.translate(dw, 0);
        if (bottom && top)
            r.setHeight(r.height() + dh);
        else if (bottom)
            r.translate(0, dh);
        anchor.widget->setGeometry(r);
    }
}
