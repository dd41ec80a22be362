#pragma once

#include <juce_dsp/juce_dsp.h>
#include <memory>
#include <tuple>

#include "dsp/VxDryWetMixer.h"
#include "dsp/VxFxOnePole.h"
#include "dsp/VxOversampler2x.h"

/** Waveshaping clipper run at twice the sample rate: 0 hard (antiderivative anti-aliased),
    1 soft, 2 cubic, 3 sine; any other mode leaves the signal unshaped. At most two channels. */
class VxClip : public juce::dsp::ProcessorBase
{
public:
    enum Mode { hard = 0, soft = 1, cubic = 2, sine = 3 };

    VxClip() = default;
    ~VxClip() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setClipMode (int newMode) noexcept { clipMode = newMode; }
    int getClipMode() const noexcept { return clipMode; }

    /** Latency of the 2x up/down path in samples (0 before prepare). */
    float getLatencyInSamples() const noexcept;

    /** Hard clip at +-clipLevel, anti-aliased: each output is the mean of the clip curve
        between the previous input (lastIn) and the current one, that is the divided
        difference of its antiderivative (u^2/2 inside, L|u| - L^2/2 outside: continuous). */
    static void processHardClip (float* samples, float& lastIn, int count) noexcept;
    static void processSoftClip (float* samples, int count) noexcept;
    static void processCubicClip (float* samples, int count) noexcept;
    static void processSinClip (float* samples, int count) noexcept;

    static constexpr float clipLevel = 0.99f;
    static constexpr float sinInputScale = 1.570796f;
    static constexpr float sinArgLimit = 3.236068f;
    static constexpr float sinOutputScale = 0.85f;

private:
    float sampleRate = 44100.0f;
    float lastIn[2] = { 0.0f, 0.0f };
    int clipMode = hard;
    std::unique_ptr<VxOversampler2x> oversampling;
};

/** Master clipper: drive gain, oversampled clip, one-pole low-pass colour and a dry/wet
    mix whose dry path is delayed by the oversampler's latency. The owner supplies the
    dry-sample memory. */
class ClipperFx : public juce::dsp::ProcessorBase
{
public:
    /** clip type, drive, colour, mix (floats 0..1). */
    using Params = std::tuple<int, float, float, float>;

    ClipperFx();
    ~ClipperFx() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Once per block before process, while the clipper is switched on. */
    void updateParams (const Params& params);
    void updateParams (int clipType, float driveValue, float colourValue, float mixValue);

    void setDryBlock (const juce::dsp::AudioBlock<float>& block) { mixer.setDryBlock (block); }
    VxDryWetMixer<float>& getMixer() noexcept { return mixer; }
    VxClip& getClip() noexcept { return clip; }

    float getColourCutoff() const noexcept { return colourFilter.getCutoffFrequency(); }
    float getColourMaxFreq() const noexcept { return colorMaxFreq; }
    float getDriveTarget() const noexcept { return drive.getGainLinear(); }

    static constexpr double driveRampSeconds = 0.005;
    static constexpr float colourRampSeconds = 0.0004f;

private:
    void applyColourCutoff();

    juce::dsp::ProcessSpec spec { 44100.0, 0, 0 };
    juce::dsp::Gain<float> drive;
    VxClip clip;
    VxFxOnePole colourFilter;
    VxDryWetMixer<float> mixer;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> color { 0.99f };
    float colorMinFreq = 100.0f;
    float colorMaxFreq = 21000.0f;
};
