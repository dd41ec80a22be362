#pragma once

#include "dsp/VxCurves.h"

#include <cmath>

/** Mappings from the send buses' normalised settings to what the processing uses. The
    parameter value texts call the same functions, so a host shows what the user hears. */
namespace VxSendFxMapping
{
    template <typename T>
    inline T clampTo (T v, T lo, T hi) noexcept { return v < lo ? lo : (hi < v ? hi : v); }

    /** Logarithmic sweep lo..hi for a position p in 0..1. */
    inline float logSweepHz (float p, float lo, float hi) noexcept
    {
        const auto llo = std::log (lo);
        return std::exp (llo + (std::log (hi) - llo) * p);
    }

    //==== send delay ==============================================================
    constexpr float delayHighPassMinHz = 20.0f, delayHighPassMaxHz = 1500.0f;
    constexpr float delayLowPassMinHz = 200.0f, delayLowPassMaxHz = 20000.0f;
    constexpr float filterPosMin = 0.00001f, filterPosMax = 0.999999f;

    /** Loop high-pass cutoff: 20 Hz .. 1500 Hz. */
    inline float delayHighPassHz (float x) noexcept
    {
        return logSweepHz (clampTo (x, filterPosMin, filterPosMax), delayHighPassMinHz, delayHighPassMaxHz);
    }

    /** Loop low-pass cutoff: 200 Hz .. top (20 kHz, or 0.49 * rate when lower). */
    inline float delayLowPassHz (float x, float topHz = delayLowPassMaxHz) noexcept
    {
        const auto lo = topHz < delayLowPassMinHz ? topHz : delayLowPassMinHz;
        return logSweepHz (clampTo (x, filterPosMin, filterPosMax), lo, topHz);
    }

    /** Free delay time in seconds: 30.13 ms .. 1 s. */
    inline double delayFreeTimeSeconds (double x) noexcept { return vx::curves::padeExp (3.5065579196717236 * (x - 1.0)); }

    constexpr float minDelaySeconds = 0.03f;

    /** Right-channel time factor: 0.67 .. 1.3333, exactly 1 at the centre. */
    inline float delayRightFactor (float o) noexcept
    {
        if (o == 0.5f)
            return 1.0f;
        return 0.67f + clampTo (o, 1.0e-8f, 1.0f) * 0.66333336f;
    }

    /** Delay-time modulation rate: 0.05 Hz .. 20 Hz. */
    inline double delayModRateHz (double x) noexcept
    {
        return 0.05 + 19.95 * vx::curves::normalisedPower (x, vx::curves::ln300, vx::curves::oneOver299);
    }

    /** Loop feedback gain: 0 .. 1.2, never exactly 0. */
    inline float delayFeedbackGain (float x) noexcept
    {
        return x >= 8.333333e-6f ? (1.2f * x < 1.2f ? 1.2f * x : 1.2f) : 0.00001f;
    }

    //==== send reverb =============================================================
    /** The reverb's settings (pre-delay, damping, decay) are kept off the curve ends. */
    inline float reverbSetting (float x) noexcept { return clampTo (x, 0.00001f, 0.999999f); }

    constexpr float reverbHighPassMinHz = 20.0f, reverbHighPassMaxHz = 1300.0f;
    constexpr float reverbLowPassMinHz = 300.0f, reverbLowPassMaxHz = 20000.0f;

    /** Input high-pass: 20 Hz .. 1300 Hz. */
    inline float reverbHighPassHz (float x) noexcept
    {
        const auto f = logSweepHz (clampTo (x, filterPosMin, filterPosMax), reverbHighPassMinHz, reverbHighPassMaxHz);
        return f < 20.0f ? 20.0f : f;
    }

    /** Input low-pass: 300 Hz .. top (20 kHz, or 0.49 * rate when lower). */
    inline float reverbLowPassHz (float x, float topHz = reverbLowPassMaxHz) noexcept
    {
        const auto f = logSweepHz (clampTo (x, filterPosMin, filterPosMax), reverbLowPassMinHz, topHz);
        return f < 20.0f ? 20.0f : f;
    }

    /** Chorus and tank modulation rate: 0.05 Hz .. 5 Hz. */
    inline double reverbModRateHz (double x) noexcept
    {
        return 0.05 + 4.95 * vx::curves::normalisedPower (clampTo (x, 0.0, 1.0), vx::curves::ln300, vx::curves::oneOver299);
    }

    /** Pre-delay in seconds: 0 .. 0.5 s along (20^x - 1) / 19. */
    inline float preDelaySeconds (float x) noexcept
    {
        return static_cast<float> (vx::curves::pow20Curve (static_cast<double> (x))) * 0.5f;
    }

    /** Return gain in dB: -12 .. +12. */
    inline float reverbGainDb (float g) noexcept { return 24.0f * clampTo (g, 0.0f, 1.0f) - 12.0f; }

    //==== both sends ==============================================================
    /** Ducking release in ms: 20.1 .. 1500. */
    inline double duckReleaseMs (float x) noexcept
    {
        const auto curve = static_cast<float> (vx::curves::normalisedPower (static_cast<double> (x), vx::curves::ln124, vx::curves::oneOver123));
        return static_cast<double> (20.1f + 1479.9f * curve);
    }
}
