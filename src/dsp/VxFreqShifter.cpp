/*
 * Turns coarse, fine and spread settings into carrier rates and shifts one or two channels by
 * them. In each process call the coarse and fine smoothers advance one step. The phasors fill
 * carrierBlock for the left and right rates, and vxsimd::phaseToCarrier converts those runs. The
 * Hilbert engine splits each audio channel into two paths in hilbertOutA and hilbertOutB, and each
 * path times one carrier run is summed back into the audio. VxFreqShifter2 offsets the two rates
 * by up to ±25 Hz, while VxFreqShifter scales the right rate and stores its carriers as two
 * channel pairs. prepare allocates every buffer and must come before process.
 */
#include "dsp/VxFreqShifter.h"

#include "dsp/VxSlide.h"

#include <cmath>

namespace
{
    constexpr float coarseRangeHz = 1000.1f;
    constexpr float fineRangeHz = 100.0f;
    constexpr float spreadLow = 0.7f;
    constexpr float spreadSpan = 0.59999996f;

    // Clamps to ±0.49 of the rate, for example ±23520 Hz at 48 kHz.
    float belowNyquist (float hz, float rate) noexcept
    {
        const float limit = 0.49f * rate;
        return juce::jlimit (-limit, limit, hz);
    }
}

// 0.5 on either setting adds nothing. The coarse distance from 0.5, doubled to 0..1, goes through
// VxMath::getLogScaledLin, is scaled by coarseRangeHz plus 1 Hz, and is signed by the side of 0.5.
// Fine adds whole hertz: 0.75 gives floor (100 * 0.5) = +50 Hz, and 0.25 gives -50 Hz.
float VxFreqShifter2::shiftHz (float s, float h) noexcept
{
    float rate = 0.0f;
    if (s != 0.5f)
    {
        const double q = s > 0.5f ? 2.0 * s - 1.0 : 1.0 - 2.0 * s;
        rate = 1.0f + coarseRangeHz * vx::vxdsp::VxMath::getLogScaledLin ((float) q);
        if (s < 0.5f)
            rate = -rate;
    }
    if (h != 0.5f)
    {
        const float v = std::floor (fineRangeHz * (h > 0.5f ? 2.0f * h - 1.0f : 1.0f - 2.0f * h));
        rate += h < 0.5f ? -v : v;
    }
    return rate;
}

void VxFreqShifter2::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    phasorA.prepare (spec.sampleRate);
    phasorB.prepare (spec.sampleRate);
    carrierBlock.allocate (2, spec.maximumBlockSize);
    cosBlock.allocate (2, spec.maximumBlockSize);
    hilbertOutA.allocate (2, spec.maximumBlockSize);
    hilbertOutB.allocate (2, spec.maximumBlockSize);
    reset();
}

void VxFreqShifter2::resetCommon()
{
    phasorA.reset();
    phasorB.reset();
    hilbert.reset();
    carrierBlock.clear();
    cosBlock.clear();
    hilbertOutA.clear();
    hilbertOutB.clear();
    for (auto* r : { &coarseSmoother, &fineSmoother, &spreadSmoother })
    {
        // Ramp length comes from the rate stored in prepare, or 44100 before it. All three
        // settings restart at 0.5, which means no shift and no spread.
        r->reset ((int) std::floor (rampSeconds * sampleRate));
        r->setCurrentAndTargetValue (0.5f);
    }
}

void VxFreqShifter2::reset()    { resetCommon(); }

void VxFreqShifter2::setFreqFactor (float coarse, float fine)
{
    // Non-finite settings are ignored, so the previous target stays.
    if (std::isfinite (coarse))
        coarseSmoother.setTargetValue (coarse);
    if (std::isfinite (fine))
        fineSmoother.setTargetValue (fine);
}

void VxFreqShifter2::setStereoOffset (float spread)
{
    if (std::isfinite (spread))
        spreadSmoother.setTargetValue (spread);
}

void VxFreqShifter2::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed)
        return;

    auto block = context.getOutputBlock();
    // Samples beyond the allocated maximumBlockSize are not shifted.
    const auto n = juce::jmin (block.getNumSamples(), carrierBlock.block.getNumSamples());
    const auto channels = juce::jmin ((size_t) 2, block.getNumChannels());

    // Each smoother advances one step per process call, not per sample.
    const float rate = shiftHz (coarseSmoother.getNextValue(), fineSmoother.getNextValue());
    // Read before getNextValue, so the block that takes the final spread step still uses the
    // two-phasor path.
    const bool spreadSettled = ! spreadSmoother.isSmoothing();
    const float o = spreadSmoother.getNextValue();

    auto left = carrierBlock.block.getSingleChannelBlock (0).getSubBlock (0, n);
    auto right = carrierBlock.block.getSingleChannelBlock (1).getSubBlock (0, n);
    // With no spread both channels share one carrier. phasorB gets the rate but is not run, and
    // the right run is a copy of the left.
    if (spreadSettled && o == 0.5f)
    {
        leftHz = rightHz = belowNyquist (rate, sampleRate);
        phasorA.setRate (leftHz);
        phasorB.setRate (leftHz);
        phasorA.process (juce::dsp::ProcessContextReplacing<float> (left));
        right.copyFrom (left);
    }
    else
    {
        // Spread 1 gives d = +25 Hz, so the left carrier runs at rate + 25 and the right at rate -
        // 25; spread 0 swaps the signs.
        const float d = maxSpreadHz * (2.0f * o - 1.0f);
        leftHz = belowNyquist (rate + d, sampleRate);
        rightHz = belowNyquist (rate - d, sampleRate);
        phasorA.setRate (leftHz);
        phasorB.setRate (rightHz);
        phasorA.process (juce::dsp::ProcessContextReplacing<float> (left));
        phasorB.process (juce::dsp::ProcessContextReplacing<float> (right));
    }

    auto io = block.getSubsetChannelBlock (0, channels).getSubBlock (0, n);
    auto a = hilbertOutA.view (channels, n);
    auto b = hilbertOutB.view (channels, n);
    // The engine reads io and writes two paths per channel into a and b, which alone feed the
    // output below.
    hilbert.processBlock (io, a, b, (int) n);

    for (size_t k = 0; k < channels; ++k)
    {
        auto* sinV = carrierBlock.channel (k);
        auto* cosV = cosBlock.channel (k);
        // Converts channel k's phase run into the two runs read through sinV and cosV.
        vxsimd::phaseToCarrier (sinV, cosV, (int) n);
        auto* out = io.getChannelPointer (k);
        const auto* pa = a.getChannelPointer (k);
        const auto* pb = b.getChannelPointer (k);
        // Each output sample is path a times cosV plus path b times sinV.
        for (size_t i = 0; i < n; ++i)
            out[i] = pa[i] * cosV[i] + pb[i] * sinV[i];
    }
}

//==============================================================================
VxFreqShifter::VxFreqShifter()
{
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

void VxFreqShifter::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    phasorA.prepare (spec.sampleRate);
    phasorB.prepare (spec.sampleRate);
    mixer.prepare (spec);
    // Four carrier channels: 0 and 1 form the left pair and 2 and 3 the right pair, each pair
    // written by one phasor. cosBlock gets no samples because this variant keeps both carriers in
    // carrierBlock.
    carrierBlock.allocate (4, spec.maximumBlockSize);
    cosBlock.allocate (1, 0);
    // At least one channel each; process never uses more Hilbert channels than these.
    hilbertOutA.allocate (juce::jmax (1u, spec.numChannels), spec.maximumBlockSize);
    hilbertOutB.allocate (juce::jmax (1u, spec.numChannels), spec.maximumBlockSize);
    reset();
}

void VxFreqShifter::reset()
{
    mixer.reset();
    resetCommon();
}

void VxFreqShifter::setSbUpDownMixVal (float x)
{
    // Non-finite values are ignored, and others are clamped to 0..1.
    if (std::isfinite (x))
        mixer.setWetMixProportion (juce::jlimit (0.0f, 1.0f, x));
}

void VxFreqShifter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed)
        return;

    auto block = context.getOutputBlock();
    const auto n = juce::jmin (block.getNumSamples(), carrierBlock.block.getNumSamples());
    const auto channels = juce::jmin ((size_t) 2, block.getNumChannels(), hilbertOutA.block.getNumChannels());

    // Unlike VxFreqShifter2, the rate is clamped before any spread, and the left pair is always
    // generated.
    const float rate = belowNyquist (shiftHz (coarseSmoother.getNextValue(), fineSmoother.getNextValue()), sampleRate);
    leftHz = rate;
    auto left = carrierBlock.block.getSubsetChannelBlock (0, 2).getSubBlock (0, n);
    auto right = carrierBlock.block.getSubsetChannelBlock (2, 2).getSubBlock (0, n);
    phasorA.setRate (rate);
    phasorA.process (juce::dsp::ProcessContextReplacing<float> (left));

    // Checks the spread target rather than taking a value, so no spread step is spent while
    // settled at 0.5.
    if (! spreadSmoother.isSmoothing() && spreadSmoother.getTargetValue() == 0.5f)
    {
        rightHz = rate;
        right.copyFrom (left);
    }
    else
    {
        // The right rate scales the left one: spread 0 gives 0.7 × rate and 0.5 about 1.0 × rate.
        // The spread smoother advances only in this branch.
        rightHz = belowNyquist ((spreadLow + spreadSpan * spreadSmoother.getNextValue()) * rate, sampleRate);
        phasorB.setRate (rightHz);
        phasorB.process (juce::dsp::ProcessContextReplacing<float> (right));
    }

    vxsimd::phaseToCarrier (carrierBlock.channel (0), carrierBlock.channel (1), (int) n);
    vxsimd::phaseToCarrier (carrierBlock.channel (2), carrierBlock.channel (3), (int) n);

    auto io = block.getSubsetChannelBlock (0, channels).getSubBlock (0, n);
    auto a = hilbertOutA.view (channels, n);
    auto b = hilbertOutB.view (channels, n);
    hilbert.processBlock (io, a, b, (int) n);
    for (size_t k = 0; k < channels; ++k)
    {
        // Channel k's two paths are multiplied by carrier pair 2k and 2k + 1, then summed into the
        // audio.
        juce::FloatVectorOperations::multiply (a.getChannelPointer (k), carrierBlock.channel (2 * k), (int) n);
        juce::FloatVectorOperations::multiply (b.getChannelPointer (k), carrierBlock.channel (2 * k + 1), (int) n);
    }
    io.replaceWithSumOf (a, b);
}
