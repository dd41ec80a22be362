#pragma once

#include "dsp/VxCurveTable.h"
#include "dsp/VxTptOnePole.h"
#include "dsp/VxReverbAllpass.h"
#include "dsp/VxSimdPhasor.h"

#include <array>

/** Figure-eight plate tank: two cross-coupled halves (swept allpass, delay, damping, decay,
    allpass, LFO-swept delay) with five output taps per channel. Lengths are given at 44.1 kHz
    and scaled with the rate, so the tail lasts as long at every rate. */
class DattoroTank : public juce::dsp::ProcessorBase
{
public:
    DattoroTank();
    ~DattoroTank() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** In place on channels 0 (left half) and 1 (right half); never looks at the bypass flag. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Transport start: both modulation LFOs restart from their start phase. */
    void resetPhasors() { lfoL.reset(); lfoR.reset(); }

    /** Silences the tank; LFOs and settings continue. */
    void reset() override;

    /** Decay 0..1 -> gain 0.11 + 0.8895 x^0.4. */
    void setDecay (float x);
    /** Damping 0..1 -> weight (8^(1-x) - 1) / 7: 1 opens the damping low-pass, 0 closes it. */
    void setDamp (float x);
    /** LFO rate in Hz (the right half runs at 0.7 times it) and depth 0..1. */
    void setModRateDep (float rateHz, float depth);

    float getDecayGain() const noexcept { return decay.getCurrentValue(); }
    float getDecayTarget() const noexcept { return decay.getTargetValue(); }
    float getDampTarget() const noexcept { return damp.getTargetValue(); }
    float getDampingCutoff() const noexcept { return damping.getCutoffFrequency(); }
    float getFeedbackL() const noexcept { return feedbackL; }
    float getFeedbackR() const noexcept { return feedbackR; }
    float dampingCutoffFor (float weight) const noexcept;

    static constexpr double referenceRate = 44100.0;
    static constexpr float modAllpassGain = 0.7f, allpassGain = 0.51f;
    static constexpr int modAllpassL = 683, modAllpassR = 929, allpassL = 1801, allpassR = 2657;
    static constexpr std::array<int, 4> delayLTaps { 4451, 353, 3623, 1987 };
    static constexpr std::array<int, 4> delayRTaps { 4217, 263, 2971, 2111 };
    static constexpr std::array<int, 3> modDelayLTaps { 3719, 1063, 2671 };
    static constexpr std::array<int, 3> modDelayRTaps { 3163, 127, 1997 };
    static constexpr float modDelayLDepth = 111.57f, modDelayRDepth = 94.89f;
    static constexpr float outputGain = 0.6f;
    static constexpr float rightRateFactor = 0.7f;
    /** Longest run of frames processed stage by stage. */
    static constexpr int maxChunk = 32;

private:
    static int scaled (int samplesAt441, double rate) { return juce::jmax (2, juce::roundToInt (samplesAt441 * rate / referenceRate)); }

    juce::dsp::ProcessSpec spec { referenceRate, 0, 2 };
    APF_For_Reverb apL, apR;
    ModulatedAPF_For_Reverb modApL, modApR;
    VxNoFbMtapDelay delayL, delayR;
    VxModMtapDelay modDelayL, modDelayR;
    VxTptOnePole<float> damping;
    float feedbackR = 0.0f, feedbackL = 0.0f;
    VxCurveTable lfoShape;
    VxSimdPhasor lfoL, lfoR;
    juce::AudioBuffer<float> lfoBuffer;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> decay, damp, modRate, modDepth;

    // Scaled read positions of the prepared rate.
    std::array<int, 4> tapsL {}, tapsR {};
    std::array<float, 3> modTapsL {}, modTapsR {};
    std::array<float, 3> modDepthL {}, modDepthR {};
    int chunkLimit = 1;
};
