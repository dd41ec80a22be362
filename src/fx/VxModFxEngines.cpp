/*
 * Wraps the chorus and flanger blocks as step-gated slot engines. Prepare stores the spec, sets up
 * the sliders and the block, then resets. Each gated block rereads the slot record, maps its knobs
 * into the block's ranges and lets the block process the context in place.
 */
#include "fx/VxModFxEngines.h"

VxChorusEngine::VxChorusEngine (int slotIndex, int kind, MasterData& data) : VxFxEngineBase (slotIndex, kind, data)
{
    // The rate curve is tabulated once at 128 points over 0..1, so rateFor only interpolates. At x
    // = 0 the exponential term is 0 and the rate is 0.1 Hz.
    rateCurve.initialise ([] (float x)
                          { return (float) ((std::exp (4.1588830833596715 * x) - 1.0) * 0.015873015873015872) * 4.9f + 0.1f; },
                          0.0f, 1.0f, 128);
}

void VxChorusEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    chorus.prepare (spec);
    reset();
}

void VxChorusEngine::reset()
{
    settleGate();
    chorus.reset();
    firstUpdate = true;
}

void VxChorusEngine::updateParams (int)
{
    const auto& r = readRecord();
    const auto t = vxfx::clip (r.knobs[3], 0.0f, 1.0f);
    // One tone knob drives both filters: t = 0.25 gives low-pass 0.5 and high-pass 0, t = 0.75
    // gives high-pass 0.5 and low-pass 1, and t = 0.5 gives high-pass 0 and low-pass 1.
    chorus.setHpFreq (t < 0.5f ? 0.0f : 2.0f * (t - 0.5f));
    chorus.setLpFreq (t < 0.5f ? 2.0f * t : 1.0f);
    chorus.setRate (rateFor (r.knobs[0]));
    chorus.setDepth (vxfx::clip (r.knobs[1], 0.00001f, 1.0f));
    chorus.setStereo (vxfx::clip (r.knobs[2], 0.00001f, 1.0f));
    chorus.setMix (vxfx::clip (r.mix, 0.00001f, 1.0f));
    firstUpdate = false;
}

void VxChorusEngine::process (const Context& context)
{
    processGated (context, [&] (Block&)
    {
        updateParams (sampleCount (context));
        chorus.process (context);
    });
}

//==============================================================================
float VxFlangerEngine::rateFor (float x) noexcept
{
    x = vxfx::clip (x, 0.00001f, 1.0f);
    return (float) vx::curves::normalisedPower (x, vx::curves::ln300, vx::curves::oneOver299) * 19.95f + 0.05f;
}

void VxFlangerEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    flanger.prepare (spec);
    reset();
}

void VxFlangerEngine::reset()
{
    settleGate();
    flanger.reset();
}

void VxFlangerEngine::updateParams (int)
{
    const auto& r = readRecord();
    // The wave shape is forced to index 0 on every update. Knob 3 feeds feedback and knob 2 feeds
    // stereo.
    flanger.setWaveIndex (0);
    flanger.setRate (rateFor (r.knobs[0]));
    flanger.setDepth (vxfx::clip (r.knobs[1], 0.00001f, 1.0f));
    flanger.setFeedback (vxfx::clip (r.knobs[3], 0.00001f, 1.0f));
    flanger.setStereo (vxfx::clip (r.knobs[2], 0.00001f, 1.0f));
    flanger.setMix (vxfx::clip (r.mix, 0.00001f, 1.0f));
}

void VxFlangerEngine::process (const Context& context)
{
    processGated (context, [&] (Block&)
    {
        updateParams (sampleCount (context));
        flanger.process (context);
    });
}
