/*
 * Runs the tape stop as a state machine in updateParams and a per-sample delay read in process. A
 * start ramps progress from 0 to 1 over the stop time, and squared progress moves a fractional
 * delay read point to slow playback. Followers trail progress to close a low-pass. A step change
 * while running ends the stop and starts a short cool-down.
 */
#include "fx/VxTapeStopEngine.h"

#include "model/MasterData.h"

namespace
{
constexpr float minStop = 0.005f, maxFreeStop = 4.0f, topCutoff = 20000.0f, minCutoff = 20.0f;
constexpr float fadeFrom = 0.9f, fadeSlope = 9.999998f;
// A synced stop needs a tempo up to this (3.75 / tempo seconds is then at least 5 ms).
constexpr float maxSyncBpm = 750.0f;
} // namespace

float VxTapeStopEngine::Follower::next (float p) noexcept
{
    if (p != target || length != followerLength)
    {
        length = followerLength;
        target = p;
        countdown = length;
        step = (target - current) / (float) length;
    }
    if (countdown > 0)
    {
        --countdown;
        // The last step snaps to target so rounding cannot leave it short. With current 0, target
        // 1 and length 4000, each call adds 0.00025.
        current = countdown > 0 ? current + step : target;
    }
    return current;
}

VxTapeStopEngine::VxTapeStopEngine (int slotIndex, int kind, MasterData& data) : VxFxEngineBase (slotIndex, kind, data)
{
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::balanced);
    for (auto& f : lowPass)
        f.setType (VxTptOnePole<float>::Type::lowpass);
}

void VxTapeStopEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    mixer.prepare (spec);
    for (auto& f : lowPass)
        f.prepare (spec);
    // Sized once for the longest stop any tempo allows, so reset never reallocates.
    delayLine.setup (2, (int) (maxMaxStop * rate() + lineExtraSamples));
    bpmChanged();
    reset();
}

void VxTapeStopEngine::bpmChanged() noexcept
{
    bpm = masterData.hostBpm;
    // With hostBpmRecip 1/120 the product is 6 s, capped to 5; at 1/480 it is 1.5 s, raised to 2.
    maxStopTime = juce::jlimit (minMaxStop, maxMaxStop, 720.0f * masterData.hostBpmRecip);
}

void VxTapeStopEngine::reset()
{
    // The tempo may have changed since prepare, so the stop limit is refreshed first.
    if (masterData.hostBpm != bpm)
        bpmChanged();
    settleGate();
    delayLine.reset();
    mixer.reset();
    stopRamp.reset ((int) std::floor (0.5f * rate()));
    for (auto& f : lowPass)
        f.reset();
    // A wet share of 0 passes only dry until a step starts a stop.
    mixer.setWetMixProportion (0.0f);
    cooling = false;
    coolCounter = 0;
}

float VxTapeStopEngine::stopSeconds (const StepFxSlotData& r) const noexcept
{
    if (r.switches[0])
    {
        // A tempo above 750 bpm falls back to the 5 ms minimum.
        if (masterData.hostBpmRecip < 1.0f / maxSyncBpm)
            return minStop;
        return juce::jlimit (minStop, maxStopTime, vxfx::syncedSeconds (r.knobs[0], masterData.hostBpmRecip));
    }
    return vxfx::expTime (vxfx::clip (r.knobs[0], 0.00001f, 0.999999f), minStop, maxFreeStop);
}

void VxTapeStopEngine::updateParams (Block&, bool newBlock, bool stepOn, int changePos, int n)
{
    if (! newBlock)
        return;
    if (running && changePos >= 0)
    {
        running = false;
        cooling = true;
        // At 48 kHz this is 2400 samples. With 512-sample blocks the cool-down ends in the fifth
        // block, and that same call may start a new stop.
        coolCounter = (int) (coolSeconds * spec.sampleRate);
        mixer.setWetMixProportion (0.0f);
    }
    if (cooling)
    {
        coolCounter -= n;
        if (coolCounter > 0)
            return;
        cooling = false;
    }
    if (running)
    {
        if (! stepOn)
        {
            running = false;
            mixer.setWetMixProportion (0.0f);
        }
        return;
    }
    if (! stepOn)
        return;

    stopTime = stopSeconds (readRecord());
    running = true;
    stopRamp.reset ((int) std::floor (rate() * stopTime));
    stopRamp.setCurrentAndTargetValue (0.0f);
    stopRamp.setTargetValue (1.0f);
    for (auto& f : followers)
    {
        // Target -1 differs from any progress value, so each follower restarts on its next call.
        f.target = -1.0f;
        f.countdown = 0;
        f.length = 0;
    }
    mixer.setWetMixProportion (1.0f);
    for (auto& f : lowPass)
        f.setCutoffFrequency (topCutoff);
}

void VxTapeStopEngine::process (const Context& context)
{
    if (context.isBypassed)
        return;
    auto& block = context.getOutputBlock();
    const int n = juce::jmin ((int) block.getNumSamples(), (int) workBlk.getNumSamples());
    if (n <= 0 || workBlk.getNumChannels() == 0)
        return;
    updateParams (modSigBlk, true, blockGate.on, changePosition (n), n);
    mixer.pushDrySamples (block);

    auto* progress = workBlk.getChannelPointer (0);
    for (int i = 0; i < n; ++i)
    {
        const auto r = stopRamp.getNextValue();
        progress[i] = r * r;
    }

    // Squared progress makes the read delay grow with time squared, so playback speed falls
    // linearly to zero. At the end the delay is half the stop time: 24000 samples for 1 s at 48
    // kHz.
    const auto delayScale = stopTime * rate() * 0.5f;
    for (int c = 0; c < juce::jmin ((int) block.getNumChannels(), 2); ++c)
    {
        auto* x = block.getChannelPointer ((size_t) c);
        auto& follower = followers[(size_t) c];
        auto& filter = lowPass[(size_t) c];
        for (int i = 0; i < n; ++i)
        {
            const auto p = progress[i];
            // The gain fades only over the last tenth of progress: p = 0.95 gives 0.5 and p = 1
            // nearly 0. It scales both the written and the read sample.
            const auto g = p > fadeFrom ? 1.0f - (p - fadeFrom) * fadeSlope : 1.0f;
            const auto f = follower.next (p);
            if (i % cutoffInterval == 0)
                filter.setCutoffFrequency (juce::jmax (minCutoff, topCutoff * (1.0f - juce::jlimit (0.0f, 1.0f, f))));
            delayLine.pushSample (c, x[i] * g);
            x[i] = filter.processSample (0, delayLine.popSample (c, delayScale * p)) * g;
        }
    }

    if (followers[0].finished() && ! blockGate.on && running)
    {
        running = false;
        mixer.setWetMixProportion (0.0f);
    }
    mixer.mixWetSamples (block);
}
