/*
 * Builds ring modulators from sine carriers and a quadrature Hilbert stage. The frequency and
 * offset curves are tabulated once in a shared function-local static. Settings pass through linear
 * smoothers that step once per block. RingModEngine::modulate runs two phasors into a four-channel
 * carrier block and turns their phases into carrier pairs. It then passes the input, two path
 * buffers and the carriers to the Hilbert stage. Each engine's process combines paths a and b in
 * its own way before its dry/wet mixer. VxRingMod wraps an engine and a drive stage between a dry
 * capture and a final mix.
 */
#include "dsp/VxRingMod.h"

#include "dsp/VxCurves.h"

#include <cmath>

namespace
{
    constexpr double ln7500 = 8.922658299524402;
    constexpr double inv7499 = 0.00013335111348179759;
    constexpr double ln150 = 5.0106352940962555;
    constexpr double inv149 = 0.006711409395973154;
    constexpr float maxCarrierHz = 10001.0f;

    // Carriers stay below Nyquist whatever the curve or a fine offset asks for.
    float belowNyquist (float hz, float rate) noexcept
    {
        // Example: at 44.1 kHz the limit is plus or minus 21609 Hz.
        const float limit = 0.49f * rate;
        return juce::jlimit (-limit, limit, hz);
    }

    void setRampLength (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& s, float value, double seconds, float rate)
    {
        // The ramp length is floor(seconds * rate) steps and the value is set at once, so no ramp
        // is under way after a reset. process reads each smoother once per block, so a ramp of S
        // steps spans S blocks.
        s.reset ((int) std::floor (seconds * (double) rate));
        s.setCurrentAndTargetValue (value);
    }

    juce::dsp::AudioBlock<float> channelView (VxOwnedBlock& b, size_t first, size_t count, size_t n)
    {
        return b.block.getSubsetChannelBlock (first, count).getSubBlock (0, n);
    }
}

float RingModCurves::frequency (float x) noexcept
{
    return (float) vx::curves::normalisedPower ((double) x, ln7500, inv7499) * 10000.0f + 1.0f;
}

float RingModCurves::offset (float x) noexcept
{
    // Settings inside the dead zone give exactly 0 Hz, which modulate treats as no offset, copying
    // the left carrier.
    if (x > deadZoneLow && x < deadZoneHigh)
        return 0.0f;
    const float m = (float) vx::curves::normalisedPower (std::abs (2.0 * x - 1.0), ln150, inv149) * maxOffsetHz;
    // The sign follows the side of 0.5, so x = 0 and x = 1 give offsets of equal size and opposite
    // sign.
    return x < 0.5f ? -m : m;
}

namespace
{
    struct Curves
    {
        Curves()
        {
            freq.initialise ([] (float x) { return RingModCurves::frequency (x); }, 0.0f, 1.0f, 256);
            offset.initialise ([] (float x) { return RingModCurves::offset (x); }, 0.0f, 1.0f, 128);
        }
        juce::dsp::LookupTableTransform<float> freq, offset;
    };

    const Curves& curves()
    {
        // Built on the first call; the constructors call curves() so that the tables are filled
        // there rather than in the first process.
        static const Curves c;
        return c;
    }
}

//==============================================================================
RingModEngine::RingModEngine()
{
    curves();
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

void RingModEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    phasorA.prepare (spec.sampleRate);
    phasorB.prepare (spec.sampleRate);
    mixer.prepare (spec);
    // Channels 0 and 1 hold the left carrier pair and channels 2 and 3 the right pair, each up to
    // maximumBlockSize samples.
    carrierBlock.allocate (4, spec.maximumBlockSize);
    hilbertOutA.allocate (juce::jmax (1u, spec.numChannels), spec.maximumBlockSize);
    hilbertOutB.allocate (juce::jmax (1u, spec.numChannels), spec.maximumBlockSize);
    reset();
}

void RingModEngine::reset()
{
    phasorA.reset();
    phasorB.reset();
    hilbert.reset();
    mixer.reset();
    carrierBlock.clear();
    hilbertOutA.clear();
    hilbertOutB.clear();
    // The smoothers sit at resetFactor and resetOffsetHz with no ramp, and the engine's own mix
    // returns to 0.5.
    setRampLength (freqSmoother, resetFactor, factorRampSeconds, sampleRate);
    setRampLength (offsetSmoother, resetOffsetHz, offsetRampSeconds, sampleRate);
    mixer.setWetMixProportion (0.5f);
}

// The second argument is ignored here, while VxRingMod3 uses it as fine tune; a non-finite factor
// leaves the target as it was.
void RingModEngine::setFreqFactor (float factor, float)
{
    if (std::isfinite (factor))
        freqSmoother.setTargetValue (factor);
}

void RingModEngine::setStereoOffset (float x)
{
    // The lookup clamps the setting to [0, 1]; setOffsetHz writes the same smoother directly in
    // Hz, so whichever is called last sets the target.
    if (std::isfinite (x))
        offsetSmoother.setTargetValue (curves().offset.processSample (x));
}

void RingModEngine::setOffsetHz (float hz)
{
    if (std::isfinite (hz))
        offsetSmoother.setTargetValue (hz);
}

RingModEngine::Paths RingModEngine::paths (juce::dsp::AudioBlock<float>& block, size_t n) noexcept
{
    // At most two channels, and no more than the Hilbert buffers hold, are processed; further
    // channels pass unchanged.
    const auto channels = juce::jmin ((size_t) 2, block.getNumChannels(), hilbertOutA.block.getNumChannels());
    return { block.getSubsetChannelBlock (0, channels).getSubBlock (0, n), hilbertOutA.view (channels, n), hilbertOutB.view (channels, n) };
}

int RingModEngine::modulate (juce::dsp::AudioBlock<float>& block)
{
    // Samples past the carrier block's capacity are left as they were, since every later view is
    // cut to n.
    const auto n = juce::jmin (block.getNumSamples(), carrierBlock.block.getNumSamples());
    const float f = belowNyquist (curves().freq.processSample (freqSmoother.getNextValue()), sampleRate);
    const float o = offsetSmoother.getNextValue();
    lastCarrierHz = f;

    // The phasors write their phase into the sine channels only: the cosine channels are
    // written by the carrier conversion.
    auto left = channelView (carrierBlock, 0, 2, n);
    auto right = channelView (carrierBlock, 2, 2, n);
    auto leftPhase = channelView (carrierBlock, 0, 1, n);
    auto rightPhase = channelView (carrierBlock, 2, 1, n);
    phasorA.setRate (f);
    phasorA.process (juce::dsp::ProcessContextReplacing<float> (leftPhase));

    vxsimd::phaseToCarrier (carrierBlock.channel (0), carrierBlock.channel (1), (int) n);
    if (o != 0.0f)
    {
        // The floor at minCarrierHz comes before the Nyquist clamp, so a negative offset larger
        // than f cannot push the right carrier below it.
        lastRightHz = belowNyquist (juce::jmax (f + o, RingModCurves::minCarrierHz), sampleRate);
        phasorB.setRate (lastRightHz);
        phasorB.process (juce::dsp::ProcessContextReplacing<float> (rightPhase));
        vxsimd::phaseToCarrier (carrierBlock.channel (2), carrierBlock.channel (3), (int) n);
    }
    else
    {
        // Without an offset the right carrier is the left one: its phase still runs, but the
        // sine and cosine are copied rather than computed again.
        lastRightHz = f;
        phasorB.setRate (f);
        phasorB.process (juce::dsp::ProcessContextReplacing<float> (rightPhase));
        right.copyFrom (left);
    }

    auto [io, a, b] = paths (block, n);
    hilbert.processQuadrature (io, a, b, carrierBlock.view (4, n));
    return (int) n;
}

void RingModEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed)
        return;

    auto block = context.getOutputBlock();
    auto [io, a, b] = paths (block, (size_t) modulate (block));

    // The difference of the paths feeds the mixer's dry side and their sum its wet side, so the
    // mix crossfades between the two combinations.
    io.replaceWithDifferenceOf (a, b);
    mixer.pushDrySamples (io);
    io.replaceWithSumOf (a, b);
    mixer.mixWetSamples (io);
}

void VxRingMod2::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed)
        return;

    auto block = context.getOutputBlock();
    auto [io, a, b] = paths (block, (size_t) modulate (block));

    // The roles swap here: the sum is dry, twice the difference is wet, and the mixed result is
    // scaled by outputScale.
    io.replaceWithSumOf (a, b);
    mixer.pushDrySamples (io);
    a.subtract (b);
    io.replaceWithProductOf (a, 2.0f);
    mixer.mixWetSamples (io);
    io.multiplyBy (outputScale);
}

//==============================================================================
VxRingMod3::VxRingMod3()
{
    curves();
    // The output stays silent until setGain is called.
    outputGain.setGainLinear (0.0f);
}

void VxRingMod3::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    phasorA.prepare (spec.sampleRate);
    carrierBlock.allocate (1, spec.maximumBlockSize);
    sineBlock.allocate (1, spec.maximumBlockSize);
    hilbertOutA.allocate (2, spec.maximumBlockSize);
    hilbertOutB.allocate (2, spec.maximumBlockSize);
    outputGain.prepare (spec);
    outputGain.setRampDurationSeconds (gainRampSeconds);
    reset();
}

void VxRingMod3::reset()
{
    phasorA.reset();
    hilbert.reset();
    outputGain.reset();
    carrierBlock.clear();
    sineBlock.clear();
    hilbertOutA.clear();
    hilbertOutB.clear();
    // Both settle at 0.5: the middle of the frequency curve and, for the fine setting, no detune.
    setRampLength (freqSmoother, 0.5f, RingModEngine::factorRampSeconds, sampleRate);
    setRampLength (fineSmoother, 0.5f, RingModEngine::factorRampSeconds, sampleRate);
}

void VxRingMod3::setFreqFactor (float factor, float fine)
{
    if (std::isfinite (factor))
        freqSmoother.setTargetValue (factor);
    if (std::isfinite (fine))
        fineSmoother.setTargetValue (fine);
}

void VxRingMod3::setGain (float x)
{
    if (std::isfinite (x))
        outputGain.setGainDecibels (24.0f * x - 12.0f);
}

void VxRingMod3::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed)
        return;

    auto block = context.getOutputBlock();
    const auto n = juce::jmin (block.getNumSamples(), carrierBlock.block.getNumSamples());
    const auto channels = juce::jmin ((size_t) 2, block.getNumChannels());

    const float coarse = curves().freq.processSample (freqSmoother.getNextValue());
    // fine = 0.5 leaves the coarse frequency; fine = 0 lowers it and fine = 1 raises it by
    // fineRangeHz.
    const float f = belowNyquist (coarse - fineRangeHz + 2.0f * fineRangeHz * fineSmoother.getNextValue(), sampleRate);
    lastCarrierHz = f;

    auto phase = carrierBlock.view (1, n);
    phasorA.setRate (f);
    phasorA.process (juce::dsp::ProcessContextReplacing<float> (phase));

    auto io = block.getSubsetChannelBlock (0, channels).getSubBlock (0, n);
    auto a = hilbertOutA.view (channels, n);
    auto b = hilbertOutB.view (channels, n);
    hilbert.processBlock (io, a, b, (int) n);

    // Path B times the carrier's sine in every sample: a ring modulation of path B.
    vxsimd::phaseToCarrier (carrierBlock.channel (0), sineBlock.channel (0), (int) n);
    for (size_t k = 0; k < channels; ++k)
        juce::FloatVectorOperations::multiply (io.getChannelPointer (k), b.getChannelPointer (k), carrierBlock.channel (0), (int) n);

    outputGain.process (juce::dsp::ProcessContextReplacing<float> (io));
}

//==============================================================================
VxRingMod::VxRingMod()
{
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

void VxRingMod::prepare (const juce::dsp::ProcessSpec& spec)
{
    mixer.prepare (spec);
    dryStore.allocate (juce::jmax (1u, spec.numChannels), spec.maximumBlockSize);
    // The mixer's dry samples are kept in dryStore, sized here for the largest block and at least
    // one channel.
    mixer.setDryBlock (dryStore.block);
    engine.prepare (spec);
    drive.prepare (spec);
    reset();
}

void VxRingMod::reset()
{
    engine.reset();
    drive.reset();
    mixer.reset();
}

void VxRingMod::updateParams (const std::tuple<float, float, float, float>& v)
{
    const auto [freq, offset, driveAmount, mix] = v;
    engine.setFreqFactor (freq, 0.0f);
    engine.setStereoOffset (offset);
    if (std::isfinite (driveAmount))
        drive.setDrive (driveAmount);
    if (std::isfinite (mix))
    {
        const float m = juce::jlimit (0.0f, 1.0f, mix);
        // The wet proportion is m^1.5 of the clamped mix: 0.25 gives 0.125, and 1 gives 1.
        mixer.setWetMixProportion (m * std::sqrt (m));
    }
}

void VxRingMod::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    // Dry is captured before either stage, so the mix is between the input and the modulated,
    // driven signal. When bypassed, both stages are skipped but the mixer still runs, with wet
    // equal to dry.
    mixer.pushDrySamples (block);
    if (! engineOff && ! context.isBypassed)
        engine.process (context);
    if (! driveOff && ! context.isBypassed)
        drive.processBlk (block);
    mixer.mixWetSamples (block);
}
