/*
 * Turns each host block into a clock ramp and step playback. processClock reads the host position
 * (play state, ppq, loop points, tempo), holds playback closed until a beat or bar start when
 * asked to, rebuilds the ramp locked to ppq, applies swing and counts ramp cycles into MasterData.
 * The step engine then renders from that ramp and the MIDI, and the master gain runs last. prepare
 * points the sub-engines at shared dry, send and clock blocks sized to the host's maximum block
 * and ends with reset(), which reset() also does when play restarts after a stop.
 */
#include "engine/Tromblet2_MainEngine.h"

#include "model/MasterData.h"
#include <cmath>

namespace
{
constexpr std::array<float, 3> typeRampFactors { 1.0f, 0.666667f, 1.5f };
// Gate windows in beats: a start opens only within this fraction of a beat after a beat or bar
// line.
constexpr float startGateFirst = 0.09f;
constexpr float startGateLater = 0.1f;
} // namespace

Tromblet2_MainEngine::Tromblet2_MainEngine (MasterData& m, SlotBlocks& slotBlocks)
    : md (m), dwBlk (dwData, 2, 16), gridEngine (m, dwBlk), stepEngine (m, slotBlocks, dwBlk),
      masterChain (m, dwBlk, false)
{
    // Until prepare, dwBlk is a 16-frame view over dwData.
    dwBlk.clear();
    masterGain.setGainLinear (0.001f);
}

Tromblet2_MainEngine::~Tromblet2_MainEngine() = default;

float Tromblet2_MainEngine::pulseFactorFor (int clockSpeed, int clockType) noexcept
{
    // Speed is clamped to 0..6 for speedFactors; for example speed 2 with type 1 gives
    // speedFactors[2] * 1.5.
    const double m = clockType == 1 ? 1.5 : clockType == 2 ? 0.666666 : 1.0;
    return (float) (speedFactors[(size_t) juce::jlimit (0, 6, clockSpeed)] * m);
}

void Tromblet2_MainEngine::prepare (const juce::dsp::ProcessSpec& s)
{
    spec = s;
    gridEngine.prepare (s);
    stepEngine.prepare (s);
    masterChain.prepare (s);

    // Every view is rebuilt here because the host's maximum block size may change between
    // prepares.
    const auto frames = (size_t) s.maximumBlockSize;
    dwBlk = juce::dsp::AudioBlock<float> (dwData, 2, frames);
    gridEngine.sampler.setDwBlk (dwBlk);

    sendFxBlk = juce::dsp::AudioBlock<float> (sendData, 6, frames);
    gridEngine.sampler.setSendFxBlk (sendFxBlk);
    gridEngine.setSendBlock (sendFxBlk);
    stepEngine.sampler.setSendFxBlk (sendFxBlk);
    stepEngine.setSendBlock (sendFxBlk);

    masterGain.prepare (s);
    masterGain.setRampDurationSeconds (masterRampSeconds);

    clockBlk = juce::dsp::AudioBlock<float> (clockData, 1, frames);
    clkPhasor.prepare (s);
    clkPhasor.setSyncedState (1.0f);
    reset();
}

void Tromblet2_MainEngine::reset()
{
    auto& sd = md.stepModeData;
    md.clockCycleCount = 0;
    // Storing the current speed and type means processClock sees no setting change right after a
    // reset.
    factorSpeed = sd.clockSpeed;
    factorType = sd.clockType;
    md.clockCycleScale = pulseFactorFor (factorSpeed, factorType);

    gridEngine.reset();
    stepEngine.reset();
    masterChain.reset();
    masterGain.reset();
    dwBlk.clear();
    sendFxBlk.clear();
    wasStopped = false;
    timeValue = 0.0;
    clkPhasor.reset();
    clockBlk.clear();
    // Both flags make the next processClock reset the phasor and recount cycles from ppq on the
    // next ramp wrap.
    md.clockResync = true;
    clkResetReq = true;
}

void Tromblet2_MainEngine::setValueTreeToCashedVt (juce::ValueTree tree)
{
    cachedTree = tree;
    cachedVal.referTo (cachedTree, "mastertree", nullptr, 0.0f);
    gridEngine.setValueTreeToCashedVt (tree);
    gridEngine.sampler.setValueTreeToCashedVt (tree);
}

void Tromblet2_MainEngine::prepareLoadNewSample (int slot)
{
    stepEngine.sampler.prepareLoadNewSample (slot);
}

void Tromblet2_MainEngine::updateParams() noexcept
{
    const float v = md.masterVolume;
    float g = 0.0f;
    // The round trip through decibels with a -100 dB floor maps volumes of 0.00001 or less to 0
    // and leaves larger ones unchanged.
    if (v > 0.0f)
        g = juce::Decibels::decibelsToGain (juce::Decibels::gainToDecibels (v, -100.0f), -100.0f);
    // Setting the gain only on a change avoids restarting the ramp every block.
    if (g != masterGain.getGainLinear())
        masterGain.setGainLinear (g);
}

void Tromblet2_MainEngine::skipStartRamp() noexcept
{
    // Only before the first processed block: reset() jumps the gain to its target without a ramp.
    if (processedAny)
        return;
    updateParams();
    masterGain.reset();
}

void Tromblet2_MainEngine::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                                         const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    // Samples beyond the clock block's capacity are left untouched.
    const int n = juce::jmin (buffer.getNumSamples(), (int) clockBlk.getNumSamples());
    if (n <= 0)
        return;
    processedAny = true;
    processClock (position, n);
    auto clockView = clockBlk.getSubBlock (0, (size_t) n);
    stepEngine.processBlock (buffer, clockView, midi, loopEndFlag);
    updateParams();
    juce::dsp::AudioBlock<float> out (buffer);
    auto outView = out.getSubBlock (0, (size_t) n);
    masterGain.process (juce::dsp::ProcessContextReplacing<float> (outView));
}

void Tromblet2_MainEngine::processClock (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int n)
{
    auto& sd = md.stepModeData;
    bool playing = position.hasValue() && position->getIsPlaying();
    double ppq = -1.0;

    // A stop forces a full reset and a new start gate when play resumes.
    if (! playing)
    {
        wasStopped = true;
        awaitStart = true;
    }
    else
    {
        ppq = position->getPpqPosition().orFallback (0.0);
        md.hostPpq = (float) ppq;

        bool loopMode = false;
        if (position->getIsLooping())
            if (const auto loop = position->getLoopPoints())
                if (loop->ppqStart <= ppq && ppq <= loop->ppqEnd)
                {
                    loopMode = true;
                    md.hostLoopStart = (float) loop->ppqStart;
                    md.hostLoopEnd = (float) loop->ppqEnd;
                }
        md.hostLoopOn = loopMode;

        // A position without a tempo keeps the last known tempo.
        if (const auto bpm = position->getBpm())
            if ((float) *bpm != curBpm && std::isfinite (*bpm))
            {
                curBpm = (float) *bpm;
                md.setHostTempo (curBpm);
                clkPhasor.setBpm (curBpm);
            }

        if (ppq < 0.0)
        {
            // Pre-roll (negative ppq) counts as not playing but does not set wasStopped.
            playing = false;
        }
        else
        {
            // On the first playing block, with waitBarStart, ppq 8.05 opens (8.05 mod 4 = 0.05)
            // but 8.5 stays closed; later blocks open once the beat fraction drops below 0.1, such
            // as ppq 9.02. Once open, the gate stays open until the next stop.
            if (waitForBeat)
            {
                bool opens = false;
                const double frac = ppq - std::floor (ppq);
                if (awaitStart)
                {
                    awaitStart = false;
                    startGatePassed = false;
                    if (waitBarStart)
                    {
                        opens = std::fmod (ppq, 4.0) < startGateFirst;
                        if (opens)
                            waitBarStart = false;
                    }
                    else
                    {
                        opens = frac < startGateFirst;
                    }
                }
                else if (! startGatePassed)
                {
                    opens = frac < (double) startGateLater;
                }
                if (opens)
                    startGatePassed = true;
                if (! startGatePassed)
                    playing = false;
            }

            if (playing)
            {
                if (wasStopped)
                {
                    reset();
                    stepEngine.resetPhasors();
                }

                if (loopMode)
                {
                    // The block's end in beats: 512 frames at 120 BPM and 48 kHz add 512 * 120 /
                    // 2,880,000 = 0.0213 beats. The tempo is floored at 10 BPM.
                    md.hostPpqBlockEnd = (float) (ppq + n * juce::jmax (md.hostBpm, 10.0f) / (60.0 * spec.sampleRate));
                    // ppq going backward inside a loop means the loop jumped back, so the clock
                    // restarts.
                    if (prevPpq > ppq)
                        clkResetReq = true;
                    prevPpq = ppq;
                }
            }
        }
    }

    // Runs before the play check so that resets requested while stopped still take effect.
    if (clkResetReq)
    {
        clkPhasor.reset();
        prevRampEnd = 1.0f;
        md.clockResync = true;
        stepEngine.clockHandler.reset();
        clkResetReq = false;
    }
    md.hostIsPlaying = playing;
    enginePlaying = playing;
    if (! playing)
        return;

    // A speed or type change mid-play takes effect on the pulse factor at once, so the
    // cycle recount and the chainer never work with the factor of an older setting.
    if (sd.clockSpeed != factorSpeed || sd.clockType != factorType)
    {
        factorSpeed = sd.clockSpeed;
        factorType = sd.clockType;
        md.clockCycleScale = pulseFactorFor (factorSpeed, factorType);
        md.clockResync = true;
    }

    const int c = juce::jlimit (0, 6, (int) sd.clockSpeed);
    // For speed 0, type 0 and 120 BPM: K = 3840, and the frequency is 120 / 3840 = 0.03125.
    const float K = 3840.0f / (float) (1 << c);
    const float typeFactor = typeRampFactors[(size_t) juce::jlimit (0, 2, (int) sd.clockType)];
    clkPhasor.setFrequency (std::abs (md.hostBpm / (K * typeFactor)));

    // The ramp position comes from ppq every block, so it follows host jumps instead of drifting.
    const float phase = std::abs ((float) ppq) * clkPhasor.phaseInc.getCurrentValue() * clkPhasor.getSamplesPerBeat();
    clkPhasor.setPos (phase - std::floor (phase));
    clkPhasor.process (clockBlk, n);

    const float shuffle = sd.shuffle;
    // Swing runs only for a nonzero, finite shuffle; its depth comes from the shared swing curve.
    if (shuffle != 0.0f && std::isfinite (shuffle))
    {
        auto& sh = swingHandler;
        const float depth = sh.sharedTbl->tables[SharedTable::swingDepth].processSample (shuffle);
        sh.swinger.setSwingDepth (depth, sh.swingRange);
        sh.swinger.updateSwingTable();
        sh.swinger.processBlock (clockBlk, n);
    }

    const float r = clockBlk.getSample (0, n - 1);
    // A last sample below the previous block's end means the ramp wrapped; each block counts at
    // most one cycle. On resync the count comes from ppq: ppq 16 with scale 1 gives 4.
    if (r < prevRampEnd)
    {
        if (md.clockResync)
        {
            md.clockResync = false;
            md.clockCycleCount = juce::jmax (0, (int) std::floor ((float) ppq * md.clockCycleScale * 0.25f));
        }
        else
        {
            ++md.clockCycleCount;
        }
    }
    prevRampEnd = r;
    // Scaling comes after prevRampEnd is stored, so the wrap test always compares raw ramp values.
    juce::FloatVectorOperations::multiply (clockBlk.getChannelPointer (0), ticksPerRamp, n);
}
