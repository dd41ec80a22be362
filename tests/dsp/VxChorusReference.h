/*
 * Implements a stereo chorus as a juce ProcessorBase that tests compare with the chorus sample for
 * sample. For each block, activeBlock first trims the context to at most two prepared channels and
 * the prepared length. The dry copy then goes to the mixer, and the wet path is high- and
 * low-passed. Next, a phasor LFO is shaped, scaled by depth and turned into per-sample delay
 * times. Each channel then runs a fractional delay with subtractive feedback, followed by the
 * output gain and the dry/wet mix. Most setters map 0..1 controls to internal values and call
 * update(), which pushes them into the ramps, mixer and LFO. prepare() must run before process(),
 * since it sizes the LFO buffer, the delay line and the per-channel state.
 */
#pragma once

#include "dsp/VxCurves.h"
#include "dsp/VxStereoPhasor.h"
#include "dsp/VxTptOnePole.h"

#include <array>
#include <cmath>
#include <vector>

/** The chorus as it was before its block-at-a-time paths: a copy of its former sample loops
    and JUCE's lookup transform for the LFO shape. Tests hold the chorus to it sample for
    sample. */
namespace referencechorus
{
class ReferenceVxChorus : public juce::dsp::ProcessorBase
{
public:
    ReferenceVxChorus();
    ~ReferenceVxChorus() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Negative rates run the LFO at the same speed as positive ones, since update() passes
    // std::abs (rate).
    void setRate (float hz);
    /** 0..1 -> 0.01 + 0.98 x. */
    void setDepth (float x);
    /** 0..1 -> 0.9 x^2. */
    void setFeedback (float x);
    /** 0..1 -> wet proportion 0.5 x, at most 0.5. */
    void setMix (float x);
    /** Centre delay in ms, 1..100. */
    void setCentreDelay (float ms);
    /** 0..1 -> channel 1 leads by half a cycle times x. */
    void setStereo (float x);
    /** 0..1 -> 20 Hz .. 1 kHz. */
    void setHpFreq (float x);
    /** 0..1 -> 800 Hz .. top (20 kHz, or 0.49 times the rate). */
    void setLpFreq (float x);

    float getMix() const noexcept { return mix; }
    float getDepth() const noexcept { return depth; }
    float getFeedback() const noexcept { return feedback; }
    float getCentreDelayMs() const noexcept { return centreDelayMs; }
    float getStereoOffset() const noexcept { return lfo.stereoOffsetValue; }
    float getLowPassCutoff() const noexcept { return lowPass.getCutoffFrequency(); }
    float getHighPassCutoff() const noexcept { return highPass.getCutoffFrequency(); }
    /** Transport start: the LFO restarts its cycle; the delay line keeps its signal. */
    void resetLfo() noexcept { lfo.reset(); }

    // Delay line length per channel, in samples, given to the delay line in prepare().
    static constexpr int delayCapacity = 5000;
    // Each wet sample is 0.15 × input plus 1.15 × the delayed signal; the whole wet block is then
    // scaled by 1.3 before mixing.
    static constexpr float wetInputGain = 0.15f, wetDelayGain = 1.15f, outputGain = 1.3f;

private:
    void update();

    // Maps an LFO phase in 0..1 to a triangle raised to the power 1.5, read from a 128-point
    // table.
    juce::dsp::LookupTableTransform<float> lfoShape;
    VxFracDelayLine delayLine;
    // One centre-delay ramp per output channel; modulationToDelay reads entry j for channel j,
    // which is one reason at most two channels are processed.
    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, 2> centreDelay;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> depthRamp;
    // Resized to the prepared channel count. The size of feedbackState also serves as the channel
    // limit that process() passes to activeBlock.
    std::vector<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>> feedbackRamps;
    juce::dsp::DryWetMixer<float> mixer;
    std::vector<float> feedbackState;
    // Two channels of the maximum block size. Each block it holds LFO phases, then shape values,
    // then delays in samples, rewritten in place.
    juce::AudioBuffer<float> lfoBuffer;
    VxTptOnePole<float> lowPass, highPass;
    VxStereoPhasor lfo;
    double sampleRate = 44100.0;
    float maxLowPassFreq = 8000.0f;
    float samplesPerMs = 44.1f;
    float rate = 1.0f;
    float depth = 0.25f;
    float feedback = 0.0f;
    float mix = 0.5f;
    float centreDelayMs = 7.0f;
    // Swing of the delay around the centre, in ms, at full modulation.
    float sweepMs = 5.0f;
    bool invertFeedback = false;
};

/** The part of a block the effect works on: at most two channels and the prepared length;
    empty when there is nothing to do. A bypassed context is copied through. */
inline juce::dsp::AudioBlock<float> activeBlock (const juce::dsp::ProcessContextReplacing<float>& context,
                                          size_t preparedChannels, size_t preparedSamples)
{
    auto& block = context.getOutputBlock();
    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            block.copyFrom (context.getInputBlock());
        return {};
    }
    // Minimum of three values: a 6-channel block prepared for 2 channels yields 2, and a mono
    // preparation yields 1.
    const auto numChannels = juce::jmin<size_t> (block.getNumChannels(), 2, preparedChannels);
    // Samples past the prepared length are left as they were.
    const auto n = juce::jmin<size_t> (block.getNumSamples(), preparedSamples);
    if (numChannels == 0 || n == 0)
        return {};
    // The returned block views the output's own memory, so the processing writes straight into the
    // caller's buffer.
    return block.getSubsetChannelBlock (0, numChannels).getSubBlock (0, n);
}

using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

constexpr double rampSeconds = 0.05;
// Natural log of the 800 Hz floor used by setLpFreq.
constexpr double ln800 = 6.684611727667927;

inline int steps (double rate, double seconds) { return vx::curves::rampSteps (seconds, rate); }

// Exponential in x, so equal steps of x multiply the cutoff by a fixed ratio: x = 0 gives about 20
// Hz and x = 1 about 1000 Hz.
inline float hpCutoff (float x) { return (float) std::exp (3.912023005428146 * (double) x + 2.995732273553991); }

/** Fills the LFO block for n samples and turns each phase into a depth-scaled shape value. */
template <typename Shape>
inline void shapeLfo (juce::AudioBuffer<float>& buffer, int numChannels, int n, const Shape& shape, Ramp& depthRamp)
{
    // The unchecked table lookup needs its input in range, so each phase is clamped to 0..1 first.
    for (int j = 0; j < numChannels; ++j)
    {
        auto* p = buffer.getWritePointer (j);
        for (int i = 0; i < n; ++i)
            p[i] = shape.processSampleUnchecked (juce::jlimit (0.0f, 1.0f, p[i]));
    }

    auto* m0 = buffer.getWritePointer (0);
    auto* m1 = buffer.getWritePointer (1);
    // One depth value per sample index serves both channels. Channel 1 is always present because
    // lfoBuffer is sized to two channels even for mono. While the ramp is not moving, the constant
    // target is applied with vector multiplies.
    if (depthRamp.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const auto d = depthRamp.getNextValue();
            m0[i] *= d;
            m1[i] *= d;
        }
    }
    else
    {
        juce::FloatVectorOperations::multiply (m0, depthRamp.getTargetValue(), n);
        juce::FloatVectorOperations::multiply (m1, depthRamp.getTargetValue(), n);
    }
}

/** Turns the modulation values into delays in samples. */
inline void modulationToDelay (juce::AudioBuffer<float>& buffer, int numChannels, int n, std::array<Ramp, 2>& centre,
                        float swingMs, float samplesPerMs)
{
    for (int j = 0; j < numChannels; ++j)
    {
        auto* m = buffer.getWritePointer (j);
        auto& c = centre[(size_t) j];
        for (int i = 0; i < n; ++i)
            m[i] = juce::jmax (c.getNextValue() + swingMs * m[i], 1.0f) * samplesPerMs;
    }
}

//==============================================================================
inline ReferenceVxChorus::ReferenceVxChorus()
{
    // The shape is 0 at phases 0 and 1 and peaks at 1 at phase 0.5; phase 0.25 gives 0.5^1.5 ≈
    // 0.354.
    lfoShape.initialise ([] (float x) { return std::pow (2.0f * juce::jmin (x, 1.0f - x), 1.5f); }, 0.0f, 1.0f, 128);
    // Holds one channel's state until prepare() resizes it to the spec's channel count.
    feedbackRamps.resize (1);
    feedbackState.resize (1, 0.0f);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    lowPass.setType (VxTptOnePole<float>::Type::lowpass);
    highPass.setType (VxTptOnePole<float>::Type::highpass);
}

inline void ReferenceVxChorus::setRate (float hz)      { rate = hz; update(); }
inline void ReferenceVxChorus::setDepth (float x)      { depth = 0.01f + 0.98f * x; update(); }
// Square law: x = 0.5 gives 0.225 and x = 1 gives 0.9.
inline void ReferenceVxChorus::setFeedback (float x)   { feedback = 0.9f * x * x; update(); }
// Clamped so the wet share never exceeds 0.5; both x = 1 and x = 2 give 0.5.
inline void ReferenceVxChorus::setMix (float x)        { mix = juce::jlimit (0.0f, 0.5f, 0.5f * x); update(); }
// Only stores the value. The centre ramps pick it up at the next update(), which the rate, depth,
// feedback and mix setters and prepare() call.
inline void ReferenceVxChorus::setCentreDelay (float ms) { centreDelayMs = juce::jlimit (1.0f, 100.0f, ms); }
inline void ReferenceVxChorus::setStereo (float x)     { lfo.setStereoOffset (0.5f * x); }
inline void ReferenceVxChorus::setHpFreq (float x)     { highPass.setCutoffFrequency (hpCutoff (x)); }

inline void ReferenceVxChorus::setLpFreq (float x)
{
    // Uses the ceiling from the last prepare(), which is 8000 Hz before any prepare. At 48 kHz, x
    // = 0.5 gives √(800 × 20000) = 4000 Hz.
    const auto lnMax = std::log ((double) maxLowPassFreq);
    lowPass.setCutoffFrequency ((float) std::exp ((lnMax - ln800) * (double) x + ln800));
}

inline void ReferenceVxChorus::update()
{
    lfo.setFrequency (std::abs (rate));
    depthRamp.setTargetValue (0.99999f * depth);
    mixer.setWetMixProportion (mix);
    for (auto& c : centreDelay)
        c.setTargetValue (centreDelayMs);
    for (auto& f : feedbackRamps)
        f.setTargetValue (invertFeedback ? -feedback : feedback);
}

inline void ReferenceVxChorus::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    lfo.frequencyRampSeconds = 0.04f;
    lfo.prepare (spec);

    // For example, 44.1 kHz gives 20000 Hz and 32 kHz gives 15680 Hz.
    maxLowPassFreq = juce::jmin (0.49f * (float) sampleRate, 20000.0f);
    samplesPerMs = (float) sampleRate * 0.001f;

    highPass.prepare (spec);
    highPass.setCutoffFrequency (20.0f);
    lowPass.prepare (spec);
    lowPass.setCutoffFrequency (maxLowPassFreq);

    // At least one channel, even for a zero-channel spec.
    delayLine.setup ((int) juce::jmax<juce::uint32> (1, spec.numChannels), delayCapacity);
    mixer.prepare (spec);

    feedbackRamps.resize (spec.numChannels);
    feedbackState.resize (spec.numChannels, 0.0f);
    // At least one sample, so the buffer is never empty. Its sample count is also the length limit
    // that process() passes to activeBlock.
    lfoBuffer.setSize (2, (int) juce::jmax<juce::uint32> (1, spec.maximumBlockSize), false, false, true);

    // update() runs before reset() because reset(n) on each SmoothedValue snaps its current value
    // to the target just set, so a fresh preparation starts without a glide.
    update();
    reset();
}

inline void ReferenceVxChorus::reset()
{
    std::fill (feedbackState.begin(), feedbackState.end(), 0.0f);
    delayLine.reset();
    mixer.reset();
    lfo.reset();
    // Ramp length for 50 ms at the current rate, as rampSteps computes it, shared by every ramp.
    const auto n = steps (sampleRate, rampSeconds);
    for (auto& c : centreDelay)
        c.reset (n);
    depthRamp.reset (n);
    for (auto& f : feedbackRamps)
        f.reset (n);
    highPass.reset();
    lowPass.reset();
}

inline void ReferenceVxChorus::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto wet = activeBlock (context, feedbackState.size(), (size_t) lfoBuffer.getNumSamples());
    if (wet.getNumSamples() == 0)
        return;
    const auto numChannels = (int) wet.getNumChannels();
    const auto n = (int) wet.getNumSamples();

    // The dry copy is taken before filtering, so the mixer blends against the untouched input.
    mixer.pushDrySamples (wet);

    // With one channel both entries point at channel 0, so no pointer past the block is formed.
    float* wetChannels[] = { wet.getChannelPointer (0), wet.getChannelPointer ((size_t) (numChannels - 1)) };
    VxTptOnePole<float>::processCascade (highPass, lowPass, wetChannels, numChannels, n);

    juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
    // The order matters: phases first, then shape × depth, then delays in samples, each step
    // rewriting lfoBuffer in place.
    lfo.process (lfoBlock, n);
    shapeLfo (lfoBuffer, numChannels, n, lfoShape, depthRamp);
    modulationToDelay (lfoBuffer, numChannels, n, centreDelay, sweepMs, samplesPerMs);

    for (int j = 0; j < numChannels; ++j)
    {
        auto* x = wet.getChannelPointer ((size_t) j);
        const auto* d = lfoBuffer.getReadPointer (j);
        auto& fbRamp = feedbackRamps[(size_t) j];
        // Feedback carried over from the previous block's last sample.
        auto fb = feedbackState[(size_t) j];
        auto line = delayLine.cursor (j);
        for (int i = 0; i < n; ++i)
        {
            const auto in = x[i];
            // Feedback is subtracted. fb is the previous delayed output times the ramp, so y = 0.5
            // with a feedback gain of 0.225 feeds back 0.1125.
            line.push (in - fb);
            const auto y = line.pop (d[i]);
            x[i] = wetInputGain * in + wetDelayGain * y;
            fb = y * fbRamp.getNextValue();
        }
        // Hands the cursor back for channel j once its n pushes and pops are done.
        delayLine.store (j, line);
        feedbackState[(size_t) j] = fb;
    }

    // The output gain touches only the wet path; mixWetSamples then blends it with the dry copy
    // using the square-root 3 dB rule.
    wet.multiplyBy (outputGain);
    mixer.mixWetSamples (wet);
}
} // namespace referencechorus
