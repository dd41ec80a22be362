#include <gtest/gtest.h>

#include "dsp/VxOversampler2x.h"
#include "dsp/EffectTestSupport.h"

using effecttest::Signal;

namespace
{
    std::unique_ptr<juce::dsp::Oversampling<float>> frameworkOversampler (size_t channels, size_t block)
    {
        auto os = std::make_unique<juce::dsp::Oversampling<float>> (channels, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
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
        EXPECT_NEAR (ours.getLatencyInSamples(), reference->getLatencyInSamples(), 1.0e-6f);

        auto a = effecttest::makeSignal (Signal::noise, 256 * 6, 48000.0, (int) channels);
        auto b = a;
        juce::dsp::AudioBlock<float> blockA (a), blockB (b);
        for (size_t start = 0; start < (size_t) a.getNumSamples(); start += 256)
        {
            auto subA = blockA.getSubBlock (start, start == 512 ? 100 : 256); // one short block
            auto subB = blockB.getSubBlock (start, start == 512 ? 100 : 256);

            auto upA = reference->processSamplesUp (subA);
            auto upB = ours.processSamplesUp (subB);
            ASSERT_EQ (upA.getNumSamples(), upB.getNumSamples());
            for (size_t ch = 0; ch < channels; ++ch)
                for (size_t i = 0; i < upA.getNumSamples(); ++i)
                {
                    ASSERT_EQ (upA.getSample ((int) ch, (int) i), upB.getSample ((int) ch, (int) i)) << ch << " " << i;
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
    os.reset();

    juce::AudioBuffer<float> silence (2, 64);
    silence.clear();
    juce::dsp::AudioBlock<float> quiet (silence);
    os.processSamplesUp (quiet);
    os.processSamplesDown (quiet);
    EXPECT_EQ (effecttest::peak (silence), 0.0f);
}
