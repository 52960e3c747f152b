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

QColor textOn(const QColor &background)
{
    return contrastRatio(darkText, background) > contrastRatio(Qt::white, background) ? darkText : QColor(Qt::white);
}

QColor inkOn(const QColor &colour, const QColor &background)
{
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

} // namespace theme
