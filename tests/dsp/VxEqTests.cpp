/*
 * Tests a three-band equaliser and a tilt equaliser by feeding them generated signals and either
 * measuring the steady-state gain of a sine or comparing the output with the input sample by
 * sample. Two small harnesses each hold an effect and its rate, prepare it again when the rate
 * changes, and hand over the same settings before every block. Settings are normalised to 0..1:
 * 0.5 gives unity gain, the ends give about ±12 dB, and frequencies follow a logarithmic scale. A
 * parameterised suite runs both effects at every test rate with every signal kind and checks that
 * the output stays finite.
 */
#include <gtest/gtest.h>

#include "dsp/VxEq.h"
#include "dsp/EffectTestSupport.h"

using effecttest::Signal;

namespace
{
    /** Value that maps to hz over [20, 20000]. */
    float valueFor (double hz, double lo = 20.0, double hi = 20000.0)
    {
        // Inverse of the logarithmic frequency mapping: 632.46 Hz gives log(31.62) / log(1000) =
        // 0.5.
        return (float) (std::log (hz / lo) / std::log (hi / lo));
    }

    struct Eq3Harness
    {
        explicit Eq3Harness (double sampleRate = 48000.0) { prepare (sampleRate); }

        void prepare (double newRate)
        {
            rate = newRate;
            eq.prepare (effecttest::spec (rate, 512));
        }

        /** Steady-state gain for a sine, the settings handed over every block. */
        double gainAt (double hz, const EQ3::Params& p)
        {
            // 60 blocks of 512 samples, with the settings applied again before each block through
            // the callback.
            return effecttest::sineGain (eq, hz, rate, 512 * 60, 512, [this, p] { eq.updateParams (p); });
        }

        EQ3 eq;
        double rate = 48000.0;
    };

    struct TiltHarness
    {
        explicit TiltHarness (double sampleRate = 48000.0) { prepare (sampleRate); }

        void prepare (double newRate)
        {
            rate = newRate;
            eq.prepare (effecttest::spec (rate, 512));
        }

        double gainAt (double hz, const TiltEq::Params& p)
        {
            return effecttest::sineGain (eq, hz, rate, 512 * 60, 512, [this, p] { eq.updateParams (p); });
        }

        TiltEq eq;
        double rate = 48000.0;
    };

    // flat is unity gain; top and bottom sit just inside 0..1, so they reach the ends of each
    // mapping without being clamped.
    constexpr float flat = 0.5f;
    constexpr float top = 0.999999f;
    constexpr float bottom = 0.00000001f;
}

TEST (EQ3, GainAndFrequencyMappings)
{
    EXPECT_FLOAT_EQ (vx::eq::gainFactor (0.5f), 1.0f);
    // The gain ends are 10^(-12/20) and 10^(12/20), that is -12 dB and +12 dB.
    EXPECT_NEAR (vx::eq::gainFactor (bottom), 0.2511886f, 1.0e-6f);
    EXPECT_NEAR (vx::eq::gainFactor (top), 3.981062f, 1.0e-4f);
    EXPECT_NEAR (vx::eq::frequency (bottom, 20.0f, 20000.0f), 20.0f, 1.0e-3f);
    // The midpoint of a logarithmic range is the geometric mean: sqrt(20 * 20000) = 632.46 Hz.
    EXPECT_NEAR (vx::eq::frequency (0.5f, 20.0f, 20000.0f), 632.4555f, 1.0e-2f);
    // A value below 0 is clamped to the bottom of the range.
    EXPECT_EQ (vx::eq::frequency (-1.0f, 20.0f, 20000.0f), 20.0f);

    struct RangeCase { double rate; float top; };
    // At 32 kHz the top of the range drops to 15968 Hz, below the 16 kHz Nyquist limit; at 44.1
    // and 96 kHz it stays at 20000 Hz.
    for (const auto& c : { RangeCase { 32000.0, 15968.0f }, RangeCase { 44100.0, 20000.0f }, RangeCase { 96000.0, 20000.0f } })
    {
        EQ3 eq;
        eq.prepare (effecttest::spec (c.rate));
        EXPECT_FLOAT_EQ (eq.getFreqRangeTop(), c.top) << c.rate;
        // The ramp lasts 0.5 ms of samples, for example 24 steps at 48 kHz and 22 at 44.1 kHz.
        EXPECT_EQ (eq.getRampSteps(), (int) std::floor (0.0005 * c.rate));
    }
}

TEST (EQ3, TransparentBeforeAnySettingAtAnyRate)
{
    for (double rate : effecttest::sampleRates)
    {
        EQ3 eq;
        // Preparing at 44.1 kHz first shows that a second prepare still leaves the EQ transparent
        // while no settings have been given.
        eq.prepare (effecttest::spec (44100.0));
        eq.prepare (effecttest::spec (rate));
        auto b = effecttest::makeSignal (Signal::noise, 4096, rate);
        const auto in = b;
        effecttest::runBlocks (eq, b, 512);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                ASSERT_NEAR (b.getSample (ch, i), in.getSample (ch, i), 1.0e-5f) << rate;
        // With no settings given, smoothing never starts.
        EXPECT_EQ (eq.getSmoothingActive(), 0);
    }
}

TEST (EQ3, UnityGainsAreTransparentWhateverTheFrequencies)
{
    Eq3Harness h;
    const EQ3::Params p { flat, 0.1f, flat, 0.7f, flat, 0.95f };
    auto b = effecttest::makeSignal (Signal::noise, 512 * 40, 48000.0);
    const auto in = b;
    effecttest::runBlocks (h.eq, b, 512, [&] { h.eq.updateParams (p); });
    // A single call with settings leaves the smoothing flag at 1.
    EXPECT_EQ (h.eq.getSmoothingActive(), 1);
    // Flat to the rounding noise of single-precision biquads (a 40 Hz shelf amplifies it).
    juce::AudioBuffer<float> diff (1, 512 * 10);
    // Compares ten blocks of channel 1 after the first 30 blocks, once the ramp has settled.
    for (int i = 0; i < diff.getNumSamples(); ++i)
        diff.setSample (0, i, b.getSample (1, 512 * 30 + i) - in.getSample (1, 512 * 30 + i));
    EXPECT_LT (effecttest::rms (diff, 0, 0), 1.0e-4);
    EXPECT_LT (effecttest::peak (diff), 1.0e-3f);
}

TEST (EQ3, SineResponsesOfTheThreeBands)
{
    struct Case { const char* what; EQ3::Params p; double hz; double gain; };
    // Each case sets one band away from flat and measures where that band should act, or should
    // leave the signal alone.
    const Case cases[] = {
        { "mid peak +12 dB at its centre", { flat, 0.5f, top, valueFor (1000.0), flat, 0.5f }, 1000.0, 3.981 },
        { "mid peak -12 dB at its centre", { flat, 0.5f, bottom, valueFor (1000.0), flat, 0.5f }, 1000.0, 0.2512 },
        { "low shelf -12 dB far below",    { bottom, valueFor (500.0), flat, 0.5f, flat, 0.5f }, 25.0, 0.2512 },
        { "low shelf leaves the top",      { bottom, valueFor (200.0), flat, 0.5f, flat, 0.5f }, 10000.0, 1.0 },
        { "high shelf +12 dB far above",   { flat, 0.5f, flat, 0.5f, top, valueFor (1500.0) }, 16000.0, 3.981 },
    };

    for (const auto& c : cases)
    {
        Eq3Harness h;
        EXPECT_NEAR (h.gainAt (c.hz, c.p), c.gain, c.gain * 0.03) << c.what;
    }
}

TEST (EQ3, SoundsTheSameAfterARateChange)
{
    // Coefficients designed for 44.1 kHz would put a 1 kHz peak at 2.18 kHz once run at 96 kHz.
    const EQ3::Params p { flat, 0.5f, top, valueFor (1000.0), flat, 0.5f };
    Eq3Harness h (44100.0);
    const auto before = h.gainAt (1000.0, p);
    EXPECT_NEAR (before, 3.981, 0.1);

    // Coefficients are designed again on each prepare, so every later rate must match the 44.1 kHz
    // gain within 2%.
    for (double rate : { 96000.0, 48000.0, 192000.0 })
    {
        h.prepare (rate);
        EXPECT_NEAR (h.gainAt (1000.0, p), before, before * 0.02) << rate;
    }
}

TEST (EQ3, ChangesMoveOneRampStepPer64SampleSubBlock)
{
    // 24 steps at 48 kHz. A 100-sample block after the first settings is 64 + 36 samples:
    // two coefficient updates, so the mid band stands at 2/24 of its way from 0.
    EQ3 eq;
    eq.prepare (effecttest::spec (48000.0, 512));
    const float gainTarget = 0.9f, freqTarget = 0.6f;
    eq.updateParams ({ flat, 0.5f, gainTarget, freqTarget, flat, 0.5f });
    EXPECT_EQ (eq.getSmoothingActive(), 1);

    auto b = effecttest::makeSignal (Signal::noise, 100, 48000.0);
    effecttest::runBlocks (eq, b, 100);

    // The ramp starts from 0, so after two of 24 steps the gain setting stands at 0.9 * 2 / 24 =
    // 0.075 and the frequency setting at 0.6 * 2 / 24 = 0.05.
    const auto g = gainTarget * 2.0f / 24.0f, f = freqTarget * 2.0f / 24.0f;
    const auto expected = juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (48000.0, vx::eq::frequency (f, 20.0f, 20000.0f),
                                                                                  EQ3::midQ, vx::eq::gainFactor (g));
    const auto* raw = eq.getCoefficients (EQ3::mid).getRawCoefficients();
    // ArrayCoefficients holds b0, b1, b2, a0, a1, a2; the filter stores five values divided by a0,
    // so raw[0..2] are b/a0 and raw[3..4] are a1/a0 and a2/a0.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR (raw[i], expected[(size_t) i] / expected[3], 1.0e-5f) << i;
    EXPECT_NEAR (raw[3], expected[4] / expected[3], 1.0e-5f);
    EXPECT_NEAR (raw[4], expected[5] / expected[3], 1.0e-5f);
}

TEST (EQ3, SettingsAreClamped)
{
    Eq3Harness a, b;
    // Out-of-range settings must give the same response as the extreme in-range ones, to within
    // 1e-6.
    const auto outOfRange = a.gainAt (1000.0, { -3.0f, 2.0f, 5.0f, valueFor (1000.0), -1.0f, 7.0f });
    const auto edges = b.gainAt (1000.0, { bottom, top, top, valueFor (1000.0), bottom, top });
    EXPECT_NEAR (outOfRange, edges, 1.0e-6);
}

//==============================================================================
TEST (TiltEq, SilentUntilItsFirstSettingsThenDesignedAtOnce)
{
    TiltEq eq;
    eq.prepare (effecttest::spec (48000.0));
    auto b = effecttest::makeSignal (Signal::noise, 512, 48000.0);
    effecttest::runBlocks (eq, b, 512);
    // Before its first settings the tilt EQ outputs exact silence.
    EXPECT_EQ (effecttest::peak (b), 0.0f);

    eq.reset();
    // After reset the first settings are designed at once, so the very first block already passes
    // the noise.
    eq.updateParams ({ 0.5f, 0.5f, 0.5f });
    auto c = effecttest::makeSignal (Signal::noise, 512, 48000.0);
    effecttest::runBlocks (eq, c, 512);
    EXPECT_GT (effecttest::peak (c), 0.5f);
}

TEST (TiltEq, CentreMapping)
{
    TiltEq eq;
    eq.prepare (effecttest::spec (44100.0));
    // When prepared, a centre setting of 0.5 maps to 1000 Hz and the bottom setting to 50 Hz.
    EXPECT_NEAR (eq.centreFrequency (0.5f), 1000.0f, 0.01f);
    EXPECT_NEAR (eq.centreFrequency (bottom), 50.0f, 0.01f);
    EXPECT_FLOAT_EQ (eq.getFreqRangeTop(), 20000.0f);

    TiltEq unprepared;
    // Without prepare the centre maps to a different frequency, so the mapping depends on prepare.
    EXPECT_NEAR (unprepared.centreFrequency (0.5f), 774.5967f, 0.01f);
}

TEST (TiltEq, HalfTiltIsTransparentWhateverCentreAndQ)
{
    // A tilt of 0.5 must be transparent for low and high centres and for both ends of the third
    // setting.
    for (const auto& p : { TiltEq::Params { 0.1f, 0.5f, 0.0f }, TiltEq::Params { 0.9f, 0.5f, 1.0f } })
    {
        TiltHarness h;
        auto b = effecttest::makeSignal (Signal::noise, 512 * 20, 48000.0);
        const auto in = b;
        effecttest::runBlocks (h.eq, b, 512, [&] { h.eq.updateParams (p); });
        // Only the last 10 of 20 blocks are checked, after the settings have taken hold.
        for (int i = 512 * 10; i < b.getNumSamples(); ++i)
            ASSERT_NEAR (b.getSample (0, i), in.getSample (0, i), 1.0e-4f);
    }
}

TEST (TiltEq, TiltEndsLiftOneSideAndCutTheOther)
{
    struct Case { float tilt; double hz; double gain; };
    // A tilt of 0 lifts 25 Hz by about +12 dB and cuts 16 kHz by 12 dB; a tilt of 1 does the
    // reverse.
    for (const auto& c : { Case { 0.0f, 25.0, 3.98 }, Case { 0.0f, 16000.0, 0.2512 },
                           Case { 1.0f, 25.0, 0.2512 }, Case { 1.0f, 16000.0, 3.98 } })
    {
        TiltHarness h;
        EXPECT_NEAR (h.gainAt (c.hz, { 0.5f, c.tilt, 0.5f }), c.gain, c.gain * 0.05) << c.tilt << " " << c.hz;
    }
}

TEST (TiltEq, SoundsTheSameAfterARateChange)
{
    const TiltEq::Params p { 0.5f, 0.0f, 0.5f };
    TiltHarness h (44100.0);
    const auto before = h.gainAt (1000.0, p);
    for (double rate : { 96000.0, 48000.0 })
    {
        h.prepare (rate);
        EXPECT_NEAR (h.gainAt (1000.0, p), before, before * 0.02) << rate;
    }
}

//==============================================================================
class EqSignals : public ::testing::TestWithParam<std::tuple<double, Signal>> {};

TEST_P (EqSignals, OutputStaysFinite)
{
    const auto [rate, kind] = GetParam();

    EQ3 eq;
    eq.prepare (effecttest::spec (rate));
    auto a = effecttest::makeSignal (kind, 512 * 10, rate);
    // Extreme settings: full low-shelf boost at a low corner, full mid cut, and full high-shelf
    // boost at the top of the range.
    effecttest::runBlocks (eq, a, 512, [&] { eq.updateParams ({ top, 0.1f, bottom, 0.5f, top, top }); });
    EXPECT_TRUE (effecttest::allFinite (a));

    TiltEq tilt;
    tilt.prepare (effecttest::spec (rate));
    auto b = effecttest::makeSignal (kind, 512 * 10, rate);
    effecttest::runBlocks (tilt, b, 512, [&] { tilt.updateParams ({ top, bottom, top }); });
    EXPECT_TRUE (effecttest::allFinite (b));

    // Silent input, including at every rate, must come out exactly zero rather than merely small.
    if (kind == Signal::silence)
    {
        EXPECT_EQ (effecttest::peak (a), 0.0f);
        EXPECT_EQ (effecttest::peak (b), 0.0f);
    }
}

// Runs every test rate with each of the four signal kinds.
INSTANTIATE_TEST_SUITE_P (Rates, EqSignals,
                          ::testing::Combine (::testing::ValuesIn (effecttest::sampleRates),
                                              ::testing::Values (Signal::silence, Signal::noise, Signal::sine, Signal::denormal)));
