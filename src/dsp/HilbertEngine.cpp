/*
 * Feeds a signal of up to two channels through two chains of two second-order allpass sections.
 * Chain A (sections 0 and 1) goes to outA, and chain B (sections 2 and 3) goes to outB and back
 * into io. initialize loads the coefficients, and reset clears the per-channel state that carries
 * from block to block. With SSE2, both chains and both channels run in one four-lane register per
 * sample; otherwise the sections run one after another. processQuadrature then multiplies the two
 * outputs by pairs of carrier channels.
 */
#include "dsp/HilbertEngine.h"

#include "dsp/BiPhasor.h"

#include <cmath>

namespace
{
    // a1, a2 of the four sections: path A is 0 then 1, path B 2 then 3.
    constexpr float coefficients[4][2] = {
        { -1.94632f, 0.94657f }, { -0.83774f, 0.06338f }, { 0.02569f, -0.260502f }, { -1.8685f, 0.870686f } };
}

void HilbertEngine::initialize() noexcept
{
    for (size_t k = 0; k < sections.size(); ++k)
    {
        auto& s = sections[k];
        s.a1 = coefficients[k][0];
        s.a2 = coefficients[k][1];
        // Setting b0 = a2, b1 = a1 and b2 = 1 mirrors the denominator in the numerator, which
        // makes each section an allpass: unit gain at every frequency, with only the phase
        // changed.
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
        // Transposed direct form II: y uses the stored z1, then both states are updated from the
        // same input and output.
        for (size_t i = 0; i < n; ++i)
        {
            const float in = x[i];
            const float y = s.b0 * in + z1;
            z1 = s.b1 * in + z2 - s.a1 * y;
            z2 = s.b2 * in - s.a2 * y;
            x[i] = y;
        }
        // State at or below snapLimit is stored as 0, so after silent input the sections settle to
        // exact zero.
        s.z1[ch] = std::abs (z1) <= snapLimit ? 0.0f : z1;
        s.z2[ch] = std::abs (z2) <= snapLimit ? 0.0f : z2;
    }
}

void HilbertEngine::processBlock (juce::dsp::AudioBlock<float>& io, juce::dsp::AudioBlock<float>& outA,
                                  juce::dsp::AudioBlock<float>& outB, int) noexcept
{
    // At most two channels are filtered, and only as many frames as all three blocks hold.
    const auto channels = juce::jmin ((size_t) 2, io.getNumChannels(), juce::jmin (outA.getNumChannels(), outB.getNumChannels()));
    const auto n = juce::jmin (io.getNumSamples(), outA.getNumSamples(), outB.getNumSamples());
    if (channels == 0 || n == 0)
        return;

   #if VX_HAS_SSE2
    // Lanes: path A left and right, path B left and right. Both paths run their two sections
    // side by side, one sample at a time, with the same operations in the same order as the
    // section-by-section form, so the results are the same to the bit.
    const auto lanes = [this] (size_t pathA, size_t pathB, auto member)
    {
        const float a = sections[pathA].*member, b = sections[pathB].*member;
        return _mm_setr_ps (a, a, b, b);
    };
    const auto states = [this] (size_t pathA, size_t pathB, auto member)
    {
        const auto& a = sections[pathA].*member;
        const auto& b = sections[pathB].*member;
        return _mm_setr_ps (a[0], a[1], b[0], b[1]);
    };
    using S = Section;
    const __m128 b0f = lanes (0, 2, &S::b0), b1f = lanes (0, 2, &S::b1), b2f = lanes (0, 2, &S::b2),
                 a1f = lanes (0, 2, &S::a1), a2f = lanes (0, 2, &S::a2);
    const __m128 b0s = lanes (1, 3, &S::b0), b1s = lanes (1, 3, &S::b1), b2s = lanes (1, 3, &S::b2),
                 a1s = lanes (1, 3, &S::a1), a2s = lanes (1, 3, &S::a2);
    __m128 z1f = states (0, 2, &S::z1), z2f = states (0, 2, &S::z2);
    __m128 z1s = states (1, 3, &S::z1), z2s = states (1, 3, &S::z2);

    const float* inL = io.getChannelPointer (0);
    // With one channel, the right lanes repeat the left input; their results are computed but
    // never stored.
    const float* inR = channels > 1 ? io.getChannelPointer (1) : inL;
    float* aL = outA.getChannelPointer (0);
    float* bL = outB.getChannelPointer (0);
    float* ioL = io.getChannelPointer (0);
    float* aR = channels > 1 ? outA.getChannelPointer (1) : nullptr;
    float* bR = channels > 1 ? outB.getChannelPointer (1) : nullptr;
    float* ioR = channels > 1 ? io.getChannelPointer (1) : nullptr;

    alignas (16) float y[4];
    for (size_t i = 0; i < n; ++i)
    {
        const __m128 in = _mm_setr_ps (inL[i], inR[i], inL[i], inR[i]);
        const __m128 yf = _mm_add_ps (_mm_mul_ps (b0f, in), z1f);
        z1f = _mm_sub_ps (_mm_add_ps (_mm_mul_ps (b1f, in), z2f), _mm_mul_ps (a1f, yf));
        z2f = _mm_sub_ps (_mm_mul_ps (b2f, in), _mm_mul_ps (a2f, yf));
        // The first section's output yf is the second section's input, so each path's two sections
        // run as one chain of register operations per sample.
        const __m128 ys = _mm_add_ps (_mm_mul_ps (b0s, yf), z1s);
        z1s = _mm_sub_ps (_mm_add_ps (_mm_mul_ps (b1s, yf), z2s), _mm_mul_ps (a1s, ys));
        z2s = _mm_sub_ps (_mm_mul_ps (b2s, yf), _mm_mul_ps (a2s, ys));
        _mm_store_ps (y, ys);
        aL[i] = y[0];
        // io ends up holding path B, as it does in the section-by-section form.
        bL[i] = ioL[i] = y[2];
        if (ioR != nullptr)
        {
            aR[i] = y[1];
            bR[i] = ioR[i] = y[3];
        }
    }

    // Writes the lanes back to the per-channel state, snapping small values as runSection does;
    // the lanes of an absent right channel are dropped.
    const auto keep = [this] (size_t pathA, size_t pathB, auto member, __m128 v, size_t numChannels)
    {
        alignas (16) float z[4];
        _mm_store_ps (z, v);
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            (sections[pathA].*member)[ch] = std::abs (z[ch]) <= snapLimit ? 0.0f : z[ch];
            (sections[pathB].*member)[ch] = std::abs (z[2 + ch]) <= snapLimit ? 0.0f : z[2 + ch];
        }
    };
    keep (0, 2, &S::z1, z1f, channels);
    keep (0, 2, &S::z2, z2f, channels);
    keep (1, 3, &S::z1, z1s, channels);
    keep (1, 3, &S::z2, z2s, channels);
   #else
    // outB first saves the input. Path A then runs in io and is copied to outA, the saved input
    // returns to io, and path B runs there and ends in both io and outB.
    auto work = io.getSubBlock (0, n);
    copy (outB, work, channels, n);
    runSection (sections[0], work, channels);
    runSection (sections[1], work, channels);
    copy (outA, work, channels, n);
    copy (work, outB, channels, n);
    runSection (sections[2], work, channels);
    runSection (sections[3], work, channels);
    copy (outB, work, channels, n);
   #endif
}

void HilbertEngine::processQuadrature (juce::dsp::AudioBlock<float>& io, juce::dsp::AudioBlock<float>& outA,
                                       juce::dsp::AudioBlock<float>& outB, const juce::dsp::AudioBlock<float>& carriers) noexcept
{
    processBlock (io, outA, outB, (int) io.getNumSamples());
    const auto n = (int) juce::jmin (io.getNumSamples(), carriers.getNumSamples());
    // For each channel k, outA is multiplied by carrier channel 2k and outB by carrier channel 2k
    // + 1, for as many channel pairs as carriers holds. With fewer than two carrier channels, the
    // outputs stay unmultiplied.
    for (size_t k = 0; k < io.getNumChannels() && 2 * k + 1 < carriers.getNumChannels(); ++k)
    {
        juce::FloatVectorOperations::multiply (outA.getChannelPointer (k), carriers.getChannelPointer (2 * k), n);
        juce::FloatVectorOperations::multiply (outB.getChannelPointer (k), carriers.getChannelPointer (2 * k + 1), n);
    }
}
