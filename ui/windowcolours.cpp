/*
 * Colours are derived by mixing between palette roles and testing each candidate by the contrast
 * ratio of relative luminance. ContrastingMix walks from the background toward a target in steps
 * of one hundredth and takes the first that reaches the wanted ratio. The progress wash instead
 * walks down from a 35% share of the highlight. The settings page and strip colours are chosen by
 * the dark or light test on Window and WindowText.
 */
#include "windowcolours.h"

#include <algorithm>
#include <cmath>

#include <QPalette>

namespace {

double channel(double value)
{
    // An sRGB channel from 0 to 1 is turned into linear light: a straight segment near black, a
    // 2.4 power curve above it.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
           + 0.0722 * channel(colour.blueF());
}

QColor mix(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 added to both sides keeps the ratio finite: white against black gives 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ContrastingMix(const QColor& background, const QColor& toward, double ratio)
{
    // When even step 100, which is toward itself, misses the ratio, toward is still returned,
    // below that ratio.
    for (int step = 1; step <= 100; ++step) {
        const QColor colour = mix(background, toward, step / 100.0);
        if (ContrastRatio(colour, background) >= ratio)
            return colour;
    }
    return toward;
}

QColor GridLineColour(const QPalette& palette)
{
    return ContrastingMix(palette.color(QPalette::Base), palette.color(QPalette::Text), 3.0);
}

QColor ProgressWashColour(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    // Shares 35, 30 and so on down to 5 are tried; when none keeps the text at 4.5:1, the plain
    // base is returned and no wash shows.
    for (int share = 35; share > 0; share -= 5) {
        const QColor colour = mix(base, palette.color(QPalette::Highlight), share / 100.0);
        if (ContrastRatio(palette.color(QPalette::Text), colour) >= 4.5)
            return colour;
    }
    return base;
}

QColor ProgressBarColour(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor colour = ContrastingMix(base, palette.color(QPalette::Highlight), 3.0);
    // When the highlight cannot reach 3:1 against the base even at full strength, the bar falls
    // back to a mix toward the text colour.
    return ContrastRatio(colour, base) >= 3.0
               ? colour
               : ContrastingMix(base, palette.color(QPalette::Text), 3.0);
}

QColor HintTextColour(const QPalette& palette)
{
    return ContrastingMix(palette.color(QPalette::Base), palette.color(QPalette::Text), 4.5);
}

bool IsDarkPalette(const QPalette& palette)
{
    // This compares HSL lightness, not the luminance used for contrast.
    return palette.color(QPalette::Window).lightnessF()
           < palette.color(QPalette::WindowText).lightnessF();
}

QColor PageColour(const QPalette& palette)
{
    return IsDarkPalette(palette) ? palette.color(QPalette::Base) : QColor(Qt::white);
}

QColor StripColour(const QPalette& palette)
{
    if (!IsDarkPalette(palette))
        return QColor(248, 248, 248);
    // Each channel lies halfway between base and window.
    return mix(palette.color(QPalette::Base), palette.color(QPalette::Window), 0.5);
}

QColor TagLineColour()
{
    return QColor(180, 180, 180);
}

QColor WebAddressColour()
{
    // A shade darker than the first design's RGB(70, 109, 213), which read at 4.45:1 on the
    // banner's light field.
    return QColor(52, 88, 196);
}
