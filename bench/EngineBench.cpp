#include "engine/Tromblet2_MainEngine.h"
#include "model/MasterData.h"
#include "FullStepChain.h"

#include <benchmark/benchmark.h>
#include <atomic>
#include <cstdlib>
#include <new>

// Counting allocator: every global allocation made while `countAllocs` is set is counted, so
// the benchmark can show that a steady-state block allocates nothing.
namespace
{
std::atomic<bool> countAllocs { false };
std::atomic<long> allocCount { 0 };

void* countedAlloc (std::size_t size)
{
    if (countAllocs.load (std::memory_order_relaxed))
        allocCount.fetch_add (1, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return countedAlloc (size); }
void* operator new[] (std::size_t size) { return countedAlloc (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return countedAlloc (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return countedAlloc (size); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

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

static void BM_StepModeBlock (benchmark::State& state)
{
    EngineBenchRig rig;
    for (int b = 0; b < 2000; ++b) // past the first ramps, every voice in use
        rig.block();

    allocCount = 0;
    long blocks = 0;
    countAllocs = true;
    for (auto _ : state)
    {
        rig.block();
        benchmark::DoNotOptimize (rig.out.getReadPointer (0));
        ++blocks;
    }
    countAllocs = false;

    const double blockSeconds = blockSize / rate;
    state.counters["realtime_x"] = benchmark::Counter (blockSeconds * (double) blocks,
                                                       benchmark::Counter::kIsRate);
    state.counters["allocs_per_block"] = blocks > 0 ? (double) allocCount.load() / (double) blocks : 0.0;
}
BENCHMARK (BM_StepModeBlock)->Unit (benchmark::kMicrosecond);
