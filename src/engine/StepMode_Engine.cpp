/*
 * Renders one block of step-mode audio. processBlock runs the clock handler to fill trigList,
 * passes the triggers to the note handler for the MIDI buffer, has the sampler render into
 * sampBuf, then applies the unit effect chain and a ramped unit level to channels 0–1. It sums
 * those channels into the host output and finishes with the send returns and the master chain.
 * prepare must come first: it sizes sampBuf, resets every stage and starts the timer that sets
 * isEnabled. Until the timer fires, processBlock returns early. updateParams and processBlock
 * share the level ramp state: updateParams sets a new target and processBlock steps toward it
 * sample by sample.
 */
#include "engine/StepMode_Engine.h"

#include "engine/shared/SendReturns.h"
#include "model/MasterData.h"

StepMode_Engine::StepMode_Engine (MasterData& m, SlotBlocks& slots, juce::dsp::AudioBlock<float>& workBlock)
    : sampler (m, slots, workBlock), clockHandler (m), stepFx (m), md (m), dwBlk (workBlock)
    , sendDelay (m, true), sendReverb (m, true), masterChain (m, workBlock, true), unitFx (0, m, workBlock)
{
    // Reserving here lets the clock handler append triggers on the audio thread without
    // reallocating, as long as a block yields no more than 16.
    trigList.reserve (16);
}

StepMode_Engine::~StepMode_Engine()
{
    // The timer stops before the members go, so its callback cannot run on a destroyed engine.
    stopTimer();
    isEnabled.store (false);
}

void StepMode_Engine::prepare (const juce::dsp::ProcessSpec& s)
{
    // Processing stays off while stages are re-prepared, and until the timer started below fires
    // enableDelayMs later.
    isEnabled.store (false);
    spec = s;
    sampler.prepare (s);
    clockHandler.prepare (s);
    masterChain.prepare (s);
    sendDelay.prepare (s);
    sendReverb.prepare (s);
    // There are ten channels because each of the sampler's five units adds into its own pair (2 *
    // unit), so unit 4 writes channels 8–9.
    sampBuf.setSize (numRenderChannels, (int) s.maximumBlockSize, false, true, false);
    sampBuf.clear();
    unitFx.prepare (s);
    stepFx.prepare (s);
    // Starting at unity with no ramp pending means the first updateParams ramps from 1 to the
    // unit's clamped gain, which is always below 1.
    levelCurrent = levelTarget = 1.0f;
    levelCountdown = 0;
    // For example, 0.0008 s at 48000 Hz gives floor(38.4) = 38 samples; a very low rate can give
    // 0, and then updateParams jumps straight to the target.
    levelLength = (int) std::floor (levelRampSeconds * s.sampleRate);
    reset();
    startTimer (enableDelayMs);
}

void StepMode_Engine::reset()
{
    noteHandler.reset();
    unitFx.reset();
    // A ramp in progress is snapped to its target rather than resumed.
    levelCurrent = levelTarget;
    levelCountdown = 0;
    clockHandler.reset();
    sendDelay.reset();
    sendReverb.reset();
    masterChain.reset();
    stepFx.reset();
}

void StepMode_Engine::setSliceSourceAudioData (SlotBlocks blocks)
{
    sampler.setSliceSourceAudioData (blocks);
    // processBlock reads and clears this flag on the audio thread, then refreshes the sampler's
    // voices.
    voiceSampsChanged.store (true);
}

void StepMode_Engine::setSendBlock (juce::dsp::AudioBlock<float> blk)
{
    sendBlk = blk;
}

void StepMode_Engine::resetPhasors()
{
    stepFx.resetPhasorPos();
    sendDelay.resetPhasor();
    sendReverb.resetPhasors();
}

bool StepMode_Engine::checkCanTrigClk (bool) const noexcept
{
    // This returns false only when the host loop is on and less than loopGuardPpq quarter notes
    // remain: loop end 8.0 with the playhead at 7.95 leaves 0.05 < 0.085. The bool argument is
    // ignored.
    return ! (md.hostLoopOn && md.hostLoopEnd - md.hostPpq < (float) loopGuardPpq);
}

void StepMode_Engine::updateParams() noexcept
{
    const int p = md.stepModeData.playingPatternClamped();
    const float x = md.stepModeData.samplerData.units[0][(size_t) p].unitVolume;
    // Unit 0's volume for the playing pattern goes through the shared level curve. A non-finite
    // value reads as 0, and the result is kept inside (1e-7, 0.9999999).
    const float gain = juce::jlimit (1.0e-7f, 0.9999999f,
                                     sharedTbl->tables[SharedTable::unitLevel].processSample (std::isfinite (x) ? x : 0.0f));
    // An unchanged target leaves a running ramp undisturbed.
    if (gain == levelTarget)
        return;
    if (levelLength > 0)
    {
        levelTarget = gain;
        levelCountdown = levelLength;
        // The step is measured from the present value, so a ramp redirected midway still lands
        // after levelLength samples; from 1.0 to 0.5 over 38 samples it is about -0.01316.
        levelStep = (gain - levelCurrent) / (float) levelLength;
    }
    else
    {
        levelCurrent = levelTarget = gain;
    }
}

void StepMode_Engine::processBlock (juce::AudioBuffer<float>& output, juce::dsp::AudioBlock<float>& clock,
                                    juce::MidiBuffer& midi, bool loopEndFlag)
{
    // Using the shortest of the three lengths keeps every write inside each buffer.
    const int n = juce::jmin (output.getNumSamples(), (int) clock.getNumSamples(), sampBuf.getNumSamples());

    // The request is consumed before the enable check, so a stop still reaches the voices while
    // output is held silent.
    if (forceNoteOffReq.exchange (false))
        sampler.forceAllNoteoff();

    // The level target is refreshed even while disabled, so it is current on the first enabled
    // block.
    updateParams();
    if (! isEnabled.load() || n <= 0)
        return;

    // The bitwise OR evaluates both exchanges, so both flags are cleared in the same block.
    if (md.stepModeData.samplerData.sliceDataChanged.exchange (false) | voiceSampsChanged.exchange (false))
        sampler.updateVoiceSamples();

    // This clears the first n samples of every send channel; later steps in the block add into
    // them. It is done only when the block carries the four delay and reverb channels.
    if (sendBlk.getNumChannels() >= 4)
        sendBlk.getSubBlock (0, (size_t) n).clear();
    trigList.clear();

    // A standing clock still runs its stopped path, which clears the playheads; the block
    // before a loop wraps runs neither, so the lit step does not flicker there.
    const bool clockRuns = md.hostIsPlaying && md.stepModeData.clockOn;
    if (! clockRuns || checkCanTrigClk (false))
        clockHandler.processBlock (clockRuns, clock, trigList, loopEndFlag, n);

    // The collected triggers become MIDI events, and processGate then adds the gate handling for
    // this block.
    noteHandler.handleNoteOn (midi, trigList, n);
    noteHandler.processGate (midi, true, n);

    // Only the rendered span is cleared, because voices add into sampBuf rather than overwrite it.
    sampBuf.clear (0, n);
    sampler.renderNextBlock (sampBuf, midi, 0, n);

    // Only unit 0's pair, channels 0–1, goes through the unit chain and on to the output.
    juce::dsp::AudioBlock<float> unitBlk (sampBuf.getArrayOfWritePointers(), 2, 0, (size_t) n);
    unitFx.process (juce::dsp::ProcessContextReplacing<float> (unitBlk));

    float* l = sampBuf.getWritePointer (0);
    float* r = sampBuf.getWritePointer (1);
    // The per-sample path runs only while a ramp is pending. The final sample sets levelCurrent to
    // levelTarget exactly, so accumulated float error does not linger.
    if (levelCountdown > 0)
    {
        for (int k = 0; k < n; ++k)
        {
            if (levelCountdown > 0)
            {
                if (--levelCountdown == 0)
                    levelCurrent = levelTarget;
                else
                    levelCurrent += levelStep;
            }
            l[k] *= levelCurrent;
            r[k] *= levelCurrent;
        }
    }
    else
    {
        juce::FloatVectorOperations::multiply (l, levelTarget, n);
        juce::FloatVectorOperations::multiply (r, levelTarget, n);
    }

    // A mono host buffer receives only the left channel.
    const int outChannels = juce::jmin (2, output.getNumChannels());
    for (int c = 0; c < outChannels; ++c)
        output.addFrom (c, 0, sampBuf, c, 0, n);

    if (sendBlk.getNumChannels() >= 4)
        processSendReturns (sendDelay, sendReverb, sendBlk, output, n);

    // The master chain processes the whole output buffer, not only the first n samples.
    masterChain.processBlock (output);
}
