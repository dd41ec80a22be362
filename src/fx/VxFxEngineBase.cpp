/*
 * Shared services for the step-effect engines: reading a slot's settings for the playing pattern,
 * crossfading between dry and wet when the step gate switches, and delay-line helpers. Engines
 * call copyToDry, optionally delayDry, and then gateIn before the effect runs. After the effect
 * they call gateOut, which adds the gated dry copy back into the wet block.
 */
#include "fx/VxFxEngineBase.h"

#include "dsp/Scurve.h"
#include "engine/shared/VxSharedData.h"
#include "model/MasterData.h"

VxFxEngineBase::VxFxEngineBase (int slotIndex, int kind, MasterData& data)
    : unit (juce::jlimit (0, vxmodel::numFxSlots - 1, slotIndex)), fxId (kind), masterData (data)
{
}

VxFxEngineBase::~VxFxEngineBase() = default;

void VxFxEngineBase::prepareSliders()
{
    // The spec must be set first, because the ramp length follows the current sample rate.
    const auto steps = vx::curves::rampSteps (gateRampSec, spec.sampleRate);
    dryGain.reset (steps);
    wetGain.reset (steps);
}

void VxFxEngineBase::settleGate() noexcept
{
    // Jumps both ramps to their targets, so a reset never fades.
    dryGain.setCurrentAndTargetValue (dryGain.getTargetValue());
    wetGain.setCurrentAndTargetValue (wetGain.getTargetValue());
}

const StepFxSlotData& VxFxEngineBase::readRecord() noexcept
{
    const auto& fx = masterData.stepModeData.stepFxData;
    const auto& r = fx.slots[(size_t) unit][(size_t) masterData.stepModeData.playingPatternClamped()];
    // Non-finite knob or mix values are skipped, which leaves the last finite value in rec.
    // Switches and stepOn are always taken. The returned reference is the member rec, which the
    // next call rewrites.
    for (size_t i = 0; i < r.knobs.size(); ++i)
        if (std::isfinite (r.knobs[i]))
            rec.knobs[i] = r.knobs[i];
    if (std::isfinite (r.mix))
        rec.mix = r.mix;
    rec.switches = r.switches;
    rec.stepOn = r.stepOn;
    return rec;
}

int VxFxEngineBase::changePosition (int n) const noexcept
{
    // -1 means the gate did not change in this block. Otherwise the change sample is capped at n -
    // 2, for example 62 for n = 64 and a start of 70, and at 0 for blocks shorter than two
    // samples.
    if (blockGate.startSample < 0)
        return -1;
    return juce::jmin (blockGate.startSample, juce::jmax (n - 2, 0));
}

void VxFxEngineBase::setGainTarget (Ramp& r, float target) noexcept
{
    if (r.getTargetValue() != target)
        r.setTargetValue (target);
}

void VxFxEngineBase::copyToDry (const Block& block) noexcept
{
    const auto numCh = juce::jmin (block.getNumChannels(), dryCopyBlk.getNumChannels());
    const int copyN = juce::jmin ((int) block.getNumSamples(), (int) dryCopyBlk.getNumSamples());
    for (size_t ch = 0; ch < numCh; ++ch)
        juce::FloatVectorOperations::copy (dryCopyBlk.getChannelPointer (ch), block.getChannelPointer (ch), copyN);
}

void VxFxEngineBase::delayDry (VxFracDelayLine& line, float delay, int n) noexcept
{
    const auto chans = juce::jmin ((int) dryCopyBlk.getNumChannels(), line.getNumChannels());
    n = juce::jmin (n, (int) dryCopyBlk.getNumSamples());
    for (int ch = 0; ch < chans; ++ch)
    {
        auto* d = dryCopyBlk.getChannelPointer ((size_t) ch);
        for (int i = 0; i < n; ++i)
        {
            line.pushSample (ch, d[i]);
            d[i] = line.popSample (ch, delay);
        }
    }
}

void VxFxEngineBase::gateIn (const Block& block, int lastOffsetMargin, bool copyDry) noexcept
{
    const int n = (int) block.getNumSamples();
    const auto numCh = juce::jmin (block.getNumChannels(), dryCopyBlk.getNumChannels());
    const int copyN = juce::jmin (n, (int) dryCopyBlk.getNumSamples());
    if (copyDry)
        copyToDry (block);

    // Gate on fades the dry copy to 0 and the wet block to 1; gate off reverses both.
    setGainTarget (dryGain, blockGate.on ? 0.0f : 1.0f);
    setGainTarget (wetGain, blockGate.on ? 1.0f : 0.0f);

    // Samples before k keep the ramps' current gains, and the ramps advance from k on. With n =
    // 64, margin 1 and a change at 20, k is 20. A change at 100 gives 62, and no change (a
    // negative start) gives 0, so the whole block ramps.
    const int limited = juce::jmin (blockGate.startSample, n - 1 - lastOffsetMargin);
    const int k = juce::jlimit (0, juce::jmax (n, 0), limited);

    auto scaleRun = [] (const Block& b, size_t chans, int from, int len, float g)
    {
        for (size_t ch = 0; ch < chans; ++ch)
            juce::FloatVectorOperations::multiply (b.getChannelPointer (ch) + from, g, len);
    };

    if (limited >= 1)
    {
        scaleRun (dryCopyBlk, numCh, 0, juce::jmin (k, copyN), dryGain.getCurrentValue());
        scaleRun (block, block.getNumChannels(), 0, k, wetGain.getCurrentValue());
    }

    auto rampRun = [k, n] (Ramp& r, const Block& b, size_t chans, int limit)
    {
        const int end = juce::jmin (n, limit);
        // A settled ramp multiplies by its target in one vector pass instead of sample by sample.
        if (end <= k)
            return;
        if (! r.isSmoothing())
        {
            for (size_t ch = 0; ch < chans; ++ch)
                juce::FloatVectorOperations::multiply (b.getChannelPointer (ch) + k, r.getTargetValue(), end - k);
            return;
        }
        for (int i = k; i < end; ++i)
        {
            const auto g = r.getNextValue();
            for (size_t ch = 0; ch < chans; ++ch)
                b.getChannelPointer (ch)[i] *= g;
        }
    };
    // The dry ramp covers only the samples the dry copy holds.
    rampRun (dryGain, dryCopyBlk, numCh, copyN);
    rampRun (wetGain, block, block.getNumChannels(), n);
}

void VxFxEngineBase::gateOut (const Block& block) noexcept
{
    const auto numCh = juce::jmin (block.getNumChannels(), dryCopyBlk.getNumChannels());
    const int n = juce::jmin ((int) block.getNumSamples(), (int) dryCopyBlk.getNumSamples());
    // Adds the gated dry copy into the gated wet block, which completes the crossfade.
    for (size_t ch = 0; ch < numCh; ++ch)
        juce::FloatVectorOperations::add (block.getChannelPointer (ch), dryCopyBlk.getChannelPointer (ch), n);
}

void VxFxEngineBase::getTapOut (float& out, float fraction, float& state, const float* writePos, const float* begin,
                                int delay, int size) noexcept
{
    // Reads delay samples behind the write position and one sample further, wrapping by size. y =
    // older + (1 - fraction) * (newer - previous y) is a first-order allpass-style interpolation,
    // and state holds the previous output.
    const float* r = writePos - delay;
    if (r < begin)
        r += size;
    const float* r1 = r - 1;
    if (r1 < begin)
        r1 += size;
    const float y = *r1 + (1.0f - fraction) * (*r - state);
    out = y;
    state = y;
}

void VxFxEngineBase::createDelayLine (Block& block, juce::HeapBlock<char>& store, float* (&begins)[2],
                                      float* (&lasts)[2], float* (&beforeLasts)[2], int size, int numChannels)
{
    // Allows at most two channels and at least one sample. Each channel gets size + 1 floats, so
    // size 1000 spans 1001. The extra 16 bytes leave room to shift the start onto a 16-byte
    // boundary. The store is zeroed, so a new line reads silence.
    numChannels = juce::jlimit (0, 2, numChannels);
    size = juce::jmax (1, size);
    const size_t listBytes = sizeof (float*) * (size_t) juce::jmax (numChannels, 1);
    const size_t dataStart = (listBytes + 15) & ~(size_t) 15;
    const size_t perChannel = (size_t) size + 1;
    store.free();
    store.allocate (dataStart + sizeof (float) * perChannel * (size_t) numChannels + 16, true);
    auto* base = store.get();
    // The channel data starts at the first 16-byte boundary after the channel list.
    const auto misalign = (reinterpret_cast<std::uintptr_t> (base)) & 15u;
    const size_t shift = misalign == 0 ? 0 : 16 - misalign;
    auto** list = reinterpret_cast<float**> (base + shift);
    auto* data = reinterpret_cast<float*> (base + shift + dataStart);
    for (int c = 0; c < numChannels; ++c)
    {
        list[c] = data + (size_t) c * perChannel;
        begins[c] = list[c];
        lasts[c] = list[c] + size;
        beforeLasts[c] = list[c] + size - 1;
    }
    block = numChannels > 0 ? Block (list, (size_t) numChannels, 0, perChannel) : Block();
}
