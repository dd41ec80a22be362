/*
 * Runs VxTptSvf and the JUCE StateVariableTPTFilter side by side on the same stereo noise and
 * requires equal floats, not near ones, sample by sample.
 */
#include <gtest/gtest.h>
#include "dsp/VxTptSvf.h"

// The voices' inline filter is the framework's state-variable filter to the bit, for each type,
// through cutoff and resonance changes, on noise and on a denormal-range tail.
TEST (VxTptSvf, MatchesTheFrameworkFilterForEveryType)
{
    using JType = juce::dsp::StateVariableTPTFilterType;
    const std::pair<VxTptSvf::Type, JType> types[] = { { JType::lowpass, JType::lowpass },
                                            { JType::bandpass, JType::bandpass },
                                            { JType::highpass, JType::highpass } };
    for (auto [ours, theirs] : types)
    {
        VxTptSvf f;
        juce::dsp::StateVariableTPTFilter<float> ref;
        f.prepare (48000.0);
        // The JUCE filter keeps one state per channel, so its channels 0 and 1 stand for the l and
        // r that processFrame updates in place.
        ref.prepare ({ 48000.0, 512, 2 });
        f.setType (ours);
        ref.setType (theirs);
        juce::Random rnd (7);
        for (int i = 0; i < 4000; ++i)
        {
            // New cutoff and resonance every 32 samples, so coefficient recalculation is compared
            // as well as steady running.
            if (i % 32 == 0)
            {
                const float hz = 20.0f + 15000.0f * rnd.nextFloat();
                const float q = 0.5f + 8.0f * rnd.nextFloat();
                f.setCutoffAndResonance (hz, q);
                ref.setCutoffFrequency (hz);
                ref.setResonance (q);
            }
            // The last 500 samples drop to a 1e-38 scale, near the smallest normal float, so any
            // difference in handling tiny values shows as a mismatch.
            const float scale = i < 3500 ? 1.0f : 1.0e-38f;
            float l = scale * (2.0f * rnd.nextFloat() - 1.0f), r = scale * (2.0f * rnd.nextFloat() - 1.0f);
            const float expectedL = ref.processSample (0, l), expectedR = ref.processSample (1, r);
            f.processFrame (l, r);
            ASSERT_EQ (l, expectedL) << "type " << (int) ours << " sample " << i;
            ASSERT_EQ (r, expectedR) << "type " << (int) ours << " sample " << i;
        }
    }
}
