/*
 * Header-only helpers shared by the effect tests. They build deterministic test signals, take
 * measurements over an AudioBuffer, shorten ProcessSpec construction, feed a buffer through any
 * processor in fixed-size blocks, and provide dry-sample storage for mixers. The usual flow is
 * that makeSignal or makeSine builds the input, runBlocks processes it in place, and peak, rms or
 * allFinite reads the result; sineGain chains those steps for a single sine. Everything is inline
 * or a template so that several test files can include it.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>
#include <cmath>
#include <functional>
#include <vector>

/** Signals and drivers shared by the effect-stage tests. */
namespace effecttest
{
    /* The host rates that parameterised tests iterate over. */
    inline constexpr double sampleRates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };

    enum class Signal { silence, noise, sine, denormal };

    inline const char* signalName (Signal s)
    {
        switch (s)
        {
            case Signal::silence:  return "silence";
            case Signal::noise:    return "noise";
            case Signal::sine:     return "sine";
            case Signal::denormal: return "denormal";
        }
        /* Reached only for a value outside the four enumerators, since every case returns. */
        return "?";
    }

    /** Stereo test signal: full-scale noise, a full-scale 440 Hz sine, or values in the
        denormal range. */
    inline juce::AudioBuffer<float> makeSignal (Signal kind, int numSamples, double rate, int numChannels = 2, int seed = 1)
    {
        juce::AudioBuffer<float> b (numChannels, numSamples);
        /* The fixed seed makes the noise and denormal signals repeat from run to run; one
           generator runs across all channels, so each channel gets different values. */
        juce::Random rng (seed);
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
            {
                float v = 0.0f;
                switch (kind)
                {
                    case Signal::silence:  v = 0.0f; break;
                    case Signal::noise:    v = rng.nextFloat() * 2.0f - 1.0f; break;
                    /* The channel index is added to the phase in radians, so channel 1 is one
                       radian ahead of channel 0 rather than identical. */
                    case Signal::sine:     v = (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / rate + ch); break;
                    /* Magnitudes lie between 1e-40 and 2e-40 with random sign, below the smallest
                       normal float of about 1.18e-38. */
                    case Signal::denormal: v = (rng.nextBool() ? 1.0f : -1.0f) * 1.0e-40f * (1.0f + rng.nextFloat()); break;
                }
                b.setSample (ch, i, v);
            }
        return b;
    }

    inline juce::AudioBuffer<float> makeSine (double freq, double rate, int numSamples, float amplitude = 1.0f, int numChannels = 2)
    {
        juce::AudioBuffer<float> b (numChannels, numSamples);
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                b.setSample (ch, i, amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * freq * i / rate));
        return b;
    }

    inline bool allFinite (const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (! std::isfinite (b.getSample (ch, i)))
                    return false;
        return true;
    }

    /* start skips the first samples on every channel, for example to ignore a settling period. */
    inline float peak (const juce::AudioBuffer<float>& b, int start = 0)
    {
        float p = 0.0f;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = start; i < b.getNumSamples(); ++i)
                p = std::max (p, std::abs (b.getSample (ch, i)));
        return p;
    }

    inline double rms (const juce::AudioBuffer<float>& b, int channel, int start, int end = -1)
    {
        if (end < 0)
            end = b.getNumSamples();
        double sum = 0.0;
        for (int i = start; i < end; ++i)
            sum += (double) b.getSample (channel, i) * b.getSample (channel, i);
        /* max(1, ...) avoids a division by zero on an empty range, which then returns 0. */
        return std::sqrt (sum / std::max (1, end - start));
    }

    inline juce::dsp::ProcessSpec spec (double rate, juce::uint32 blockSize = 512, juce::uint32 channels = 2)
    {
        return { rate, blockSize, channels };
    }

    /** Runs a buffer through a processor in blocks, calling `before` ahead of each block. */
    template <typename Processor>
    void runBlocks (Processor& p, juce::AudioBuffer<float>& buffer, int blockSize,
                    const std::function<void()>& before = {})
    {
        juce::dsp::AudioBlock<float> all (buffer);
        /* The last block is cut to the samples left, so 1000 samples in blocks of 512 run as 512
           and 488. */
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            /* before runs ahead of every block, letting a test push parameter updates at block
               rate as a host would. */
            if (before)
                before();
            auto sub = all.getSubBlock ((size_t) start, (size_t) std::min (blockSize, buffer.getNumSamples() - start));
            p.process (juce::dsp::ProcessContextReplacing<float> (sub));
        }
    }

    /** Dry-sample memory that an effect's owner hands to its mixer. */
    struct DryStore
    {
        explicit DryStore (size_t numSamples, size_t numChannels = 2)
            : block (memory, numChannels, numSamples) {}

        /* memory is declared before block, so it already exists when block is built from it in the
           constructor; swapping the two fields would break that order. */
        juce::HeapBlock<char> memory;
        juce::dsp::AudioBlock<float> block;
    };

    /** Steady-state gain of a processor for a sine: output RMS / input RMS over the second half. */
    template <typename Processor>
    double sineGain (Processor& p, double freq, double rate, int numSamples, int blockSize,
                     const std::function<void()>& before = {}, float amplitude = 0.25f)
    {
        auto in = makeSine (freq, rate, numSamples, amplitude);
        /* The output is a copy processed in place, so in stays the unprocessed reference. */
        auto out = in;
        runBlocks (p, out, blockSize, before);
        /* Only the second half counts, leaving the first half for ramps and filter transients;
           only channel 0 is measured. */
        const auto start = numSamples / 2;
        /* A processor that halves the signal, for example, gives 0.5. */
        return rms (out, 0, start) / rms (in, 0, start);
    }
}
