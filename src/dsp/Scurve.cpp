/*
 * Fills the seven 128-point lookup tables that the header's sign-mirroring lookups read, and
 * supplies the double-precision depth curve and the type switch.
 */
#include "dsp/Scurve.h"

#include "dsp/VxCurves.h"

#include <cmath>

namespace
{
    // Smoothstep-like curve 3 x^a - 2 x^b with single-precision powers.
    float sShape (float x, float a, float b) noexcept
    {
        // Both terms meet at the ends: x = 0 gives 0 and x = 1 gives 3 - 2 = 1, so every S curve
        // maps [0, 1] onto [0, 1].
        return 3.0f * std::pow (x, a) - 2.0f * std::pow (x, b);
    }
}

Scurve::Scurve()
{
    const auto n = numPoints;
    sCurve.initialise ([] (float x) { return sShape (x, 2.3f, 3.3f); }, 0.0f, 1.0f, n);
    cubeCurve.initialise ([] (float x) { return x * x * x; }, 0.0f, 1.0f, n);
    quartCurve.initialise ([] (float x) { return x * x * x * x; }, 0.0f, 1.0f, n);
    softSCurve.initialise ([] (float x) { return sShape (x, 1.6f, 2.4f); }, 0.0f, 1.0f, n);
    hardSCurve.initialise ([] (float x) { return sShape (x, 3.2f, 4.8f); }, 0.0f, 1.0f, n);
    expCurve.initialise ([] (float x) { return (float) vx::curves::normalisedPower ((double) x, vx::curves::ln256, vx::curves::oneOver255); },
                         0.0f, 1.0f, n);
    sCurveDouble.initialise ([] (double x) { return 3.0 * std::pow (x, 2.3) - 2.0 * std::pow (x, 3.3); },
                             0.0, 1.0, n);
}

double Scurve::calcModDep (double x) const noexcept
{
    if (x > 0.0)
        return sCurveDouble.processSample (x);
    // Negative depths mirror through the positive half of the table; 0, -0 and NaN fall through
    // unchanged.
    if (x < 0.0)
        return -sCurveDouble.processSample (-x);
    return x;
}

float Scurve::calcModDepSwitch (float x, int type) const noexcept
{
    switch (type)
    {
        case 0: return bend (sCurve, x);
        case 1: return bend (cubeCurve, x);
        case 2: return bend (quartCurve, x);
        case 3: return bend (softSCurve, x);
        case 4: return bend (hardSCurve, x);
        default: return x;
    }
}
