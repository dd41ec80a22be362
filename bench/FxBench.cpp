/*
 * Times each step-effect engine type through the first slot of StepMode_StepFx, and the ladder
 * engine on its own. FxRig sets the tempo, selects the type for slot 0 and sets the first step's
 * knobs, mix and switches. It then seeds the input noise, prepares, opens slot gate 0 at sample 0,
 * and runs 200 blocks, calling buildRequestedEngines after each one. run copies the input fresh,
 * processes slot 0 in place and then sets the gate's start to -1.
 */
#include <benchmark/benchmark.h>

#include "fx/VxFx.h"
#include "model/MasterData.h"

#include <random>

// Every step-effect engine in its slot: 512-frame stereo blocks at 48 kHz, the step on, the
// knobs at working settings. The "ns/frame" counter reads as seconds per stereo frame (n = ns).
namespace
{
constexpr double rate = 48000.0;
constexpr int frames = 512;

struct Host : MasterDataHost
{
    bool isSnapSwitchHeld() const noexcept override { return true; }
    void startSnapSwitchTimer() override {}
    float getHostParamValue (int) override { return 0.0f; }
};

struct FxRig
{
    Host host;
    juce::UndoManager um;
    MasterData md { host, um };
    StepMode_StepFx fx { md };
    juce::AudioBuffer<float> input { 2, frames }, work { 2, frames };

    explicit FxRig (int type)
    {
        md.setHostTempo (120.0f);
        auto& data = md.stepModeData.stepFxData;
        // The constructor argument selects the engine type for slot 0; BM_StepFxEngine passes
        // values 1 to 17.
        data.fxTypes[0] = type;
        auto& r = data.slots[0][0];
        r.knobs = { 0.45f, 0.6f, 0.55f, 0.4f };
        r.mix = 0.7f;
        r.switches = { false, false, false, false };
        std::mt19937 rng (7);
        std::uniform_real_distribution<float> dist (-0.9f, 0.9f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < frames; ++i)
                input.setSample (ch, i, dist (rng));
        fx.prepare ({ rate, (juce::uint32) frames, 2 });
        // The gate is set after prepare, with start sample 0 and the flag true, so it is open for
        // the first warm-up block.
        data.slotGates[0] = { 0, true };
        for (int i = 0; i < 200; ++i)
        {
            run();
            // Called between blocks and never inside the timed loop, so whatever it builds is in
            // place before timing starts.
            fx.buildRequestedEngines();
        }
    }

    void run()
    {
        for (int ch = 0; ch < 2; ++ch)
            work.copyFrom (ch, 0, input, ch, 0, frames);
        juce::dsp::AudioBlock<float> block (work);
        fx.getSlot (0).process (juce::dsp::ProcessContextReplacing<float> (block));
        // Every later block sees start sample -1 with the flag still true, the same gate state
        // BM_LadderEngine passes to setBlockGate.
        md.stepModeData.stepFxData.slotGates[0].startSample = -1;
    }
};

void BM_StepFxEngine (benchmark::State& state)
{
    FxRig rig ((int) state.range (0));
    // The label is the typeid name of the engine in slot 0; the spelling of that name depends on
    // the compiler.
    state.SetLabel (typeid (rig.fx.getSlot (0).getEngine()).name());
    for (auto _ : state)
    {
        rig.run();
        benchmark::DoNotOptimize (rig.work.getReadPointer (0));
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * frames);
    // Same counter as the other benchmark files: frames per second inverted, which reads as
    // seconds per frame.
    state.counters["ns/frame"] = benchmark::Counter ((double) state.iterations() * frames,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/** The ladder engine has no slot type: run on its own with the slot's scratch blocks. */
void BM_LadderEngine (benchmark::State& state)
{
    // Type 1 is used here only for the rig's MasterData and its input and work buffers; the ladder
    // engine is separate from the slot.
    FxRig rig (1);
    juce::AudioBuffer<float> scratchA (2, frames), scratchB (2, frames);
    VxLadderEngine ladder (0, fxNone, rig.md);
    ladder.prepare ({ rate, (juce::uint32) frames, 2 });
    // Two scratch blocks matching the 2-channel, 512-frame block size.
    ladder.setScratchBlocks (juce::dsp::AudioBlock<float> (scratchA), juce::dsp::AudioBlock<float> (scratchB));
    ladder.setBlockGate ({ -1, true });
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            rig.work.copyFrom (ch, 0, rig.input, ch, 0, frames);
        juce::dsp::AudioBlock<float> block (rig.work);
        ladder.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (rig.work.getReadPointer (0));
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * frames);
    state.counters["ns/frame"] = benchmark::Counter ((double) state.iterations() * frames,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

// DenseRange(1, 17) registers one run for each type from 1 to 17.
BENCHMARK (BM_StepFxEngine)->ArgName ("type")->DenseRange (1, 17);
BENCHMARK (BM_LadderEngine);
