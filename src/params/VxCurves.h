#pragma once

// Small control curves shared by the parameter texts and the DSP blocks.
namespace vx::curves
{
    constexpr double ln20 = 2.9957322735539909;
    constexpr double oneOver19 = 0.052631578947368418;

    // [4/4] Padé approximant of exp(a), the same form as juce::dsp::FastMathApproximations::exp.
    template <typename T>
    constexpr T padeExp (T a) noexcept
    {
        const T num = T (1680) + a * (T (840) + a * (T (180) + a * (T (20) + a)));
        const T den = T (1680) + a * (T (-840) + a * (T (180) + a * (T (-20) + a)));
        return num / den;
    }

    // (20^x - 1) / 19 over [0, 1] through the Padé exponential. The approximant falls
    // short at the top: x = 1 gives 0.99896, not 1, and the texts built on it rely on that.
    template <typename T>
    constexpr T pow20Curve (T x) noexcept
    {
        return (padeExp (x * T (ln20)) - T (1)) * T (oneOver19);
    }
}
