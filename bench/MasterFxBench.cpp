// The master-effect and send-effect pop-ups: what opening one costs (construction, layout, first
// paint), and what the open editor costs the message thread while the compressor pop-up shows
// and the transport plays a drum loop through the master compressor.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "gui/master/MasterFxPanel.h"
#include "gui/master/SendFxPanel.h"
#include "gui/shell/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "support/ScopedHome.h"
#include "support/XErrors.h"

// The generated drum loop of the host tools, so the meter has something to show.
#include "../tools/DemoKit.cpp"

#include <thread>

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

constexpr int popupWidth = 877, popupHeight = 165;

double threadCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
         + 1e-6 * ((double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_usec);
}

/** Runs the message loop for a while; gives the share of one core it took. */
double loopLoad (int ms)
{
    const auto cpuStart = threadCpuSeconds();
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    while (juce::Time::getMillisecondCounter() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
    return (threadCpuSeconds() - cpuStart) / ((juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0);
}

struct Owner : juce::Component
{
};
} // namespace

// Arg 0: master effects, 1: send delay, 2: send reverb.
static void BM_EffectPopupOpen (benchmark::State& state)
{
    JuceGui gui;
    vxtest::ScopedHome home;
    auto processor = std::make_unique<Tromblet2AudioProcessor>();
    Owner owner;
    juce::Image canvas (juce::Image::ARGB, popupWidth, popupHeight, true);
    const auto index = state.range (0);
    for (auto _ : state)
    {
        std::unique_ptr<juce::Component> popup;
        if (index == 0)
            popup = std::make_unique<MasterFxPanel> (processor->paramState, processor->masterData, owner, true);
        else if (index == 1)
        {
            auto delay = std::make_unique<SendFxDelayPanel> (processor->paramState, processor->masterData, owner, true);
            delay->setValueTree (processor->masterTree);
            popup = std::move (delay);
        }
        else
        {
            auto reverb = std::make_unique<SendFxReverbPanel> (processor->paramState, processor->masterData, owner, true);
            reverb->setValueTree (processor->masterTree);
            popup = std::move (reverb);
        }
        popup->setSize (popupWidth, popupHeight);
        juce::Graphics g (canvas);
        popup->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (canvas.getPixelAt (400, 80));
    }
}
BENCHMARK (BM_EffectPopupOpen)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->Iterations (20);

// Share of one core the message thread takes with the editor open on screen and the transport
// playing, before and with the master-effect pop-up showing (counters in percent).
static void BM_CompPopupIdlePlaying (benchmark::State& state)
{
    JuceGui gui;
    vxtest::ScopedHome home;
    constexpr double rate = 48000.0;
    constexpr int block = 512;

    const auto folder = juce::File::createTempFile ("vxmfxbench");
    folder.createDirectory();
    const auto loopFile = folder.getChildFile ("loop.wav");
    {
        const auto loop = vxhost::makeDrumLoop (rate, 120.0);
        juce::WavAudioFormat wav;
        auto stream = loopFile.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 16, {}, 0));
        stream.release();
        writer->writeFromAudioSampleBuffer (loop, 0, loop.getNumSamples());
    }

    auto processor = std::make_unique<Tromblet2AudioProcessor>();
    juce::MemoryBlock base;
    processor->getStateInformation (base);
    const auto demo = vxhost::makeDemoState (base, loopFile);
    processor->prepareToPlay (rate, block);
    processor->setStateInformation (demo.getData(), (int) demo.getSize());
    for (auto* id : { "I_B_a", "I_B_h" })
        processor->paramState.getParameter (id)->setValueNotifyingHost (1.0f);
    processor->paramState.getParameter ("I_B_b")->setValueNotifyingHost (0.6f);

    struct Head : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (120.0);
            info.setPpqPosition ((double) samples.load() / rate * 2.0);
            return info;
        }
        std::atomic<juce::int64> samples { 0 };
    } head;
    processor->setPlayHead (&head);

    std::atomic<bool> stop { false };
    std::atomic<float> loudest { 0.0f };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> out (2, block);
        juce::MidiBuffer midi;
        const auto period = 1000.0 * block / rate;
        auto next = juce::Time::getMillisecondCounterHiRes();
        while (! stop.load())
        {
            out.clear();
            processor->processBlock (out, midi);
            head.samples += block;
            loudest = juce::jmax (loudest.load(), out.getMagnitude (0, block));
            next += period;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0.0)
                juce::Thread::sleep ((int) wait);
        }
    });

    vxtest::ignoreHarmlessXErrors();   // a window on a display without a window manager
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    editor->setSize (1280, 780);
    editor->addToDesktop (0);
    editor->setVisible (true);
    loopLoad (1500);   // slot reload and start-up timers settle

    double without = 0.0, with = 0.0;
    float meterLevel = -1.0f;
    for (auto _ : state)
    {
        without = loopLoad (5000);
        if (auto* e = dynamic_cast<Tromblet2AudioProcessorEditor*> (editor.get()))
        {
            auto& master = e->mainPanel->centrePanel.stepModePanel.masterPanel;
            master.selector.toggles[0].setToggleState (true, juce::dontSendNotification);
            master.openPopupPanel (0);
        }
        loopLoad (1500);   // the pop-up's deferred set-up and the meter's first visibility check
        with = loopLoad (5000);
        if (auto* e = dynamic_cast<Tromblet2AudioProcessorEditor*> (editor.get()))
            if (auto* fx = dynamic_cast<MasterFxPanel*> (e->mainPanel->centrePanel.stepModePanel.masterPanel.popupContent.get()))
                meterLevel = fx->comp.display.level;   // proof that the meter was polled while showing
    }
    stop = true;
    audio.join();
    editor.reset();
    processor.reset();
    folder.deleteRecursively();
    state.counters["editor_pct"] = 100.0 * without;
    state.counters["with_comp_popup_pct"] = 100.0 * with;
    state.counters["popup_pct"] = 100.0 * (with - without);
    state.counters["output_peak"] = loudest.load();
    state.counters["meter_level"] = meterLevel;
}
BENCHMARK (BM_CompPopupIdlePlaying)->Unit (benchmark::kMillisecond)->Iterations (1);
