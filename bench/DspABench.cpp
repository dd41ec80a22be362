/*
 * Times single DSP units, each on one 512-frame stereo block per iteration at 48 kHz. noiseBlock
 * supplies seeded noise, and units that transform audio get a fresh copy of it each iteration so
 * every timed block sees the same input. The phasor and carrier benchmarks write into their own
 * buffers and copy no input. finish records frames as items, so the reported item rate reads as
 * frames per second.
 */
#include <benchmark/benchmark.h>

#include "dsp/BiPhasor.h"
#include "dsp/SinDrive.h"
#include "dsp/VxMorphSvf.h"
#include "dsp/VxSimdPhasor.h"
#include "dsp/VxStereoPhasor.h"
#include "dsp/VxSwinger.h"
#include "dsp/VxWavefolder.h"

#include <random>

// 512-frame stereo blocks at 48 kHz; items are frames, so the rate reads as ns per frame.
namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int blockSize = 512;
    // One spec shared by every prepare call here: 48 kHz, 512-frame blocks, two channels.
    const juce::dsp::ProcessSpec benchSpec { benchRate, (juce::uint32) blockSize, 2 };

    juce::AudioBuffer<float> noiseBlock()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        // Seed 1 is reset on every call, so each noiseBlock call returns the same samples.
        std::mt19937 rng (1);
        std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, dist (rng));
        return buffer;
    }

    void finish (benchmark::State& state)
    {
        // For example, 10000 iterations record 5,120,000 frames as items.
        state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
    }
}

static void BM_SimdPhasor (benchmark::State& state)
{
    VxSimdPhasor phasor;
    phasor.prepare (benchSpec);
    phasor.setFrequency (2.0f);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::dsp::AudioBlock<float> block (buffer);
    phasor.process (block, blockSize); // past the glide: the steady grouped path

    for (auto _ : state)
    {
        // The loop times process alone on the same block; nothing is copied into the buffer first.
        phasor.process (block, blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    finish (state);
}
BENCHMARK (BM_SimdPhasor);

static void BM_StereoPhasor (benchmark::State& state)
{
    VxStereoPhasor phasor;
    phasor.prepare (benchSpec);
    phasor.setFrequency (3.0f);
    phasor.setPhaseOffset (0.2f);
    phasor.setStereoOffset (0.25f);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::dsp::AudioBlock<float> block (buffer);

    for (auto _ : state)
    {
        // Unlike BM_SimdPhasor, no block is run before timing starts.
        phasor.process (block, blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (1));
    }
    finish (state);
}
BENCHMARK (BM_StereoPhasor);

static void BM_SwingWarp (benchmark::State& state)
{
    vx::vxdsp::VxSwinger<float> swinger;
    swinger.setSwingDepth (0.8f, { 0.51f, 1.49f });
    swinger.updateSwingTable();
    juce::AudioBuffer<float> ramp (1, blockSize);
    juce::dsp::AudioBlock<float> block (ramp);

    for (auto _ : state)
    {
        // The ramp is refilled every iteration because processBlock works on it in place. For
        // example, i = 256 writes 0.5, so each warp starts from the same 0 to 511/512 ramp.
        for (int i = 0; i < blockSize; ++i)
            ramp.setSample (0, i, (float) i / (float) blockSize);
        swinger.updateSwingTable(); // unchanged depth: one comparison
        swinger.processBlock (block, blockSize);
        benchmark::DoNotOptimize (ramp.getReadPointer (0));
    }
    finish (state);
}
BENCHMARK (BM_SwingWarp);

static void BM_SinDrive (benchmark::State& state)
{
    SinDrive drive;
    drive.setSampleRate ((float) benchRate);
    drive.reset (3.0f);
    const auto input = noiseBlock();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::dsp::AudioBlock<float> block (buffer);

    for (auto _ : state)
    {
        // A fresh copy of the same noise every iteration; the copy's cost is counted along with
        // the drive.
        buffer.makeCopyOf (input, true);
        drive.processBlock (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    finish (state);
}
BENCHMARK (BM_SinDrive);

static void BM_MorphSvf (benchmark::State& state)
{
    VxMorphSvf filter;
    filter.prepare (benchSpec);
    filter.setCutoffResoOffset (1200.0f, 2.0f, 0.5f);
    filter.setMorphFactor (0.3f);
    const auto input = noiseBlock();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::dsp::AudioBlock<float> block (buffer);

    for (auto _ : state)
    {
        // Refilled for the same reason as in BM_SinDrive, since the filter processes the block in
        // place.
        buffer.makeCopyOf (input, true);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    finish (state);
}
BENCHMARK (BM_MorphSvf);

static void BM_Wavefolder (benchmark::State& state)
{
    VxWavefolder folder;
    folder.prepare (benchSpec);
    folder.setFoldVal (0.6f);
    const auto input = noiseBlock();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::dsp::AudioBlock<float> block (buffer);

    for (auto _ : state)
    {
        // Refilled for the same reason as in BM_SinDrive, since the folder processes the block in
        // place.
        buffer.makeCopyOf (input, true);
        folder.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    finish (state);
}
BENCHMARK (BM_Wavefolder);

static void BM_QuadratureCarrier (benchmark::State& state)
{
    BiPhasor<float> phasor;
    phasor.prepare (benchRate);
    phasor.reset();
    phasor.setRate (-230.0f);
    juce::AudioBuffer<float> carriers (2, blockSize);
    juce::dsp::AudioBlock<float> block (carriers);

    for (auto _ : state)
    {
        phasor.process (juce::dsp::ProcessContextReplacing<float> (block));
        // Passes both channels' write pointers to phaseToCarrier, which works on the values
        // process has just written into them.
        vxsimd::phaseToCarrier (carriers.getWritePointer (0), carriers.getWritePointer (1), blockSize);
        benchmark::DoNotOptimize (carriers.getReadPointer (1));
    }
    finish (state);
}
BENCHMARK (BM_QuadratureCarrier);
