#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

/** Plucked-string resonator: a delay of one period of a MIDI note whose output, scaled by a
    decay factor and damped by a one-pole filter, returns through a 50 Hz high-pass. Two
    channels with independent strings; process allocates nothing. */
class VxPluckResonator : public juce::dsp::ProcessorBase
{
public:
    VxPluckResonator();
    ~VxPluckResonator() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setMidiNote (int note, float fine);
    /** Seconds for the ring to fall by 60 dB. */
    void setDacay (float seconds);
    void updateDecayFactor();
    void setDampen (float x);
    void processSample (float& left, float& right);

    float getFrequencyHz() const noexcept   { return frequencyHz; }
    float getDelaySamples() const noexcept  { return delaySamples; }
    float getDecayFactor() const noexcept   { return decayFactor; }
    float getDampCoeff() const noexcept     { return dampCoeff; }

    static constexpr float lnThousand = 6.9077554f;
    static constexpr float dampScale = 0.93f;

private:
    float step (float x, size_t ch, float d, float p) noexcept;

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delayLine { 4 };
    juce::dsp::FirstOrderTPTFilter<double> delayGlide;
    juce::dsp::FirstOrderTPTFilter<float> lowPass, highPass;
    Ramp decaySmoother { 0.0f }, dampSmoother { 0.0f };
    int midiNote = -1;
    float fineTune = -1.0f;
    float frequencyHz = 100.0f;
    float delaySamples = 1.0f;
    float decaySeconds = 0.0f;
    float decayFactor = 0.0f;
    float dampenRaw = -1.0f;
    float dampCoeff = 0.5f;
    std::array<double, 2> delayTargets {};
    std::array<float, 2> loopState {};
};
