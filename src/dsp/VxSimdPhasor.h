#pragma once

#include <juce_dsp/juce_dsp.h>

/** Tempo-synced 0..1 ramp written into channel 0 of a block, four samples at a time.
    The clock of the main engine, the reverb tank's LFOs and the modulation engines own one.
    Fields are public: owners glide the increment and re-align the phase themselves.
    Audio thread only; process allocates nothing. */
class VxSimdPhasor
{
public:
    VxSimdPhasor() = default;

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void reset() noexcept;

    void setBpm (float newBpm) noexcept;
    void setSyncedState (float value) noexcept   { syncedState = value > 0.5f; }
    void setPhaseOffset (float offset) noexcept;
    void setFrequency (float hz) noexcept;

    bool getSyncedState() const noexcept         { return syncedState; }
    float getSamplesPerBeat() const noexcept     { return samplesPerBeat; }
    float getCurPhasePos() const noexcept        { return phase; }
    void setPos (float newPhase) noexcept;
    /** Cycles per beat at the present increment. */
    float getPhaseIncFactor() const noexcept     { return phaseIncVec[0] * samplesPerBeat; }

    /** Writes numSamples ramp values into channel 0 from the block's start sample. */
    bool process (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;
    /** Moves the phase on by numSamples exactly as process does, writing nothing. */
    void advance (int numSamples) noexcept;

    static constexpr float minSampleRate = 1000.0f;
    static constexpr float minBpm = 10.0f;
    static constexpr float maxPhaseOffset = 0.9999f;
    static constexpr double incrementRampSeconds = 0.005;
    static constexpr float maxGroupedIncrement = 0.25f;

    bool syncedState = false;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> phaseInc { 0.0f };
    float sampleRate = 48000.0f;
    float invSampleRate = 1.0f / 48000.0f;
    float samplesPerBeat = 24000.0f;
    float bpm = 120.0f;
    float phase = 0.0f;
    float phaseOffset = 0.0f;
    alignas (16) float phaseIncVec[4] {};
};
