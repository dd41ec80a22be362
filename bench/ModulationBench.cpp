/*
 * Times one block of three audio-thread workloads: each step effect listed by stepeffects::all(),
 * a 24 dB low-pass ladder filter run sample by sample, and the modulation bank of grid sampler 0.
 * Each benchmark wraps its block in a lambda, runs that lambda through warmUp before timing, calls
 * it once per timed iteration and passes the state to report. The effect and filter work on the
 * buffer that src.next() fills, and reading back src.work keeps the processed samples from being
 * optimised away.
 */
#include <benchmark/benchmark.h>

#include "dsp/VxLadderFilter.h"
#include "engine/shared/GridMode_ModEngine.h"
#include "model/MasterData.h"
#include "../tests/dsp/StepEffectBlockSupport.h"

#include "DspBenchSupport.h"

// The step-effect and grid-voice blocks, and one grid voice's modulation bank.
using namespace dspbench;

static void BM_StepEffectBlock (benchmark::State& state)
{
    const auto entries = stepeffects::all();
    // The argument indexes the list, and the DenseRange below gives every entry its own run.
    const auto& e = entries[(size_t) state.range (0)];
    state.SetLabel (e.name);
    Source src;
    auto p = e.make();
    p->prepare (stereoSpec);
    // The entry's settings are applied before every process call, so the time includes setting
    // them.
    auto block = [&] { e.settings (*p); p->process (src.next()); };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_StepEffectBlock)->DenseRange (0, (int) stepeffects::all().size() - 1);

static void BM_VxLadderFilter (benchmark::State& state)
{
    Source src;
    VxLadderFilter<float> ladder;
    ladder.prepare (stereoSpec);
    ladder.setMode (juce::dsp::LadderFilterMode::LPF24);
    ladder.setResonance (0.7f);
    auto block = [&]
    {
        src.next();
        auto* l = src.work.getWritePointer (0);
        auto* r = src.work.getWritePointer (1);
        ladder.setCutoffFrequencyHz (1200.0f, 0.5f);
        for (int i = 0; i < frames; ++i)
        {
            // One smoother update per frame, then the left and right samples through channels 0
            // and 1.
            ladder.updateSmoothers();
            l[i] = ladder.processSample (l[i], 0);
            r[i] = ladder.processSample (r[i], 1);
        }
    };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (src.work.getReadPointer (0));
    }
    report (state);
}
BENCHMARK (BM_VxLadderFilter);

namespace
{
    // Minimal host: the snap switch always reads as held, starting its timer does nothing, and
    // every host parameter reads 0.
    struct BenchHost : MasterDataHost
    {
        bool isSnapSwitchHeld() const noexcept override { return true; }
        void startSnapSwitchTimer() override {}
        float getHostParamValue (int) { return 0.0f; }
        float getHostParamValue (int) const { return 0.0f; }
    };
}

/** All eight modulators of one grid voice switched on (LFOs smoothed and saturated, the
    sample-and-holds gliding), a note every 16 blocks. */
static void BM_GridVoiceModulationBank (benchmark::State& state)
{
    juce::UndoManager undo;
    BenchHost host;
    auto md = std::make_unique<MasterData> (host, undo);
    auto& g = md->gridSamplers[0];
    for (size_t s = 0; s < 2; ++s)
    {
        g.lfos[s].on = true;
        // Slots 0 and 1 get waveforms 0 and 3 and 2D figures 2 and 3, so the two of each kind
        // differ.
        g.lfos[s].waveform = (int) s * 3;
        g.lfos[s].smooth = 0.3f;
        g.lfos[s].saturate = true;
        g.lfos2d[s].on = true;
        g.lfos2d[s].figure = (int) s + 2;
        g.sahs[s].on = true;
        g.sahs[s].glide = true;
        g.sahs[s].freeRate = 0.8f;
        g.envs[s].on = true;
    }

    // The bank reads md, which is declared first and so outlives it.
    GridMode_ModEngine bank (0, *md);
    juce::AudioBuffer<float> buffer (GridMode_ModEngine::numChannels, frames);
    buffer.clear();
    bank.prepare ({ rate, (juce::uint32) frames, 1 });
    // The bank writes into buffer through this block, so buffer must outlive it.
    bank.modBlock = juce::dsp::AudioBlock<float> (buffer);

    int count = 0;
    auto block = [&]
    {
        // A note starts on blocks 0, 16, 32 and so on; count carries over from the warm-up into
        // the timed loop.
        if (count++ % 16 == 0)
            bank.startNote (1.0f);
        bank.processBlock (frames);
    };
    warmUp (block);
    for (auto _ : state)
    {
        block();
        benchmark::DoNotOptimize (buffer.getReadPointer (1));
    }
    report (state);
}
BENCHMARK (BM_GridVoiceModulationBank);
