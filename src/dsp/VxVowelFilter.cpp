/*
 * Filters audio through three formants. A table gives three formant frequencies and levels per
 * vowel and voice. Each of three FormantBp2 band-passes filters a copy of the input in 32-sample
 * chunks, and the outputs are summed and scaled. Setters only change targets: in processBlock the
 * cutoff glides once per chunk, the level ramps per sample and Q steps per chunk. prepare must
 * precede process, since it sizes the buffers whose length caps each block.
 */
#include "dsp/VxVowelFilter.h"

#include <cmath>

// One row per vowel: three formant frequencies for each voice, then three levels shared by all
// voices.
const FormantTables::Row FormantTables::rows[numVowels] = {
    { { { 730, 1090, 2440 }, { 850, 1220, 2810 }, { 1030, 1370, 3170 } }, { 0.891251f, 0.562341f, 0.039811f } },
    { { { 530, 1840, 2480 }, { 610, 2330, 2990 }, { 690, 2610, 3570 } },  { 0.841395f, 0.149624f, 0.066834f } },
    { { { 390, 1990, 2550 }, { 430, 2480, 3070 }, { 530, 2730, 3600 } },  { 0.841395f, 0.08414f, 0.053088f } },
    { { { 570, 840, 2410 },  { 590, 920, 2710 },  { 680, 1060, 3180 } },  { 1.0f, 0.446684f, 0.019953f } },
    { { { 440, 1020, 2240 }, { 470, 1160, 2680 }, { 560, 1410, 3310 } },  { 0.891251f, 0.251189f, 0.019953f } },
};

void FormantTables::getFreqAndAmp (int vowel, int voice, std::array<float, 3>& freqs, std::array<float, 3>& amps) const noexcept
{
    // Any vowel outside 1..4, negative or too large, reads row 0.
    const auto& row = rows[vowel >= 1 && vowel < numVowels ? vowel : 0];
    const int v = juce::jlimit (0, numVoices - 1, voice);
    for (int i = 0; i < 3; ++i)
    {
        freqs[(size_t) i] = row.freqs[v][i];
        amps[(size_t) i] = row.amps[i];
    }
}

//==============================================================================
float FormantBp2::tanApprox (float w) noexcept
{
    // Odd polynomial over even polynomial, so the result is odd in w and 0 at w = 0; callers keep
    // w in [0, 0.49π].
    const float w2 = w * w;
    return w * (135135.0f - 17325.0f * w2 + 378.0f * w2 * w2 - w2 * w2 * w2)
             / (135135.0f - 62370.0f * w2 + 3150.0f * w2 * w2 - 28.0f * w2 * w2 * w2);
}

void FormantBp2::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    sampleRate = juce::jmax (1000.0f, (float) spec.sampleRate);
    invSampleRate = 1.0f / sampleRate;
    // At 48 kHz the level ramps over 2400 steps and Q over 43. The level steps per sample, but Q
    // steps once per chunk, so its 43 steps span 43 × 32 samples.
    ampSmoother.reset ((int) (0.05f * sampleRate));
    qSmoother.reset ((int) (0.0009f * sampleRate));
    ampSmoother.setCurrentAndTargetValue (ampSmoother.getTargetValue());
    qSmoother.setCurrentAndTargetValue (qSmoother.getTargetValue());
    s1 = { 0.0f, 0.0f };
    s2 = { 0.0f, 0.0f };
}

void FormantBp2::reset() noexcept
{
    // Jumps both ramps to their targets and zeroes the filter state.
    ampSmoother.setCurrentAndTargetValue (ampSmoother.getTargetValue());
    qSmoother.setCurrentAndTargetValue (qSmoother.getTargetValue());
    reset (0.0f);
}

void FormantBp2::reset (float value) noexcept
{
    s1 = { value, value };
    s2 = { value, value };
}

void FormantBp2::snapToZero() noexcept
{
    // States of magnitude at most 1e-8 become exactly 0, so the state does not linger at tiny
    // values once the input is silent.
    for (auto* s : { &s1, &s2 })
        for (auto& v : *s)
            if (std::abs (v) <= snapLimit)
                v = 0.0f;
}

void FormantBp2::setCutoffAndAmp (float hz, float amp) noexcept
{
    setCutoffHz (hz);
    if (std::isfinite (amp))
        ampSmoother.setTargetValue (amp);
}

void FormantBp2::filterChunk (const float* const* in, float* const* out, size_t channels, size_t start, size_t len, float hz) noexcept
{
    // One Q, g and norm serve the whole chunk on both channels.
    const float q = qSmoother.getNextValue();
    k = 1.0f / q;
    // The tangent form holds below half the rate.
    const float w = 3.1415927f * juce::jlimit (0.0f, 0.49f * sampleRate, hz) * invSampleRate;
    // At 1000 Hz and 48 kHz, w = π·1000/48000 ≈ 0.065, and g is close to that.
    g = tanApprox (w);
    norm = (float) (1.0 / ((double) g * g + 1.0 + (double) g * k));

    for (size_t ch = 0; ch < channels; ++ch)
    {
        float a = s1[ch], b = s2[ch];
        for (size_t i = start; i < start + len; ++i)
        {
            // a and b carry the two states through the chunk and go back to s1 and s2 after it; bp
            // is the output.
            const float h = (in[ch][i] - b - (k + g) * a) * g * norm;
            const float bp = a + h;
            a = bp + h;
            b = b + 2.0f * g * bp;
            out[ch][i] = bp;
        }
        s1[ch] = a;
        s2[ch] = b;
    }
}

void FormantBp2::applyAmp (juce::dsp::AudioBlock<float>& block) noexcept
{
    // A settled level multiplies the block once. A ramping level takes one step per sample, and
    // both channels share that step.
    if (! ampSmoother.isSmoothing())
    {
        block.multiplyBy (ampSmoother.getTargetValue());
    }
    else
    {
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            const float a = ampSmoother.getNextValue();
            for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
                block.getChannelPointer (ch)[i] *= a;
        }
    }
    snapToZero();
}

void FormantBp2::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (context.isBypassed)
        return;

    auto block = context.getOutputBlock();
    const auto channels = juce::jmin ((size_t) 2, block.getNumChannels());
    float* ptrs[2] = { block.getChannelPointer (0), channels > 1 ? block.getChannelPointer (1) : nullptr };
    const auto n = block.getNumSamples();
    // Uses cutoffHz as set, with no glide. Chunks are 32 samples with a shorter last one: 100
    // samples run as 32, 32, 32, 4.
    for (size_t start = 0; start < n; start += chunkSize)
        filterChunk (ptrs, ptrs, channels, start, juce::jmin ((size_t) chunkSize, n - start), cutoffHz);

    auto used = block.getSubsetChannelBlock (0, channels);
    applyAmp (used);
}

void FormantBp2::processBlock (juce::dsp::AudioBlock<const float> input, juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto channels = juce::jmin ((size_t) 2, input.getNumChannels(), output.getNumChannels());
    // With no channels, nothing is read or written and no ramp advances.
    if (channels == 0)
        return;
    const float* in[2] = { input.getChannelPointer (0), channels > 1 ? input.getChannelPointer (1) : nullptr };
    float* out[2] = { output.getChannelPointer (0), channels > 1 ? output.getChannelPointer (1) : nullptr };
    const auto n = juce::jmin (input.getNumSamples(), output.getNumSamples());
    for (size_t start = 0; start < n; start += chunkSize)
    {
        // Moves the glided cutoff a glideCoeff fraction of the remaining gap per chunk. It starts
        // at 1 Hz, so with glideCoeff 0.5 and a 500 Hz target the first chunk runs at 250.5 Hz.
        smoothedCutoffHz += (cutoffHz - smoothedCutoffHz) * glideCoeff;
        filterChunk (in, out, channels, start, juce::jmin ((size_t) chunkSize, n - start), smoothedCutoffHz);
    }

    // Only the channels and samples written get the level.
    auto used = output.getSubsetChannelBlock (0, channels).getSubBlock (0, n);
    applyAmp (used);
}

//==============================================================================
void VxVowelFilter2::prepare (const juce::dsp::ProcessSpec& spec)
{
    // The floored rate is also what setSmooth converts half-times with.
    sampleRate = juce::jmax (minRate, (float) spec.sampleRate);
    // Two channels per band, one pair for each FormantBp2.
    bandOutputs.allocate (6, spec.maximumBlockSize);
    inputCopy.allocate (2, spec.maximumBlockSize);
    for (auto& b : bands)
    {
        // Band prepare settles Q at its old target, so Q then ramps from there to 0.08.
        b.prepare (spec);
        // Starts at a narrow band until the owner sets the resonance.
        b.qSmoother.setTargetValue (0.08f);
    }
}

void VxVowelFilter2::reset()
{
    for (auto& b : bands)
        b.reset();
}

void VxVowelFilter2::load (int vowel)
{
    std::array<float, 3> f {}, a {};
    // Sets targets only; currentFreqs keeps what the plain setVowel last stored.
    formants.getFreqAndAmp (vowel, voice, f, a);
    for (size_t i = 0; i < 3; ++i)
        bands[i].setCutoffAndAmp (f[i], a[i]);
}

void VxVowelFilter2::blend (int vowelA, int vowelB, float w)
{
    std::array<float, 3> fa {}, aa {}, fb {}, ab {};
    formants.getFreqAndAmp (vowelA, voice, fa, aa);
    formants.getFreqAndAmp (vowelB, voice, fb, ab);
    // Frequency and level both interpolate linearly: w = 0.25 between 700 Hz and 500 Hz gives 650
    // Hz.
    for (size_t i = 0; i < 3; ++i)
        bands[i].setCutoffAndAmp (fa[i] * (1.0f - w) + fb[i] * w, aa[i] * (1.0f - w) + ab[i] * w);
}

void VxVowelFilter2::setVowel (int vowel, int newVoice)
{
    // Both are clamped here, so getFreqAndAmp's fallback to row 0 is never reached from this path.
    voice = juce::jlimit (0, FormantTables::numVoices - 1, newVoice);
    const int v = juce::jlimit (0, FormantTables::numVowels - 1, vowel);
    formants.getFreqAndAmp (v, voice, currentFreqs, currentAmps);
    for (size_t i = 0; i < 3; ++i)
        bands[i].setCutoffAndAmp (currentFreqs[i], currentAmps[i]);
}

void VxVowelFilter2::setVowel (int vowel, int newVoice, bool newMorph, std::array<int, 3> vowels, float position)
{
    morph = newMorph;
    // Each morph vowel is clamped to 0..4; a non-finite position keeps the previous one.
    for (size_t i = 0; i < 3; ++i)
        morphVowels[i] = juce::jlimit (0, FormantTables::numVowels - 1, vowels[i]);
    voice = juce::jlimit (0, FormantTables::numVoices - 1, newVoice);
    if (std::isfinite (position))
        morphPosition = juce::jlimit (0.0f, 1.0f, position);

    if (morph)
        updateMorphState();
    else
        setVowel (vowel, voice);
}

void VxVowelFilter2::updateMorphState()
{
    const float p = morphPosition;
    // Positions 0, 0.5 and 1 load vowels 0, 1 and 2. The weight restarts in each half, so 0.25
    // blends vowels 0 and 1 at 0.5, and 0.75 blends vowels 1 and 2 at 0.5.
    if (p <= 0.0f)          load (morphVowels[0]);
    else if (p < 0.5f)      blend (morphVowels[0], morphVowels[1], 2.0f * p);
    else if (p == 0.5f)     load (morphVowels[1]);
    else if (p < 1.0f)      blend (morphVowels[1], morphVowels[2], 2.0f * p - 1.0f);
    else                    load (morphVowels[2]);
}

void VxVowelFilter2::setReso (float x)
{
    if (! std::isfinite (x))
        return;
    // x = 0 gives Q 1, x = 1 gives 12, and x = 0.5 gives about 6.9; each band ramps there over its
    // Q ramp.
    const float q = 1.0f + 11.0f * std::pow (juce::jlimit (0.0f, 1.0f, x), 0.9f);
    for (auto& b : bands)
        b.qSmoother.setTargetValue (q);
}

void VxVowelFilter2::setSmooth (float x)
{
    if (! std::isfinite (x))
        return;
    // x = 0.5 gives 30 ms; above that the half-time rises to 0.6 s at x = 1, and below it falls to
    // 0.9 ms at x = 0.
    float halfTime = 0.03f;
    if (x > 0.5f)
        halfTime = 0.03f + 0.57f * std::pow ((x - 0.5f) * 2.0f, 1.9f);
    else if (x < 0.5f)
        halfTime = 0.0009f + 0.0291f * std::pow (juce::jmax (0.0f, 2.0f * x), 1.3f);
    // Converts the half-time to 32-sample chunks: 30 ms at 48 kHz is 1500 × 0.03 = 45 chunks.
    // glideCoeff is then ln 2 / 45 ≈ 0.0154, which roughly halves the gap in 45 chunks. The floor
    // of 1 chunk caps glideCoeff at ln 2.
    const float chunks = juce::jmax (1.0f, sampleRate / (float) FormantBp2::chunkSize * halfTime);
    for (auto& b : bands)
        b.glideCoeff = 0.693147f / chunks;
}

void VxVowelFilter2::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    // Samples past the prepared size are left untouched.
    const auto n = juce::jmin (block.getNumSamples(), inputCopy.block.getNumSamples());
    const auto channels = juce::jmin ((size_t) 2, block.getNumChannels());
    if (channels == 0 || n == 0)
        return;

    auto io = block.getSubsetChannelBlock (0, channels).getSubBlock (0, n);
    auto in = inputCopy.view (channels, n);
    // The copy is needed because io is cleared and then becomes the sum.
    in.copyFrom (io);

    io.clear();
    // Every band reads the same copy and writes its own channel pair, which is then added into io.
    for (size_t b = 0; b < bands.size(); ++b)
    {
        auto out = bandOutputs.block.getSubsetChannelBlock (2 * b, channels).getSubBlock (0, n);
        bands[b].processBlock (in, out);
        io.add (out);
    }
    io.multiplyBy (outputScale);
}
