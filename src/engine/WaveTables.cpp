/*
 * Builds the hundred position-warp tables once, at construction. Each shape is a function on 0..1
 * that the JUCE lookup table samples at 128 points and stores at tables[k / 10][k % 10], so read
 * (k, x) interpolates shape k. Shapes 0 to 39 are distinct, and every index above them repeats the
 * identity. The helpers below are the plain curves that the table entries scale, fold and repeat.
 */
#include "engine/WaveTables.h"

#include <cmath>

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
// pi as the single-precision constant the cosine-power shapes were tuned with.
constexpr double piF = (double) juce::MathConstants<float>::pi;

// Folds the second half of the ramp onto the first (0.75 becomes 0.25), so a curve of half (x)
// runs twice per ramp.
double half (double x) noexcept { return x < 0.5 ? x : x - 0.5; }
double twoTri (double x) noexcept { return WaveTables::Tri (2.0 * half (x)); }
} // namespace

double WaveTables::Curve1 (double x) noexcept
{
    // Runs from 0 at x = 0 (root 0.7, u = 0) to 1 at x = 1 (root 0.3, u = 1, u (0.4u + 0.6) = 1).
    // The clamp keeps the root real for larger inputs.
    const double u = (std::sqrt (juce::jmax (0.0, 0.49 - 0.4 * x)) - 0.7) * -2.5;
    return u * (0.4 * u + 0.6);
}

double WaveTables::Curve2 (double x) noexcept
{
    const double u = (std::sqrt (0.4 * x + 0.09) - 0.3) * 2.5;
    return u * (1.4 - 0.4 * u);
}

double WaveTables::SCurve1 (double x) noexcept
{
    constexpr double k = 2.8284271247461903;
    return x < 0.5 ? k * std::pow (x, 2.5) : 1.0 - k * std::pow (1.0 - x, 2.5);
}

double WaveTables::SCurve2 (double x) noexcept
{
    constexpr double k = 0.6830201283771977;
    return x < 0.5 ? k * std::pow (x, 0.45) : 1.0 - k * std::pow (1.0 - x, 0.45);
}

double WaveTables::Tri (double x) noexcept { return x <= 0.5 ? 2.0 * x : 2.0 - 2.0 * x; }

double WaveTables::Fat (double x, int point) noexcept
{
    // Weight 0 at the two end points, 0.5 at their neighbours and 1 elsewhere, so the hump is
    // pulled down at its first and last inner points.
    const double w = (point <= 0 || point >= numPoints - 1) ? 0.0
                   : (point == 1 || point == numPoints - 2) ? 0.5 : 1.0;
    return std::pow (juce::jmax (0.0, std::sin (pi * x)), 1.0 / 2.82) * w;
}

double WaveTables::BW (double x) noexcept
{
    // Gives 0 at x = 0 and x = 1 (0.41 + 0.09 - 0.5) and 1 at x = 0.5 (0.41 + 0.09 + 0.5).
    return 0.41 + 0.09 * std::cos (4.0 * pi * x) - 0.5 * std::cos (2.0 * pi * x);
}

double WaveTables::Htri (double x) noexcept { return 1.0 - 2.0 * std::abs (x - 0.5); }

double WaveTables::backAndForth (double x) noexcept
{
    // Newton steps in single precision, as the shape was tuned.
    float t = (float) x;
    for (int i = 0; i < 5; ++i)
    {
        // Solves for the Bezier parameter t whose x coordinate equals the input, starting from t =
        // x. Inside 0..1 the derivative stays between 0.3 and 1.35.
        const float fx = 0.3f * t + 2.1f * t * t - 1.4f * t * t * t - (float) x;
        const float d = 0.3f + 4.2f * t - 4.2f * t * t;
        if (d != 0.0f)
            t = juce::jlimit (0.0f, 1.0f, t - fx / d);
    }
    const double td = t;
    return 7.0 * td * td * td - 10.5 * td * td + 4.5 * td;
}

WaveTables::WaveTables()
{
    auto init = [this] (int k, std::function<double (double)> f)
    {
        tables[(size_t) k / 10][(size_t) k % 10].initialise (f, 0.0, 1.0, (size_t) numPoints);
    };
    // The table point of an input; the epsilon keeps i/127 from truncating to i - 1.
    auto pointOf = [] (double x) { return (int) (x * (numPoints - 1) + 1.0e-9); };
    // Shapes 27 to 29 read table 16 while they are being sampled, so table 16 must be initialised
    // before them, as the call order below does.
    auto t16 = [this] (double x) { return read (16, x); };
    auto g = [] (double x) { return x <= 0.5 ? x : x - 0.5; };

    init (0, normalUp);
    // Two slopes meet at (0.5, 0.3); shapes 2 to 4 move that knee to 0.1, 0.7 and 0.9.
    init (1, [] (double x) { return x < 0.5 ? 0.6 * x : 1.4 * x - 0.4; });
    init (2, [] (double x) { return x < 0.5 ? 0.2 * x : 1.8 * x - 0.8; });
    init (3, [] (double x) { return x < 0.5 ? 1.4 * x : 0.6 * x + 0.4; });
    init (4, [] (double x) { return x < 0.5 ? 1.8 * x : 0.2 * x + 0.8; });
    // Rises to 0.65 at x = 0.35, falls back to 0.35 at x = 0.65, then rises to 1.
    init (5, [] (double x) { return x < 0.35 ? 1.85714 * x : x < 0.65 ? 1.0 - x : 1.85714 * x - 0.85714; });
    init (6, Curve1);
    init (7, Curve2);
    init (8, SCurve1);
    init (9, SCurve2);
    init (10, backAndForth);
    init (11, [] (double x) { return 0.5 * Tri (x); });
    init (12, Tri);
    init (13, [] (double x) { return 0.5 * std::sin (pi * x); });
    init (14, [] (double x) { return std::sin (pi * x); });
    init (15, [pointOf] (double x) { return 0.5 * Fat (x, pointOf (x)); });
    init (16, [pointOf] (double x) { return Fat (x, pointOf (x)); });
    init (17, [] (double x) { return 0.5 * BW (x); });
    init (18, BW);
    init (19, [] (double x) { return 0.5 * Htri (x); });
    init (20, Htri);
    // From here on, shapes come in threes that run one curve twice per ramp: at half height, at
    // half then full height, and at full height.
    init (21, [] (double x) { return 0.5 * twoTri (x); });
    init (22, [] (double x) { return x < 0.5 ? 0.5 * twoTri (x) : twoTri (x); });
    init (23, twoTri);
    init (24, [] (double x) { return 0.5 * std::sin (2.0 * pi * half (x)); });
    init (25, [] (double x) { return x < 0.5 ? 0.5 * std::sin (2.0 * pi * x) : std::sin (2.0 * pi * (x - 0.5)); });
    init (26, [] (double x) { return std::sin (2.0 * pi * half (x)); });
    init (27, [t16, g] (double x) { return 0.5 * t16 (2.0 * g (x)); });
    init (28, [t16] (double x) { return x <= 0.5 ? 0.5 * t16 (2.0 * x) : t16 (2.0 * (x - 0.5)); });
    init (29, [t16, g] (double x) { return t16 (2.0 * g (x)); });
    init (30, [] (double x) { return 0.5 * BW (2.0 * half (x)); });
    init (31, [] (double x) { return x < 0.5 ? 0.5 * BW (2.0 * x) : BW (2.0 * (x - 0.5)); });
    init (32, [] (double x) { return BW (2.0 * half (x)); });
    init (33, [] (double x) { return 0.5 * (1.0 - 2.0 * std::abs (2.0 * half (x) - 0.5)); });
    init (34, [] (double x) { return x < 0.5 ? 0.5 * (1.0 - 2.0 * std::abs (2.0 * x - 0.5))
                                             : 1.0 - 2.0 * std::abs (2.0 * (x - 0.5) - 0.5); });
    init (35, [] (double x) { return 1.0 - 2.0 * std::abs (2.0 * half (x) - 0.5); });
    const int cosPowers[] = { 2, 4, 8, 16 };
    for (int k = 0; k < 4; ++k)
    {
        const int n = cosPowers[k];
        // Here x is used in radians. piF lies just above pi, so at x = 0 the sine is a tiny
        // negative number that the clamp lifts to 0.
        init (36 + k, [n] (double x) { return juce::jlimit (0.0, 1.0, std::sin (piF * std::pow (std::cos (x), (double) n))); });
    }
    for (int k = numShapes; k < numTables; ++k)
        init (k, normalUp);
}
