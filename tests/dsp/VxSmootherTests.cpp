/*
 * Checks the smoothing helpers against golden numbers: VxSmoother's one-pole coefficients and
 * channel-0 output, VxThresh's two-level switch, VxSlide's separate rise and fall rates,
 * VxDynSmoother's coefficient and stage state, and VxMath's log curve. Setter rules, such as
 * ignoring a non-finite time, show up as coefficients read back unchanged.
 */
#include <gtest/gtest.h>

#include "dsp/VxSlide.h"
#include "dsp/VxSmoother.h"

#include <vector>

namespace
{
    juce::dsp::ProcessSpec specAt (double rate) { return { rate, 512, 2 }; }
}

TEST (VxSmoother, CoefficientsFollowTimeAndRate)
{
    VxSmoother s;
    s.prepare (specAt (48000.0));
    // Until the owner sets a time, the 44.1 kHz 5 ms coefficients stay.
    EXPECT_FLOAT_EQ (s.getCoefA(), 0.97190696f);
    s.setSmthTimeSec (0.001f);
    // The pair sums to one, so a held input settles at that input; both values equal exp(-2π/48)
    // and its complement, 48 being the samples in 1 ms at 48 kHz.
    EXPECT_NEAR (s.getCoefA(), 0.87730f, 1.0e-5f);
    EXPECT_NEAR (s.getCoefB(), 0.12270f, 1.0e-5f);
    EXPECT_TRUE (s.isActive());

    // One microsecond, under one sample at this rate, switches smoothing off just as zero does;
    // each pass sets 1 ms first so it starts from active.
    for (float off : { 0.0f, 0.000001f })
    {
        s.setSmthTimeSec (0.001f);
        s.setSmthTimeSec (off);
        EXPECT_FALSE (s.isActive()) << off;
    }

    s.setSmthTimeSec (0.001f);
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        s.setSmthTimeSec (bad);
        EXPECT_NEAR (s.getCoefA(), 0.87730f, 1.0e-5f) << "a non-finite time keeps the old one";
    }
}

TEST (VxSmoother, SmoothsChannelZeroAndSnapsTinyStateToZero)
{
    VxSmoother s;
    s.prepare (specAt (48000.0));
    s.setSmthTimeSec (0.001f);

    std::vector<float> ch0 (64, 1.0f), ch1 (64, 1.0f);
    float* chans[] = { ch0.data(), ch1.data() };
    juce::dsp::AudioBlock<float> block (chans, 2, 64);
    s.process (block, 64);
    // From state 0 the first output is coefB·1 + coefA·0 = coefB; the next check follows y[n] =
    // coefB·x + coefA·y[n-1].
    EXPECT_NEAR (ch0[0], 0.12270f, 1.0e-5f);
    EXPECT_FLOAT_EQ (ch0[1], s.getCoefB() + s.getCoefA() * ch0[0]);
    EXPECT_FLOAT_EQ (ch1[0], 1.0f) << "channel 1 untouched";

    // A decaying input ends at exact zero.
    std::vector<float> zeros (4096, 0.0f);
    float* z[] = { zeros.data() };
    juce::dsp::AudioBlock<float> quiet (z, 1, zeros.size());
    s.process (quiet, (int) zeros.size());
    // Exact equality: a tiny remainder must be flushed to zero, not left decaying.
    EXPECT_EQ (s.getState(), 0.0f);
}

TEST (VxThresh, HysteresisSwitch)
{
    VxThresh t;
    const float inputs[] = { 0.3f, 0.6f, 0.3f, 0.1f, 0.3f };
    // Low 0.1, high 0.5: 0.6 turns on, 0.3 between the levels keeps the last state, and 0.1, equal
    // to low, turns off.
    const float expected[] = { 0, 1, 1, 0, 0 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (t.process (inputs[i], 0.1f, 0.5f), expected[i]) << i;

    VxThresh inverted;
    EXPECT_EQ (inverted.process (0.3f, 0.5f, 0.2f), 1.0f) << "high <= low turns on from off";
}

TEST (VxSlide, RiseAndFallCoefficients)
{
    vx::vxdsp::VxSlide<float> s;
    s.prepare (specAt (48000.0));
    s.setSlideUp (0.05f);
    s.setSlideDown (0.0f);
    // 50 ms at 48 kHz is 2400 samples, giving 1/2400; a zero fall time is held at a 10-sample
    // floor, 1/10, which NaN leaves in place.
    EXPECT_FLOAT_EQ (s.getUpCoefficient(), 1.0f / 2400.0f);
    EXPECT_FLOAT_EQ (s.getDownCoefficient(), 0.1f) << "shorter than 10 samples";
    s.setSlideDown (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (s.getDownCoefficient(), 0.1f);

    float data[2] = { 1.0f, 1.0f };
    float* chans[] = { data };
    juce::dsp::AudioBlock<float> block (chans, 1, 2);
    s.processBlock (block, 2);
    EXPECT_FLOAT_EQ (data[0], 1.0f / 2400.0f);

    s.setState (5.0e-9f, 0);
    float z[1] = { 5.0e-9f };
    float* zc[] = { z };
    juce::dsp::AudioBlock<float> equal (zc, 1, 1);
    s.processBlock (equal, 1);
    EXPECT_EQ (s.getState (0), 0.0f) << "within 1e-8 snaps to zero";
}

TEST (VxDynSmoother, CoefficientAndStages)
{
    vx::vxdsp::VxDynSmoother<float> d;
    EXPECT_EQ (d.processSample (1.0f, 0), 0.0f) << "no coefficient before preparation";
    d.calcCoef();
    // The 48 kHz value checked below, times 48000/44100, gives this one, matching a 44.1 kHz rate
    // before prepare.
    EXPECT_NEAR (d.getCoefficient(), 0.00028491f, 1.0e-8f);
    d.prepare (specAt (48000.0));
    EXPECT_NEAR (d.getCoefficient(), 0.00026177f, 1.0e-8f);
    d.prepare (specAt (44100.0));
    d.setBaseFreqHz (9.0f);
    EXPECT_NEAR (d.getCoefficient(), 0.0012815f, 1.0e-7f);
    const float before = d.getCoefficient();
    d.setSens (3.0f);
    EXPECT_EQ (d.getCoefficient(), before);

    d.setState (0.5f, 0);
    d.fixHistDif();
    EXPECT_FLOAT_EQ (d.processSample (0.5f, 1), 0.5f);

    std::array<float, 2> s1 { 0.25f, 0.0f }, s2 { 0.25f, 0.0f };
    float v[4] = { 0.25f, 0.25f, 0.25f, 0.25f };
    float* c[] = { v };
    juce::dsp::AudioBlock<float> block (c, 1, 4);
    // Input equal to both stage states is a fixed point, so neither output nor stages move.
    d.process (block, s1, s2);
    EXPECT_FLOAT_EQ (v[3], 0.25f);
    EXPECT_FLOAT_EQ (s2[0], 0.25f);
}

TEST (VxMath, LogScaledLinGoldenValues)
{
    using vx::vxdsp::VxMath;
    EXPECT_EQ (VxMath::getLogScaledLin (0.0f), 0.0f);
    EXPECT_NEAR (VxMath::getLogScaledLin (0.25f), 0.058671f, 2.0e-6f);
    EXPECT_NEAR (VxMath::getLogScaledLin (0.5f), 0.182744f, 2.0e-6f);
    EXPECT_NEAR (VxMath::getLogScaledLin (0.75f), 0.445094f, 2.0e-6f);
    EXPECT_NEAR (VxMath::getLogScaledLin (1.0f), 0.998960f, 2.0e-6f);
}
