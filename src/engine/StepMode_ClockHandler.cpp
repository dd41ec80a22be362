/*
 * Derives the step sequencer's positions from a tick ramp. Each block reads its last tick, bumps
 * the chainer's pulse counter on every master-step change and runs the chainer to pick the
 * pattern. Then, separately for unit A and the step-effect lane, it maps a new divided step to a
 * running count and a pattern step through the stored direction and length. Unit A appends one
 * trigger for each new step that is on and has a slice, and the lane sets the step-effect slot
 * gates. Steps, chainer state and the playing pattern are published to stepModeData.
 */
#include "engine/StepMode_ClockHandler.h"

#include "model/MasterData.h"

namespace
{
/** First sample of the block whose step (at factor F) equals `step`, or 0. */
int firstSampleOfStep (const float* ticks, int n, float factor, int step) noexcept
{
    // The step at factor F is the tick divided by 240 and by F, wrapped to 16: tick 1000 at F = 2
    // gives step 2. Returns 0 when no sample matches.
    for (int i = 0; i < n; ++i)
        if ((int) (ticks[i] * (1.0f / StepMode_ClockHandler::ticksPerStep) / factor) % 16 == step)
            return i;
    return 0;
}

int stepAt (float tick, float factor) noexcept
{
    // Negative values are clamped to 0 before wrapping.
    return juce::jmax (0, (int) (tick * (1.0f / StepMode_ClockHandler::ticksPerStep) / factor)) % 16;
}
} // namespace

StepMode_ClockHandler::StepMode_ClockHandler (MasterData& m) : md (m) {}

void StepMode_ClockHandler::prepare (const juce::dsp::ProcessSpec& s)
{
    spec = s;
    reset();
}

void StepMode_ClockHandler::reset()
{
    chainer.reset();
    lastPtrn = 0;
    // lastUnitStep -1 makes the next running block count as a new unit A step.
    lastUnitStep = -1;
    lastMasterStep = 0;
}

bool StepMode_ClockHandler::checkCanTrig() const noexcept
{
    // False while the host loop is on and its end lies less than loopGuardPpq beyond the current
    // position.
    return ! (md.hostLoopOn && md.hostLoopEnd - md.hostPpq < (float) GridMode_Chainer::loopGuardPpq);
}

int StepMode_ClockHandler::stepForDirection (int d, int64_t count, int L, juce::Random& rnd) noexcept
{
    // The step count is clamped to 1..16, and counts wrap with a non-negative modulo (-1 with 4
    // steps gives 3). Direction 1 runs backwards and 2 bounces without repeating the ends, with
    // period 2L - 2, which is zero for one step. Direction 3 bounces repeating the ends, 4 and 5
    // pick a random step, and any other value runs forwards.
    L = juce::jlimit (1, 16, L);
    const auto mod = [] (int64_t a, int64_t m) { return (int) (((a % m) + m) % m); };
    switch (d)
    {
        case 1: return L - 1 - mod (count, L);
        case 2:
        {
            const int P = 2 * L - 2;
            if (P <= 0)
                return 0;
            const int r = mod (count, P);
            return r < L ? r : P - r;
        }
        case 3:
        {
            const int P = 2 * L;
            const int r = mod (count, P);
            return r < L ? r : P - r - 1;
        }
        case 4:
        case 5:  return rnd.nextInt (L);
        default: return mod (count, L);
    }
}

int StepMode_ClockHandler::handleTrkStepPos (int ptrn, int64_t count, int unit)
{
    // The pattern is clamped to 0..31. Units 0..4 read their sampler record and any other unit
    // reads the step-effect lane. The stored direction is one-based, and values of 1 or less play
    // forwards.
    const int p = juce::jlimit (0, 31, ptrn);
    int direction = 1, lastStep = 15;
    if (unit >= 0 && unit < 5)
    {
        const auto& rec = md.stepModeData.samplerData.units[(size_t) unit][(size_t) p];
        direction = rec.direction;
        lastStep = rec.lastStep;
    }
    else
    {
        const auto& lane = md.stepModeData.stepFxData.lanes[(size_t) p];
        direction = lane.direction;
        lastStep = lane.lastStep;
    }
    return stepForDirection (juce::jmax (0, direction - 1), count, numStepsFor (lastStep), rnd);
}

void StepMode_ClockHandler::fillControllerValues (const StepUnitData& rec, int s, NoteInfo& note) noexcept
{
    const auto& L = rec.lanes;
    const auto idx = (size_t) juce::jlimit (0, 15, s);
    auto& c = note.ctrlVals;
    // Every slot starts at -1 so lanes that are off send nothing. Lanes C and E fill two slots
    // each, and slot 10 is never set here. Lane F is shifted by 24, and lane G maps v to 0.005v +
    // 0.5 (0 gives 0.5, 100 gives 1).
    c = NoteInfo::filledOff();
    if (L.A.on) c[0] = L.A.stepValues[idx];
    if (L.B.on) c[1] = L.B.stepValues[idx];
    if (L.C.on) { c[2] = (float) L.C.stepChoices[idx]; c[3] = L.C.stepValues[idx]; }
    if (L.E.on) { c[4] = (float) L.E.stepValues[idx]; c[5] = (float) L.E.stepChoices[idx]; }
    if (L.F.on) c[6] = (float) L.F.stepValues[idx] + 24.0f;
    if (L.G.on) c[7] = 0.005f * L.G.stepValues[idx] + 0.5f;
    if (L.H.on) c[8] = L.H.stepValues[idx];
    if (L.I.on) c[9] = L.I.stepValues[idx];
    if (L.J.on) c[11] = L.J.stepValues[idx];
    if (L.K.on) c[12] = L.K.stepValues[idx];
}

void StepMode_ClockHandler::processBlock (bool active, juce::dsp::AudioBlock<float>& clock,
                                          std::vector<NoteInfo>& triggers, bool flag, int n)
{
    auto& sd = md.stepModeData;
    if (! active || n <= 0)
    {
        // While stopped, every published step reads -1.
        for (auto& step : sd.unitPlayStep)
            step.store (-1, std::memory_order_relaxed);
        sd.stepFxData.laneStep.store (-1, std::memory_order_relaxed);
        return;
    }

    const float* ticks = clock.getChannelPointer (0);
    const float T = ticks[n - 1];
    // Bank 0..3 and pattern 0..7 form the index: bank 2, pattern 3 gives 19.
    const int selected = juce::jlimit (0, 3, (int) sd.bank.load()) * 8 + juce::jlimit (0, 7, (int) sd.pattern.load());
    int p = selected;

    const int masterStep = stepAt (T, 1.0f);
    if (masterStep != lastMasterStep)
    {
        lastMasterStep = masterStep;
        chainer.incPulseCounter();
    }
    ChainTransport transport { md.hostPpq, md.hostLoopOn, md.hostLoopEnd, md.clockCycleScale };
    ChainPublished published { sd.chainerStep.load (std::memory_order_relaxed),
                               sd.samePatternPlaying.load (std::memory_order_relaxed), false };
    chainer.process (p, flag, readChainSettings (sd), transport, published);
    sd.chainerStep.store (published.entryIdx, std::memory_order_relaxed);
    sd.samePatternPlaying.store (published.ptrnIsCur, std::memory_order_relaxed);
    if (published.entryChanged)
        sd.chainerStepChanged.store (true);

    // A new pattern restarts the model's cycle count and unit A's step, so it plays from its first
    // step.
    if (p != lastPtrn)
    {
        lastPtrn = p;
        md.clockCycleCount = 0;
        lastUnitStep = -1;
    }

    // A negative index means nothing plays: the selected pattern is shown and no step is
    // published.
    if (p < 0)
    {
        sd.playingPattern = selected;
        return;
    }
    p = juce::jlimit (0, 31, p);

    // Unit A.
    const auto& rec = sd.samplerData.units[0][(size_t) p];
    const float F = stepSizeFactors[(size_t) stepSizeIndex (rec.clockDivide)];
    const int u = stepAt (T, F);
    if (u != lastUnitStep)
    {
        lastUnitStep = u;
        // Cycles times steps per cycle, plus the step: 3 cycles at F = 2 with step 5 give 3 x 8 +
        // 5 = 29.
        const int64_t count = (int64_t) juce::jmax (0, (int) md.clockCycleCount) * (int64_t) (16.0f / F) + u;
        const int i = firstSampleOfStep (ticks, n, F, u);
        const int s = handleTrkStepPos (p, count, 0);
        if (rec.stepOn[(size_t) s] && rec.slices[(size_t) s].sliceUnit >= 0)
        {
            NoteInfo note;
            note.noteNum = TriggerProtocol::firstNote + s;
            note.gateSamps = gateLen;
            note.isTie = false;
            // One sample after the step's first sample i, capped at n - 1. handleNoteOn ends a
            // held note at sampOffset - 1, which is then i.
            note.sampOffset = juce::jmin (i + 1, n - 1);
            note.velocity = 1.0f;
            note.midiCh = 1;
            note.unitIdx = 0;
            fillControllerValues (rec, s, note);
            triggers.push_back (note);
        }
        unitStep = s;
    }
    // Published every running block, so a clock started again within a step lights it at once.
    sd.unitPlayStep[0].store (unitStep, std::memory_order_relaxed);

    // Step-effect lane.
    const auto& lane = sd.stepFxData.lanes[(size_t) p];
    const float Ff = stepSizeFactors[(size_t) stepSizeIndex (lane.clockDivide)];
    const int e = stepAt (T, Ff);
    if (e != lastFxStep)
    {
        lastFxStep = e;
        // Unlike unit A, this count does not floor the cycle count at 0.
        const int64_t count = (int64_t) (16.0f / Ff) * (int64_t) md.clockCycleCount + e;
        const int i = firstSampleOfStep (ticks, n, Ff, e);
        const int s = handleTrkStepPos (p, count, 5);
        for (size_t k = 0; k < sd.stepFxData.slotGates.size(); ++k)
        {
            const bool on = sd.stepFxData.slots[k][(size_t) p].stepOn[(size_t) s];
            // A slot that is on at this step gets offset max(i - 16, 0) and one that is off gets
            // i: i = 40 gives 24 or 40.
            sd.stepFxData.slotGates[k] = { on ? juce::jmax (i - 16, 0) : i, on };
        }
        fxStep = s;
    }
    sd.stepFxData.laneStep.store (fxStep, std::memory_order_relaxed);

    sd.playingPattern = p;
}
