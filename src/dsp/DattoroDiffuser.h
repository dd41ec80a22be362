#pragma once

#include "dsp/VxTptOnePole.h"
#include "dsp/VxReverbAllpass.h"

#include <array>

/** Input stage of the plate reverb: stereo to mono, smoothed pre-delay, 12 kHz low-pass and
    four allpasses in series; with two channels the result is copied to both. Lengths are
    given at 44.1 kHz and scaled with the rate, so the reverb sounds alike at every rate. */
class DattoroDiffuser : public juce::dsp::ProcessorBase
{
public:
    DattoroDiffuser();
    ~DattoroDiffuser() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** In place on one or two channels; never looks at the bypass flag. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Clears the signal, pre-delay line included; the pre-delay stays at the last accepted setting. */
    void reset() override;

    /** Pre-delay 0..1 -> 0..0.5 s along (20^x - 1) / 19. */
    void setPreDelay (float x);
    /** The pre-delay of a setting, in whole samples at the prepared rate. */
    int calcAndGetPreDelaySamp (float x) const;

    float getPreDelaySamples() const noexcept { return preDelay.getCurrentValue(); }
    float getPreDelayTarget() const noexcept { return preDelay.getTargetValue(); }
    int getAllpassLength (size_t i) const noexcept { return allpasses[i].getDelaySamples(); }
    float getLowPassCutoff() const noexcept { return lowPass.getCutoffFrequency(); }

    static constexpr double referenceRate = 44100.0;
    static constexpr std::array<int, 4> allpassSamples { 139, 107, 379, 277 };
    static constexpr std::array<float, 4> allpassGains { 0.75f, 0.75f, 0.625f, 0.625f };
    static constexpr float monoSumGain = 0.707f;
    static constexpr float lowPassHz = 12000.0f;
    static constexpr float preDelayCapacitySeconds = 0.52f;
    static constexpr double preDelayRampSeconds = 0.03;

private:
    float preDelayTargetSamples (float x) const;

    std::array<APF_For_Reverb, 4> allpasses;
    VxTptOnePole<float> lowPass;
    VxFracDelayLine preDelayLine;
    float sampleRate = 44100.0f;
    float preDelayParam = 0.01f;
    bool hasPreDelayParam = false;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> preDelay;
};
