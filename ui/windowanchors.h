// A window laid out at one size that follows its resizing: each control keeps its distance to
// the edges it is anchored to, and stretches between two opposite ones.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

class WindowAnchors {
public:
    // The size the controls' geometries were laid out for.
    explicit WindowAnchors(QSize designSize) : m_design(designSize) { }

    // Anchors `widget` (at its current geometry, taken as the design one) to `edges`: left
    // and top alone keep it in place; right (or bottom) alone moves it with that edge; both of
    // a pair stretch it.
    void add(QWidget* widget, Qt::Edges edges);
    // Places every control for the window's size `size` (never smaller than the design).
    void apply(QSize size) const;

private:
    struct Anchor {
        QWidget* widget;
        QRect design;
        Qt::Edges edges;
    };
    QSize m_design;
    QList<Anchor> m_anchors;
};
