#pragma once

#include <juce_dsp/juce_dsp.h>
#include <tuple>

#include "dsp/VxDryWetMixer.h"
#include "dsp/VxFxOnePole.h"

/** Drive stage of a unit's effect chain: 0 overdrive (normalised sine shaper),
    1 distortion (clipped high band over the dry signal, darkened), 2 saturation (soft
    knee above a drive-dependent threshold); output level and dry/wet mix. At most two
    channels. The owner supplies the dry-sample memory. */
class VxOdDist : public juce::dsp::ProcessorBase
{
public:
    /** mode, drive, level, mix (floats 0..1). */
    using Params = std::tuple<int, float, float, float>;

    VxOdDist();
    ~VxOdDist() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Once per block before process, while the drive is switched on. */
    void updateParams (const Params& params);
    void updateParams (int newMode, float driveValue, float levelValue, float mixValue);

    void setDryBlock (const juce::dsp::AudioBlock<float>& block) { mixer.setDryBlock (block); }
    VxDryWetMixer<float>& getMixer() noexcept { return mixer; }

    /** The three curves over one channel in place; the channel's drive ramp advances once
        per group of four samples and once per sample for the last count mod 4. */
    void processOd (float* samples, int channel, int count);
    void processDist (float* filtered, float* dry, int channel, int count);
    void processSat (float* samples, int channel, int count);

    /** Single-sample curves at a fixed drive d. */
    static float overdrive (float x, float d) noexcept;
    static float distortion (float highPassed, float dry, float d) noexcept;
    static float saturation (float x, float d) noexcept;

    float getLevelTarget() const noexcept { return outputGain.getGainLinear(); }
    int getMode() const noexcept { return mode; }

    static constexpr float highPassHz = 720.484f;
    static constexpr float lowPassHz = 723.431f;
    static constexpr float driveRampSeconds = 0.008f;
    static constexpr float levelRampSeconds = 0.04f;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    float sampleRate = 44100.0f;
    int mode = 0;
    Ramp drive[2];
    VxFxOnePole highPass, lowPass;
    juce::AudioBuffer<float> workBuffer;
    juce::dsp::Gain<float> outputGain;
    VxDryWetMixer<float> mixer;
    size_t preparedChannels = 0;
};
