#pragma once

#include <juce_dsp/juce_dsp.h>

/** One-pole low-pass that softens a control signal in place (LFO and sample-and-hold
    outputs). The time is the period of the corner frequency: 5 ms gives 200 Hz.
    Audio thread only; process allocates nothing. */
class VxSmoother
{
public:
    VxSmoother() = default;

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void reset() noexcept                   { state = 0.0f; }
    bool isActive() const noexcept          { return coefA > 0.0f; }

    /** Times at or below offTime switch smoothing off; non-finite times keep the old ones. */
    void setSmthTimeSec (float seconds) noexcept;

    /** Smooths the first n samples of channel 0 in place. */
    void process (juce::dsp::AudioBlock<float> block, int numSamples) noexcept;

    float getCoefA() const noexcept         { return coefA; }
    float getCoefB() const noexcept         { return coefB; }
    float getState() const noexcept         { return state; }

    static constexpr float offTime = 0.000001f;
    static constexpr float snapLimit = 1.0e-8f;

private:
    float sampleRate = 44100.0f;
    // A 5 ms time at 44.1 kHz until the owner sets its own.
    float coefA = 0.97190696f;
    float coefB = 0.02809304f;
    float state = 0.0f;
};

/** Hysteresis switch: on when the input reaches the upper threshold, off when it falls to
    the lower one. */
class VxThresh
{
public:
    float process (float x, float low, float high) noexcept
    {
        if (state == 1)
            state = x <= low ? 0 : 1;
        else if (x >= high)
            state = 1;
        return (float) state;
    }

    int state = 0;
};
