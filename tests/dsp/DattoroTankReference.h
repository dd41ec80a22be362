/*
 * A frame-by-frame form of the figure-eight plate tank that tests compare against. prepare scales
 * every delay and tap length from 44.1 kHz to the current rate and clears the lines. The setters
 * only move smoothed targets, which process advances once per block for decay, damping and LFO
 * rate, and once per frame for LFO depth while it glides. Each process call first fills a
 * two-channel buffer with shaped, depth-scaled LFO values. It then runs the two cross-coupled
 * halves one frame at a time, carrying feedback values and damping states over to the next block.
 */
#pragma once

#include "dsp/VxCurves.h"
#include "dsp/VxReverbAllpass.h"
#include "dsp/VxSimdPhasor.h"
#include "dsp/VxTptOnePole.h"

#include <array>
#include <cmath>

/** The plate tank as it was before its loop ran stage by stage over chunks: one frame at a
    time through every stage. Tests hold the tank to it sample for sample. */
/** Figure-eight plate tank: two cross-coupled halves (swept allpass, delay, damping, decay,
    allpass, LFO-swept delay) with five output taps per channel. Lengths are given at 44.1 kHz
    and scaled with the rate, so the tail lasts as long at every rate. */
class ReferenceDattoroTank : public juce::dsp::ProcessorBase
{
public:
    ReferenceDattoroTank();
    ~ReferenceDattoroTank() override = default;

    void prepare (const juce::dsp::ProcessSpec& setup) override;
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

private:
    // Rounds the rate-scaled length and never returns less than 2; for example, 4451 at 48 kHz
    // gives 4844.6, which becomes 4845.
    static int scaled (int samplesAt441, double rate) { return juce::jmax (2, juce::roundToInt (samplesAt441 * rate / referenceRate)); }

    // Starts at the reference rate so that dampingCutoffFor has a rate to work with before prepare
    // runs.
    juce::dsp::ProcessSpec setup { referenceRate, 0, 2 };
    APF_For_Reverb apL, apR;
    ModulatedAPF_For_Reverb modApL, modApR;
    VxNoFbMtapDelay delayL, delayR;
    VxModMtapDelay modDelayL, modDelayR;
    VxTptOnePole<float> damping;
    float feedbackR = 0.0f, feedbackL = 0.0f;
    juce::dsp::LookupTableTransform<float> lfoShape;
    VxSimdPhasor lfoL, lfoR;
    // Holds one block of LFO values per half, and its length caps how many frames process handles.
    juce::AudioBuffer<float> lfoBuffer;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> decay, damp, modRate, modDepth;

    // Scaled read positions of the prepared rate.
    std::array<int, 4> tapsL {}, tapsR {};
    // These are fractional because the swept reads go through readFrac.
    std::array<float, 3> modTapsL {}, modTapsR {};
    // The sweep depth of each tap in samples, capped in prepare.
    std::array<float, 3> modDepthL {}, modDepthR {};
};

namespace referencetank
{
    constexpr double decayRampSeconds = 0.0007, dampRampSeconds = 0.0004;
    constexpr double rateRampSeconds = 0.0005, depthRampSeconds = 0.005;
    // The damping cutoff runs from 2 kHz at weight 0 to 14 kHz at weight 1, or less where the
    // rate's bound is lower.
    constexpr float dampMinHz = 2000.0f, dampMaxHz = 14000.0f;

    inline int rampSteps (double rate, double seconds) { return vx::curves::rampSteps (seconds, rate); }
}

inline ReferenceDattoroTank::ReferenceDattoroTank()
{
    for (auto* ap : { &modApL, &modApR })
        ap->setGain (modAllpassGain);
    // prepare replaces these times with the modAllpassL and modAllpassR lengths.
    modApL.setDelayTime (688.0f / 44100.0f);
    modApR.setDelayTime (908.0f / 44100.0f);
    for (auto* ap : { &apL, &apR })
        ap->setGain (allpassGain);
    apL.setDelayTime ((float) (allpassL / referenceRate));
    apR.setDelayTime ((float) (allpassR / referenceRate));
    for (auto* ap : { &apL, &apR })
        ap->makeDelayLine();
    for (auto* ap : { &modApL, &modApR })
        ap->makeDelayLine();

    damping.setType (VxTptOnePole<float>::Type::lowpass);
    // A 128-point table over 0..1 that is 1 at both ends and 0 at 0.5, so each cycle of a phasor
    // ramp becomes one dip from 1 to 0 and back.
    lfoShape.initialise ([] (float x) { return std::abs (std::cos (juce::MathConstants<float>::pi * x)); }, 0.0f, 1.0f, 128);

    decay.reset (referencetank::rampSteps (referenceRate, referencetank::rateRampSeconds));
    decay.setCurrentAndTargetValue (0.5f);
    // The decay starts at 0.5 and glides toward this target from the first block on.
    decay.setTargetValue (0.7420864f);
    damp.reset (referencetank::rampSteps (referenceRate, referencetank::dampRampSeconds));
    damp.setCurrentAndTargetValue (0.5f);
    modRate.setCurrentAndTargetValue (0.5f);
    modDepth.setCurrentAndTargetValue (0.1f);
    // Only silences the lines. prepare must still run before processing, because lfoBuffer starts
    // empty and process returns at once while n is 0.
    reset();
}

inline float ReferenceDattoroTank::dampingCutoffFor (float weight) const noexcept
{
    // For example, at 44.1 kHz the top is 14000 Hz and weight 0.5 gives 8000 Hz. At 22.05 kHz the
    // bound is 10804.5 Hz, so even weight 1 stays below Nyquist.
    const auto nyquistBound = 0.49f * (float) setup.sampleRate;
    const auto top = juce::jmin (nyquistBound, referencetank::dampMaxHz);
    return juce::jmin (nyquistBound, (top - referencetank::dampMinHz) * weight + referencetank::dampMinHz);
}

inline void ReferenceDattoroTank::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setup = newSpec;
    const auto rate = setup.sampleRate;
    const juce::dsp::ProcessSpec stereo { rate, setup.maximumBlockSize, 2 };

    // At least one frame, so n can be positive. Blocks longer than maximumBlockSize are processed
    // only up to this length.
    lfoBuffer.setSize (2, (int) juce::jmax<juce::uint32> (1, setup.maximumBlockSize));
    lfoBuffer.clear();

    lfoL.prepare (stereo);
    lfoR.prepare (stereo);
    // Fixed starting frequencies; process sets both from the rate ramp on every block.
    lfoL.setFrequency (1.08f);
    lfoR.setFrequency (0.73f);

    // Times at the reference rate: every line then holds its length scaled to this rate.
    modApL.setDelayTime ((float) (modAllpassL / referenceRate));
    modApR.setDelayTime ((float) (modAllpassR / referenceRate));
    apL.setDelayTime ((float) (allpassL / referenceRate));
    apR.setDelayTime ((float) (allpassR / referenceRate));
    for (auto* ap : { &modApL, &modApR })
    {
        ap->setGain (modAllpassGain);
        ap->prepare (stereo);
        ap->makeDelayLine();
    }
    for (auto* ap : { &apL, &apR })
    {
        ap->setGain (allpassGain);
        ap->prepare (stereo);
        ap->makeDelayLine();
    }

    for (size_t i = 0; i < 4; ++i)
    {
        tapsL[i] = scaled (delayLTaps[i], rate);
        tapsR[i] = scaled (delayRTaps[i], rate);
    }
    // Each line is as long as its first tap, which is the longest of the four for both halves at
    // every rate.
    delayL.setLength (tapsL[0]);
    delayR.setLength (tapsR[0]);
    delayL.taps = tapsL;
    delayR.taps = tapsR;

    // k is the rate ratio that turns the 44.1 kHz sweep depths into samples at this rate.
    const auto k = (float) (rate / referenceRate);
    for (size_t i = 0; i < 3; ++i)
    {
        modTapsL[i] = (float) scaled (modDelayLTaps[i], rate);
        modTapsR[i] = (float) scaled (modDelayRTaps[i], rate);
        // Every swept read stays at least one sample back.
        modDepthL[i] = juce::jmin (modDelayLDepth * k, modTapsL[i] - 1.0f);
        modDepthR[i] = juce::jmin (modDelayRDepth * k, modTapsR[i] - 1.0f);
    }
    modDelayL.setLength ((int) modTapsL[0]);
    modDelayR.setLength ((int) modTapsR[0]);
    for (size_t i = 0; i < 3; ++i)
    {
        modDelayL.tapPositions[i] = modTapsL[i];
        modDelayR.tapPositions[i] = modTapsR[i];
        modDelayL.tapDepth[i] = modDepthL[i];
        modDelayR.tapDepth[i] = modDepthR[i];
    }
    modDelayL.tapPositions[3] = modDelayR.tapPositions[3] = 0.0f;

    damping.prepare (stereo);

    // Ramp lengths follow the new rate, but decay, damping and rate take one ramp step per process
    // call rather than per frame.
    decay.reset (referencetank::rampSteps (rate, referencetank::decayRampSeconds));
    damp.reset (referencetank::rampSteps (rate, referencetank::dampRampSeconds));
    modRate.reset (referencetank::rampSteps (rate, referencetank::rateRampSeconds));
    modDepth.reset (referencetank::rampSteps (rate, referencetank::depthRampSeconds));

    // The damping follows the present setting from the first block on, not only once the
    // setting next moves.
    damping.setCutoffFrequency (dampingCutoffFor (damp.getCurrentValue()));
    reset();
}

inline void ReferenceDattoroTank::reset()
{
    for (auto* ap : { &modApL, &modApR })
        ap->reset();
    for (auto* ap : { &apL, &apR })
        ap->reset();
    delayL.reset();
    delayR.reset();
    modDelayL.reset();
    modDelayR.reset();
    // Clearing the carried feedback keeps the old tail from re-entering at the next block.
    feedbackL = feedbackR = 0.0f;
    damping.reset();
}

inline void ReferenceDattoroTank::setDecay (float x)
{
    // For example, x = 0 gives 0.11 and x = 1 gives 0.9995, just under unity.
    decay.setTargetValue (0.11f + 0.88949996f * std::pow (x, 0.4f));
}

inline void ReferenceDattoroTank::setDamp (float x)
{
    // Here 2.0794415 is ln 8 and 0.14285715 is 1/7. At x = 1 the exponent is 0 and the weight is
    // 0, which gives the 2 kHz cutoff; at x = 0 the weight is 1.
    damp.setTargetValue ((vx::curves::padeExp (2.0794415f * (1.0f - x)) - 1.0f) * 0.14285715f);
}

inline void ReferenceDattoroTank::setModRateDep (float rateHz, float depth)
{
    modRate.setTargetValue (rateHz);
    modDepth.setTargetValue (depth);
}

inline void ReferenceDattoroTank::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    // Frames beyond the LFO buffer's length are left as they are, and a block with fewer than two
    // channels is left untouched.
    const auto n = (int) juce::jmin (block.getNumSamples(), (size_t) lfoBuffer.getNumSamples());
    if (block.getNumChannels() < 2 || n <= 0)
        return;

    // The damping ramp moves one step per block, and the filter is retuned only while it moves.
    if (damp.isSmoothing())
        damping.setCutoffFrequency (dampingCutoffFor (damp.getNextValue()));

    // The rate also moves one step per block; a negative rate runs both LFOs at its magnitude.
    const auto r = modRate.getNextValue();
    lfoL.setFrequency (std::abs (r));
    lfoR.setFrequency (std::abs (rightRateFactor * r));

    juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
    auto lfoBlockL = lfoBlock.getSingleChannelBlock (0);
    auto lfoBlockR = lfoBlock.getSingleChannelBlock (1);
    lfoL.process (lfoBlockL, n);
    lfoR.process (lfoBlockR, n);

    auto* mL = lfoBuffer.getWritePointer (0);
    auto* mR = lfoBuffer.getWritePointer (1);
    for (int i = 0; i < n; ++i)
    {
        // The unchecked table lookups rely on the phasor output staying within 0..1.
        mL[i] = lfoShape.processSampleUnchecked (mL[i]);
        mR[i] = lfoShape.processSampleUnchecked (mR[i]);
    }

    // While the depth glides it advances per frame; once it has settled, one vector multiply
    // applies the fixed value.
    if (modDepth.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const auto d = modDepth.getNextValue();
            mL[i] *= d;
            mR[i] *= d;
        }
    }
    else
    {
        const auto d = modDepth.getTargetValue();
        juce::FloatVectorOperations::multiply (mL, d, n);
        juce::FloatVectorOperations::multiply (mR, d, n);
    }

    // One decay gain serves the whole block.
    const auto gd = decay.getNextValue();

    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    auto fbL = feedbackL, fbR = feedbackR;
    // The damping states live in locals through the loop and are written back after it.
    auto dampStateL = damping.getState (0), dampStateR = damping.getState (1);

    for (int i = 0; i < n; ++i)
    {
        // Each half's input is its own channel plus the feedback the other half produced on the
        // previous frame.
        const auto aL = modApL.processSample (left[i] + fbL);
        const auto aR = modApR.processSample (right[i] + fbR);

        // All four taps are read before this frame's sample is written.
        const auto dL0 = delayL.read (tapsL[0]), dL1 = delayL.read (tapsL[1]);
        const auto dL2 = delayL.read (tapsL[2]), dL3 = delayL.read (tapsL[3]);
        delayL.write (aL);
        const auto dR0 = delayR.read (tapsR[0]), dR1 = delayR.read (tapsR[1]);
        const auto dR2 = delayR.read (tapsR[2]), dR3 = delayR.read (tapsR[3]);
        delayR.write (aR);

        // Only the longest tap goes on through damping, decay and the allpass; the shorter taps
        // feed only the outputs.
        const auto pL = damping.step (dampStateL, dL0);
        const auto pR = damping.step (dampStateR, dR0);

        const auto bL = apL.processSample (gd * pL);
        const auto bR = apR.processSample (gd * pR);

        // Each read position lies between the tap and the tap minus its depth, since the shaped
        // LFO times a depth in 0..1 stays within 0..1.
        const auto eL0 = modDelayL.readFrac (modTapsL[0] - modDepthL[0] * mL[i]);
        const auto eL1 = modDelayL.readFrac (modTapsL[1] - modDepthL[1] * mL[i]);
        const auto eL2 = modDelayL.readFrac (modTapsL[2] - modDepthL[2] * mL[i]);
        modDelayL.write (bL);
        const auto eR0 = modDelayR.readFrac (modTapsR[0] - modDepthR[0] * mR[i]);
        const auto eR1 = modDelayR.readFrac (modTapsR[1] - modDepthR[1] * mR[i]);
        const auto eR2 = modDelayR.readFrac (modTapsR[2] - modDepthR[2] * mR[i]);
        modDelayR.write (bR);

        // This is the figure-eight: the left half's next input takes the right half's longest
        // swept tap and the right half takes the left's, both scaled by the decay gain.
        fbL = gd * eR0;
        fbR = gd * eL0;

        // Each output draws on five taps across both halves, with signs, scaled by 0.6.
        left[i] = outputGain * (dR1 + dR2 - dL3 - eL1 + eR2);
        right[i] = outputGain * (dL1 + dL2 - dR3 - eR1 + eL2);
    }

    damping.setState (0, dampStateL);
    damping.setState (1, dampStateR);
    // Feedback below 1e-8 is stored as exact zero, so a decayed tail ends at zero.
    feedbackL = std::abs (fbL) <= 1.0e-8f ? 0.0f : fbL;
    feedbackR = std::abs (fbR) <= 1.0e-8f ? 0.0f : fbR;
    damping.snapToZero();
}
