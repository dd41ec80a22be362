/*
 * Runs slot types 5 and 6. Each block, inside the gate handling of processGated, reads the slot's
 * record of knobs and switches and pushes the values into a dual comb or into a tremolo-pan unit
 * before that unit processes the block in place. prepare always ends with reset, which puts the
 * comb delays straight onto the knob positions and makes the tremolo's first update set its gain
 * without a ramp.
 */
#include "fx/VxCombTrePanEngines.h"

#include "model/MasterData.h"

void VxDualCombEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    comb.prepare (spec);
    // The comb's fixed gain of 0.5 is set once per prepare.
    comb.setGain (0.5f);
    reset();
}

void VxDualCombEngine::reset()
{
    settleGate();
    comb.reset();
    const auto& r = readRecord();
    // Forcing the delay times makes a reset start at the knob positions instead of gliding to
    // them, as setDelayRaw does below.
    comb.forceToSetDelayTime (vxfx::clip (r.knobs[0], 0.00001f, 1.0f), r.switches[0],
                              vxfx::clip (r.knobs[1], 0.00001f, 1.0f), r.switches[1]);
}

void VxDualCombEngine::updateParams (Block&, int)
{
    const auto& r = readRecord();
    // Knobs are clipped to 0.00001..1, so a value of 0 never reaches the comb.
    comb.setDelayRaw (vxfx::clip (r.knobs[0], 0.00001f, 1.0f), r.switches[0], vxfx::clip (r.knobs[1], 0.00001f, 1.0f),
                      r.switches[1]);
    comb.setFb (vxfx::clip (r.knobs[2], 0.00001f, 1.0f), r.switches[2]);
    comb.setTone (vxfx::clip (r.knobs[3], 0.00001f, 1.0f));
    comb.setMix (vxfx::clip (r.mix, 0.00001f, 1.0f));
}

void VxDualCombEngine::process (const Context& context)
{
    processGated (context, [&] (Block&)
    {
        // Parameters are read once per block, before the comb runs.
        updateParams (modSigBlk, sampleCount (context));
        comb.process (context);
    });
}

//==============================================================================
void VxTrePanEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    trePan.prepare (spec);
    prepareSliders();
    reset();
}

void VxTrePanEngine::reset()
{
    settleGate();
    trePan.reset();
    // The first block sets the output gain without a ramp.
    firstUpdate = true;
}

float VxTrePanEngine::gainFor (float x) noexcept
{
    const auto m = vxfx::clip (x, 0.000001f, 0.9999999f);
    // Maps x to 10^((24x − 12) / 20). For example, 0.5 gives 1, 0 (clipped to 0.000001) gives
    // about 0.25, and 1 gives about 3.98.
    return std::exp ((24.0f * m - 12.0f) * 0.05f * 2.3025851f);
}

float VxTrePanEngine::rateFor (const StepFxSlotData& r) const noexcept
{
    // The free rate runs from 0.05 Hz at knob 0 to about 10 Hz at knob 1, rising exponentially.
    if (! r.switches[0])
        return (float) ((std::exp (4.564348191467836 * (double) vxfx::clip (r.knobs[0], 0.0f, 1.0f)) - 1.0)
                        * 0.010526315789473684)
                   * 9.95f
               + 0.05f;
    // The synced index is 25.5 × knob, truncated and clamped to 0..25. At 120 bpm, index 0 gives
    // 120 × 0.0010416667 = 0.125 Hz before the 0.001–20 Hz clamp.
    const int i = juce::jlimit (0, (int) syncRates.size() - 1, (int) (25.5f * vxfx::clip (r.knobs[0], 0.0f, 1.0f)));
    return juce::jlimit (minSyncHz, maxSyncHz, masterData.hostBpm * syncRates[(size_t) i]);
}

void VxTrePanEngine::updateParams (Block&, int)
{
    const auto& r = readRecord();
    auto& phasor = trePan.phasor;
    if (r.switches[0])
    {
        phasor.setBpm (masterData.hostBpm);
        if (masterData.hostIsPlaying && phasor.synced)
        {
            // Keeps the LFO on the host timeline: whole cycles at position 0. The host phase
            // replaces the running phase; added to it as an offset, the LFO would run at twice
            // its rate and glide backwards through the cycle at every wrap.
            const auto x = phasor.frequency.getCurrentValue() * phasor.samplesPerBeat * std::abs (masterData.hostPpq);
            // Only the fractional part of x is kept as the phase. At or above 8388608 a float has
            // no fractional part, so the phase is set to 0 instead.
            phasor.phase = std::abs (x) < 8388608.0f ? x - std::floor (x) : 0.0f;
        }
    }
    trePan.setRate (rateFor (r), r.switches[0]);
    trePan.setDepth (vxfx::clip (r.knobs[1], 0.000001f, 0.999999f));

    // Stereo width is knob 2 scaled to 0..0.5. The target is set only when it changes, so a
    // running glide continues undisturbed.
    const auto s = vxfx::clip (r.knobs[2], 0.0f, 1.0f) * 0.5f;
    if (trePan.stereoSmoother.getTargetValue() != s)
        trePan.stereoSmoother.setTargetValue (s);
    trePan.outputGain.setGainLinear (gainFor (r.knobs[3]));
    // After a reset, the gain jumps straight to its new value; later blocks ramp toward it.
    if (firstUpdate)
        trePan.outputGain.reset();
    firstUpdate = false;
}

void VxTrePanEngine::process (const Context& context)
{
    processGated (context, [&] (Block&)
    {
        updateParams (modSigBlk, sampleCount (context));
        trePan.process (context);
    });
}
