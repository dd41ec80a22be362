#pragma once

#include <cmath>

/** The control curves that the DSP blocks, the parameter texts and the shared lookup tables
    all map settings through. One home, so a text shows exactly what the processing uses. */
namespace vx::curves
{
    constexpr double ln6 = 1.791759469228055;
    constexpr double ln20 = 2.995732273553991;
    constexpr double ln124 = 4.8202815656050371;
    constexpr double ln256 = 5.545177444479562;
    constexpr double ln300 = 5.703782474656201;
    constexpr double ln600 = 6.396929655216146;
    constexpr double oneOver19 = 0.05263157894736842;
    constexpr double oneOver123 = 0.008130081300813009;
    constexpr double oneOver255 = 0.00392156862745098;
    constexpr double oneOver299 = 0.0033444816053511705;
    constexpr double oneOver599 = 0.001669449081803005;

    /** [4/4] Padé approximant of exp(a), the same form as juce::dsp::FastMathApproximations::exp. */
    template <typename T>
    constexpr T padeExp (T a) noexcept
    {
        const T num = T (1680) + a * (T (840) + a * (T (180) + a * (T (20) + a)));
        const T den = T (1680) + a * (T (-840) + a * (T (180) + a * (T (-20) + a)));
        return num / den;
    }

    /** (20^x - 1) / 19 over [0, 1] through the Padé exponential. The approximant falls
        short at the top: x = 1 gives 0.99896, not 1, and the texts built on it rely on that. */
    template <typename T>
    constexpr T pow20Curve (T x) noexcept
    {
        return (padeExp (x * T (ln20)) - T (1)) * T (oneOver19);
    }

    /** (base^x - 1) / (base - 1) with the exact exponential in double precision: 0 at 0,
        1 at 1, steeper toward the top for a larger base. */
    inline double normalisedPower (double x, double lnBase, double oneOverBaseMinusOne) noexcept
    {
        return (std::exp (x * lnBase) - 1.0) * oneOverBaseMinusOne;
    }

    /** Length of a linear ramp of the given duration in whole samples (rounded down). */
    inline int rampSteps (double seconds, double sampleRate) noexcept
    {
        return (int) std::floor (seconds * sampleRate);
    }
}
