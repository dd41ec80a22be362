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
}
