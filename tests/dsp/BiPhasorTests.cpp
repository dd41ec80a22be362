/*
 * Tests the four-lane sine and cosine routines and the BiPhasor ramp oscillator. The sine tests
 * check each lane against the standard library and the combined call against the separate ones.
 * The phasor tests run a prepared phasor through `run` and read back its phase ramp. They cover
 * the wrap at the top, running backwards, rate glides, sample rates below 1 kHz, and NaN or huge
 * rates.
 */
#include <gtest/gtest.h>

#include "dsp/BiPhasor.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    // Processes n frames of a zeroed buffer in one call. It can copy the whole buffer into `keep`
    // so other channels can be checked, and it returns channel 0.
    std::vector<float> run (BiPhasor<float>& phasor, int n, int channels = 1, juce::AudioBuffer<float>* keep = nullptr)
    {
        juce::AudioBuffer<float> buffer (channels, n);
        buffer.clear();
        juce::dsp::AudioBlock<float> block (buffer);
        phasor.process (juce::dsp::ProcessContextReplacing<float> (block));
        if (keep != nullptr)
            *keep = buffer;
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + n };
    }
}

TEST (QuadratureSine, VectorSineAndCosineMatchTheLibrary)
{
    double worst = 0.0;
    // Steps of 4 up to 40000 sweep one full turn, and each group of four angles fills the lanes of
    // one call.
    for (int i = 0; i <= 40000; i += 4)
    {
        float in[4], s[4], c[4], s2[4], c2[4];
        for (int l = 0; l < 4; ++l)
            in[l] = juce::MathConstants<float>::twoPi * (float) (i + l) / 40000.0f;

        vxsimd::sincos_ps (in, s, c);
        sin_ps (in, s2);
        cos_ps (in, c2);
        for (int l = 0; l < 4; ++l)
        {
            worst = std::max (worst, std::abs ((double) s[l] - std::sin ((double) in[l])));
            worst = std::max (worst, std::abs ((double) c[l] - std::cos ((double) in[l])));
            // The combined call must give bit-identical results to the separate sine and cosine
            // calls.
            EXPECT_EQ (s[l], s2[l]);
            EXPECT_EQ (c[l], c2[l]);

            // The scalar lane follows the same method.
            float ls, lc;
            vxsimd::sinCosLane (in[l], ls, lc);
            EXPECT_NEAR (ls, s[l], 1.0e-7f);
            EXPECT_NEAR (lc, c[l], 1.0e-7f);
        }
    }
    EXPECT_LT (worst, 2.0e-7);
}

TEST (QuadratureSine, NegativeAndHugeArgumentsStayFinite)
{
    // The two huge arguments are checked only for staying finite and within about ±1, not for
    // accuracy.
    float in[4] { -1.0f, -4.0f, 1.0e12f, -3.0e30f }, s[4], c[4];
    vxsimd::sincos_ps (in, s, c);
    EXPECT_NEAR (s[0], std::sin (-1.0f), 2.0e-7f);
    EXPECT_NEAR (c[1], std::cos (-4.0f), 2.0e-7f);
    for (int l = 0; l < 4; ++l)
    {
        EXPECT_TRUE (std::isfinite (s[l]) && std::abs (s[l]) <= 1.01f);
        EXPECT_TRUE (std::isfinite (c[l]) && std::abs (c[l]) <= 1.01f);
    }
}

TEST (QuadratureSine, CarrierConversionForEveryBlockTail)
{
    // Lengths 1 to 11 leave every remainder from 0 to 3 beyond whole groups of four, so each
    // leftover length is exercised.
    for (int n = 1; n <= 11; ++n)
    {
        std::vector<float> phases ((size_t) n), cosines ((size_t) n);
        for (int i = 0; i < n; ++i)
            phases[(size_t) i] = (float) i / 11.0f;
        const auto original = phases;

        // The phases, in turns, are overwritten in place with their sines, and the cosines go to
        // the second array.
        vxsimd::phaseToCarrier (phases.data(), cosines.data(), n);
        for (int i = 0; i < n; ++i)
        {
            const double a = 6.2831855 * (double) original[(size_t) i];
            EXPECT_NEAR (phases[(size_t) i], std::sin (a), 3.0e-7) << n << " " << i;
            EXPECT_NEAR (cosines[(size_t) i], std::cos (a), 3.0e-7) << n << " " << i;
        }
    }
}

TEST (BiPhasor, ForwardRampWithExactOneKept)
{
    BiPhasor<float> phasor;
    phasor.setRate (250.0f); // no ramp steps yet: taken at once
    phasor.prepare (1000.0);
    phasor.reset();

    const auto out = run (phasor, 6);
    // At 250 Hz and 1 kHz each sample adds 0.25. The fifth value reaches exactly 1 and is output
    // as 1; only the next step wraps, from 1.25 to 0.25.
    const float expected[] { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.25f };
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (out[(size_t) i], expected[i]) << i;
}

TEST (BiPhasor, NegativeRateRunsBackwards)
{
    BiPhasor<float> phasor;
    phasor.prepare (48000.0);
    phasor.setRate (-480.0f); // the ramp runs from 0 to 480 Hz first
    phasor.rateRamp.setCurrentAndTargetValue (480.0f);
    EXPECT_TRUE (phasor.reverse);

    const auto out = run (phasor, 4);
    // Running backwards from 0 at 480 Hz and 48 kHz subtracts 0.01 per sample, so the second value
    // wraps to 0.99.
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_NEAR (out[1], 0.99f, 1.0e-6f);
    EXPECT_NEAR (out[2], 0.98f, 1.0e-6f);
    EXPECT_LT (out[3], out[2]);
}

TEST (BiPhasor, RateGlidesAndLowRatesCountAsOneKilohertz)
{
    BiPhasor<float> phasor;
    phasor.prepare (48000.0); // 480 ramp steps
    phasor.setRate (4800.0f);
    EXPECT_TRUE (phasor.rateRamp.isSmoothing());

    juce::AudioBuffer<float> both;
    const auto out = run (phasor, 480, 2, &both);
    // The first increment comes after one ramp step: 4800 Hz over 480 steps is 10 Hz, which gives
    // 10/48000.
    EXPECT_NEAR (out[1] - out[0], 10.0f / 48000.0f, 1.0e-7f);
    EXPECT_FALSE (phasor.rateRamp.isSmoothing());
    for (int i = 0; i < 480; ++i)
        EXPECT_EQ (both.getSample (1, i), both.getSample (0, i));

    BiPhasor<float> slow;
    slow.prepare (500.0);
    // A 500 Hz sample rate yields the step size of a 1000 Hz rate.
    EXPECT_FLOAT_EQ (slow.inverseRate, 1.0f / 1000.0f);
}

TEST (BiPhasor, WrapAndNonFiniteRates)
{
    struct Case { float in, out; };
    // Whole numbers above zero map to 1 rather than 0, while -1 maps to 0.
    for (const auto& c : { Case { 1.0f, 1.0f }, Case { 1.25f, 0.25f }, Case { 3.0f, 1.0f }, Case { 3.5f, 0.5f },
                           Case { -0.25f, 0.75f }, Case { -1.0f, 0.0f }, Case { -2.75f, 0.25f } })
        EXPECT_FLOAT_EQ (BiPhasor<float>::wrap (c.in), c.out) << c.in;

    EXPECT_EQ (BiPhasor<float>::wrap (std::numeric_limits<float>::infinity()), 0.0f);

    BiPhasor<float> phasor;
    phasor.prepare (48000.0);
    phasor.setRate (100.0f);
    // A NaN rate is ignored and the previous rate stays in force.
    phasor.setRate (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (phasor.rate, 100.0f);

    phasor.setRate (3.0e9f); // absurd, yet the phase stays within [0, 1]
    phasor.rateRamp.setCurrentAndTargetValue (3.0e9f);
    for (float v : run (phasor, 64))
        ASSERT_TRUE (v >= 0.0f && v <= 1.0f);
}
