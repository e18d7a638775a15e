/*
 * Turns numbers into text for people to read. FigureText writes one value, while AxisLabelFormat
 * picks one format for a whole axis from its range and step.
 */
#include "figure_format.h"

#include <algorithm>
#include <cmath>

QString FigureText(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    }
    const double size = std::fabs(value);
    // Whole numbers keep all their digits. Zero leaves here too, so the logarithm below never sees
    // it.
    if (size < 1e15 && value == std::trunc(value)) {
        return QString::number(value, 'f', 0);
    }
    if (size >= 1e6 || size < 1e-4) {
        return QString::number(value, 'g', 4);
    }
    // Four significant digits: 123.456 has exponent 2 and gets one decimal, "123.5"; 0.01234 has
    // exponent -2 and gets five.
    const int decimals = std::max(0, 3 - static_cast<int>(std::floor(std::log10(size))));
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    return text;
}

QString AxisLabelFormat(double low, double high, int ticks)
{
    const double step = ticks > 1 ? (high - low) / (ticks - 1) : high - low;
    // Written as a negation so that a NaN step is caught as well.
    if (!(step > 0.0) || !std::isfinite(step)) {
        return QStringLiteral("%.0f");
    }
    if (std::max(std::fabs(low), std::fabs(high)) >= 1e12) {
        return QStringLiteral("%.3g");
    }
    // The fewest decimals that write every tick exactly (ticks fall on
    // round steps); where none do, enough to tell two neighbours apart.
    auto whole = [](double v) { return std::fabs(v - std::round(v)) <= 1e-6 * std::max(1.0, std::fabs(v)); };
    double factor = 1.0;
    // A step of 0.25 from 0 fails at factors 1 and 10 and passes at 100, giving "%.2f".
    for (int decimals = 0; decimals <= 6; ++decimals, factor *= 10.0) {
        if (whole(step * factor) && whole(low * factor)) {
            return QStringLiteral("%.%1f").arg(decimals);
        }
    }
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step))) + 1, 0, 6);
    return QStringLiteral("%.%1f").arg(decimals);
}
