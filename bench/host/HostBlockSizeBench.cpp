// The built bundle, loaded through JUCE's VST3 hosting as a DAW loads it, playing the demo
// loop in step mode at every host block size from 16 to 2048 frames. Live players run small
// blocks, so the cost per call that does not scale with the block matters as much as the
// cost per frame.
#include "DemoKit.h"
#include "HostHarness.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double rate = 48000.0;

juce::File builtBundle()
{
    // The module binary sits in <bundle>/Contents/<arch>/.
    return juce::File (VX_BENCH_BUNDLE_BINARY_DIR).getParentDirectory().getParentDirectory();
}

struct PlayingBundle
{
    explicit PlayingBundle (int blockSize)
    {
        juce::String error;
        plugin = host.load (builtBundle(), rate, blockSize, error);
        if (plugin == nullptr || ! vxhost::prepare (*plugin, rate, blockSize))
            return;
        playHead.sampleRate = rate;
        playHead.bpm = 120.0;

        loopFile = juce::File::createTempFile ("vxbench.wav");
        const auto demo = vxhost::makeDemoState (vxhost::componentState (vxhost::saveState (*plugin)), loopFile);
        if (demo.isEmpty() || ! vxhost::writeWav (loopFile, vxhost::makeDrumLoop (rate, 120.0), rate))
            return;
        vxhost::restoreState (*plugin, vxhost::hostStateFromComponent (demo));

        // Stopped while the restore finishes on its timers, then past the fade-in.
        vxhost::render (*plugin, playHead, (int) rate * 2, blockSize);
        playHead.playing = true;
        playHead.timeInSamples = 0;
        vxhost::render (*plugin, playHead, (int) rate, blockSize, 0);
        ready = true;
    }

    ~PlayingBundle()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
        loopFile.deleteFile();
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    vxhost::PluginHost host;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    vxhost::ManualPlayHead playHead;
    juce::File loopFile;
    bool ready = false;
};
} // namespace

static void BM_BundleBlockSize (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    PlayingBundle bundle (blockSize);
    if (! bundle.ready)
    {
        state.SkipWithError ("the bundle did not load or restore");
        return;
    }

    auto& plugin = *bundle.plugin;
    juce::AudioBuffer<float> block (juce::jmax (2, plugin.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    long calls = 0;
    for (auto _ : state)
    {
        block.clear();
        plugin.processBlock (block, midi);
        bundle.playHead.advance (blockSize);
        peak = juce::jmax (peak, std::abs (block.getSample (0, blockSize - 1)));
        ++calls;
    }

    state.counters["realtime_x"] = benchmark::Counter ((double) blockSize / rate * (double) calls,
                                                       benchmark::Counter::kIsRate);
    // Seconds of processor time per call (shown with an SI prefix: 3.8u is 3.8 microseconds).
    state.counters["per_call"] = benchmark::Counter ((double) calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["sounds"] = peak > 0.0f ? 1.0 : 0.0;
}
BENCHMARK (BM_BundleBlockSize)->RangeMultiplier (2)->Range (16, 2048)->Unit (benchmark::kMicrosecond)->MinTime (1.0);

BENCHMARK_MAIN();
