#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>

/** Triangle wavefolder at twice the sample rate with a smoothed fold amount of 1 to 10 per
    channel. prepare allocates the oversampler; process and reset allocate nothing. */
class VxWavefolder : public juce::dsp::ProcessorBase
{
public:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    VxWavefolder();
    ~VxWavefolder() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Setting 0..1 to a fold of 1 + 9 v^1.3 on both channels. */
    void setFoldVal (float v) noexcept;

    /** The fold of one sample x with fold amount f: a triangle of period 4 in x f. */
    static float foldSample (float x, float f) noexcept;
    /** The oversampler's latency in samples at the base rate; 0 before prepare. */
    float getLatencyInSamples() const noexcept { return oversampler != nullptr ? oversampler->getLatencyInSamples() : 0.0f; }

    static constexpr float minSampleRate = 8000.0f;
    static constexpr float rampSeconds = 0.05f;

    float sampleRate = 44100.0f;
    Ramp leftFold { 0.0f };
    Ramp rightFold { 0.0f };

private:
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    juce::dsp::LookupTableTransform<float> foldCurve;
    size_t preparedChannels = 0;
    size_t preparedBlockSize = 0;
};
