#include "dsp/HilbertEngine.h"

#include <cmath>

namespace
{
    // a1, a2 of the four sections: path A is 0 then 1, path B 2 then 3.
    constexpr float coefficients[4][2] = {
        { -1.94632f, 0.94657f }, { -0.83774f, 0.06338f }, { 0.02569f, -0.260502f }, { -1.8685f, 0.870686f } };

    void copy (juce::dsp::AudioBlock<float>& dst, const juce::dsp::AudioBlock<float>& src, size_t channels, size_t n) noexcept
    {
        for (size_t ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::copy (dst.getChannelPointer (ch), src.getChannelPointer (ch), (int) n);
    }
}

void HilbertEngine::initialize() noexcept
{
    for (size_t k = 0; k < sections.size(); ++k)
    {
        auto& s = sections[k];
        s.a1 = coefficients[k][0];
        s.a2 = coefficients[k][1];
        s.b0 = s.a2;
        s.b1 = s.a1;
        s.b2 = 1.0f;
    }
}

void HilbertEngine::reset() noexcept
{
    for (auto& s : sections)
    {
        s.z1.fill (0.0f);
        s.z2.fill (0.0f);
    }
}

void HilbertEngine::runSection (Section& s, juce::dsp::AudioBlock<float>& io, size_t numChannels) noexcept
{
    const auto n = io.getNumSamples();
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* x = io.getChannelPointer (ch);
        float z1 = s.z1[ch], z2 = s.z2[ch];
        for (size_t i = 0; i < n; ++i)
        {
            const float in = x[i];
            const float y = s.b0 * in + z1;
            z1 = s.b1 * in + z2 - s.a1 * y;
            z2 = s.b2 * in - s.a2 * y;
            x[i] = y;
        }
        s.z1[ch] = std::abs (z1) <= snapLimit ? 0.0f : z1;
        s.z2[ch] = std::abs (z2) <= snapLimit ? 0.0f : z2;
    }
}

void HilbertEngine::processBlock (juce::dsp::AudioBlock<float>& io, juce::dsp::AudioBlock<float>& outA,
                                  juce::dsp::AudioBlock<float>& outB, int) noexcept
{
    const auto channels = juce::jmin ((size_t) 2, io.getNumChannels(), juce::jmin (outA.getNumChannels(), outB.getNumChannels()));
    const auto n = juce::jmin (io.getNumSamples(), outA.getNumSamples(), outB.getNumSamples());
    auto work = io.getSubBlock (0, n);

    copy (outB, work, channels, n);
    runSection (sections[0], work, channels);
    runSection (sections[1], work, channels);
    copy (outA, work, channels, n);
    copy (work, outB, channels, n);
    runSection (sections[2], work, channels);
    runSection (sections[3], work, channels);
    copy (outB, work, channels, n);
}
