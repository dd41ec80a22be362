/*
 * Runs a stereo comb resonator on the first two channels. Each sample goes through a feedback comb
 * delay driven into tanh and band-limited by a high-pass and a low-pass, then through a Schroeder
 * allpass on a second delay line, then an output gain and a dry/wet mixer. The setters only store
 * targets. process turns the raw delay settings into per-sample glided times via updateDelayTime,
 * then steps both DelayBuffer lines, each holding a ring and an interpolation state per channel.
 * prepare must run before process, because it sizes the rings and the delay-time block.
 */
#include "dsp/VxDualComb.h"

#include <cmath>

namespace
{
    // Rows are {min, max} delay in seconds, and row 1 is used when longRange is set.
    constexpr float delayRanges[2][2] = { { 0.001f, 0.035f }, { 0.001f, 0.3f } };
    // Interpolator states at or below this magnitude are flushed to zero once per block.
    constexpr float snapLimit = 1.0e-8f;
    // Share of the loop sum (input plus resonator output) added back onto the resonator output.
    constexpr float outputShare = 0.3f;
}

float VxDualComb::delaySeconds (float raw, bool longRange) noexcept
{
    const auto& r = delayRanges[longRange ? 1 : 0];
    // The clamped setting is shaped by getLogScaledLin and then spread across the selected row.
    return r[0] + (r[1] - r[0]) * vx::vxdsp::VxMath::getLogScaledLin (juce::jlimit (0.0f, 1.0f, raw));
}

float VxDualComb::loopDrive (float feedback) noexcept
{
    // Feedback is clamped to 0..1, so drive runs from 0.3 to 0.999. For example, 0.5 gives 0.5^0.3
    // ≈ 0.812 and a drive of about 0.868, which scales the delayed sample before tanh.
    return 0.3f + 0.699f * std::pow (juce::jlimit (0.0f, 1.0f, feedback), 0.3f);
}

void VxDualComb::DelayBuffer::prepare (float newRate)
{
    rate = juce::jmax (1000.0f, newRate);
    // Rate is floored at 1000 Hz, and the ring holds maxDelaySeconds of audio with a minimum of 4
    // samples. At 48 kHz that is 24000 samples, above the 14400 the 300 ms range needs.
    size = juce::jmax (4, (int) std::floor (maxDelaySeconds * rate));
    for (auto& r : ring)
        r.assign ((size_t) size, 0.0f);
    clear();
}

void VxDualComb::DelayBuffer::clear() noexcept
{
    for (auto& r : ring)
        std::fill (r.begin(), r.end(), 0.0f);
    writePos = { 0, 0 };
    state = { 0.0f, 0.0f };
    // -1 never equals a requested delay, so the next read recomputes whole and coef.
    lastDelay = -1.0f;
}

float VxDualComb::DelayBuffer::read (size_t ch, float seconds) noexcept
{
    // The split is cached on the last requested delay, which both channels share. When the
    // channels ask for different times, as in cross mode, it is recomputed on every call.
    if (seconds != lastDelay)
    {
        lastDelay = seconds;
        // Clamping to 1..size-2 keeps the older tap q inside the ring. At 44.1 kHz and 5 ms, h =
        // 220.5, so whole = 220 and coef = 0.5.
        const float h = juce::jlimit (1.0f, (float) (size - 2), rate * seconds);
        whole = (int) std::floor (h);
        coef = 1.0f - (h - (float) whole);
    }

    // In process the read comes before the channel's write, so whole = 1 points at the most
    // recently written sample and q at the one before it.
    int p = writePos[ch] - whole;
    if (p < 0)
        p += size;
    const int q = p == 0 ? size - 1 : p - 1;
    // First-order allpass interpolation between the newer tap p and the older tap q, using the
    // previous output as state. coef is 1 minus the fractional part of the delay.
    const float y = (ring[ch][(size_t) p] - state[ch]) * coef + ring[ch][(size_t) q];
    state[ch] = y;
    return y;
}

void VxDualComb::DelayBuffer::write (size_t ch, float x) noexcept
{
    ring[ch][(size_t) writePos[ch]] = x;
    if (++writePos[ch] >= size)
        writePos[ch] = 0;
}

void VxDualComb::DelayBuffer::snapStates() noexcept
{
    for (auto& s : state)
        if (std::abs (s) <= snapLimit)
            s = 0.0f;
}

//==============================================================================
VxDualComb::VxDualComb()
{
    // The mixer balances dry and wet with a square-root (3 dB) law.
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    lowPass.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    highPass.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
    // The gain starts at linear 0, so the wet path is silent until setGain sets a level.
    outputGain.setGainLinear (0.0f);
}

void VxDualComb::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    // Row 0 holds the glided comb delay times and row 1 the diffuser times. process clamps its
    // sample count to this block's length.
    delayTimes.allocate (2, 2 * spec.maximumBlockSize);
    for (auto* r : { &toneSmoother, &feedbackSmoother })
    {
        // Each ramp jumps to its target and gets 1 ms worth of steps (48 at 48 kHz). process takes
        // only one step per block, so a change spans that many blocks.
        r->setCurrentAndTargetValue (r->getTargetValue());
        r->reset ((int) std::floor (0.001 * spec.sampleRate));
    }
    combLine.prepare (sampleRate);
    allpassLine.prepare (sampleRate);

    auto stereo = spec;
    stereo.numChannels = 2;
    outputGain.prepare (stereo);
    outputGain.setRampDurationSeconds (0.04);
    mixer.prepare (stereo);
    highPass.prepare (stereo);
    lowPass.prepare (stereo);
    highPass.setCutoffFrequency (highPassHz);
    // The cutoff stays below 0.45 of the rate, so at 22050 Hz it becomes about 9923 Hz instead of
    // 13 kHz.
    lowPass.setCutoffFrequency (juce::jmin (lowPassHz, 0.45f * sampleRate));
    // The glide follows the prepared rate: 9 Hz at every sample rate.
    delaySmoother.setBaseFreqHz (smootherBaseHz);
    delaySmoother.prepare (spec);
    reset();
}

void VxDualComb::reset()
{
    combLine.clear();
    allpassLine.clear();
    toneSmoother.setCurrentAndTargetValue (toneSmoother.getTargetValue());
    feedbackSmoother.setCurrentAndTargetValue (feedbackSmoother.getTargetValue());
    delayTimes.clear();
    outputGain.reset();
    mixer.reset();
    highPass.reset();
    lowPass.reset();
    // Per-channel loop memories, holding what the comb and allpass lines write on the next sample.
    combInputs = { 0.0f, 0.0f };
    allpassStates = { 0.0f, 0.0f };
    delaySmoother.reset();
}

void VxDualComb::setDelayRaw (float combDelay, bool combSync, float diffuserDelay, bool diffuserSync)
{
    // A non-finite delay setting keeps the previous value, but the range flags are always taken.
    if (std::isfinite (combDelay))
        combDelayRaw = combDelay;
    if (std::isfinite (diffuserDelay))
        diffuserDelayRaw = diffuserDelay;
    combSynced = combSync;
    diffuserSynced = diffuserSync;
}

void VxDualComb::forceToSetDelayTime (float combDelay, bool combSync, float diffuserDelay, bool diffuserSync)
{
    setDelayRaw (combDelay, combSync, diffuserDelay, diffuserSync);
    // Jumps each line's glide state straight to its target, so the next block starts there without
    // sliding.
    delaySmoother.setState (delaySeconds (combDelayRaw, combSynced), 0);
    delaySmoother.setState (delaySeconds (diffuserDelayRaw, diffuserSynced), 1);
}

void VxDualComb::setFb (float amount, bool cross)
{
    if (std::isfinite (amount))
        feedbackSmoother.setTargetValue (amount);
    crossFeedback = cross;
}

void VxDualComb::setTone (float x)
{
    // Tone maps inversely to the allpass coefficient, capped at 0.9. x = 0.3 gives 0.7, x = 0.05
    // gives 0.9, and anything above 0.99 drops to 0.01.
    if (std::isfinite (x))
        toneSmoother.setTargetValue (x > 0.99f ? 0.01f : juce::jmin (1.0f - x, 0.9f));
}

void VxDualComb::setGain (float x)
{
    if (std::isfinite (x))
        outputGain.setGainDecibels (24.0f * x - 12.0f);
}

void VxDualComb::setMix (float x)
{
    if (std::isfinite (x))
        mixer.setWetMixProportion (juce::jlimit (0.0f, 1.0f, x));
}

void VxDualComb::updateDelayTime (int numSamples)
{
    // Sample counts beyond the delay-time block are clamped.
    const auto n = (size_t) juce::jlimit (0, (int) delayTimes.block.getNumSamples(), numSamples);
    const float targets[2] = { delaySeconds (combDelayRaw, combSynced), delaySeconds (diffuserDelayRaw, diffuserSynced) };
    for (size_t ch = 0; ch < 2; ++ch)
    {
        // Targets are fixed for the block, and the smoother moves toward them sample by sample.
        // Index 0 is the comb line and 1 the diffuser line, so each keeps its own glide state.
        auto* d = delayTimes.channel (ch);
        for (size_t i = 0; i < n; ++i)
            d[i] = delaySmoother.processSample (targets[ch], (int) ch);
    }
}

void VxDualComb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // A bypassed context is left untouched, and neither the lines nor the smoothers advance.
    if (context.isBypassed)
        return;

    auto block = context.getOutputBlock();
    // Only the first two channels and at most the delay-time block length are processed. Further
    // channels or samples are left as they are.
    const auto n = juce::jmin (block.getNumSamples(), delayTimes.block.getNumSamples());
    const auto channels = juce::jmin ((size_t) 2, block.getNumChannels());
    auto io = block.getSubsetChannelBlock (0, channels).getSubBlock (0, n);

    // Dry samples are captured before the loop overwrites io in place.
    mixer.pushDrySamples (io);
    updateDelayTime ((int) n);

    // Tone and feedback take one smoothed step per block, not per sample.
    const float g = toneSmoother.getNextValue();
    const float drive = loopDrive (feedbackSmoother.getNextValue());
    const auto* combTimes = delayTimes.channel (0);
    const auto* diffTimes = delayTimes.channel (1);

    for (size_t i = 0; i < n; ++i)
    {
        currentDelays = { combTimes[i], diffTimes[i] };
        for (size_t k = 0; k < channels; ++k)
        {
            // In cross mode only channel 1 reads its lines at 1.1 times the comb delay and 0.9
            // times the diffuser delay, and each channel writes the other's loop memory. Channel 0
            // runs first, so channel 1 picks up channel 0's value from the same sample, while
            // channel 0 gets channel 1's from the previous sample.
            const bool crossed = crossFeedback && k == 1;
            const size_t from = crossFeedback ? 1 - k : k;
            auto* x = io.getChannelPointer (k) + i;
            const float in = *x;

            const float a = combLine.read (k, crossed ? crossCombFactor * currentDelays[0] : currentDelays[0]);
            combLine.write (k, combInputs[from]);
            // The delayed comb sample times drive goes through tanh, then through the high-pass
            // and low-pass with per-channel state.
            const float v = lowPass.processSample ((int) k, highPass.processSample ((int) k, std::tanh (a * drive)));

            const float c2 = allpassLine.read (k, crossed ? crossDiffuserFactor * currentDelays[1] : currentDelays[1]);
            allpassLine.write (k, allpassStates[from]);
            // Schroeder allpass: the stored value is the input minus g times the delayed value,
            // and the output is g times that stored value plus the delayed value.
            allpassStates[k] = v - g * c2;
            const float out = g * allpassStates[k] + c2;

            // In plus out is both the next comb write and the base of the 0.3 share added to the
            // output.
            combInputs[k] = in + out;
            *x = out + outputShare * (in + out);
        }
    }

    // Output gain acts on the wet signal only, before it is mixed with the dry samples.
    outputGain.process (juce::dsp::ProcessContextReplacing<float> (io));
    mixer.mixWetSamples (io);
    // Flushing tiny interpolator states once per block keeps silent tails at exact zero.
    combLine.snapStates();
    allpassLine.snapStates();
}
