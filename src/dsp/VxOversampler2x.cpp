/*
 * Runs 2x oversampling with half-band polyphase IIR filters. The constructor designs an up and a
 * down allpass pair, packs their coefficients into four-lane vectors and derives the latency.
 * processSamplesUp feeds each base-rate sample to both branches of both channels at once and
 * writes the two branch outputs as the even and odd high-rate samples of the owned buffer.
 * processSamplesDown reads those pairs back, runs the down branches and averages each direct
 * output with the delayed output held from the previous frame. prepare must run first because it
 * sizes that buffer.
 */
#include "dsp/VxOversampler2x.h"

namespace
{
    // The framework's settings for one 2x stage when not at maximum quality.
    constexpr float upTransition = 0.12f * 0.5f, upStopbandDb = -70.0f;
    constexpr float downTransition = 0.15f * 0.5f, downStopbandDb = -60.0f;

    // Zeroes each lane whose magnitude is at most 1e-8 and keeps the rest. The sign bit is masked
    // off for the compare, and the all-ones or all-zeros result selects the lane; a NaN lane
    // compares false and is zeroed too.
    inline __m128 snapVector (__m128 s) noexcept
    {
        const auto absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        return _mm_and_ps (s, _mm_cmpgt_ps (_mm_and_ps (s, absMask), _mm_set1_ps (1.0e-8f)));
    }
}

VxOversampler2x::VxOversampler2x()
{
    const auto upPath = design (upTransition, upStopbandDb);
    const auto downPath = design (downTransition, downStopbandDb);
    up.setup (upPath);
    down.setup (downPath);
    // The stage's latency is counted at the high rate: half of it at the base rate.
    latency = upPath.latency;
    latency += downPath.latency;
    latency /= 2.0f;
}

VxOversampler2x::Path VxOversampler2x::design (float transitionWidth, float stopbandDb)
{
    using Poly = juce::dsp::Polynomial<float>;
    // Each branch comes back as a list of IIR stages, and the first stored coefficient of each
    // stage is kept as its allpass coefficient for the vector loop.
    auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);

    Path p;
    for (int i = 0; i < structure.directPath.size(); ++i)
        p.direct.push_back (structure.directPath.getObjectPointer (i)->coefficients[0]);
    // The delayed branch starts with a plain one-sample delay, realised by the polyphase split.
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        p.delayed.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);

    // Latency as the framework measures it: group delay of the equivalent filter near DC.
    constexpr auto one = 1.0f;
    Poly n1 ({ one }), d1 ({ one }), n2 ({ one }), d2 ({ one });
    // Unlike the coefficient loop above, this multiplies every stage into the branch polynomials,
    // including the delayed branch's first one. Raw first-order coefficients are b0, b1, a1 and
    // second-order ones are b0, b1, b2, a1, a2, with a0 already one.
    auto accumulate = [&] (auto& path, Poly& num, Poly& den)
    {
        for (auto* c : path)
        {
            const auto* raw = c->getRawCoefficients();
            if (c->getFilterOrder() == 1)
            {
                num = num.getProductWith (Poly ({ raw[0], raw[1] }));
                den = den.getProductWith (Poly ({ one, raw[2] }));
            }
            else
            {
                num = num.getProductWith (Poly ({ raw[0], raw[1], raw[2] }));
                den = den.getProductWith (Poly ({ one, raw[3], raw[4] }));
            }
        }
    };
    accumulate (structure.directPath, n1, d1);
    accumulate (structure.delayedPath, n2, d2);

    // Polynomial's element access is not const.
    auto numerator = n1.getProductWith (d2).getSumWith (n2.getProductWith (d1));
    auto denominator = d1.getProductWith (d2);

    // The equivalent filter (N1 D2 + N2 D1) / (D1 D2) is rebuilt by hand: all numerator terms,
    // then the denominator terms after the leading one, each divided by that leading term.
    juce::dsp::IIR::Coefficients<float> equivalent;
    equivalent.coefficients.clear();
    const auto inversion = one / denominator[0];
    for (int i = 0; i <= numerator.getOrder(); ++i)
        equivalent.coefficients.add (numerator[i] * inversion);
    for (int i = 1; i <= denominator.getOrder(); ++i)
        equivalent.coefficients.add (denominator[i] * inversion);

    // With a sample rate of 1, minus the phase at f = 0.0001 divided by 2π f approximates the
    // group delay near DC, in samples of the rate the filter runs at.
    p.latency = (float) (-(equivalent.getPhaseForFrequency (0.0001, 1.0)) / (0.0001 * juce::MathConstants<double>::twoPi));
    return p;
}

//==============================================================================
void VxOversampler2x::Lanes::setup (const Path& p)
{
    const auto numStages = juce::jmax (p.direct.size(), p.delayed.size());
    const auto shared = juce::jmin (p.direct.size(), p.delayed.size());
    // The design gives the branches equal lengths or the direct one a stage more.
    jassert (numStages - shared <= 1 && numStages <= (size_t) maxStages);
    sharedStages = (int) shared;
    hasExtra = numStages > shared;

    for (size_t n = 0; n < numStages; ++n)
    {
        // Lanes 0 and 2 carry the direct branch and lanes 1 and 3 the delayed one. A branch
        // without stage n gets a zero coefficient there, and keepLast later discards that output.
        const auto ad = n < p.direct.size() ? p.direct[n] : 0.0f;
        const auto ax = n < p.delayed.size() ? p.delayed[n] : 0.0f;
        alpha[n] = _mm_setr_ps (ad, ax, ad, ax);
    }

    // -1 sets every bit of a lane. Example: 3 direct and 2 delayed coefficients give shared 2,
    // hasExtra true, and keepLast all-ones in lanes 1 and 3.
    const auto skipDirect = p.direct.size() < numStages ? -1 : 0;
    const auto skipDelayed = p.delayed.size() < numStages ? -1 : 0;
    keepLast = _mm_castsi128_ps (_mm_setr_epi32 (skipDirect, skipDelayed, skipDirect, skipDelayed));
    clear();
}

void VxOversampler2x::Lanes::clear() noexcept
{
    for (auto& s : state)
        s = _mm_setzero_ps();
}

void VxOversampler2x::Lanes::snap() noexcept
{
    for (auto& s : state)
        s = snapVector (s);
}

//==============================================================================
void VxOversampler2x::prepare (size_t channels, size_t maximumBlockSize)
{
    numChannels = juce::jlimit ((size_t) 1, maxChannels, channels);
    // Twice the largest block, and at least two samples per channel; a block of 512 gives 1024.
    buffer = juce::dsp::AudioBlock<float> (bufferMemory, numChannels, 2 * juce::jmax ((size_t) 1, maximumBlockSize));
    reset();
}

void VxOversampler2x::reset() noexcept
{
    up.clear();
    down.clear();
    buffer.clear();
    delayDown[0] = delayDown[1] = 0.0f;
}

juce::dsp::AudioBlock<float> VxOversampler2x::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    const auto n = juce::jmin (input.getNumSamples(), buffer.getNumSamples() / 2);
    const auto stereo = input.getNumChannels() > 1 && numChannels > 1;
    const auto* left = input.getChannelPointer (0);
    const auto* right = stereo ? input.getChannelPointer (1) : nullptr;
    auto* outL = buffer.getChannelPointer (0);
    auto* outR = numChannels > 1 ? buffer.getChannelPointer (1) : nullptr;

    for (size_t i = 0; i < n; ++i)
    {
        // The same sample enters both branches of a channel; without a second input channel the
        // right lanes run on zeros.
        const auto l = left[i], r = stereo ? right[i] : 0.0f;
        const auto y = up.step (_mm_setr_ps (l, l, r, r));
        _mm_storel_pi (reinterpret_cast<__m64*> (outL + 2 * i), y);
        if (outR != nullptr)
            _mm_storeh_pi (reinterpret_cast<__m64*> (outR + 2 * i), y);
    }

    up.snap();
    lastUpLength = n;
    return buffer.getSubBlock (0, 2 * n);
}

void VxOversampler2x::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto n = juce::jmin (output.getNumSamples(), buffer.getNumSamples() / 2);
    const auto channels = juce::jmin (output.getNumChannels(), numChannels);
    const auto* inL = buffer.getChannelPointer (0);
    // With one channel the left pair also fills the right lanes; their results only reach delayR
    // and are never written out.
    const auto* inR = numChannels > 1 ? buffer.getChannelPointer (1) : inL;
    auto* outL = output.getChannelPointer (0);
    auto* outR = channels > 1 ? output.getChannelPointer (1) : nullptr;
    auto delayL = delayDown[0], delayR = delayDown[1];

    alignas (16) float lanes[4];
    for (size_t i = 0; i < n; ++i)
    {
        // The even high-rate sample lands in the direct lane and the odd one in the delayed lane,
        // for left in lanes 0/1 and right in 2/3.
        auto v = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (inL + 2 * i));
        v = _mm_loadh_pi (v, reinterpret_cast<const __m64*> (inR + 2 * i));
        _mm_store_ps (lanes, down.step (v));

        // The delayed branch's output is used one frame later, which realises that branch's
        // leading one-sample delay; halving averages the two branches.
        outL[i] = (delayL + lanes[0]) * 0.5f;
        delayL = lanes[1];
        if (outR != nullptr)
            outR[i] = (delayR + lanes[2]) * 0.5f;
        delayR = lanes[3];
    }

    delayDown[0] = delayL;
    delayDown[1] = delayR;
    down.snap();
}
