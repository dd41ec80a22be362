// The editor as it opens on the step page: opening it (construction, binding to the state,
// first layout and paint at the design size), a full repaint, and what the open editor costs
// the message thread while the transport plays and the step panels follow it.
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
constexpr int designWidth = 1280, designHeight = 780;
constexpr int blockSize = vxbench::HostAudioThread::blockSize;
constexpr double sampleRate = vxbench::HostAudioThread::rate;

double threadCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
         + 1e-6 * ((double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_usec);
}

/** Runs the message loop for a while; gives the share of one core it took. */
double messageLoopLoad (int ms)
{
    const auto cpuStart = threadCpuSeconds();
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    while (juce::Time::getMillisecondCounter() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
    return (threadCpuSeconds() - cpuStart) / wall;
}

std::unique_ptr<Tromblet2AudioProcessorEditor> openStepPage (Tromblet2AudioProcessor& p)
{
    std::unique_ptr<Tromblet2AudioProcessorEditor> editor (dynamic_cast<Tromblet2AudioProcessorEditor*> (p.createEditor()));
    editor->setSize (designWidth, designHeight);
    editor->handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);
    return editor;
}
} // namespace

static void BM_StepPageOpen (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    vxtest::ScopedHome home;
    auto processor = std::make_unique<Tromblet2AudioProcessor>();
    juce::Image canvas (juce::Image::ARGB, designWidth, designHeight, true);
    for (auto _ : state)
    {
        auto editor = openStepPage (*processor);
        juce::Graphics g (canvas);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (canvas.getPixelAt (640, 390));
    }
}
BENCHMARK (BM_StepPageOpen)->Unit (benchmark::kMillisecond)->Iterations (10);

static void BM_StepPageFullRepaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    vxtest::ScopedHome home;
    auto processor = std::make_unique<Tromblet2AudioProcessor>();
    auto editor = openStepPage (*processor);
    juce::Image canvas (juce::Image::ARGB, designWidth, designHeight, true);
    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (canvas.getPixelAt (640, 390));
    }
}
BENCHMARK (BM_StepPageFullRepaint)->Unit (benchmark::kMillisecond);

// Share of one core the message thread takes while the transport plays, without and with the
// editor open on the step page; the counters are percent.
static void BM_StepPageIdleWhilePlaying (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    vxtest::ScopedHome home;
    auto processor = std::make_unique<Tromblet2AudioProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);
    vxbench::HostAudioThread transport (*processor, true);
    messageLoopLoad (1500); // start-up timers settle
    double withoutEditor = 0.0, withEditor = 0.0;
    for (auto _ : state)
    {
        withoutEditor = messageLoopLoad (5000);
        auto editor = openStepPage (*processor);
        messageLoopLoad (500);
        withEditor = messageLoopLoad (5000);
    }
    state.counters["playing_pct"] = 100.0 * withoutEditor;
    state.counters["with_editor_pct"] = 100.0 * withEditor;
    state.counters["editor_pct"] = 100.0 * (withEditor - withoutEditor);
}
BENCHMARK (BM_StepPageIdleWhilePlaying)->Unit (benchmark::kMillisecond)->Iterations (1);
