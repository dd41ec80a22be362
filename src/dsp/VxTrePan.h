#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/VxOwnedBlock.h"
#include "dsp/VxStereoPhasor.h"

/** Tremolo and auto-pan: a stereo LFO phase gives each channel a raised-cosine gain; a
    channel-1 phase shift of half a cycle turns the tremolo into an auto-pan. Depth is the
    wet proportion. One or two channels; process allocates nothing. */
class VxTrePan : public juce::dsp::ProcessorBase
{
public:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    VxTrePan();
    ~VxTrePan() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Rate in Hz (below Nyquist); synced is kept for the owner, which aligns the phase. */
    void setRate (float hz, bool synced);
    /** Wet proportion x^0.75 of the depth clamped to [0, 1]. */
    void setDepth (float x);

    /** The owner writes these directly: channel 1's phase shift in cycles, the level in dB. */
    Ramp stereoSmoother { 0.0f };
    juce::dsp::Gain<float> outputGain;
    VxStereoPhasor phasor;

    static constexpr float gainRampSeconds = 0.02f;
    static constexpr float rateRampSeconds = 0.001f;
    static constexpr float stereoRampSeconds = 0.0001f;

private:
    Ramp rateSmoother { 0.5f };
    juce::dsp::LookupTableTransform<float> depthCurve;
    juce::dsp::DryWetMixer<float> mixer;
    double sampleRate = 44100.0;
    VxOwnedBlock modBuffer;
};
