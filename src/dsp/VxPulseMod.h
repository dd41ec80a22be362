#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>

/** Pulse-train gate at twice the sample rate: the high-passed signal times a gain that
    climbs in six exponential steps of a width time, holds for a delay time and restarts,
    hard-limited to +-1. One or two channels; process allocates nothing. */
class VxPulseMod : public juce::dsp::ProcessorBase
{
public:
    VxPulseMod();
    ~VxPulseMod() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setPulseWidth (float x)    { if (std::isfinite (x)) pulseWidth = x; }
    void setDelay (float x)         { if (std::isfinite (x)) pulseDelay = x; }
    void setAmp (float x)           { if (std::isfinite (x)) amp = x; }

    /** Period in ms of MIDI note 127x (note 69 is 440 Hz). */
    static float periodMs (float x) noexcept;
    /** Pulse rate in Hz and step factor of a width and delay setting. */
    static float pulseRateHz (float width, float delay) noexcept;

    static constexpr float stepGainLog = 1.4109869f;   // ln 4.1: one step
    static constexpr float baseLevel = 0.001f;
    static constexpr int numSteps = 6;
    static constexpr float highPassHz = 20.0f;
    static constexpr float minRate = 8000.0f;

private:
    float sampleRate = 44100.0f;
    float invSampleRate = 1.0f / 44100.0f;
    float pulseWidth = 0.0f;
    float pulseDelay = 0.0f;
    float pulsePhase = 0.0f;
    float amp = 0.0f;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    juce::dsp::FirstOrderTPTFilter<float> highPass;
    juce::dsp::LookupTableTransform<float> periodTable;
};
