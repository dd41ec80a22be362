/*
 * Implements a stereo feedback delay for the delay slot type. The line is allocated once for the
 * longest delay the current tempo allows. Each block, updateParams turns the knobs into per-sample
 * delay times in workBlk, feedback gain, and ramped high-pass and low-pass cutoffs. processDelay
 * then smooths those times, runs the line with filtered, tanh-limited feedback in parallel or
 * ping-pong form, and mixes the result with the dry signal pushed beforehand. prepareGlobalStuff
 * must run before resetGlobalStuff and processing, because it sizes the line and sets the ramp
 * lengths.
 */
#include "fx/VxDlEngine.h"

#include "engine/shared/VxSharedData.h"
#include "model/MasterData.h"

namespace
{
constexpr int wetMixCurve = 14; // x^1.8
constexpr float timeSmootherHz = 5.0f;
// The guard is added to the allocated length, and the read margin is subtracted from the largest
// delay read. Neither length drops below 2048 samples.
constexpr int lineGuardSamples = 128, lineReadMargin = 16, minLineSamples = 2048;

float logCutoff (const std::array<float, 2>& range, float v) noexcept
{
    const auto lo = std::log (range[0]);
    // Interpolates on a log scale between the range ends. For a range of 100 to 10000, 0.5 gives
    // 1000.
    return std::exp (lo + (std::log (range[1]) - lo) * vxfx::clip (v, 0.00001f, 0.999999f));
}

void setRampTarget (VxFxEngineBase::Ramp& r, float t) noexcept
{
    if (r.getTargetValue() != t)
        r.setTargetValue (t);
}
} // namespace

VxDlEngineBase::VxDlEngineBase (int slotIndex, int kind, MasterData& data) : VxFxEngineBase (slotIndex, kind, data)
{
    timeSmoother.setType (VxTptOnePole<float>::Type::lowpass);
    fbLowPass.setType (VxTptOnePole<float>::Type::lowpass);
    fbHighPass.setType (VxTptOnePole<float>::Type::highpass);
    // The dry and wet levels follow the square-root 3 dB rule as the mix moves.
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

float VxDlEngineBase::tempoMaxDelaySec() const noexcept
{
    // The capacity is hostBpmRecip scaled by lineBeatsFactor, never below minLineSec.
    return juce::jmax (lineBeatsFactor * masterData.hostBpmRecip, minLineSec);
}

void VxDlEngineBase::sizeLine()
{
    // The longest delay this tempo allows, allocated here so that processing never resizes.
    lineCapacitySec = tempoMaxDelaySec();
    const auto fs = (float) spec.sampleRate;
    // For example, at 48 kHz with a capacity of 2 s, n is 96000 and the line holds 96128 samples.
    const int n = juce::jmax ((int) std::nearbyint (fs * lineCapacitySec), minLineSamples);
    delayLine.setup (2, n + lineGuardSamples);
    bpmChanged();
}

void VxDlEngineBase::bpmChanged() noexcept
{
    bpm = masterData.hostBpm;
    // Capped by the allocated capacity, so a tempo change after sizing can never read past the
    // line. At 48 kHz and 2 s, the largest read is 96000 − 16 = 95984 samples.
    maxDelaySec = juce::jmin (tempoMaxDelaySec(), lineCapacitySec);
    const auto fs = (float) spec.sampleRate;
    maxDelaySamples = (float) (juce::jmax ((int) std::nearbyint (fs * maxDelaySec), minLineSamples) - lineReadMargin);
}

void VxDlEngineBase::prepareGlobalStuff (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // The line is sized first because it needs the new sample rate. The filters and ramps follow.
    sizeLine();
    timeSmoother.prepare (spec);
    fbHighPass.prepare (spec);
    fbLowPass.prepare (spec);
    mixer.prepare (spec);
    timeSmoother.setCutoffFrequency (timeSmootherHz);
    fbHighPass.setCutoffFrequency (hpRange[0]);
    fbLowPass.setCutoffFrequency (lpRange[1]);
    mixer.setWetMixProportion (0.3f);
    const auto steps = (int) std::floor (spec.sampleRate * shortRampSec);
    for (auto* r : { &fbGain, &hpPos, &lpPos })
        r->reset (steps);
}

void VxDlEngineBase::resetGlobalStuff() noexcept
{
    delayLine.reset();
    fbLowPass.reset();
    mixer.reset();
    for (size_t ch = 0; ch < workBlk.getNumChannels(); ++ch)
        juce::FloatVectorOperations::clear (workBlk.getChannelPointer (ch), (int) workBlk.getNumSamples());
    timeSmoother.reset();
    fbState = {};
    bpmChanged();
    // The next updateParams snaps the filter cutoffs, and the next block jumps its delay times
    // instead of gliding.
    firstUpdate = true;
}

void VxDlEngineBase::updateDelayTime (const StepFxSlotData& r, int n) noexcept
{
    float d;
    if (r.switches[0])
    {
        d = vxfx::syncedSeconds (r.knobs[0], masterData.hostBpmRecip);
    }
    else
        d = vx::curves::padeExp ((vxfx::clip (r.knobs[0], 0.0f, 1.0f) - 1.0f) * 3.5065579196717236f);
    // Clamped to minDelaySec..maxDelaySec.
    d = d < minDelaySec ? minDelaySec : juce::jmin (d, maxDelaySec);

    float right = d;
    // Exactly 0.5 keeps both channels equal; the formula would give about 1.0017 d there. Knob
    // values 0 to 1 scale the right delay from about 0.67 d to about 1.33 d.
    if (r.knobs[1] != 0.5f)
        right = (0.67f + 0.6633333f * vxfx::clip (r.knobs[1], 1e-8f, 1.0f)) * d;
    right = juce::jmin (right, maxDelaySec);

    delaySec = { d, right };
    const auto fs = (float) spec.sampleRate;
    const int len = juce::jmin (n, (int) workBlk.getNumSamples());
    for (size_t ch = 0; ch < juce::jmin ((size_t) 2, workBlk.getNumChannels()); ++ch)
        juce::FloatVectorOperations::fill (workBlk.getChannelPointer (ch), delaySec[ch] * fs, len);
    timeJump = firstUpdate;
}

void VxDlEngineBase::updateParams (const StepFxSlotData& r, int n) noexcept
{
    updateDelayTime (r, n);
    // Feedback gain is 1.2 × knob 2, within 0.00001..1.2.
    setRampTarget (fbGain, vxfx::clip (1.2f * r.knobs[2], 0.00001f, 1.2f));
    const auto t = r.knobs[3];
    // The tone knob moves only one filter at a time. Above 0.5 the high-pass rises, below 0.5 the
    // low-pass falls, and at 0.5 both sit at their open ends.
    setRampTarget (hpPos, t >= 0.5f ? vxfx::clip (2.0f * (t - 0.5f), 0.00001f, 0.999999f) : 0.00001f);
    setRampTarget (lpPos, t <= 0.5f ? vxfx::clip (2.0f * t, 0.00001f, 0.999999f) : 0.999999f);

    auto follow = [this] (Ramp& pos, VxTptOnePole<float>& filter, const std::array<float, 2>& range)
    {
        // A ramping cutoff advances one step per call, that is, once per block. After a reset the
        // cutoff goes straight to its target.
        if (pos.isSmoothing())
            filter.setCutoffFrequency (logCutoff (range, pos.getNextValue()));
        else if (firstUpdate)
            filter.setCutoffFrequency (logCutoff (range, pos.getTargetValue()));
    };
    follow (hpPos, fbHighPass, hpRange);
    follow (lpPos, fbLowPass, lpRange);

    mixer.setWetMixProportion (sharedTable->tables[wetMixCurve].processSample (vxfx::clip (r.mix, 0.000001f, 0.9999999f)));
    firstUpdate = false;
}

void VxDlEngineBase::processDelay (const Context& context) noexcept
{
    auto& block = context.getOutputBlock();
    const int n = juce::jmin ((int) block.getNumSamples(), (int) workBlk.getNumSamples());
    const auto c = juce::jmin ((int) block.getNumChannels(), 2);
    // Feedback gain is read once per block and held for every sample of that block.
    const float fb = fbGain.isSmoothing() ? fbGain.getNextValue() : fbGain.getTargetValue();

    if (workBlk.getNumChannels() < 2 || c < 1)
        return;
    float* times[2] = { workBlk.getChannelPointer (0), workBlk.getChannelPointer (1) };
    // On a jump each smoother is seeded with its channel's first delay and skipped for this block,
    // so the delay changes at once. Otherwise the 5 Hz low-pass turns changes in delay into
    // glides.
    if (timeJump)
    {
        // Each channel's smoother starts at its own delay.
        timeSmoother.setState (0, times[0][0]);
        timeSmoother.setState (1, times[1][0]);
    }
    else
    {
        timeSmoother.processChannel (times[0], n, 0);
        timeSmoother.processChannel (times[1], n, 1);
    }

    const auto maxD = maxDelaySamples;
    if (pingPong && c > 1)
    {
        auto* l = block.getChannelPointer (0);
        auto* r = block.getChannelPointer (1);
        for (int i = 0; i < n; ++i)
        {
            // In ping-pong mode the mono sum of the input, scaled by 0.707, goes into the left
            // line. The right output returns with inverted sign, then the left output feeds the
            // right line, so echoes alternate sides.
            delayLine.pushSample (0, (l[i] + r[i]) * 0.707f - fbState[1]);
            auto y0 = delayLine.popSample (0, juce::jmin (times[0][i], maxD));
            y0 = fbLowPass.processSample (0, fbHighPass.processSample (0, y0));
            l[i] = y0;
            fbState[0] = y0;
            delayLine.pushSample (1, y0);
            auto y1 = delayLine.popSample (1, juce::jmin (times[1][i], maxD));
            y1 = fbLowPass.processSample (1, fbHighPass.processSample (1, y1));
            r[i] = y1;
            fbState[1] = vxFastTanh (y1 * fb);
        }
    }
    else
    {
        for (int ch = 0; ch < c; ++ch)
        {
            auto* x = block.getChannelPointer ((size_t) ch);
            auto& state = fbState[(size_t) ch];
            for (int i = 0; i < n; ++i)
            {
                // Each channel feeds back its own output, tanh-limited and subtracted, so every
                // pass inverts its sign.
                delayLine.pushSample (ch, x[i] - state);
                auto y = delayLine.popSample (ch, juce::jmin (times[ch][i], maxD));
                y = fbLowPass.processSample (ch, fbHighPass.processSample (ch, y));
                x[i] = y;
                state = vxFastTanh (y * fb);
            }
        }
    }
    // Mixes the wet result with the dry block pushed before processDelay.
    mixer.mixWetSamples (block);
}

void VxSmpDlEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    prepareGlobalStuff (newSpec);
    // reset runs after prepareGlobalStuff, which sizes the line it clears.
    reset();
}

void VxSmpDlEngine::reset()
{
    resetGlobalStuff();
    settleGate();
    firstUpdate = true;
}

void VxSmpDlEngine::process (const Context& context)
{
    processGated (context, [&] (Block& block)
    {
        updateParams (readRecord(), (int) block.getNumSamples());
        // Ping-pong follows switch 1 of rec.
        pingPong = rec.switches[1];
        // The dry input is pushed before processDelay overwrites the block in place.
        mixer.pushDrySamples (block);
        processDelay (context);
    });
}
