#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/VxSmoother.h"

#include <utility>
#include <vector>

/** One-pole filter of the onset detectors: v = (x - s) G, y = s + v, s = y + v; the low-pass
    output is y, the high-pass output x - y. */
struct VxOnsetOnePole
{
    void setup (float newRate, float newCutoff) noexcept;
    float lowPass (float x) noexcept;
    float highPass (float x) noexcept   { return x - lowPass (x); }

    float rate = 1000.0f;
    float invRate = 1.0f / 1000.0f;
    float state[2] {};
    float gain = 0.0f;
    float cutoff = 10.0f;
};

/** Finds the slice points of a sample by spectral flux against an adaptive threshold,
    then moves each onset to a nearby quiet point of the input. Runs offline on the message
    thread, once per loaded sample; not re-entrant. The mono signal is generated frame by
    frame, so memory stays proportional to the number of 512-sample frames, not to the
    sample length. */
class VxOnsetDetector
{
public:
    using Onset = std::pair<float, int>; // (strength, position)

    VxOnsetDetector();
    ~VxOnsetDetector();

    /** Analyses the whole block at the sample rate the given settings name and replaces the onset list. The block is
        only read. */
    void process (const juce::dsp::AudioBlock<float>& block, const juce::dsp::ProcessSpec& spec);

    /** (strength, position) pairs, ascending by position. */
    std::vector<Onset> getOnsetList() const   { return onsets; }

    static constexpr int fftOrder = 9;
    static constexpr int frameSize = 1 << fftOrder;
    static constexpr float highPassHz = 150.0f;
    static constexpr float lowPassHz = 10000.0f;
    static constexpr float minDistanceFraction = 0.033f;
    static constexpr int thresholdRadius = 30;
    static constexpr float thresholdFactor = 1.8f;
    static constexpr int positionLead = 50;
    static constexpr float forwardSnapSeconds = 0.001f;
    static constexpr float backwardSnapSeconds = 0.02f;
    static constexpr float quietSum = 0.003f;
    static constexpr float loudMono = 0.01f;
    // Samples beyond this magnitude (and non-finite ones) would only overflow the filters.
    static constexpr float maxMonoMagnitude = 1.0e4f;

private:
    juce::dsp::FFT fft { fftOrder };
    juce::AudioBuffer<float> spectrum { 1, 2 * frameSize };
    juce::AudioBuffer<float> prevSpectrum { 1, 2 * frameSize };
    juce::AudioBuffer<float> frameBuffer { 1, frameSize };
    std::vector<Onset> onsets;
    VxOnsetOnePole highPass;
    VxOnsetOnePole lowPass;
    juce::dsp::WindowingFunction<float> window { (size_t) frameSize, juce::dsp::WindowingFunction<float>::kaiser, true, 0.0f };
};

/** Time-domain onset detector comparing a fast and a slow envelope of the band-limited
    first channel; reports an onset when the fast one rises 15 dB above the slow one.
    Constructed beside the spectral detector; slice points always come from that one. */
class VxOnsetDetector2
{
public:
    VxOnsetDetector2() = default;

    void process (const juce::dsp::AudioBlock<float>& block, const juce::dsp::ProcessSpec& spec);
    std::vector<int> getOnsetList() const   { return onsets; }

    static constexpr float highPassHz = 250.0f;
    static constexpr float lowPassHz = 12000.0f;
    static constexpr float fastRiseSamples = 10.0f;
    static constexpr float fastFallSamples = 2205.0f;
    static constexpr float slowSamples = 4410.0f;
    static constexpr float triggerOnDb = 15.0f;
    static constexpr float triggerOffDb = 10.0f;
    static constexpr float minSlowDb = -70.0f;
    static constexpr int holdSamples = 2205;
    static constexpr int onsetLead = 10;
    static constexpr float snapSeconds = 0.05f;
    static constexpr float quietLevel = 0.01f;

private:
    /** Asymmetric one-pole follower: separate step fractions for rising and falling input. */
    struct Follower
    {
        void setTimes (float riseSamples, float fallSamples, float rate) noexcept;
        float process (float x) noexcept;

        float value = 0.0f;
        float up = 0.001f;
        float down = 0.001f;
    };

    VxOnsetOnePole highPass;
    VxOnsetOnePole lowPass;
    Follower fastEnv;
    Follower slowEnv;
    VxThresh trigger;
    bool armed = true;
    int holdCounter = 0;
    std::vector<int> onsets;
};
