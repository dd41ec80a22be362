#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/BiPhasor.h"
#include "dsp/HilbertEngine.h"
#include "dsp/VxOwnedBlock.h"

/** Single-sideband frequency shifter: the Hilbert paths times the cosine and sine of a
    carrier per channel. Coarse up to about +-1000 Hz on a curve, fine +-100 Hz in whole
    hertz, spread +-25 Hz between the channels. One or two channels; allocates only in prepare. */
class VxFreqShifter2 : public juce::dsp::ProcessorBase
{
public:
    VxFreqShifter2() = default;
    ~VxFreqShifter2() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setFreqFactor (float coarse, float fine);
    void setStereoOffset (float spread);

    /** Shift in Hz of a coarse and a fine setting (0.5 each is no shift). */
    static float shiftHz (float coarse, float fine) noexcept;

    float getLeftHz() const noexcept    { return leftHz; }
    float getRightHz() const noexcept   { return rightHz; }

    static constexpr float maxSpreadHz = 25.0f;
    static constexpr float rampSeconds = 0.0003f;

protected:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    void resetCommon();

    float sampleRate = 44100.0f;
    Ramp coarseSmoother { 0.0f }, fineSmoother { 0.0f }, spreadSmoother { 0.0f };
    BiPhasor<float> phasorA, phasorB;
    HilbertEngine hilbert;
    VxOwnedBlock carrierBlock, hilbertOutA, hilbertOutB, cosBlock;
    float leftHz = 0.0f, rightHz = 0.0f;
};

/** Variant with a proportional spread (right rate 0.7..1.3 times the left) that shifts the
    other way; its sideband mixer is kept but not applied. */
class VxFreqShifter : public VxFreqShifter2
{
public:
    VxFreqShifter();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setSbUpDownMixVal (float x);

private:
    juce::dsp::DryWetMixer<float> mixer;
};
