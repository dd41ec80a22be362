/*
 * Runs the four step-effect slots in series and switches each slot's engine without building or
 * freeing one on the audio thread. A table maps slot type values 1..17 to engine factories.
 * MultiFxEngine fades its output to near silence when the slot's type-changed flag is set, then
 * swaps in an engine that buildRequestedEngine has built and prepared on another thread. It hands
 * the old engine back through `retired`, and the two threads meet only through the atomics
 * `ready`, `retired` and `buildWanted`. StepMode_StepFx owns the slots and their shared scratch
 * buffers, and it drives the builders from a timer whose interval comes from PollPace.
 */
#include "fx/StepMode_StepFx.h"

#include "fx/VxFx.h"
#include "model/MasterData.h"

namespace
{
using Factory = std::unique_ptr<VxFxEngineBase> (*) (int, int, MasterData&);

template <typename Engine>
std::unique_ptr<VxFxEngineBase> make (int slotIndex, int fxId, MasterData& data)
{
    return std::make_unique<Engine> (slotIndex, fxId, data);
}

// One table row: the effect id passed to the engine, and the factory that constructs that engine
// type.
struct SlotType
{
    int fxId;
    Factory create;
};

// Row t - 1 is slot type value t.
const std::array<SlotType, 17> slotTypes { {
    { fxBypass, make<VxBypassEngine> },
    { fxSmpDl, make<VxSmpDlEngine> },
    { fxChorus, make<VxChorusEngine> },
    { fxFlanger, make<VxFlangerEngine> },
    { fxDualComb, make<VxDualCombEngine> },
    { fxTrePan, make<VxTrePanEngine> },
    { fxSvf, make<VxSvfEngine> },
    { fxVowel, make<VxVowelEngine> },
    { fxLofi, make<VxLofiEngine> },
    { fxWavefolder, make<VxWavefolderEngine> },
    { fxPulseMod, make<VxPulseModEngine> },
    { fxRingMod, make<VxRingModEngine> },
    { fxFreqShifter, make<VxFreqShifterEngine> },
    { fxReverb, make<VxReverbEngine> },
    { fxTapeStop, make<VxTapeStopEngine> },
    { fxReverse, make<VxReverseEngine> },
    { fxRepeat, make<VxRepeatEngine> },
} };
} // namespace

//==============================================================================
bool MultiFxEngine::isEngineType (int type) noexcept
{
    // Only the values 1..17 index a table row. A value of 0 or 18, for example, has no engine.
    return type >= 1 && type <= (int) slotTypes.size();
}

std::unique_ptr<VxFxEngineBase> MultiFxEngine::createEngine (int type, int slotIndex, MasterData& data)
{
    if (! isEngineType (type))
        return nullptr;
    // The type value is 1-based, so type 3 reads row 2, the chorus.
    const auto& row = slotTypes[(size_t) type - 1];
    auto e = row.create (slotIndex, row.fxId, data);
    // The engine records its type value, which both threads later compare with the stored type.
    e->slotType = type;
    return e;
}

// Clamps the slot index to the model's slot count. The slot starts on a plain base engine with
// fxNone until a switch brings in a real one.
MultiFxEngine::MultiFxEngine (int slotIndex, MasterData& data)
    : unit (juce::jlimit (0, vxmodel::numFxSlots - 1, slotIndex)),
      engine (std::make_unique<VxFxEngineBase> (unit, fxNone, data)),
      masterData (data)
{
}

MultiFxEngine::~MultiFxEngine()
{
    freeHandOver();
}

void MultiFxEngine::freeHandOver()
{
    // Both hand-over pointers own their engine. They are exchanged to null before deletion, so
    // neither thread can see a freed engine.
    delete ready.exchange (nullptr);
    delete retired.exchange (nullptr);
}

int MultiFxEngine::storedType() const noexcept
{
    return masterData.stepModeData.stepFxData.fxTypes[(size_t) unit];
}

std::atomic<bool>& MultiFxEngine::typeChanged() noexcept
{
    return masterData.stepModeData.stepFxData.fxTypeChanged[(size_t) unit];
}

void MultiFxEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    const juce::ScopedLock sl (builderLock);
    spec = newSpec;
    // An engine built for the previous settings or scratch blocks must not be taken over.
    freeHandOver();
    // A pending build request is dropped together with the engines. The type-changed flag raised
    // below makes the audio thread ask again.
    buildWanted.store (false);

    // The single-precision 0.01 gives 479 steps at 48 kHz and 440 at 44.1 kHz.
    const auto steps = (int) std::floor (spec.sampleRate * (double) (float) fadeSeconds);
    fxGain.reset (steps);
    fxGain.setTargetValue (1.0f);
    engine = std::make_unique<VxFxEngineBase> (unit, fxNone, masterData);
    // Makes the next audio block start a switch to the stored type. The new engine is then built
    // for the spec just set.
    typeChanged().store (true);
}

bool MultiFxEngine::buildRequestedEngine()
{
    const juce::ScopedLock sl (builderLock);
    // First disposes of any engine the audio thread has replaced, whether or not a build was asked
    // for.
    delete retired.exchange (nullptr);
    if (! buildWanted.load())
        return false;

    const int type = storedType();
    auto* current = ready.load();
    if (current != nullptr)
    {
        // A published engine that already matches the stored type is left for the audio thread to
        // take.
        if (current->slotType == type)
            return false;
        if (! ready.compare_exchange_strong (current, nullptr))
            return false; // the audio thread has just taken it
        delete current;
    }
    // The request is cleared before building, so a request the audio thread raises during the
    // build survives for the next call. A type with no engine ends the request here.
    buildWanted.store (false);
    auto built = createEngine (type, unit, masterData);
    if (built == nullptr)
        return false;

    built->prepare (spec);
    built->setScratchBlocks (scratchA, scratchB);
    built->setDryBlk (scratchC);
    VxFxEngineBase* expected = nullptr;
    // The builder is the only thread that fills `ready`, so this normally succeeds. If it does
    // not, `built` still owns the engine and destroys it on return.
    if (ready.compare_exchange_strong (expected, built.get()))
        built.release();
    return true;
}

bool MultiFxEngine::changeFxType()
{
    const int type = storedType();
    if (isEngineType (type))
    {
        auto* next = ready.load();
        // The new engine is taken only if it matches the stored type and `retired` is empty,
        // because a second replaced engine would have nowhere to go. In every other case the slot
        // asks the builder again.
        if (next == nullptr || next->slotType != type || retired.load() != nullptr
            || ! ready.compare_exchange_strong (next, nullptr))
        {
            buildWanted.store (true);
            return false;
        }
        retired.store (engine.release());
        engine.reset (next);
    }
    else
    {
        // Keeps its engine: a fresh start without the allocation a new prepare would bring.
        engine->reset();
    }
    // Fades the gain back in from wherever the fade-out left it.
    fxGain.setTargetValue (1.0f);
    return true;
}

void MultiFxEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const int n = (int) block.getNumSamples();
    // Pieces never exceed the scratch length or the prepared block size, with a minimum of 1. For
    // example, with 512-sample scratch a 1024-sample block runs as 0..511 and 512..1023.
    const int maxPiece = juce::jmax (1, (int) juce::jmin ((juce::uint32) scratchA.getNumSamples(), spec.maximumBlockSize));
    const auto gate = masterData.stepModeData.stepFxData.slotGates[(size_t) unit];

    for (int start = 0; start < n; start += maxPiece)
    {
        const int len = juce::jmin (maxPiece, n - start);
        auto piece = block.getSubBlock ((size_t) start, (size_t) len);
        StepFxGate g { -1, gate.on };
        // A gate start goes only to the piece that contains it, rebased to that piece; every other
        // piece gets −1. A start at sample 600 reaches the second piece above as 88.
        if (gate.startSample >= start && gate.startSample < start + len)
            g.startSample = gate.startSample - start;
        processPiece (juce::dsp::ProcessContextReplacing<float> (piece), g);
    }
}

void MultiFxEngine::processPiece (const juce::dsp::ProcessContextReplacing<float>& context, StepFxGate gate)
{
    auto& flag = typeChanged();
    if (flag.load())
    {
        float c;
        if (fxGain.isSmoothing())
            c = fxGain.getCurrentValue();
        else if (fxGain.getTargetValue() != 0.0f)
        {
            c = fxGain.getCurrentValue();
            fxGain.setTargetValue (0.0f);
            if (! fxGain.isSmoothing())
                c = 0.0f;
        }
        else
            c = fxGain.getCurrentValue();

        // c is read before applyGain advances the ramp. The switch therefore happens in a later
        // piece, once the gain has dropped below 0.001.
        if (c < switchBelow)
        {
            flag.store (false);
            if (! changeFxType())
            {
                // Silent until the engine is ready (c is already inaudible).
                flag.store (true);
                fxGain.setCurrentAndTargetValue (0.0f);
            }
        }
    }

    engine->setBlockGate (gate);
    engine->process (context);
    auto block = context.getOutputBlock();
    applyGain (block);
}

void MultiFxEngine::applyGain (juce::dsp::AudioBlock<float>& block)
{
    const auto n = block.getNumSamples();
    if (! fxGain.isSmoothing())
    {
        // A settled gain is either 0 or 1 here, applied to the whole piece in one pass.
        block.multiplyBy (fxGain.getTargetValue());
        return;
    }
    // While ramping, each sample takes the next gain value once and applies it to every channel,
    // so the channels stay in step.
    for (size_t i = 0; i < n; ++i)
    {
        const auto g = fxGain.getNextValue();
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            block.getChannelPointer (ch)[i] *= g;
    }
}

//==============================================================================
StepMode_StepFx::StepMode_StepFx (MasterData& data) : masterData (data)
{
    for (int k = 0; k < numSlots; ++k)
        slots[(size_t) k] = std::make_unique<MultiFxEngine> (k, data);
}

StepMode_StepFx::~StepMode_StepFx()
{
    // Stops the build poll before the slots and buffers go away.
    stopTimer();
}

void StepMode_StepFx::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // The three scratch buffers are shared by all slots. They are two channels by the prepared
    // block size, at least 1 sample.
    const int size = juce::jmax (1, (int) spec.maximumBlockSize);
    for (auto* scratch : { &scratchA, &scratchB, &scratchC })
    {
        scratch->setSize (2, size);
        scratch->clear();
    }
    for (auto& slot : slots)
    {
        // Scratch views first: an engine built for this slot receives them.
        slot->setScratch (juce::dsp::AudioBlock<float> (scratchA), juce::dsp::AudioBlock<float> (scratchB),
                          juce::dsp::AudioBlock<float> (scratchC));
        slot->prepare (spec);
        slot->reset();
    }
    // Restarts the poll at its base pace each time the processor is prepared.
    pollPace.restart();
    startTimer (buildPollMs);
}

void StepMode_StepFx::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // Every slot works in place on the same buffer, so each one processes the previous slot's
    // output.
    for (auto& slot : slots)
        slot->process (context);
}

void StepMode_StepFx::reset()
{
    for (auto& slot : slots)
        slot->reset();
}

void StepMode_StepFx::resetPhasorPos()
{
    for (auto& slot : slots)
        slot->getEngine().resetPhasorPos();
}

bool StepMode_StepFx::buildRequestedEngines()
{
    bool hadWork = false;
    for (auto& slot : slots)
    {
        // hasBuilderWork is evaluated before the build and before `|| hadWork`. It is therefore
        // checked for every slot, and it reports the work this pass found.
        hadWork = slot->hasBuilderWork() || hadWork;
        slot->buildRequestedEngine();
    }
    return hadWork;
}

void StepMode_StepFx::timerCallback()
{
    const bool hadWork = buildRequestedEngines();
    // Work found, or transport activity since the last count, is fed to PollPace to choose the
    // next interval.
    const int interval = pollPace.next (hadWork || masterData.transportRanSince (transportBlocksSeen));
    // startTimer restarts the countdown, so it is called only when the interval actually changes.
    if (getTimerInterval() != interval)
        startTimer (interval);
}
