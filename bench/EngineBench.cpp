#include "engine/Tromblet2_MainEngine.h"
#include "model/MasterData.h"
#include "../tests/engine/GridAllStagesOn.h"

// The tests' counting allocator (operator new and the C allocator): a steady-state block must
// show no allocation here either.
#include "support/CountingAllocator.h"
#include "support/FullStepChain.h"

#include <benchmark/benchmark.h>

namespace
{
struct BenchHost : MasterDataHost
{
    bool isSnapSwitchHeld() const noexcept override { return true; }
    void startSnapSwitchTimer() override {}
    float getHostParamValue (int) override { return 0.0f; }
};

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** Step mode with every step on, rolls, four-voice poly, every unit effect, both sends and
    every master stage switched on. */
struct EngineBenchRig
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    BenchHost host;
    juce::UndoManager um;
    MasterData md { host, um };
    std::array<juce::AudioBuffer<float>, 8> bufs;
    SlotBlocks slots;
    std::unique_ptr<Tromblet2_MainEngine> engine;
    juce::AudioBuffer<float> out { 2, blockSize };
    juce::MidiBuffer midi;
    double ppq = 0.0;

    EngineBenchRig()
    {
        vxtest::setUpFullStepChain (md, bufs, slots, rate);
        engine = std::make_unique<Tromblet2_MainEngine> (md, slots);
        engine->prepare ({ rate, (juce::uint32) blockSize, 2 });
        engine->getStepEngine().setSliceSourceAudioData (slots);
        engine->getStepEngine().enableNow();
        midi.ensureSize (16384);
    }

    void block()
    {
        vxtest::playBlock (*engine, out, midi, ppq, rate);
    }
};
} // namespace

/** Real-time factor and allocations per block of a rig's steady state. */
template <typename Rig>
void runBlockBenchmark (benchmark::State& state, Rig& rig)
{
    for (int b = 0; b < 2000; ++b) // past the first ramps, every voice in use
        rig.block();

    allocationCount = 0;
    long blocks = 0;
    countAllocations = true;
    for (auto _ : state)
    {
        rig.block();
        benchmark::DoNotOptimize (rig.out.getReadPointer (0));
        ++blocks;
    }
    countAllocations = false;

    const double blockSeconds = blockSize / rate;
    state.counters["realtime_x"] = benchmark::Counter (blockSeconds * (double) blocks,
                                                       benchmark::Counter::kIsRate);
    state.counters["allocs_per_block"] = blocks > 0 ? (double) allocationCount.load() / (double) blocks : 0.0;
}

static void BM_StepModeBlock (benchmark::State& state)
{
    EngineBenchRig rig;
    runBlockBenchmark (state, rig);
}
BENCHMARK (BM_StepModeBlock)->Unit (benchmark::kMicrosecond);

namespace
{
/** Grid mode with all sixteen tracks playing and every stage on, driven directly as the host
    clock would drive it (the main engine does not run grid mode in this edition). */
struct GridBenchRig
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    BenchHost host;
    juce::UndoManager um;
    MasterData md { host, um };
    std::array<juce::AudioBuffer<float>, 8> bufs;
    juce::HeapBlock<char> dryData, sendData;
    juce::dsp::AudioBlock<float> dryBlk { dryData, 2, (size_t) blockSize };
    juce::dsp::AudioBlock<float> sendBlk { sendData, 6, (size_t) blockSize };
    std::unique_ptr<GridMode_Engine> engine;
    juce::AudioBuffer<float> out { 2, blockSize };
    juce::MidiBuffer midi;
    double ppq = 0.0;

    GridBenchRig()
    {
        juce::Random rnd (1);
        engine = std::make_unique<GridMode_Engine> (md, dryBlk);
        engine->prepare ({ rate, (juce::uint32) blockSize, 2 });
        engine->sampler.setDwBlk (dryBlk);
        engine->sampler.setSendFxBlk (sendBlk);
        engine->setSendBlock (sendBlk);
        for (size_t k = 0; k < 8; ++k)
        {
            bufs[k].setSize (2, 5 * (int) rate);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < bufs[k].getNumSamples(); ++i)
                    bufs[k].setSample (c, i, rnd.nextFloat() * 2.0f - 1.0f);
            juce::dsp::AudioBlock<float> blk (bufs[k]);
            engine->setSrcBlk (blk, (int) k);
        }
        switchEveryGridStageOn (md, *engine);
        md.setHostTempo (120.0f);
        md.hostIsPlaying = true;
        midi.ensureSize (16384);
    }

    void block()
    {
        md.gridSeqData.gridPpq = ppq;
        md.hostPpq = (float) ppq;
        out.clear();
        midi.clear();
        engine->processBlock (out, midi);
        ppq += blockSize * 120.0 / (60.0 * rate);
    }
};
} // namespace

static void BM_GridModeBlock (benchmark::State& state)
{
    GridBenchRig rig;
    runBlockBenchmark (state, rig);
}
BENCHMARK (BM_GridModeBlock)->Unit (benchmark::kMicrosecond);
