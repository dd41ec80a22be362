/*
 * Two loop units take turns capturing the input and replaying it as a loop while the step gate is
 * on. Each block, updateParams may start a capture in the current unit or the other one. process
 * then records, starts playback once a capture is complete, and renders every playing unit through
 * its phasor, window, high-pass and low-pass. It retires a unit once that unit has faded out. The
 * onOff mixer fades the whole effect in and out, the mix mixer blends it with the dry signal, and
 * a gate change mid-loop crossfades to the newly captured unit.
 */
#include "fx/VxLoopEngines.h"

#include "model/MasterData.h"

namespace
{
constexpr double phasorGlideSec = 0.01, unitFadeSec = 0.05, onOffSmoothSec = 0.01, toneRampSec = 0.0004;
} // namespace

VxLoopEngineBase::VxLoopEngineBase (int slotIndex, int kind, MasterData& data, bool playsBackwards)
    : VxFxEngineBase (slotIndex, kind, data), reversed (playsBackwards)
{
    for (auto& u : units)
    {
        u.lowPass.setType (VxTptOnePole<float>::Type::lowpass);
        u.highPass.setType (VxTptOnePole<float>::Type::highpass);
    }
    onOffMixer.setMixingRule (juce::dsp::DryWetMixingRule::balanced);
    mixMixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    for (int i = 0; i < fadeInSamples; ++i)
        fadeIn[(size_t) i] = (float) i / (float) (fadeInSamples - 1);
    loopTimeCurve.initialise ([] (float x) { return vxfx::expTime (x, minLoop, maxFreeLoop); }, 0.0f, 1.0f, 128);
    // A Hann window raised to 0.15: it is 0 at both loop ends, 1 in the middle and flat most of
    // the way, for example about 0.90 at a quarter and 0.70 at a tenth.
    loopWindow.initialise ([] (float x)
                           { return std::pow (0.5f * (1.0f - std::cos (juce::MathConstants<float>::twoPi * x)), 0.15f); },
                           0.0f, 1.0f, 256);
}

void VxLoopEngineBase::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    onOffMixer.prepare (spec);
    onOffMixer.setSmthSec (onOffSmoothSec);
    // The effect starts fully dry, and startPlayback opens it.
    onOffMixer.setWetMixProportion (0.0f);
    mixMixer.prepare (spec);
    const int blockSize = juce::jmax (1, (int) spec.maximumBlockSize);
    // Sized for the longest loop any tempo allows, so nothing is reallocated later.
    const int recordSize = (int) (maxMaxLoop * rate()) + recordExtra;
    for (auto& u : units)
    {
        u.phase.setSize (1, blockSize);
        u.record.setSize (2, recordSize);
        u.phasor.frequencyRampSeconds = (float) phasorGlideSec;
        u.phasor.prepare (spec);
        u.fade.reset ((int) std::floor (unitFadeSec * spec.sampleRate));
        u.lowPass.prepare (spec);
        u.highPass.prepare (spec);
    }
    gain.setRampDurationSeconds (longRampSec);
    gain.prepare (spec);
    const auto steps = (int) std::floor (toneRampSec * spec.sampleRate);
    lowAmount.reset (steps);
    highAmount.reset (steps);
    bpmChanged();
    reset();
}

void VxLoopEngineBase::bpmChanged() noexcept
{
    bpm = masterData.hostBpm;
    // The clamp keeps the loop limit within maxMaxLoop, the length the record buffers were sized
    // for.
    maxLoopTime = juce::jlimit (minMaxLoop, maxMaxLoop, 720.0f * masterData.hostBpmRecip);
}

void VxLoopEngineBase::reset()
{
    settleGate();
    onOffMixer.reset();
    onOffMixer.setWetMixProportion (0.0f);
    mixMixer.reset();
    gain.reset();
    for (size_t i = 0; i < units.size(); ++i)
    {
        auto& u = units[i];
        u.phasor.reset();
        u.phase.clear();
        // Only the part a loop reads; a new capture clears what it needs.
        clearRecord (u);
        u.toRecord = 0;
        u.writePos = 0;
        u.active = false;
        u.playing = false;
        u.fade.setCurrentAndTargetValue (i == 0 ? 1.0f : 0.0f);
        u.lowPass.reset();
        u.highPass.reset();
    }
    lowAmount.setCurrentAndTargetValue (lowAmount.getTargetValue());
    highAmount.setCurrentAndTargetValue (highAmount.getTargetValue());
    switchPending = false;
    current = 0;
    // Re-reads the tempo limit if the host tempo has moved since it was last taken.
    if (masterData.hostBpm != bpm)
        bpmChanged();
}

float VxLoopEngineBase::speedFor (float x) noexcept
{
    const auto s = vxfx::clip (x, 0.0f, 1.0f);
    if (s == 0.5f)
        return 1.0f;
    // 0 maps to 0.25x, 0.5 to exactly 1x and 1 to 4x, while 0.25 gives 0.625x; both sides meet at
    // 1.
    return s > 0.5f ? 1.0f + 6.0f * (s - 0.5f) : 0.25f + 1.5f * s;
}

float VxLoopEngineBase::loopSeconds() const noexcept
{
    // Synced, the time follows the knob through the note values its caption shows.
    const auto t = rec.switches[0] ? vxfx::syncedSeconds (rec.knobs[0], masterData.hostBpmRecip)
                                   : loopTimeCurve.processSample (vxfx::clip (rec.knobs[0], 0.00001f, 0.999999f));
    return juce::jlimit (minLoop, maxLoopTime, t);
}

void VxLoopEngineBase::calcRecLeng (float& seconds, Block&, int) const noexcept
{
    seconds = loopSeconds();
}

void VxLoopEngineBase::clearRecord (LoopUnit& u) noexcept
{
    // Reads reach index `length` at most: only that much needs to be clean.
    const int n = juce::jmin (u.length + 1, u.record.getNumSamples());
    for (int ch = 0; ch < u.record.getNumChannels(); ++ch)
        juce::FloatVectorOperations::clear (u.record.getWritePointer (ch), n);
}

void VxLoopEngineBase::startUnit (LoopUnit& u)
{
    const auto seconds = loopSeconds();
    u.active = true;
    u.playing = false;
    // The length in samples is at least minLoopSamples and leaves recordExtra spare at the end of
    // the buffer.
    u.length = juce::jlimit (minLoopSamples, u.record.getNumSamples() - recordExtra, (int) (rate() * seconds));
    clearRecord (u);
    u.toRecord = u.length;
    u.writePos = 0;
    u.phasor.reset();
    // At speed 1 the phasor wraps once per loop: a 0.5 s loop runs at 2 Hz, or 8 Hz at the top
    // speed.
    u.baseFreq = 1.0f / juce::jmax (seconds, 0.003f);
}

void VxLoopEngineBase::updateParams (Block&, bool newBlock, bool stepOn, int changePos, int unitIndex, int)
{
    const auto& r = readRecord();
    auto& u = units[(size_t) (unitIndex & 1)];
    auto& o = units[(size_t) ((unitIndex + 1) & 1)];
    if (newBlock)
    {
        // A gate change while the current unit is active starts a capture into the other unit. The
        // switch waits until that capture is complete and its playback begins.
        if (changePos >= 0 && u.active)
        {
            switchPending = true;
            startUnit (o);
        }
        else if (! u.active && stepOn)
        {
            // When starting from silence, the other unit is cleared and muted at once and the
            // current one is fully up, with no crossfade.
            o.length = juce::jmin (o.length, o.record.getNumSamples() - 1);
            clearRecord (o);
            startUnit (u);
            u.fade.setCurrentAndTargetValue (1.0f);
            o.fade.setCurrentAndTargetValue (0.0f);
        }
    }

    const auto speed = speedFor (r.knobs[1]);
    for (auto& each : units)
        each.phasor.setFrequency (speed * each.baseFreq);

    const auto t = vxfx::clip (r.knobs[3], 0.0f, 1.0f);
    // The tone knob splits at its centre. Below 0.5 the low-pass closes from 20 kHz toward 50 Hz;
    // above it the high-pass rises from 20 Hz toward 5 kHz. Each ramp advances one step per block.
    lowAmount.setTargetValue (t <= 0.5f ? 2.0f * t : 1.0f);
    highAmount.setTargetValue (t >= 0.5f ? 2.0f * (t - 0.5f) : 0.0f);
    const auto lowHz = juce::jmin (50.0f * std::pow (400.0f, lowAmount.getNextValue()), 0.49f * rate());
    const auto highHz = 20.0f * std::pow (250.0f, highAmount.getNextValue());
    for (auto& each : units)
    {
        each.lowPass.setCutoffFrequency (lowHz);
        each.highPass.setCutoffFrequency (highHz);
    }
    // Output gain runs from 0 to 2, with unity at a knob of 0.5.
    gain.setGainLinear (2.0f * vxfx::clip (r.knobs[2], 0.0f, 1.0f));
    const auto m = vxfx::clip (r.mix, 0.0f, 1.0f);
    // The wet share follows m^2.1, kept inside (0, 1), so a mix of 0.5 gives about 0.23.
    mixMixer.setWetMixProportion (vxfx::clip (std::pow (m, 2.1f), 0.0000001f, 0.9999999f));
}

void VxLoopEngineBase::startPlayback (int index, int offset, int n)
{
    auto& u = units[(size_t) index];
    // Playback begins at the sample where the capture ended inside this block.
    u.playOffset = offset;
    for (int ch = 0; ch < u.record.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (u.record.getWritePointer (ch), fadeIn.data(),
                                               juce::jmin (fadeInSamples, u.record.getNumSamples()));
    // The phasor restarts, so the loop plays from its first sample at the offset; the rest of this
    // block's phase is written now.
    u.phasor.reset();
    juce::dsp::AudioBlock<float> phaseBlk (u.phase);
    auto rest = phaseBlk.getSubBlock ((size_t) offset, (size_t) (n - offset));
    u.phasor.process (rest, n - offset);
    u.playing = true;
    onOffMixer.setWetMixProportion (1.0f);
    // The crossfade to the new unit begins only once its capture is playable.
    if (switchPending)
    {
        switchPending = false;
        current = 1 - current;
        units[(size_t) current].fade.setTargetValue (1.0f);
        units[(size_t) (1 - current)].fade.setTargetValue (0.0f);
    }
}

void VxLoopEngineBase::process (const Context& context)
{
    if (context.isBypassed)
        return;
    auto& block = context.getOutputBlock();
    const int n = juce::jmin ((int) block.getNumSamples(), units[0].phase.getNumSamples(), (int) workBlk.getNumSamples());
    if (n <= 0 || workBlk.getNumChannels() == 0)
        return;
    const int chans = juce::jmin ((int) block.getNumChannels(), 2);

    updateParams (modSigBlk, true, blockGate.on, changePosition (n), current, n);
    // The input goes to both mixers before the block is cleared for the loop output.
    onOffMixer.pushDrySamples (block);
    mixMixer.pushDrySamples (block);

    for (auto& u : units)
    {
        juce::dsp::AudioBlock<float> phaseBlk (u.phase);
        if (u.playing)
            u.phasor.process (phaseBlk, n);
        else
            juce::FloatVectorOperations::clear (u.phase.getWritePointer (0), n);
    }

    for (int index = 0; index < 2; ++index)
    {
        auto& u = units[(size_t) index];
        u.playOffset = 0;
        if (! u.active)
            continue;
        if (u.toRecord > 0)
        {
            const int k = juce::jmin (u.toRecord, n);
            for (int ch = 0; ch < u.record.getNumChannels(); ++ch)
            {
                // A mono input fills both record channels.
                const auto* in = block.getChannelPointer ((size_t) juce::jmin (ch, chans - 1));
                auto* dst = u.record.getWritePointer (ch);
                // A reversed capture writes from index length downward, so a forward read plays it
                // backwards.
                if (reversed)
                    for (int j = 0; j < k; ++j)
                        dst[u.toRecord - j] = in[j];
                else
                    juce::FloatVectorOperations::copy (dst + u.writePos, in, k);
            }
            u.writePos += k;
            u.toRecord -= k;
            // When the capture finishes inside the block, playback starts at sample k of this
            // block.
            if (! u.playing && u.toRecord == 0)
                startPlayback (index, k, n);
        }
        else if (! u.playing)
            startPlayback (index, 0, n);
    }

    block.clear();
    // Per-sample fade gains go into the first scratch channel, which is reused for every channel
    // of the unit.
    auto* fades = workBlk.getChannelPointer (0);
    for (auto& u : units)
    {
        const int m = n - u.playOffset;
        if (! u.playing || m <= 0)
            continue;
        for (int j = 0; j < m; ++j)
            fades[j] = u.fade.getNextValue();
        const auto* phase = u.phase.getReadPointer (0) + u.playOffset;
        const auto len = (float) u.length;
        for (int ch = 0; ch < chans; ++ch)
        {
            const auto* src = u.record.getReadPointer (juce::jmin (ch, u.record.getNumChannels() - 1));
            auto* out = block.getChannelPointer ((size_t) ch) + u.playOffset;
            for (int j = 0; j < m; ++j)
            {
                const auto phi = juce::jlimit (0.0f, 1.0f, phase[j]);
                const auto x = len * phi;
                // Linear interpolation at len × phase; past length the second sample wraps to
                // index 0. With length 1000 and phase 0.2506, x is 250.6, which blends samples 250
                // and 251 at 0.6.
                const int i0 = juce::jmin ((int) x, u.length);
                const int i1 = i0 + 1;
                const auto a = src[i0];
                const auto b = i1 <= u.length ? src[i1] : src[0];
                auto s = (a + (x - (float) i0) * (b - a)) * loopWindow.processSample (phi);
                // The high-pass runs first, then the low-pass, with state kept per unit and
                // channel.
                s = u.lowPass.processSample (ch, u.highPass.processSample (ch, s));
                out[j] += s * fades[j];
            }
        }
    }

    for (int index = 0; index < 2; ++index)
    {
        auto& u = units[(size_t) index];
        // A non-current unit whose fade has reached 0 stops and becomes free.
        if (u.playing && index != current && ! u.fade.isSmoothing() && u.fade.getCurrentValue() == 0.0f)
            u.active = u.playing = false;
    }

    gain.process (context);
    onOffMixer.mixWetSamples (block);
    mixMixer.mixWetSamples (block);

    // Gate off fades the effect out over the onOff mixer's smoothing time. Units stop playing only
    // once that fade has finished, so the tail stays audible.
    if (! blockGate.on)
    {
        onOffMixer.setWetMixProportion (0.0f);
        for (auto& u : units)
        {
            u.active = false;
            if (! onOffMixer.isSmoothing())
                u.playing = false;
        }
    }
}
