/*
 * Reverses audio through a one-second ring per channel. Each block is written at the write head
 * first; then output sample i reads slot L - (p + i), taken mod L, so the read head runs backwards
 * while the write head runs forwards. That slot scaled to [0, 1] indexes the window table, which
 * is 0 where the heads meet.
 */
#include "dsp/VxReverse.h"

#include <cmath>

float VxReverse::windowShape (float x)
{
    const auto b = std::fmod (x + 0.5f, 1.0f);
    const auto a = std::abs (2.0f * b - 1.0f);
    const auto e = std::abs (2.0f * a - 1.0f);
    const auto e2 = e * e;
    const auto e4 = e2 * e2;
    const auto e8 = e4 * e4;
    const auto e16 = e8 * e8;
    // e^25 stays near 0 over most of the range and climbs only close to e = 1, so the fade is flat
    // at 1 except near the crossings.
    return 1.0f - e * e8 * e16;
}

void VxReverse::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
    length = juce::jmax (2, static_cast<int> (sampleRate));
    invSampleRate = 1.0f / juce::jmax (sampleRate, minWindowRate);
    // The 16 guard slots past the ring are cleared and never written; the read at r = L, when p
    // and i are both 0, lands on the first of them.
    buffer = juce::dsp::AudioBlock<float> (storage, 2, static_cast<size_t> (length + guardSamples), 16);
    buffer.clear();
    windowTable.initialise ([] (float x) { return windowShape (x); }, 0.0f, 1.0f, windowPoints);
    writePos = 0;
}

void VxReverse::reset()
{
    buffer.clear();
    writePos = 0;
}

void VxReverse::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto numChannels = juce::jmin<size_t> (2, block.getNumChannels(), buffer.getNumChannels());
    const auto n = static_cast<int> (block.getNumSamples());
    if (n == 0 || numChannels == 0)
        return;

    const auto L = length;
    const auto p = writePos;

    for (size_t c = 0; c < numChannels; ++c)
    {
        auto* ring = buffer.getChannelPointer (c);
        const auto* in = context.getInputBlock().getChannelPointer (c);
        // The contiguous copy runs only when the block ends at least two slots before the ring's
        // end; otherwise each sample is placed with a modulo.
        if (L - (p + n) <= 1)
        {
            for (int i = 0; i < n; ++i)
                ring[(p + i) % L] = in[i];
        }
        else
        {
            juce::FloatVectorOperations::copy (ring + p, in, n);
        }
    }

    for (size_t c = 0; c < numChannels; ++c)
    {
        const auto* ring = buffer.getChannelPointer (c);
        auto* out = block.getChannelPointer (c);
        for (int i = 0; i < n; ++i)
        {
            const auto k = L - p - i;
            // Example: L = 44100, p = 44000, i = 200 gives k = -100 and r = 44000.
            const auto r = k < 0 ? k + L : k;
            const auto x = juce::jlimit (0.0f, 1.0f, static_cast<float> (r) * invSampleRate);
            out[i] = windowTable.processSample (x) * ring[r];
        }
    }

    writePos = p + n;
    if (writePos >= L)
        writePos -= L;
}
