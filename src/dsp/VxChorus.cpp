/*
 * Chorus and flanger built from the same steps. An LFO buffer is shaped, scaled by a depth ramp
 * and turned into per-sample delay times around a ramped centre delay. Those times drive a delay
 * line with per-channel feedback carried across blocks, and the framework dry/wet mixer then
 * blends the result with the dry signal it received first. The chorus band-limits its input before
 * the delay; the flanger filters inside the feedback loop and bends the feedback through
 * vxFastTanh. Setters store mapped values, and update() pushes them into the ramps, the LFO and
 * the mixer.
 */
#include "dsp/VxChorus.h"

#include "dsp/VxCurves.h"

#include <cmath>

namespace
{
/** The part of a block the effect works on: at most two channels and the prepared length;
    empty when there is nothing to do. A bypassed context is copied through. */
juce::dsp::AudioBlock<float> activeBlock (const juce::dsp::ProcessContextReplacing<float>& context,
                                          size_t preparedChannels, size_t preparedSamples)
{
    auto& block = context.getOutputBlock();
    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            block.copyFrom (context.getInputBlock());
        return {};
    }
    // At most two channels and never more than prepare sized for; extra channels, and samples
    // beyond the prepared block size, are left untouched.
    const auto numChannels = juce::jmin<size_t> (block.getNumChannels(), 2, preparedChannels);
    const auto n = juce::jmin<size_t> (block.getNumSamples(), preparedSamples);
    if (numChannels == 0 || n == 0)
        return {};
    return block.getSubsetChannelBlock (0, numChannels).getSubBlock (0, n);
}
} // namespace

namespace
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    constexpr double rampSeconds = 0.05;
    constexpr double flangerCentreRampSeconds = 0.055;
    constexpr double flangerStereoRampSeconds = 0.0001;
    constexpr double ln800 = 6.684611727667927;

    int steps (double rate, double seconds) { return vx::curves::rampSteps (seconds, rate); }

    // Exponential in x: x = 0 gives about 20 Hz and x = 1 about 1000 Hz.
    float hpCutoff (float x) { return (float) std::exp (3.912023005428146 * (double) x + 2.995732273553991); }

    /** Fills the LFO block for n samples and turns each phase into a depth-scaled shape value. */
    void shapeLfo (juce::AudioBuffer<float>& buffer, int numChannels, int n, const VxCurveTable& shape, Ramp& depthRamp)
    {
        // The framework LFO has already filled the buffer, and the table reshapes each value in
        // place. Channel 1 is scaled below even for a mono block, which the two-channel buffer
        // allows.
        for (int j = 0; j < numChannels; ++j)
            shape.processInPlace (buffer.getWritePointer (j), n);

        auto* m0 = buffer.getWritePointer (0);
        auto* m1 = buffer.getWritePointer (1);
        if (depthRamp.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
            {
                // One depth value per sample serves both channels, so the ramp advances once per
                // sample, not once per channel.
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
    void modulationToDelay (juce::AudioBuffer<float>& buffer, int numChannels, int n, std::array<Ramp, 2>& centre,
                            float swingMs, float samplesPerMs)
    {
        for (int j = 0; j < numChannels; ++j)
        {
            auto* m = buffer.getWritePointer (j);
            auto& c = centre[(size_t) j];
            if (c.isSmoothing())
            {
                for (int i = 0; i < n; ++i)
                    m[i] = juce::jmax (c.getNextValue() + swingMs * m[i], 1.0f) * samplesPerMs;
            }
            else
            {
                // A settled centre is one value for the block: the loop then runs in vectors.
                const auto centreMs = c.getTargetValue();
                for (int i = 0; i < n; ++i)
                    m[i] = juce::jmax (centreMs + swingMs * m[i], 1.0f) * samplesPerMs;
            }
        }
    }
}

//==============================================================================
VxChorus::VxChorus()
{
    // A triangle raised to the 1.5 power: 0 at both ends, 1 at x = 0.5, flattened near 0.
    lfoShape.initialise ([] (float x) { return std::pow (2.0f * juce::jmin (x, 1.0f - x), 1.5f); }, 0.0f, 1.0f, 128);
    // Sized for one channel until prepare resizes them to the spec's channel count.
    feedbackRamps.resize (1);
    feedbackState.resize (1, 0.0f);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    lowPass.setType (VxTptOnePole<float>::Type::lowpass);
    highPass.setType (VxTptOnePole<float>::Type::highpass);
}

void VxChorus::setRate (float hz)      { rate = hz; update(); }
// Depth maps 0..1 onto 0.01..0.99.
void VxChorus::setDepth (float x)      { depth = 0.01f + 0.98f * x; update(); }
// Feedback grows with the square of x: x = 0.5 gives 0.225 and x = 1 gives 0.9.
void VxChorus::setFeedback (float x)   { feedback = 0.9f * x * x; update(); }
// The wet proportion is half of x, capped at 0.5: x = 1 gives an equal wet and dry mix.
void VxChorus::setMix (float x)        { mix = juce::jlimit (0.0f, 0.5f, 0.5f * x); update(); }
// This setter does not call update(), so the new centre reaches the ramps only at the next
// update() call.
void VxChorus::setCentreDelay (float ms) { centreDelayMs = juce::jlimit (1.0f, 100.0f, ms); }
void VxChorus::setStereo (float x)     { lfo.setStereoOffset (0.5f * x); }
void VxChorus::setHpFreq (float x)     { highPass.setCutoffFrequency (hpCutoff (x)); }

void VxChorus::setLpFreq (float x)
{
    const auto lnMax = std::log ((double) maxLowPassFreq);
    // Log-linear between 800 Hz at x = 0 and maxLowPassFreq at x = 1: with a 20 kHz ceiling, x =
    // 0.5 gives sqrt(800 * 20000) = 4000 Hz.
    lowPass.setCutoffFrequency ((float) std::exp ((lnMax - ln800) * (double) x + ln800));
}

void VxChorus::update()
{
    // A negative rate runs the LFO at the speed of its magnitude.
    lfo.setFrequency (std::abs (rate));
    depthRamp.setTargetValue (0.99999f * depth);
    mixer.setWetMixProportion (mix);
    for (auto& c : centreDelay)
        c.setTargetValue (centreDelayMs);
    // invertFeedback flips the sign of every channel's feedback target.
    for (auto& f : feedbackRamps)
        f.setTargetValue (invertFeedback ? -feedback : feedback);
}

void VxChorus::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    lfo.frequencyRampSeconds = 0.04f;
    lfo.prepare (spec);

    // The ceiling is 20 kHz or 0.49 of the rate, whichever is lower: 32 kHz gives 15680 Hz.
    maxLowPassFreq = juce::jmin (0.49f * (float) sampleRate, 20000.0f);
    samplesPerMs = (float) sampleRate * 0.001f;

    highPass.prepare (spec);
    highPass.setCutoffFrequency (20.0f);
    lowPass.prepare (spec);
    lowPass.setCutoffFrequency (maxLowPassFreq);

    // The delay line gets at least one channel even if the spec has none.
    delayLine.setup ((int) juce::jmax<juce::uint32> (1, spec.numChannels), delayCapacity);
    mixer.prepare (spec);

    feedbackRamps.resize (spec.numChannels);
    feedbackState.resize (spec.numChannels, 0.0f);
    // Always two channels, since shapeLfo writes both. delayed is the scratch for the no-feedback
    // path and matches the LFO buffer length, the largest n process accepts.
    lfoBuffer.setSize (2, (int) juce::jmax<juce::uint32> (1, spec.maximumBlockSize), false, false, true);
    delayed.assign ((size_t) lfoBuffer.getNumSamples(), 0.0f);

    // update() sets the targets before reset() snaps the ramps to them, so a fresh prepare starts
    // at the current settings instead of ramping toward them.
    update();
    reset();
}

void VxChorus::reset()
{
    std::fill (feedbackState.begin(), feedbackState.end(), 0.0f);
    delayLine.reset();
    mixer.reset();
    lfo.reset();
    // All of the chorus ramps use the 50 ms step count.
    const auto n = steps (sampleRate, rampSeconds);
    for (auto& c : centreDelay)
        c.reset (n);
    depthRamp.reset (n);
    for (auto& f : feedbackRamps)
        f.reset (n);
    highPass.reset();
    lowPass.reset();
}

void VxChorus::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // The feedback-state count serves as the prepared channel count, and the LFO buffer length as
    // the prepared block size.
    auto wet = activeBlock (context, feedbackState.size(), (size_t) lfoBuffer.getNumSamples());
    if (wet.getNumSamples() == 0)
        return;
    const auto numChannels = (int) wet.getNumChannels();
    const auto n = (int) wet.getNumSamples();

    // The dry copy is taken before the wet path filters the block in place.
    mixer.pushDrySamples (wet);

    // For a mono block both entries point at channel 0.
    float* wetChannels[] = { wet.getChannelPointer (0), wet.getChannelPointer ((size_t) (numChannels - 1)) };
    VxTptOnePole<float>::processCascade (highPass, lowPass, wetChannels, numChannels, n);

    juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
    lfo.process (lfoBlock, n);
    shapeLfo (lfoBuffer, numChannels, n, lfoShape, depthRamp);
    modulationToDelay (lfoBuffer, numChannels, n, centreDelay, sweepMs, samplesPerMs);

    for (int j = 0; j < numChannels; ++j)
    {
        auto* x = wet.getChannelPointer ((size_t) j);
        const auto* d = lfoBuffer.getReadPointer (j);
        auto& fbRamp = feedbackRamps[(size_t) j];
        auto fb = feedbackState[(size_t) j];
        auto line = delayLine.cursor (j);
        // Without feedback the pushes are the input itself, so they can all go first (the
        // reverb's chorus never feeds back).
        const auto noFeedback = fb == 0.0f && ! fbRamp.isSmoothing() && fbRamp.getTargetValue() == 0.0f;
        // The no-feedback test checks the carried state and the ramp together, so feedback that is
        // still fading out keeps the per-sample path. If pushAllThenPop returns false, the block
        // falls through to the per-sample loop.
        if (noFeedback && line.pushAllThenPop (x, d, delayed.data(), n))
        {
            const auto* y = delayed.data();
            for (int i = 0; i < n; ++i)
                x[i] = wetInputGain * x[i] + wetDelayGain * y[i];
            delayLine.store (j, line);
            continue;
        }
        for (int i = 0; i < n; ++i)
        {
            const auto in = x[i];
            // Feedback is subtracted at the input. The fb computed from this sample is applied at
            // the next one, so the loop delay is the line delay plus one sample.
            line.push (in - fb);
            const auto y = line.pop (d[i]);
            x[i] = wetInputGain * in + wetDelayGain * y;
            fb = y * fbRamp.getNextValue();
        }
        delayLine.store (j, line);
        // fb carries into the next block, so feedback continues across block boundaries.
        feedbackState[(size_t) j] = fb;
    }

    // outputGain scales only the wet signal before the mixer blends it with the stored dry.
    wet.multiplyBy (outputGain);
    mixer.mixWetSamples (wet);
}

//==============================================================================
VxFlanger::VxFlanger()
{
    // Both shapes start at 0 and peak at 1 at x = 0.5: a raised sine shifted by a quarter cycle,
    // and a squared triangle.
    lfoShapes[0].initialise ([] (float x) { return (std::sin (juce::MathConstants<float>::twoPi * (x + 0.75f)) + 1.0f) * 0.5f; }, 0.0f, 1.0f, 128);
    lfoShapes[1].initialise ([] (float x) { const auto a = 1.0f - std::abs (2.0f * x - 1.0f); return a * a; }, 0.0f, 1.0f, 128);
    feedbackRamps.resize (1);
    feedbackState.resize (1, 0.0f);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    highPass.setType (VxTptOnePole<float>::Type::highpass);
    lowPass.setType (VxTptOnePole<float>::Type::lowpass);
}

void VxFlanger::setRate (float hz)      { rate = hz; update(); }
void VxFlanger::setDepth (float x)      { depth = 0.01f + 0.98f * x; update(); }
// Feedback never drops below 0.15: x = 0 gives 0.15 and x = 1 gives 0.93.
void VxFlanger::setFeedback (float x)   { feedback = 0.15f + 0.78f * std::pow (x, 0.7f); update(); }
// The mix is stored raw; update() clamps it to 0..1.
void VxFlanger::setMix (float x)        { mix = x; update(); }
void VxFlanger::setCentreDelay (float ms) { centreDelayMs = juce::jlimit (1.0f, 100.0f, ms); }
// Only the target changes here; the offset reaches the LFO through later update() calls.
void VxFlanger::setStereo (float x)     { stereoRamp.setTargetValue (x * x); }
void VxFlanger::setHpFreq (float x)     { highPass.setCutoffFrequency (hpCutoff (x)); }

void VxFlanger::update()
{
    lfo.setFrequency (std::abs (rate));
    // stereoRamp advances only here, one step per update() call.
    lfo.setStereoOffset (stereoRamp.getNextValue());
    depthRamp.setTargetValue (depth);
    mixer.setWetMixProportion (juce::jlimit (0.0f, 1.0f, mix));
    for (auto& c : centreDelay)
        c.setTargetValue (centreDelayMs);
    for (auto& f : feedbackRamps)
        f.setTargetValue (invertFeedback ? -feedback : feedback);
}

void VxFlanger::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    lfo.prepare (spec);
    samplesPerMs = (float) sampleRate * 0.001f;

    highPass.prepare (spec);
    highPass.setCutoffFrequency (100.0f);
    lowPass.prepare (spec);
    // Below 28.6 kHz the fixed 14 kHz would not be below Nyquist.
    lowPass.setCutoffFrequency (juce::jmin (14000.0f, 0.49f * (float) sampleRate));

    // The delay capacity is 0.3 s with a floor of 64 samples: 13230 samples at 44.1 kHz.
    delayLine.setup ((int) juce::jmax<juce::uint32> (1, spec.numChannels), juce::jmax (64, (int) (0.3 * sampleRate)));
    mixer.prepare (spec);

    feedbackRamps.resize (spec.numChannels);
    feedbackState.resize (spec.numChannels, 0.0f);
    lfoBuffer.setSize (2, (int) juce::jmax<juce::uint32> (1, spec.maximumBlockSize), false, false, true);

    update();
    reset();
}

void VxFlanger::reset()
{
    std::fill (feedbackState.begin(), feedbackState.end(), 0.0f);
    delayLine.reset();
    mixer.reset();
    lfo.reset();
    // The centre delay glides a little slower than depth and feedback, and the stereo ramp is
    // nearly instant.
    for (auto& c : centreDelay)
        c.reset (steps (sampleRate, flangerCentreRampSeconds));
    depthRamp.reset (steps (sampleRate, rampSeconds));
    for (auto& f : feedbackRamps)
        f.reset (steps (sampleRate, rampSeconds));
    stereoRamp.reset (steps (sampleRate, flangerStereoRampSeconds));
    highPass.reset();
    lowPass.reset();
}

void VxFlanger::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto wet = activeBlock (context, feedbackState.size(), (size_t) lfoBuffer.getNumSamples());
    if (wet.getNumSamples() == 0)
        return;
    const auto numChannels = (int) wet.getNumChannels();
    const auto n = (int) wet.getNumSamples();

    // A waveIndex outside the table is clamped to the nearest shape.
    const auto& shape = lfoShapes[(size_t) juce::jlimit (0, (int) lfoShapes.size() - 1, waveIndex)];
    mixer.pushDrySamples (wet);

    juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
    lfo.process (lfoBlock, n);
    shapeLfo (lfoBuffer, numChannels, n, shape, depthRamp);
    modulationToDelay (lfoBuffer, numChannels, n, centreDelay, sweepMs, samplesPerMs);

    for (int j = 0; j < numChannels; ++j)
    {
        auto* x = wet.getChannelPointer ((size_t) j);
        const auto* d = lfoBuffer.getReadPointer (j);
        auto& fbRamp = feedbackRamps[(size_t) j];
        auto fb = feedbackState[(size_t) j];
        for (int i = 0; i < n; ++i)
        {
            // Unlike the chorus, feedback is added here, and the filters act on the delayed
            // signal, so every trip round the loop is filtered again.
            delayLine.pushSample (j, x[i] + fb);
            auto y = delayLine.popSample (j, extraDelaySamples + d[i]);
            y = highPass.processSample (j, y);
            y = lowPass.processSample (j, y);
            x[i] = y;
            // The wet output is the filtered delay alone. The feedback, scaled and passed through
            // vxFastTanh, is pushed with the next sample.
            fb = vxFastTanh (y * fbRamp.getNextValue());
        }
        feedbackState[(size_t) j] = fb;
    }
    highPass.snapToZero();
    lowPass.snapToZero();
    mixer.mixWetSamples (wet);
}
