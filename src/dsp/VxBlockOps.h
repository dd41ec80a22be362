#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vx::blockops
{
    /** A framework gain over a block: per-sample only while it ramps, else one vector multiply
        by its target (the same result without the per-sample loop). */
    inline void applyGain (juce::dsp::Gain<float>& gain, const juce::dsp::ProcessContextReplacing<float>& context) noexcept
    {
        if (gain.isSmoothing() || context.isBypassed)
            gain.process (context);
        else
            context.getOutputBlock().multiplyBy (gain.getGainLinear());
    }

    /** The samples [from, to) that a shaper working in groups of four computes to give sample i
        of an n-sample block its full-pass value: its whole group, or the sample alone in the
        tail after the last whole group. */
    inline void groupSpan (int i, int n, int& from, int& to) noexcept
    {
        const int grouped = n & ~3;
        from = i < grouped ? (i & ~3) : i;
        to = i < grouped ? from + 4 : i + 1;
    }
}
