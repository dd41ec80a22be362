// The processor's message-thread work: loading and slicing a long sample, saving and restoring
// the state, and what an idle instance costs in memory.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include "plugin/PluginProcessor.h"

namespace
{
// Keeps the JUCE GUI subsystem initialised for the benchmark's lifetime.
struct JuceGui
{
    juce::ScopedJuceInitialiser_GUI init;
};

// A minute of stereo audio at 48 kHz: a click train over decaying noise, so slicing has work.
juce::File sixtySecondWav()
{
    // Built once per process; a file left in the temp folder by an earlier run is reused as it is.
    static const juce::File file = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vxbench-60s.wav");
        if (f.existsAsFile())
            return f;
        constexpr int rate = 48000, frames = rate * 60;
        juce::AudioBuffer<float> audio (2, frames);
        juce::Random random (1);
        for (int i = 0; i < frames; ++i)
        {
            // The envelope restarts every 12000 samples (four clicks a second) and falls to e^-6
            // of its peak by each restart.
            const float env = std::exp (-(float) (i % 12000) / 2000.0f);
            const float v = 0.5f * env * (random.nextFloat() * 2.0f - 1.0f);
            audio.setSample (0, i, v);
            // The right channel is the left one negated.
            audio.setSample (1, i, -v);
        }
        juce::WavAudioFormat wav;
        auto stream = f.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 16, {}, 0));
        // The writer takes ownership of the stream, so the unique_ptr must let go of it.
        stream.release();
        writer->writeFromAudioSampleBuffer (audio, 0, frames);
        return f;
    }();
    return file;
}

size_t heapInUse()
{
    const auto info = mallinfo2();
    // glibc heap figures: bytes in use in the arenas plus bytes in separately mapped blocks.
    return info.uordblks + info.hblkhd;
}
} // namespace

static void BM_LoadAndSlice60sStereoWav (benchmark::State& state)
{
    JuceGui gui;
    Tromblet2AudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    const auto file = sixtySecondWav();
    for (auto _ : state)
        p.loadSampleFile (file, 0, false, true);
}
BENCHMARK (BM_LoadAndSlice60sStereoWav)->Unit (benchmark::kMillisecond)->Iterations (3);

static void BM_StateSaveAndRestore (benchmark::State& state)
{
    JuceGui gui;
    Tromblet2AudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    // A used project: every pattern visited once, so all 32 stored copies exist.
    for (int pattern = 1; pattern < 32; ++pattern)
        p.stepModeSnapChanged (pattern, 0);
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    // The chunk size is reported once, from the state before timing starts.
    state.counters["chunk_kB"] = (double) chunk.getSize() / 1024.0;

    // Restoring into a second instance leaves the saved processor unchanged across iterations.
    Tromblet2AudioProcessor other;
    for (auto _ : state)
    {
        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        other.setStateInformation (saved.getData(), (int) saved.getSize());
        benchmark::DoNotOptimize (saved.getData());
    }
}
BENCHMARK (BM_StateSaveAndRestore)->Unit (benchmark::kMillisecond);

static void BM_IdleInstanceMemory (benchmark::State& state)
{
    JuceGui gui;
    for (auto _ : state)
    {
        const auto before = heapInUse();
        auto p = std::make_unique<Tromblet2AudioProcessor>();
        p->prepareToPlay (48000.0, 512);
        // Heap growth from construction and preparation alone, in MiB.
        state.counters["MB"] = (double) (heapInUse() - before) / (1024.0 * 1024.0);
        p.reset();
    }
}
BENCHMARK (BM_IdleInstanceMemory)->Unit (benchmark::kMillisecond)->Iterations (1);
