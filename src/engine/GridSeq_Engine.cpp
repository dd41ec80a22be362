/*
 * Runs the grid sequencer's clock and turns it into note triggers. prepare sizes the clock buffer
 * and resets. Each processBlock then takes the phasor rate from the model, renders and optionally
 * swings a ramp whose cycle covers sixteen master steps, and acts when the block's last sample
 * lands on a new master step. At that point it advances the chainer, refreshes the audio-side copy
 * of the pattern's blocks, maps the running step count to each track's position and appends a
 * trigger wherever a block starts there. Track positions, trigger flags, the chainer step and the
 * measured clock rate are published to gridSeqData.
 */
#include "engine/GridSeq_Engine.h"

#include "model/MasterData.h"
#include <cmath>

namespace
{
constexpr int curveFreeStepRate = 2;
constexpr float baseRateConstant = 30720.0f;
constexpr std::array<float, 3> noteTypeFactors { 1.0f, 0.666667f, 1.5f };
constexpr int tuneOffset = 24;
constexpr int numSizes = vxmodel::numGridSteps;

// Ramp times 16, truncated and clamped to 0..15: 0.99 gives 15 (from 15.84), exactly 1.0 is held
// at 15, and negative values give 0.
int stepOf (float ramp) noexcept
{
    return juce::jlimit (0, GridSeq_Engine::numMasterSteps - 1, (int) juce::jmax (0.0f, (float) GridSeq_Engine::numMasterSteps * ramp));
}
} // namespace

GridSeq_Engine::GridSeq_Engine (MasterData& m) : md (m)
{
}

float GridSeq_Engine::rateConstant (int rateIndex) noexcept
{
    // Halves the base constant per rate index, with the index clamped to 0..numRates-1: index 0
    // gives 30720, and index 9 gives 30720 / 512 = 60.
    return baseRateConstant / (float) (1 << juce::jlimit (0, numRates - 1, rateIndex));
}

float GridSeq_Engine::stepSeconds (int rateIndex, int noteType, float bpm) noexcept
{
    // Note types 1 and 2 use their factors and any other value uses 1. The tempo is floored at
    // VxSimdPhasor::minBpm before dividing. Example: rate 9, type 0 and 120 bpm give 60 / 120 =
    // 0.5 s.
    const float typeFactor = noteType == 1 ? noteTypeFactors[1] : noteType == 2 ? noteTypeFactors[2] : noteTypeFactors[0];
    return typeFactor * rateConstant (rateIndex) / juce::jmax (bpm, VxSimdPhasor::minBpm);
}

void GridSeq_Engine::prepare (const juce::dsp::ProcessSpec& s)
{
    spec = s;
    clkPhasor.prepare (s);
    // One channel sized for the largest block, with at least one sample; processBlock clamps n to
    // this size.
    clkBlk = juce::dsp::AudioBlock<float> (clkData, 1, juce::jmax<size_t> (1, s.maximumBlockSize), 16);
    reset();
}

// lastStep and stepCnt at -1 make the next block's step count as new; the cycle count, last ramp,
// clock buffer and phasor all start again from zero.
void GridSeq_Engine::reset()
{
    chainer.reset();
    cycleCnt = 0;
    lastRamp = 0.0f;
    stepCnt = -1;
    clkBlk.clear();
    clkPhasor.reset();
    lastStep = -1;
}

void GridSeq_Engine::updatePhasorRate (bool hostPlaying) noexcept
{
    auto& g = md.gridSeqData;
    clkPhasor.setSyncedState (g.clockSync ? 1.0f : 0.0f);
    clkPhasor.setBpm (g.hostBpm);

    float cycleHz;
    if (g.clockSync)
    {
        if (hostPlaying)
            syncToHost ((float) g.gridPpq, true);
        const int k = g.clockSpeed;
        // An index outside 0..numRates-1 falls back to fallbackCycleHz and leaves sampsPerStep as
        // it was.
        if (k < 0 || k >= numRates)
        {
            cycleHz = fallbackCycleHz;
        }
        else
        {
            const float T = stepSeconds (k, g.clockType, clkPhasor.bpm);
            // One phasor cycle spans 16 steps, so T = 0.5 s gives 0.125 Hz. At 48000 Hz the same T
            // gives sampsPerStep = 24000, the gate unit appendTrigger uses.
            cycleHz = 0.0625f / T;
            sampsPerStep = (int) std::lround ((double) T * spec.sampleRate);
        }
    }
    else
    {
        // Free-running: the stored rate passes through shared curve table 2 to a step frequency,
        // with non-finite rates read as 0. sampsPerStep is not updated on this path.
        const float F = sharedTbl->tables[curveFreeStepRate].processSample (std::isfinite (g.clockFreeRate) ? g.clockFreeRate : 0.0f);
        cycleHz = 0.0625f * F;
    }
    clkPhasor.setFrequency (cycleHz);
    // Publishes the rate the phasor actually targets, in cycles per second; processBlock also
    // passes it to the chainer.
    g.clockRateOut = clkPhasor.phaseInc.getTargetValue() * clkPhasor.sampleRate;
}

void GridSeq_Engine::syncToHost (float ppq, bool hostPlaying) noexcept
{
    if (! clkPhasor.getSyncedState() && ! (ppq > 0.0f && hostPlaying))
        return;
    // Beats times samples per beat times the per-sample phase step gives the cycles elapsed. Only
    // the fraction becomes the new phase, and a non-finite result leaves the phase untouched.
    const float phase = std::abs (ppq) * clkPhasor.getSamplesPerBeat() * clkPhasor.phaseInc.getCurrentValue();
    if (std::isfinite (phase))
        clkPhasor.setPos (phase - std::floor (phase));
}

int GridSeq_Engine::handleTrkStepPos (int pattern, int64_t count, int track) noexcept
{
    const auto& pat = md.gridSeqData.patterns[(size_t) juce::jlimit (0, vxmodel::numPatterns - 1, pattern)];
    const auto t = (size_t) juce::jlimit (0, vxmodel::numGridTracks - 1, track);
    // A size from a damaged state must not take the position past the pattern's 32 steps.
    const int s = juce::jlimit (0, numSizes - 1, (int) pat.trackLength[t]);
    // h is the number of playing steps (stored length plus one); negative counts are read as 0.
    const int64_t h = s + 1;
    const int64_t c = juce::jmax<int64_t> (0, count);

    // Direction 1 runs backwards and 2 bounces without repeating the ends (h = 4: 0,1,2,3,2,1).
    // Direction 3 bounces repeating them (0,1,2,3,3,2,1,0), 4 and 5 pick a random step, and any
    // other value runs forwards. A one-step track under direction 2 has period 0 and stays at 0.
    switch (pat.trackDirection[t])
    {
        case 1: return s - (int) (c % h);
        case 2:
        {
            const int64_t period = 2 * h - 2;
            if (period == 0)
                return 0;
            const int64_t r = c % period;
            return (int) (r < h ? r : period - r);
        }
        case 3:
        {
            const int64_t r = c % (2 * h);
            return (int) (r < h ? r : 2 * h - 1 - r);
        }
        case 4:
        case 5: return rnd.nextInt ((int) h);
        default: return (int) (c % h);
    }
}

// Expects pattern in 0..numPatterns-1, which processBlock clamps. Keeps playBlocks, the audio
// thread's own copy of one pattern's blocks, in step with the model without ever waiting on
// blocksLock.
void GridSeq_Engine::refreshBlocks (int pattern) noexcept
{
    auto& g = md.gridSeqData;
    const juce::SpinLock::ScopedTryLockType lock (g.blocksLock);
    if (! lock.isLocked())
        return; // the message thread is swapping in new lists: keep the last copy a block longer

    // The change flag is consumed only once the lock is held, so a failed try-lock leaves it set
    // for a later block. With no change and the same pattern, the copy is kept as it is.
    const bool changed = g.patternDataChanged.exchange (false);
    if (! changed && pattern == playBlocksPattern)
        return;

    const auto& src = g.patterns[(size_t) pattern].blocks;
    for (size_t t = 0; t < playBlocks.size(); ++t)
    {
        auto& dst = playBlocks[t];
        dst.count = 0;
        for (const auto& b : src[t])
        {
            // Drops blocks that start outside the pattern or are shorter than 1, caps ends at the
            // pattern's end, and stops copying once a track holds maxBlocksPerTrack blocks.
            if (b.getStart() < 0 || b.getStart() >= vxmodel::numGridSteps || b.getLength() < 1)
                continue;
            if ((size_t) dst.count == dst.blocks.size())
                break;
            dst.blocks[(size_t) dst.count++] = { b.getStart(), juce::jmin (b.getEnd(), vxmodel::numGridSteps) };
        }
    }
    playBlocksPattern = pattern;

    // The shared display lists are rebuilt only after a change to the pattern currently selected,
    // each list bounded by its own capacity.
    if (changed && pattern == g.curPattern)
        for (size_t t = 0; t < playBlocks.size(); ++t)
        {
            auto& pub = g.gridCurBlocks[t];
            pub.clear();
            for (int i = 0; i < playBlocks[t].count && pub.size() < pub.capacity(); ++i)
                pub.push_back (playBlocks[t].blocks[(size_t) i]);
        }
}

void GridSeq_Engine::processBlock (bool hostPlaying, std::vector<NoteInfo>& triggers, int n)
{
    auto& g = md.gridSeqData;
    // Trigger flags are cleared and republished every block, so a stopped host or a block without
    // a new step shows none.
    for (auto& t : trkTrig)
        t = {};

    if (! hostPlaying || n <= 0)
    {
        g.gridTrkTrig = trkTrig;
        return;
    }
    n = juce::jmin (n, (int) clkBlk.getNumSamples());

    int p = g.patternIndexFor (g.bank);
    updatePhasorRate (true);
    clkPhasor.process (clkBlk, n);

    if (g.swingDepth != 0.0f && std::isfinite (g.swingDepth))
    {
        // Depth 0 maps to the straight table; skipping it saves a pass without changing timing.
        const float depth = sharedTbl->tables[SharedTable::swingDepth].processSample (g.swingDepth);
        swinger.setSwingDepth (depth, swingRange);
        swinger.updateSwingTable();
        swinger.processBlock (clkBlk, n);
    }

    const float* ramp = clkBlk.getChannelPointer (0);
    // Only the block's last sample decides the step. A value below the previous block's last value
    // means the ramp wrapped, which counts one more cycle.
    const float x = ramp[n - 1];
    if (x < lastRamp)
        ++cycleCnt;
    lastRamp = x;

    const int t = stepOf (x);
    if (t != lastStep)
    {
        int offset = 0;
        // offset is the first sample whose step differs from lastStep, capped at n - 1. Samples at
        // steps 3,3,4 with lastStep 3 give offset 2, which becomes each trigger's sampOffset.
        while (offset < n - 1 && stepOf (ramp[offset]) == lastStep)
            ++offset;

        chainer.incPulseCounter();
        lastStep = t;
        // Running step count over cycles: cycleCnt 2 and step 5 give 37. The modulus keeps the
        // count within int range.
        stepCnt = ((int64_t) numMasterSteps * cycleCnt + t) % stepCountModulus;

        // The chainer gets the host transport and the clock rate times 240 over the tempo; the
        // entry it publishes is written back to chainerStep.
        const ChainTransport transport { md.hostPpq, md.hostLoopOn, md.hostLoopEnd,
                                         240.0f * g.clockRateOut / juce::jmax (g.hostBpm, VxSimdPhasor::minBpm) };
        ChainPublished published { g.chainerStep.load (std::memory_order_relaxed), true, false };
        chainer.process (p, false, readChainSettings (g), transport, published);
        g.chainerStep.store (published.entryIdx, std::memory_order_relaxed);

        // A negative pattern index skips triggering and position updates for this step.
        if (p >= 0)
        {
            p = juce::jlimit (0, vxmodel::numPatterns - 1, p);
            refreshBlocks (p);
            const auto& pat = g.patterns[(size_t) p];
            for (int k = 0; k < vxmodel::numGridTracks; ++k)
            {
                const int pos = handleTrkStepPos (p, stepCnt, k);
                const auto& tb = playBlocks[(size_t) k];
                // The first block containing pos decides the outcome. It triggers only if it
                // starts at pos; a position further inside a block starts nothing new.
                for (int i = 0; i < tb.count; ++i)
                {
                    const auto& b = tb.blocks[(size_t) i];
                    if (b.getStart() <= pos && b.getEnd() > pos)
                    {
                        if (b.getStart() == pos)
                        {
                            trkTrig[(size_t) k] = { t, true };
                            appendTrigger (triggers, pat, k, pos, b, offset);
                        }
                        break;
                    }
                }
                auto& shown = g.trackPosition[(size_t) k];
                // Positions are stored, and the change flag set, only when a track's position
                // differs from the one shown.
                if (shown.load (std::memory_order_relaxed) != pos)
                {
                    shown.store (pos, std::memory_order_relaxed);
                    g.playPositionChanged.store (true);
                }
            }
        }
    }

    g.gridTrkTrig = trkTrig;
}

void GridSeq_Engine::appendTrigger (std::vector<NoteInfo>& triggers, const GridPatternData& pat, int k, int pos,
                                    const juce::Range<int>& block, int offset) const
{
    NoteInfo n;
    n.noteNum = TriggerProtocol::firstNote + k;
    // Block length times sampsPerStep, capped at int's maximum: a 2-step block at 24000 samples
    // per step gives 48000.
    n.gateSamps = (int) juce::jmin<int64_t> ((int64_t) block.getLength() * sampsPerStep, std::numeric_limits<int>::max());
    n.isTie = false;
    n.sampOffset = offset;
    n.velocity = 1.0f;
    n.midiCh = k + 1;
    // Track k plays note firstNote + k on MIDI channel k + 1. NoteHandler clamps unitIdx -1 to
    // unit 0, so grid controllers start at number 20.
    n.unitIdx = -1;

    const auto t = (size_t) k;
    const auto s = (size_t) pos;
    const auto& on = pat.stepLaneOn[t];
    // Lanes whose stepLaneOn flag is off carry -1, which NoteHandler skips. Slots 3 (reverse lane)
    // and 5 (step shape) are always sent. Tune is shifted by 24 (-12 gives 12), and pan is mapped
    // from -1..1 to 0..1 (0 gives 0.5).
    const auto lane = [&on] (size_t flag, float v) { return on[flag] ? v : -1.0f; };
    n.ctrlVals = {
        lane (0, pat.velocityLane[t][s]),
        lane (1, pat.chanceLane[t][s]),
        lane (2, (float) pat.stepReverseOn[t][s]),
        pat.reverseLane[t][s],
        lane (3, (float) pat.rollLane[t][s]),
        (float) pat.stepShape[t][s],
        lane (4, pat.tuneLane[t][s] + (float) tuneOffset),
        lane (5, (pat.panLane[t][s] + 1.0f) * 0.5f),
        lane (6, pat.cutoffLane[t][s]),
        lane (7, pat.startPosLane[t][s]),
        lane (8, pat.trigDelayLane[t][s]),
        lane (9, pat.sendDelayLane[t][s]),
        lane (10, pat.sendReverbLane[t][s]),
    };
    triggers.push_back (n);
}
