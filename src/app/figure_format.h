#pragma once
#include <QString>

// The one way the program writes the figures a user reads (charts, their
// headers, the brain window, the population and world windows): whole
// numbers as whole numbers, others with four significant digits in plain
// decimals (no exponent between 0.0001 and a million), trailing zeros
// dropped. Files keep every digit; this is for reading only.
QString FigureText(double value);

// The printf-style format of an axis's labels from low to high in ticks
// steps: as many decimals as the step between two ticks needs, and no
// exponent, so that neighbouring labels differ and read alike.
QString AxisLabelFormat(double low, double high, int ticks);
