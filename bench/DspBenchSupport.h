#pragma once

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <random>

// 512-frame stereo blocks at 48 kHz. Items are frames; the "ns/frame" counter reads as
// seconds per stereo frame (n = ns).
namespace dspbench
{
    constexpr double rate = 48000.0;
    constexpr int frames = 512;
    const juce::dsp::ProcessSpec stereoSpec { rate, (juce::uint32) frames, 2 };

    /** Full-scale stereo noise at about -6 dBFS RMS, fresh into the work buffer every block. */
    struct Source
    {
        Source() : input (2, frames), work (2, frames), dryStore (dryMemory, 2, (size_t) frames)
        {
            std::mt19937 rng (7);
            std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < frames; ++i)
                    input.setSample (ch, i, 0.9f * dist (rng));
        }

        juce::dsp::ProcessContextReplacing<float> next()
        {
            for (int ch = 0; ch < 2; ++ch)
                work.copyFrom (ch, 0, input, ch, 0, frames);
            block = juce::dsp::AudioBlock<float> (work);
            return juce::dsp::ProcessContextReplacing<float> (block);
        }

        juce::AudioBuffer<float> input, work;
        juce::dsp::AudioBlock<float> block;
        juce::HeapBlock<char> dryMemory;
        juce::dsp::AudioBlock<float> dryStore; // the owner's dry-sample memory, shared by the stages
    };

    inline void report (benchmark::State& state)
    {
        state.SetItemsProcessed ((int64_t) state.iterations() * frames);
        state.counters["ns/frame"] = benchmark::Counter ((double) state.iterations() * frames,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    /** Runs `warm` blocks first so ramps have settled and the steady path is measured. */
    template <typename Fn>
    void warmUp (Fn&& block, int warm = 200)
    {
        for (int i = 0; i < warm; ++i)
            block();
    }
}
