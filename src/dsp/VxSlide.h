#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/VxCurves.h"

#include <array>
#include <cmath>

namespace vx::vxdsp
{
/** One-pole slew limiter with separate rise and fall times, for up to two channels.
    Audio thread only; nothing allocates. */
template <typename T>
class VxSlide
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept  { sampleRate = (T) spec.sampleRate; }
    void reset() noexcept                                       { slideValue = { T (0), T (0) }; }

    void setSlideUp (T seconds) noexcept    { upCoefficient = coefficientFor (seconds); }
    void setSlideDown (T seconds) noexcept  { downCoefficient = coefficientFor (seconds); }

    void setState (T value, int channel) noexcept
    {
        slideValue[(size_t) juce::jlimit (0, 1, channel)] = value;
    }

    /** In place over the first numSamples of each channel; channels beyond two are left alone. */
    void processBlock (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept
    {
        const int n = juce::jmin (numSamples, (int) block.getNumSamples());
        const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* x = block.getChannelPointer (ch);
            T y = slideValue[ch];
            for (int i = 0; i < n; ++i)
            {
                y += (x[i] - y) * (x[i] > y ? upCoefficient : downCoefficient);
                x[i] = y;
            }
            slideValue[ch] = y;
        }

        for (auto& v : slideValue)
            if (std::abs (v) <= (T) snapLimit)
                v = T (0);
    }

    T getState (int channel) const noexcept { return slideValue[(size_t) juce::jlimit (0, 1, channel)]; }
    T getUpCoefficient() const noexcept     { return upCoefficient; }
    T getDownCoefficient() const noexcept   { return downCoefficient; }

    static constexpr float snapLimit = 1.0e-8f;
    static constexpr T minSamples = T (10);

private:
    T coefficientFor (T seconds) const noexcept
    {
        const T n = seconds * sampleRate;
        // Times shorter than ten samples (and NaN) would make the follower jump or blow up.
        return T (1) / (n > minSamples ? n : minSamples);
    }

    T sampleRate = T (1000);
    std::array<T, 2> slideValue { T (0), T (0) };
    T upCoefficient = T (0.001);
    T downCoefficient = T (0.001);
};

/** Two one-pole low-passes in series at a base frequency, for up to two channels; glides
    delay times without a corner. Audio thread only; nothing allocates. */
template <typename T>
class VxDynSmoother
{
public:
    void prepare (juce::dsp::ProcessSpec spec) noexcept
    {
        const auto rate = (T) spec.sampleRate;
        if (rate != sampleRate && rate > T (0) && std::isfinite (rate))
        {
            sampleRate = rate;
            inverseSampleRate = T (1) / sampleRate;
        }
        calcCoef();
        reset();
    }

    void reset() noexcept
    {
        stage1 = { T (0), T (0) };
        stage2 = { T (0), T (0) };
    }

    void setBaseFreqHz (T hz) noexcept
    {
        if (! std::isfinite (hz))
            return;
        baseFrequency = hz;
        calcCoef();
    }

    void setSens (T s) noexcept
    {
        sensitivity = T (4) * s;
        calcCoef();
    }

    void calcCoef() noexcept
    {
        const double t = std::tan (juce::MathConstants<double>::pi * (double) baseFrequency * (double) inverseSampleRate);
        coefficient = (T) (2.0 * t / (1.0 + t));
    }

    void setState (T value, int channel) noexcept
    {
        const auto c = (size_t) juce::jlimit (0, 1, channel);
        stage1[c] = value;
        stage2[c] = value;
    }

    void fixHistDif() noexcept
    {
        stage1[1] = stage1[0];
        stage2[1] = stage1[0];
    }

    T processSample (T x, int channel) noexcept
    {
        const auto c = (size_t) juce::jlimit (0, 1, channel);
        // Above a quarter of the rate (or NaN) the stages just follow the input.
        const T g = coefficient < T (1) ? coefficient : T (1);
        stage1[c] += (x - stage1[c]) * g;
        stage2[c] += (stage1[c] - stage2[c]) * g;
        return stage2[c];
    }

    /** Every sample of the first two channels in place. */
    void process (juce::dsp::AudioBlock<T>& block) noexcept
    {
        const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* x = block.getChannelPointer (ch);
            for (size_t i = 0; i < block.getNumSamples(); ++i)
                x[i] = processSample (x[i], (int) ch);
        }
    }

    /** As process, with the state held by the caller. */
    void process (juce::dsp::AudioBlock<T>& block, std::array<T, 2>& stage1Values, std::array<T, 2>& stage2Values) noexcept
    {
        stage1 = stage1Values;
        stage2 = stage2Values;
        process (block);
        stage1Values = stage1;
        stage2Values = stage2;
    }

    T getCoefficient() const noexcept   { return coefficient; }
    T getSensitivity() const noexcept   { return sensitivity; }

private:
    T sampleRate = T (44100);
    T inverseSampleRate = T (1) / T (44100);
    T baseFrequency = T (2);
    T sensitivity = T (1);
    T coefficient = T (0);
    std::array<T, 2> stage1 { T (0), T (0) };
    std::array<T, 2> stage2 { T (0), T (0) };
};

/** Control-rate helpers of the module. */
struct VxMath
{
    /** (20^t - 1) / 19 through the [4/4] Pade exponential (t = 1 gives 0.99896). */
    template <typename T>
    static T getLogScaledLin (T t) noexcept
    {
        return (T) vx::curves::pow20Curve ((double) t);
    }
};
} // namespace vx::vxdsp
