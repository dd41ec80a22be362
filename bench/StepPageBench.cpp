// The editor as it opens on the step page: opening it (construction, binding to the state,
// first layout and paint at the design size), a full repaint, and what the open editor costs
// the message thread while the transport plays and the step panels follow it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <thread>

#include "gui/shell/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "support/ScopedHome.h"
#include "support/TestPlayHead.h"

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
constexpr int designWidth = 1280, designHeight = 780, blockSize = 512;
constexpr double sampleRate = 48000.0;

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

/** Plays the processor in real time on a thread of its own, as a host's audio thread does. */
struct PlayingTransport
{
    explicit PlayingTransport (Tromblet2AudioProcessor& p) : processor (p), playHead (sampleRate)
    {
        playHead.playing = true;
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, blockSize);
        audio = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            const auto period = 1000.0 * blockSize / sampleRate;
            auto next = juce::Time::getMillisecondCounterHiRes();
            while (running.load())
            {
                buffer.clear();
                processor.processBlock (buffer, midi);
                playHead.samples += blockSize;
                next += period;
                const auto wait = next - juce::Time::getMillisecondCounterHiRes();
                if (wait > 0.0)
                    std::this_thread::sleep_for (std::chrono::microseconds ((int) (wait * 1000.0)));
            }
        });
    }
    ~PlayingTransport()
    {
        running = false;
        audio.join();
        processor.setPlayHead (nullptr);
    }

    Tromblet2AudioProcessor& processor;
    vxtest::TestPlayHead playHead;
    std::atomic<bool> running { true };
    std::thread audio;
};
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
    PlayingTransport transport (*processor);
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
