/*
 * Implements a two-channel state-variable filter whose coefficients update recomputes from cutoff,
 * q and the octave offset each time a setter runs, while tick reads them on every sample. prepare
 * sizes one pair of states per channel and fixes the highest offset cutoff. process and
 * processSample then run tick, which mixes the low-, band- and high-pass outputs with the weights
 * that setMorphFactor sets. Channel 0 uses cutoff; channel 1 uses offsetCutoff when the offset is
 * non-zero.
 */
#include "dsp/VxMorphSvf.h"

#include <cmath>

namespace
{
    constexpr float pi = 3.1415927f;

    void coefficients (float hz, float inverseRate, float k, float& g, float& h) noexcept
    {
        // g is the prewarped integrator gain tan(pi·hz/fs), and h is the denominator that resolves
        // the zero-delay feedback loop in tick, computed in double. For example, 1000 Hz at 44100
        // Hz gives g ≈ 0.0714.
        g = std::tan (inverseRate * hz * pi);
        h = (float) (1.0 / ((double) g * (double) g + (double) k * (double) g + 1.0));
    }
}

VxMorphSvf::VxMorphSvf()
{
    update();
}

void VxMorphSvf::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto rate = (float) spec.sampleRate;
    sampleRate = rate;
    maxCutoff = juce::jmin (0.5f * rate, ceilingHz);
    // Rates at or below 1000 Hz, and rates that are not finite, fall back to 1000 so that
    // inverseRate stays finite.
    inverseRate = 1.0f / (rate > minSampleRate && std::isfinite (rate) ? rate : minSampleRate);
    s1.assign (spec.numChannels, 0.0f);
    s2.assign (spec.numChannels, 0.0f);
    update();
}

void VxMorphSvf::update() noexcept
{
    // k is the damping 1/q; the default q of 0.7071 gives k ≈ 1.414.
    const float damping = 1.0f / q;
    float g0, h0;
    coefficients (cutoff, inverseRate, damping, g0, h0);

    k = { damping, damping };
    g[0] = g0;
    h[0] = h0;

    if (offset != 0.0f)
        coefficients (offsetCutoff, inverseRate, damping, g[1], h[1]);
    else
    {
        g[1] = g0;
        h[1] = h0;
    }
}

void VxMorphSvf::setCutoff (float hz) noexcept                    { cutoff = hz; update(); }
void VxMorphSvf::setReso (float newQ) noexcept                    { q = newQ; update(); }
void VxMorphSvf::setCutoffReso (float hz, float newQ) noexcept    { cutoff = hz; q = newQ; update(); }

void VxMorphSvf::setOffset (float octaves) noexcept
{
    offset = octaves;
    updateOffsrCf();
    update();
}

void VxMorphSvf::setCutoffResoOffset (float hz, float newQ, float octaves) noexcept
{
    cutoff = hz;
    q = newQ;
    offset = octaves;
    updateOffsrCf();
    update();
}

void VxMorphSvf::updateOffsrCf() noexcept
{
    if (offset == 0.0f)
    {
        offsetCutoff = cutoff;
        return;
    }

    // Each octave doubles or halves the cutoff, and the result is held to [20 Hz, maxCutoff].
    // Cutoff 1000 Hz with offset −2 gives 250 Hz; offset 6 gives 64000 Hz, held to 22000 Hz at
    // 44.1 kHz. offsetCutoff is recomputed only here, so setCutoff and setCutoffReso leave it
    // where the last offset call put it.
    const float c = offset > 0.0f ? cutoff * std::pow (2.0f, std::abs (offset))
                                  : cutoff * std::pow (0.5f, std::abs (offset));
    offsetCutoff = c < minOffsetCutoff ? minOffsetCutoff : juce::jmin (c, maxCutoff);
}

void VxMorphSvf::setMorphFactor (float m) noexcept
{
    if (m == 0.0f)
    {
        lowPassWeight = 1.0f; bandPassWeight = 0.0f; highPassWeight = 0.0f;
    }
    else if (m < 0.5f)
    {
        // Below 0.5 the weights cross-fade low-pass into band-pass, so m = 0.25 gives 0.5 and 0.5.
        // A negative m gives t < 0, and the clamps then leave pure low-pass.
        const float t = 2.0f * m;
        lowPassWeight = juce::jmin (1.0f - t, 1.0f);
        bandPassWeight = juce::jlimit (0.0f, 1.0f, t);
        highPassWeight = 0.0f;
    }
    else if (m == 0.5f)
    {
        lowPassWeight = 0.0f; bandPassWeight = 1.0f; highPassWeight = 0.0f;
    }
    else if (m < 1.0f)
    {
        // Here m = 0.75 gives band-pass 0.5 and high-pass 0.5.
        const float t = 2.0f * (m - 0.5f);
        lowPassWeight = 0.0f;
        bandPassWeight = juce::jmin (1.0f - t, 1.0f);
        highPassWeight = juce::jlimit (0.0f, 1.0f, t);
    }
    else if (m >= 1.0f)
    {
        lowPassWeight = 0.0f; bandPassWeight = 0.0f; highPassWeight = 1.0f;
    }
    // NaN leaves the weights as they are.
}

float VxMorphSvf::tick (size_t ch, float x) noexcept
{
    const float gc = g[ch], hc = h[ch], kc = k[ch];
    float& z1 = s1[ch];
    float& z2 = s2[ch];

    // Solves the high-pass output from the input and both states in one step, using h. The
    // band-pass output then passes through tanh, which bounds bp to (−1, 1).
    const float hp = hc * (x - ((kc + gc) * z1 + z2));
    const float v = gc * hp;
    const float bp = (float) std::tanh ((double) (z1 + v));
    z1 = v + bp;
    const float lp = (float) ((double) z2 + (double) gc * (double) bp);
    z2 = lp + gc * bp;
    return bandPassWeight * bp + highPassWeight * hp + lowPassWeight * lp;
}

float VxMorphSvf::processSample (int channel, float x) noexcept
{
    // g holds two entries, so the channel index is limited by both the coefficient and the state
    // sizes. With no prepared states, the input passes unchanged.
    const auto channels = juce::jmin (g.size(), s1.size(), s2.size());
    if (channels == 0)
        return x;
    return tick ((size_t) juce::jlimit (0, (int) channels - 1, channel), x);
}

void VxMorphSvf::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto& out = context.getOutputBlock();

    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (context.getInputBlock());
        return;
    }

    // The coefficients exist for two channels and the states for the prepared ones; a wider
    // block keeps its further channels rather than failing on the audio thread.
    const auto numChannels = juce::jmin (out.getNumChannels(), (size_t) 2, s1.size(), s2.size());
    const auto n = out.getNumSamples();

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* data = out.getChannelPointer (ch);
        for (size_t i = 0; i < n; ++i)
            data[i] = tick (ch, data[i]);
    }

    // Once per block, states within ±1e-8 are set to exactly 0, so a silent tail settles instead
    // of lingering at tiny values.
    snapToZero();
}

void VxMorphSvf::reset (float value) noexcept
{
    std::fill (s1.begin(), s1.end(), value);
    std::fill (s2.begin(), s2.end(), value);
}

void VxMorphSvf::snapToZero() noexcept
{
    for (auto* states : { &s1, &s2 })
        for (auto& s : *states)
            if (s >= -snapLimit && s <= snapLimit)
                s = 0.0f;
}
