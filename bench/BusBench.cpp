/*
 * Measures the cost of the delay and reverb send buses, alone and in series, on 512-frame stereo
 * blocks at 48 kHz. BusBenchSetup builds a MasterData over a stub host and an undo manager, writes
 * a fixed list of parameter values by name, and fills the send and dry buffers with seeded noise
 * once. runBlock copies the send input into a work buffer before each call, so every block starts
 * from the same signal. Each benchmark prepares its buses, runs 200 untimed blocks, times
 * runBlock, and then reports per_frame as seconds per frame.
 */
#include <benchmark/benchmark.h>

#include "engine/shared/SendFX_Delay.h"
#include "engine/shared/SendFX_Reverb.h"
#include "model/MasterData.h"

#include <memory>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    struct BenchHost : MasterDataHost
    {
        bool isSnapSwitchHeld() const noexcept override { return true; }
        void startSnapSwitchTimer() override {}
        float getHostParamValue (int) { return 0.0f; }
        float getHostParamValue (int) const { return 0.0f; }
    };

    /** Both sends at their defaults with time modulation, tank modulation and ducking on. */
    struct BusBenchSetup
    {
        BusBenchSetup()
        {
            // host and undo are declared above md, so both are already constructed when MasterData
            // receives references to them.
            md = std::make_unique<MasterData> (host, undo);
            const std::pair<const char*, float> values[] = {
                { "F_C_b", 1 }, { "F_C_c", 2 }, { "F_C_g", 4 }, { "F_C_h", 0.4f }, { "F_C_i", 0.5f }, { "F_C_j", 0.1f },
                { "F_C_k", 0.8f }, { "F_C_l", 0.3f }, { "F_C_m", 0.3f }, { "F_C_n", 0.5f }, { "F_C_o", 0.5f }, { "F_C_p", 0.5f },
                { "F_D_b", 0.2f }, { "F_D_c", 0.5f }, { "F_D_d", 0.6f }, { "F_D_e", 0.1f }, { "F_D_f", 0.8f }, { "F_D_g", 0.3f },
                { "F_D_h", 0.5f }, { "F_D_i", 0.5f }, { "F_D_j", 0.5f }, { "F_D_k", 0.5f },
            };
            // The values are applied in list order through setParamVal, all before any bus is
            // constructed or prepared.
            for (const auto& [name, v] : values)
                md->setParamVal (name, v);

            // Seed 1 gives the same noise on every run, and the 0.3 scale keeps each sample within
            // -0.3 to 0.3.
            juce::Random rng (1);
            for (auto* b : { &sendIn, &dryIn })
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < benchBlock; ++i)
                        b->setSample (c, i, 0.3f * (rng.nextFloat() * 2.0f - 1.0f));
        }

        template <typename Bus>
        void runBlock (Bus& bus)
        {
            // processBlock writes into send in place, so copying sendIn first keeps each timed
            // block's input identical; the copy's cost is included in the timing.
            work.makeCopyOf (sendIn, true);
            juce::dsp::AudioBlock<float> send (work);
            juce::dsp::AudioBlock<float> dry (dryIn);
            bus.processBlock (send, dry);
        }

        juce::UndoManager undo;
        BenchHost host;
        std::unique_ptr<MasterData> md;
        juce::AudioBuffer<float> sendIn { 2, benchBlock }, dryIn { 2, benchBlock }, work { 2, benchBlock };
    };

    void setFrameCounter (benchmark::State& state)
    {
        // kIsRate divides the frame count by elapsed seconds and kInvert flips the result. For
        // example, 1000 iterations of 512 frames in 0.1 s gives 1 / 5.12e6, about 195 ns per
        // frame.
        state.counters["per_frame"] = benchmark::Counter ((double) state.iterations() * benchBlock,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

static void BM_SendDelay (benchmark::State& state)
{
    BusBenchSetup setup;
    SendFX_Delay delay (*setup.md, true);
    delay.prepare ({ benchRate, (juce::uint32) benchBlock, 2 });
    // 200 blocks is about 2.1 s of audio at 48 kHz, run before timing starts.
    for (int i = 0; i < 200; ++i)
        setup.runBlock (delay);
    for (auto _ : state)
    {
        setup.runBlock (delay);
        // Reading the work buffer's pointer through DoNotOptimize keeps the processed block from
        // being optimised away.
        benchmark::DoNotOptimize (setup.work.getReadPointer (0));
    }
    setFrameCounter (state);
}
BENCHMARK (BM_SendDelay);

static void BM_SendReverb (benchmark::State& state)
{
    BusBenchSetup setup;
    SendFX_Reverb reverb (*setup.md, true);
    reverb.prepare ({ benchRate, (juce::uint32) benchBlock, 2 });
    for (int i = 0; i < 200; ++i)
        setup.runBlock (reverb);
    for (auto _ : state)
    {
        setup.runBlock (reverb);
        benchmark::DoNotOptimize (setup.work.getReadPointer (0));
    }
    setFrameCounter (state);
}
BENCHMARK (BM_SendReverb);

static void BM_BothSends (benchmark::State& state)
{
    BusBenchSetup setup;
    // Both buses are built on the same MasterData, so they read one shared set of parameter
    // values.
    SendFX_Delay delay (*setup.md, true);
    SendFX_Reverb reverb (*setup.md, true);
    delay.prepare ({ benchRate, (juce::uint32) benchBlock, 2 });
    reverb.prepare ({ benchRate, (juce::uint32) benchBlock, 2 });
    for (int i = 0; i < 200; ++i)
    {
        // Each bus gets its own fresh copy of sendIn through runBlock, so the reverb never
        // receives the delay's output.
        setup.runBlock (delay);
        setup.runBlock (reverb);
    }
    for (auto _ : state)
    {
        setup.runBlock (delay);
        setup.runBlock (reverb);
        benchmark::DoNotOptimize (setup.work.getReadPointer (0));
    }
    setFrameCounter (state);
}
BENCHMARK (BM_BothSends);
