// The editor's costs: opening it (construction, first layout, first full paint at the design
// size), one full repaint, and what an open editor left idle costs the message thread.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "gui/shell/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "HostAudioThread.h"
#include "support/ScopedHome.h"

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
struct JuceGui
{
    juce::ScopedJuceInitialiser_GUI init;
};

constexpr int designWidth = 1280, designHeight = 780;

std::unique_ptr<juce::AudioProcessorEditor> openAtDesignSize (Tromblet2AudioProcessor& p)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    editor->setSize (designWidth, designHeight);
    return editor;
}

/** CPU time of this thread, the message thread: where the editor's timers and paints run. */
double cpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
         + 1e-6 * ((double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_usec);
}

/** Runs the message loop for a while; gives the share of one core it took. */
double messageLoopLoad (int ms)
{
    const auto cpuStart = cpuSeconds();
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    // Blocks until the next message, as a host's idle loop does, so the wait itself costs nothing.
    while (juce::Time::getMillisecondCounter() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
    return (cpuSeconds() - cpuStart) / wall;
}
} // namespace

static void BM_EditorOpen (benchmark::State& state)
{
    JuceGui gui;
    vxtest::ScopedHome home; // the editor saves its window size on closing
    auto processor = std::make_unique<Tromblet2AudioProcessor>();
    juce::Image canvas (juce::Image::ARGB, designWidth, designHeight, true);
    for (auto _ : state)
    {
        auto editor = openAtDesignSize (*processor);
        juce::Graphics g (canvas);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (canvas.getPixelAt (640, 390));
    }
}
BENCHMARK (BM_EditorOpen)->Unit (benchmark::kMillisecond)->Iterations (10);

static void BM_EditorFullRepaint (benchmark::State& state)
{
    JuceGui gui;
    vxtest::ScopedHome home; // the editor saves its window size on closing
    auto processor = std::make_unique<Tromblet2AudioProcessor>();
    auto editor = openAtDesignSize (*processor);
    juce::Image canvas (juce::Image::ARGB, designWidth, designHeight, true);
    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (canvas.getPixelAt (640, 390));
    }
}
BENCHMARK (BM_EditorFullRepaint)->Unit (benchmark::kMillisecond);

// Share of one core the message thread takes with an instance idle, without and with its
// editor open (timers included); the counters are percent. The instance's background threads
// (thumbnail caches) are not counted: they are the same with or without the editor.
static void BM_EditorIdleLoad (benchmark::State& state)
{
    JuceGui gui;
    vxtest::ScopedHome home; // the editor saves its window size on closing
    auto processor = std::make_unique<Tromblet2AudioProcessor>();
    messageLoopLoad (1500); // start-up timers settle
    double withoutEditor = 0.0, withEditor = 0.0;
    for (auto _ : state)
    {
        withoutEditor = messageLoopLoad (5000);
        auto editor = openAtDesignSize (*processor);
        messageLoopLoad (500);
        withEditor = messageLoopLoad (5000);
    }
    state.counters["instance_pct"] = 100.0 * withoutEditor;
    state.counters["with_editor_pct"] = 100.0 * withEditor;
    state.counters["editor_pct"] = 100.0 * (withEditor - withoutEditor);
}
BENCHMARK (BM_EditorIdleLoad)->Unit (benchmark::kMillisecond)->Iterations (1);

using vxbench::HostAudioThread;

// The same shares in a host: the instance prepared and its audio thread running, the transport
// stopped (instance_pct, with_editor_pct) and then playing with the editor open (playing_pct).
static void BM_EditorIdleLoadInHost (benchmark::State& state)
{
    JuceGui gui;
    vxtest::ScopedHome home; // the editor saves its window size on closing
    auto processor = std::make_unique<Tromblet2AudioProcessor>();
    processor->prepareToPlay (HostAudioThread::rate, HostAudioThread::blockSize);
    double withoutEditor = 0.0, withEditor = 0.0, playing = 0.0;
    for (auto _ : state)
    {
        {
            HostAudioThread stopped (*processor, false);
            messageLoopLoad (1500); // start-up timers settle
            withoutEditor = messageLoopLoad (5000);
        }
        auto editor = openAtDesignSize (*processor);
        {
            HostAudioThread stopped (*processor, false);
            messageLoopLoad (500);
            withEditor = messageLoopLoad (5000);
        }
        HostAudioThread running (*processor, true);
        messageLoopLoad (500);
        playing = messageLoopLoad (5000);
    }
    state.counters["instance_pct"] = 100.0 * withoutEditor;
    state.counters["with_editor_pct"] = 100.0 * withEditor;
    state.counters["playing_pct"] = 100.0 * playing;
}
BENCHMARK (BM_EditorIdleLoadInHost)->Unit (benchmark::kMillisecond)->Iterations (1);
