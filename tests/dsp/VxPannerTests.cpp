/*
 * Checks VxPanner's gain laws. It covers the left and right gains each rule gives at a jumped
 * position in float and double, unity gains at centre, the default balanced rule, and NaN read as
 * centre. It also checks that glide length follows the smooth factor and the sample rate. Finally
 * it checks the changes that land at once: a rule change, reset, an unsmoothed set, or a zero
 * smoothing length. Gains are read straight from the leftGain and rightGain smoothed values after
 * each setPan.
 */
#include <gtest/gtest.h>

#include "dsp/VxPanner.h"

#include <cmath>
#include <limits>

using Rule = juce::dsp::PannerRule;

namespace
{
    // One law at one pan position, with the expected left and right gains.
    struct GainCase { Rule rule; float pan, left, right; };

    class PannerGains : public ::testing::TestWithParam<GainCase> {};
}

TEST_P (PannerGains, JumpedGainsOfBothVariants)
{
    const auto& c = GetParam();
    VxPanner<float> panner;
    panner.setRule (c.rule);
    // false asks for a jump, so the current value is already the target and no smoothing is under
    // way.
    panner.setPan (c.pan, false);
    EXPECT_NEAR (panner.leftGain.getCurrentValue(), c.left, 1.0e-6f);
    EXPECT_NEAR (panner.rightGain.getCurrentValue(), c.right, 1.0e-6f);
    EXPECT_FALSE (panner.leftGain.isSmoothing());

    VxPanner<double> pannerD;
    pannerD.setRule (c.rule);
    pannerD.setPan ((double) c.pan, false);
    EXPECT_NEAR (pannerD.leftGain.getCurrentValue(), (double) c.left, 1.0e-6);
    EXPECT_NEAR (pannerD.rightGain.getCurrentValue(), (double) c.right, 1.0e-6);
}

// For example, balanced at 0.5 gives left 0.5 and right 1, and linear at -1 gives left 2. The pan
// of 3 is clamped to 1, and the cast value 42 is outside the rule set and falls back to balanced.
INSTANTIATE_TEST_SUITE_P (Laws, PannerGains, ::testing::Values (
    GainCase { Rule::balanced, -1.0f, 1.0f, 0.0f },
    GainCase { Rule::balanced, 0.5f, 0.5f, 1.0f },
    GainCase { Rule::balanced, 3.0f, 0.0f, 1.0f }, // clamped to full right
    GainCase { Rule::linear, -1.0f, 2.0f, 0.0f },
    GainCase { Rule::linear, 0.5f, 0.5f, 1.5f },
    GainCase { Rule::sin3dB, 1.0f, 0.0f, 1.4142135f },
    GainCase { Rule::sin4p5dB, -1.0f, 1.6817929f, 0.0f },
    GainCase { Rule::sin6dB, 1.0f, 0.0f, 2.0f },
    GainCase { Rule::squareRoot3dB, 1.0f, 0.0f, 1.4142135f },
    GainCase { Rule::squareRoot4p5dB, -1.0f, 1.6817929f, 0.0f },
    GainCase { Rule::squareRoot3dB, 0.5f, 0.70710678f, 1.2247449f },
    GainCase { static_cast<Rule> (42), 0.5f, 0.5f, 1.0f })); // unknown law: balanced

TEST (Panner, CentreGivesUnityUnderEveryLaw)
{
    // The casts cover seven rule values, 0 through 6. Each must give unity on both sides at
    // centre.
    for (int law = 0; law <= 6; ++law)
    {
        VxPanner<float> panner;
        panner.setRule (static_cast<Rule> (law));
        panner.setPan (0.0f, false);
        EXPECT_NEAR (panner.leftGain.getCurrentValue(), 1.0f, 1.0e-6f) << law;
        EXPECT_NEAR (panner.rightGain.getCurrentValue(), 1.0f, 1.0e-6f) << law;
    }

    // A panner used without prepare or setRule already sits at unity gain under the balanced rule.
    VxPanner<float> fresh;
    EXPECT_EQ (fresh.leftGain.getCurrentValue(), 1.0f);
    EXPECT_EQ (fresh.rule, Rule::balanced);

    // A NaN position counts as centre.
    fresh.setPan (std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_EQ (fresh.getPan(), 0.0f);
    EXPECT_EQ (fresh.rightGain.getCurrentValue(), 1.0f);
}

// Counts getNextValue steps until neither gain is smoothing. The 100000 cap stops a glide that
// never ends from hanging the test.
template <typename T>
static int framesToReachTarget (VxPanner<T>& panner)
{
    int frames = 0;
    while ((panner.leftGain.isSmoothing() || panner.rightGain.isSmoothing()) && frames < 100000)
    {
        panner.leftGain.getNextValue();
        panner.rightGain.getNextValue();
        ++frames;
    }
    return frames;
}

TEST (Panner, GlideLengthFollowsSmoothFactorAndRate)
{
    VxPanner<float> panner;
    panner.prepare ({ 44100.0, 512, 2 });
    panner.setPan (-1.0f, true);
    EXPECT_TRUE (panner.rightGain.isSmoothing());
    // The float and double variants end one frame apart at 44100 with the default smooth factor
    // (1322 and 1323), so each is pinned separately.
    EXPECT_EQ (framesToReachTarget (panner), 1322);
    // Full left under the balanced rule leaves the left gain at 1.
    EXPECT_FLOAT_EQ (panner.leftGain.getCurrentValue(), 2.0f * 0.5f);
    EXPECT_FLOAT_EQ (panner.rightGain.getCurrentValue(), 0.0f);

    VxPanner<double> pannerD;
    pannerD.prepare ({ 44100.0, 512, 2 });
    pannerD.setPan (1.0, true);
    EXPECT_EQ (framesToReachTarget (pannerD), 1323);

    for (double rate : { 48000.0, 96000.0, 192000.0 })
    {
        VxPanner<float> p;
        p.prepare ({ rate, 512, 2 });
        p.setSmoothFactor (0.01f);
        p.setPan (0.3f, true);
        // With a 0.01 s smooth factor the glide lasts floor(0.01 * rate) frames, for example 480
        // at 48000 and 1920 at 192000. The factor is widened from float so its rounding matches.
        EXPECT_EQ (framesToReachTarget (p), (int) std::floor ((double) 0.01f * rate)) << rate;
    }
}

TEST (Panner, JumpsResetsAndLawChangesNeverGlide)
{
    VxPanner<float> panner;
    panner.prepare ({ 48000.0, 512, 2 });
    panner.setPan (1.0f, true);
    // Only the left gain is stepped, 100 times, which leaves it mid-glide.
    for (int i = 0; i < 100; ++i)
        panner.leftGain.getNextValue();
    EXPECT_TRUE (panner.leftGain.isSmoothing());

    // A rule change ends the glide at the new law's target. Under linear, pan 1 gives left 0 and
    // right 2.
    panner.setRule (Rule::linear);
    EXPECT_FALSE (panner.leftGain.isSmoothing());
    EXPECT_FALSE (panner.rightGain.isSmoothing());
    EXPECT_FLOAT_EQ (panner.leftGain.getCurrentValue(), 0.0f);
    EXPECT_FLOAT_EQ (panner.rightGain.getCurrentValue(), 2.0f);

    panner.setPan (-1.0f, true);
    // Under linear, the target at pan -1 is left 2, which reset lands on directly.
    panner.reset(); // ends the glide at its target
    EXPECT_FALSE (panner.leftGain.isSmoothing());
    EXPECT_FLOAT_EQ (panner.leftGain.getCurrentValue(), 2.0f);

    panner.setPan (0.0f, false);
    EXPECT_FALSE (panner.leftGain.isSmoothing());
    EXPECT_FLOAT_EQ (panner.leftGain.getCurrentValue(), 1.0f);

    // With a ramp length of 0 a glide request applies at once.
    panner.setSmoothFactor (0.0f);
    // With zero smoothing, a request to glide lands immediately.
    panner.setPan (1.0f, true);
    EXPECT_FALSE (panner.leftGain.isSmoothing());
    EXPECT_FLOAT_EQ (panner.rightGain.getCurrentValue(), 2.0f);
}
