/*
 * Chooses readable colours by comparing luminances. Each chooser first flattens a see-through
 * background with shownOver(), because contrastRatio() ignores alpha, then tests candidates
 * against the 4.5:1 threshold.
 */
#include "frame/theme/Contrast.h"

#include <algorithm>
#include <cmath>

namespace theme {

namespace {

const QColor darkText(0x21, 0x21, 0x21);
constexpr double readableText = 4.5;

} // namespace

double relativeLuminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor textOn(const QColor &background, const QColor &under)
{
    const QColor shown = shownOver(background, under);
    // Pure red has luminance 0.2126: white gives 1.05/0.2626 = 4.00, the dark text 4.03 and black
    // 0.2626/0.05 = 5.25, so red ends with black.
    const QColor best = contrastRatio(darkText, shown) > contrastRatio(Qt::white, shown) ? darkText : QColor(Qt::white);
    // On a middle tone (a pure red) neither reaches 4.5:1; black always
    // does where white does not.
    if (contrastRatio(best, shown) < readableText && contrastRatio(Qt::black, shown) > contrastRatio(best, shown))
        return QColor(Qt::black);
    return best;
}

QColor quietTextOn(const QColor &background, const QColor &under)
{
    const QColor shown = shownOver(background, under);
    const QColor full = textOn(shown);
    const QColor quiet = full == QColor(Qt::white) ? QColor(255, 255, 255, 220) : QColor(0x61, 0x61, 0x61);
    // The quiet white is translucent, so it is laid over the fill before it is measured.
    return contrastRatio(shownOver(quiet, shown), shown) >= readableText ? quiet : full;
}

QColor inkOn(const QColor &colour, const QColor &under)
{
    const QColor background = shownOver(under);
    QColor ink = colour.toRgb();
    ink.setAlpha(255);
    // Darker by steps of its own hue; black at worst, which reads on any
    // light background.
    for (int step = 0; step < 40 && contrastRatio(ink, background) < readableText; ++step)
        ink = QColor::fromRgbF(ink.redF() * 0.9f, ink.greenF() * 0.9f, ink.blueF() * 0.9f);
    if (contrastRatio(ink, background) < readableText)
        return textOn(background);
    return ink;
}

QColor blend(const QColor &colour, double opacity, const QColor &under)
{
    const QColor top = colour.toRgb();
    const QColor bottom = under.toRgb();
    const auto mix = [opacity](double a, double b) { return float(a * opacity + b * (1 - opacity)); };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                            mix(top.blueF(), bottom.blueF()));
}

QColor shownOver(const QColor &colour, const QColor &under)
{
    const QColor rgb = colour.toRgb();
    if (rgb.alpha() == 255)
        return rgb;
    // The recursion ends: the inner call falls back on opaque white as its own `under`.
    return blend(rgb, rgb.alphaF(), shownOver(under));
}

} // namespace theme
