// The colours the windows choose themselves, each made from the palette it is drawn with, so
// that a dark desktop theme gives a dark window whose lines, bars and texts stay readable:
// texts at least 4.5:1 against what they are drawn on, lines and bars at least 3:1 (the
// contrast ratios of the Web Content Accessibility Guidelines).
#pragma once

#include <QColor>

class QPalette;

// The contrast ratio of two opaque colours, 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The palest mix of `background` toward `toward` that stands at least `ratio`:1 against
// `background`; `toward` itself when no mix does.
QColor ContrastingMix(const QColor& background, const QColor& toward, double ratio);

// The job list's grid lines, on the list's base.
QColor GridLineColour(const QPalette& palette);
// A converting row's status cell shows the share done twice: a light wash of the highlight
// behind the text (which stays readable on it) and a bar along the cell's foot that stands
// out from the list's base. One colour cannot do both on every palette: on a dark one the
// bar's colour is too light for the text on it.
QColor ProgressWashColour(const QPalette& palette);
QColor ProgressBarColour(const QPalette& palette);
// The hint an empty list shows, on the list's base.
QColor HintTextColour(const QPalette& palette);
// A dark palette: its window darker than the text on it.
bool IsDarkPalette(const QPalette& palette);
// The settings dialog's page and its button strip: white and a light grey on a light
// desktop; on a dark one the colour of a text field and a shade toward the window colour.
QColor PageColour(const QPalette& palette);
QColor StripColour(const QPalette& palette);

// The banner is a picture, the same on every desktop: the tag line on its dark field and the
// web address on its light one keep their own colours.
QColor TagLineColour();
QColor WebAddressColour();
