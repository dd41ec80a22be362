/*
 * Smooths over a block the audio thread cannot render. Each rendered block's tail is kept in
 * `last`, fillGap plays that tail backwards under a falling gain, and the next blockRendered ramps
 * back up over resumeFrames. lastLength and resumeLeft carry this state between calls, and prepare
 * must run first to size `last`.
 */
#include "plugin/SlotHandoffFade.h"

void SlotHandoffFade::prepare (int channels, int maxBlock)
{
    // At least one channel and one frame, so the buffer is never empty.
    last.setSize (juce::jmax (1, channels), juce::jmax (1, maxBlock), false, true, false);
    last.clear();
    lastLength = 0;
    resumeLeft = 0;
}

void SlotHandoffFade::blockRendered (juce::AudioBuffer<float>& buffer, int n) noexcept
{
    const int channels = juce::jmin (buffer.getNumChannels(), last.getNumChannels());
    n = juce::jlimit (0, buffer.getNumSamples(), n);

    if (resumeLeft > 0)
    {
        const int m = juce::jmin (n, resumeLeft);
        for (int i = 0; i < m; ++i)
        {
            // The gain climbs from 1/64 to 64/64 and can span several blocks: after a 32-frame
            // block, the next block starts at 33/64.
            const auto g = (float) (resumeFrames - resumeLeft + i + 1) / (float) resumeFrames;
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.getWritePointer (ch)[i] *= g;
        }
        resumeLeft -= m;
    }

    lastLength = juce::jmin (n, last.getNumSamples());
    for (int ch = 0; ch < channels; ++ch)
        last.copyFrom (ch, 0, buffer, ch, n - lastLength, lastLength);
}

void SlotHandoffFade::fillGap (juce::AudioBuffer<float>& buffer, int n) noexcept
{
    n = juce::jlimit (0, buffer.getNumSamples(), n);
    buffer.clear (0, n);

    // Backwards from the last rendered sample, so the join has no step, falling to zero.
    const int m = juce::jmin (n, lastLength);
    const int channels = juce::jmin (buffer.getNumChannels(), last.getNumChannels());
    for (int ch = 0; ch < channels; ++ch)
    {
        const auto* src = last.getReadPointer (ch);
        auto* dst = buffer.getWritePointer (ch);
        for (int i = 0; i < m; ++i)
            dst[i] = src[lastLength - 1 - i] * (float) (m - i) / (float) (m + 1);
    }

    // The fade reached silence: a further gap stays silent, and the output comes back softly.
    lastLength = 0;
    resumeLeft = resumeFrames;
}
