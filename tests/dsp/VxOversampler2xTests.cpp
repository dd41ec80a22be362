/*
 * Checks a 2x oversampler against JUCE's dsp::Oversampling with one half-band polyphase IIR stage.
 * Its up-sampled samples, its down-sampled output after a tanh shaping step, and its reported
 * latency must all match, including across a short block mid-stream. It also checks that reset
 * clears the filter history, and that the fused frame-by-frame path with an SSE curve gives the
 * same bits as separate up, curve and down calls, with state carried from block to block. Every
 * case prepares first and pairs each processSamplesUp with a processSamplesDown on the same block.
 */
#include <gtest/gtest.h>

#include "dsp/VxOversampler2x.h"
#include "dsp/EffectTestSupport.h"

using effecttest::Signal;

namespace
{
    // The factor argument 1 means a single 2x stage. The two false flags turn off the max-quality
    // and integer-latency options, so the reported latency may be fractional.
    std::unique_ptr<juce::dsp::Oversampling<float>> frameworkOversampler (size_t channels, size_t block)
    {
        auto os = std::make_unique<juce::dsp::Oversampling<float>> (channels, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
        // Sizes the internal buffers for blocks of up to the given length. The 100-sample block
        // used below fits under this.
        os->initProcessing (block);
        return os;
    }
}

TEST (VxOversampler2x, MatchesTheFrameworkDesignSampleForSample)
{
    // Same coefficients, same arithmetic: up, a shaping step, and down agree with the
    // framework's 2x polyphase IIR stage, and so does the latency the dry path relies on.
    for (size_t channels : { (size_t) 1, (size_t) 2 })
    {
        auto reference = frameworkOversampler (channels, 256);
        VxOversampler2x ours;
        ours.prepare (channels, 256);
        // Latency is compared as a float with a tolerance because integer latency is off.
        EXPECT_NEAR (ours.getLatencyInSamples(), reference->getLatencyInSamples(), 1.0e-6f);

        auto a = effecttest::makeSignal (Signal::noise, 256 * 6, 48000.0, (int) channels);
        // b is a copy of a, so both oversamplers see identical input.
        auto b = a;
        juce::dsp::AudioBlock<float> blockA (a), blockB (b);
        for (size_t start = 0; start < (size_t) a.getNumSamples(); start += 256)
        {
            // At start 512 only 100 samples are processed, which tests a shorter block. The
            // skipped 156 samples are never seen by either side, and both carry their state
            // straight on to the block at 768.
            auto subA = blockA.getSubBlock (start, start == 512 ? 100 : 256); // one short block
            auto subB = blockB.getSubBlock (start, start == 512 ? 100 : 256);

            auto upA = reference->processSamplesUp (subA);
            auto upB = ours.processSamplesUp (subB);
            ASSERT_EQ (upA.getNumSamples(), upB.getNumSamples());
            for (size_t ch = 0; ch < channels; ++ch)
                for (size_t i = 0; i < upA.getNumSamples(); ++i)
                {
                    // Exact equality, not a tolerance, because the arithmetic is claimed to be
                    // identical.
                    ASSERT_EQ (upA.getSample ((int) ch, (int) i), upB.getSample ((int) ch, (int) i)) << ch << " " << i;
                    // Writes tanh(3x) back into both up-sampled blocks. Down-sampling then filters
                    // a shaped signal, and equal inputs must still give equal outputs.
                    upA.setSample ((int) ch, (int) i, std::tanh (3.0f * upA.getSample ((int) ch, (int) i)));
                    upB.setSample ((int) ch, (int) i, std::tanh (3.0f * upB.getSample ((int) ch, (int) i)));
                }

            reference->processSamplesDown (subA);
            ours.processSamplesDown (subB);
            for (size_t ch = 0; ch < channels; ++ch)
                for (size_t i = 0; i < subA.getNumSamples(); ++i)
                    ASSERT_EQ (subA.getSample ((int) ch, (int) i), subB.getSample ((int) ch, (int) i)) << ch << " " << i;
        }
    }
}

TEST (VxOversampler2x, ResetClearsTheHistory)
{
    VxOversampler2x os;
    os.prepare (2, 64);
    auto loud = effecttest::makeSignal (Signal::noise, 64, 48000.0);
    juce::dsp::AudioBlock<float> block (loud);
    os.processSamplesUp (block);
    os.processSamplesDown (block);
    // Without this reset, filter state left over from the noise would leak into the silent block
    // that follows, and its peak would be nonzero.
    os.reset();

    juce::AudioBuffer<float> silence (2, 64);
    silence.clear();
    juce::dsp::AudioBlock<float> quiet (silence);
    os.processSamplesUp (quiet);
    os.processSamplesDown (quiet);
    // The peak must be exactly zero, not merely small.
    EXPECT_EQ (effecttest::peak (silence), 0.0f);
}

// The fused frame-by-frame path gives, to the bit, what up-sampling, the curve over the
// up-sampled block and down-sampling give: stereo and mono, blocks of every remainder, with the
// state carried from block to block, for a plain pass and a bending curve.
TEST (VxOversampler2x, FusedPathMatchesUpCurveDownBitForBit)
{
    // Cubic curve v*(1.5 - v*v). For example v = 1 gives 0.5, and v = 1.3 (reachable after the 1.3
    // gain) gives about -0.247, so the curve folds loud samples back.
    const auto bend = [] (__m128 v) { return _mm_mul_ps (v, _mm_sub_ps (_mm_set1_ps (1.5f), _mm_mul_ps (v, v))); };
    for (size_t channels : { (size_t) 1, (size_t) 2 })
        for (int curve = 0; curve < 2; ++curve)
            for (int blockSize : { 1, 3, 7, 64, 256 })
            {
                VxOversampler2x fused, split;
                fused.prepare (channels, 256);
                split.prepare (channels, 256);
                auto a = effecttest::makeSignal (Signal::noise, blockSize * 6, 48000.0);
                a.applyGain (1.3f);
                juce::AudioBuffer<float> source (a);
                juce::AudioBuffer<float> b (a);

                juce::dsp::AudioBlock<float> fusedAll (a), splitAll (b);
                for (int start = 0; start < a.getNumSamples(); start += blockSize)
                {
                    // The channel subset means a mono run processes only channel 0 of each buffer.
                    // Channel 1 stays untouched on both sides.
                    auto fusedBlock = fusedAll.getSubsetChannelBlock (0, channels).getSubBlock ((size_t) start, (size_t) blockSize);
                    auto splitBlock = splitAll.getSubsetChannelBlock (0, channels).getSubBlock ((size_t) start, (size_t) blockSize);
                    if (curve == 0)
                        fused.processFused (fusedBlock, fusedBlock, [] (__m128 v) { return v; });
                    else
                        fused.processFused (fusedBlock, fusedBlock, bend);

                    // The split path shapes the up-sampled block by hand so it can be compared
                    // with processFused.
                    auto up = split.processSamplesUp (splitBlock);
                    for (size_t ch = 0; curve == 1 && ch < channels; ++ch)
                    {
                        auto* s = up.getChannelPointer (ch);
                        // Groups of four use unaligned loads and stores. A 7-sample block
                        // up-samples to 14 samples: 12 go through here, and the last 2 go through
                        // the scalar loop below.
                        for (size_t i = 0; i + 4 <= up.getNumSamples(); i += 4)
                            _mm_storeu_ps (s + i, bend (_mm_loadu_ps (s + i)));
                        // The remainder starts at the count rounded down to a multiple of four. A
                        // 1-sample block gives 2 up-sampled samples, both handled here one lane at
                        // a time.
                        for (size_t i = up.getNumSamples() & ~(size_t) 3; i < up.getNumSamples(); ++i)
                            s[i] = _mm_cvtss_f32 (bend (_mm_set_ss (s[i])));
                    }
                    split.processSamplesDown (splitBlock);
                }

                // Every processed channel must match bit for bit over the whole signal, so state
                // carried between blocks is checked too.
                for (int ch = 0; ch < (int) channels; ++ch)
                    for (int i = 0; i < a.getNumSamples(); ++i)
                        ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i))
                            << channels << " channels, curve " << curve << ", blocks of " << blockSize << ", sample " << i;
            }
}
