// Restoring a state: every parameter comes back, the project sounds as it did, slot files are
// found under any name, and an offline render right after a restore is whole.
#include <gtest/gtest.h>
#include "DemoKit.h"
#include "model/ModelTestSupport.h"
#include "plugin/PluginProcessor.h"
#include <thread>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;
constexpr int stepFrames = 6000;    // 1/16 at 120 BPM and 48 kHz
constexpr int masterVolumeParam = 2;

struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::createTempFile ("vxstate");
};

bool writeLoop (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    const auto loop = vxhost::makeDrumLoop (rate, 120.0);
    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    return writer->writeFromAudioSampleBuffer (loop, 0, loop.getNumSamples());
}

/** A transport at 120 BPM that moves on only while it plays. */
struct Transport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (120.0);
        info.setTimeInSamples (samples);
        info.setPpqPosition ((double) samples / rate * 2.0);
        return info;
    }
    bool playing = false;
    juce::int64 samples = 0;
};

struct Instance
{
    Instance()
    {
        p.setPlayHead (&transport);
        p.prepareToPlay (rate, block);
    }

    juce::AudioBuffer<float> render (int numSamples)
    {
        juce::AudioBuffer<float> out (2, numSamples), chunk (2, block);
        juce::MidiBuffer midi;
        for (int pos = 0; pos < numSamples; pos += block)
        {
            const int n = juce::jmin (block, numSamples - pos);
            chunk.setSize (2, n, false, false, true);
            chunk.clear();
            p.processBlock (chunk, midi);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, pos, chunk, ch, 0, n);
            if (transport.playing)
                transport.samples += n;
        }
        return out;
    }

    /** Runs messages until the start-up hold, the slot reload after a load, the model's
        deferred recalls and the step slice reload are all done. On a loaded machine their
        timers fire late, so the wait is for the work itself, not for a time. */
    void settle()
    {
        auto& model = p.masterData;
        auto& engine = p.mainEngine->getStepEngine();
        const auto end = juce::Time::getMillisecondCounter() + 30000;
        auto done = [&]
        {
            return p.startupDone.load() && ! p.stateLoading.load() && ! p.stateLoadedWaitingSlots.load()
                   && ! p.slotsReplacing.load() && engine.getIsEnabled()
                   && ! model.isTimerRunning (MasterData::sampleAssignTimer)
                   && ! model.isTimerRunning (MasterData::unitFxOrderTimer)
                   && ! model.isTimerRunning (MasterData::stepRecallTimer)
                   && ! model.stepModeData.samplerData.isTimerRunning();
        };
        while (! done() && juce::Time::getMillisecondCounter() < end)
            pumpMessages (10);
        EXPECT_TRUE (done()) << "the load's deferred work never finished";
        pumpMessages (100);
    }

    /** Past the load's deferred work and the output fade, then two bars from the start. */
    juce::AudioBuffer<float> settleAndPlayTwoBars()
    {
        settle();
        transport.playing = false;
        render ((int) rate);
        transport.playing = true;
        transport.samples = 0;
        return render (stepFrames * 32);
    }

    std::unique_ptr<juce::XmlElement> state()
    {
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);
        return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    }

    Transport transport;
    Tromblet2AudioProcessor p;
};

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
{
    float d = 0.0f;
    for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
        d = juce::jmax (d, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return d;
}

void setSlotFile (Tromblet2AudioProcessor& p, const juce::File& file)
{
    p.masterTree.getChildWithName ("slicertree").getChildWithName ("unit1tree").setProperty ("E_0_fname", file.getFullPathName(), nullptr);
}
} // namespace

// A project saved before its pan or amp-hold lanes were touched lacks those properties; it
// must sound after reopening as it did before saving, on both sides.
TEST (ProcessorRestore, InstanceWithALoadedSampleSoundsTheSameRestoredIntoAFreshOne)
{
    TempFolder tmp;
    const auto loopFile = tmp.folder.getChildFile ("loop.wav");
    ASSERT_TRUE (writeLoop (loopFile));

    Instance original;
    original.p.stateLoading = false;
    setSlotFile (original.p, loopFile);   // as the editor does before asking for a load
    original.p.loadSampleFile (loopFile, 0, false, true);
    auto live = original.p.masterTree.getChildWithName ("stepmodetree");
    for (int s = 0; s < 16; ++s)   // step s gets slice s, all in one burst of edits
    {
        const auto n = juce::String (100 + s);
        live.setProperty ("B_A_A_" + n + "_slp1", s / 16.0, nullptr);
        live.setProperty ("B_A_A_" + n + "_slp2", (s + 1) / 16.0, nullptr);
        live.setProperty ("B_A_A_" + n + "_slu", 0, nullptr);
    }
    // The edits reach the model 50 ms after the last one: wait for that, not for a time.
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return ! original.p.masterData.stepModeData.samplerData.isTimerRunning(); }, 10000));
    const auto before = original.settleAndPlayTwoBars();

    juce::MemoryBlock saved;
    original.p.getStateInformation (saved);
    Instance reopened;
    reopened.p.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto after = reopened.settleAndPlayTwoBars();

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_GT (before.getMagnitude (ch, 0, before.getNumSamples()), 0.1f) << "channel " << ch;
        EXPECT_LT (largestDifference (before, after, ch), 1.0e-4f) << "channel " << ch;
    }
}

// pluginval's state test: a restore gives back every parameter, on every restore.
TEST (ProcessorRestore, HostRestoreBringsBackMasterVolumeOnEveryLoad)
{
    Instance i;
    i.p.setValueToValueTree (masterVolumeParam, 0.3f);
    juce::MemoryBlock saved;
    i.p.getStateInformation (saved);

    for (int load = 0; load < 3; ++load)
    {
        i.p.setValueToValueTree (masterVolumeParam, 0.8f);
        i.p.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_FLOAT_EQ (i.p.getHostParamValue (masterVolumeParam), 0.3f) << "load " << load;
        EXPECT_FLOAT_EQ (i.p.masterData.masterVolume, 0.3f) << "load " << load;
    }
}

TEST (ProcessorRestore, PresetLoadKeepsMasterVolumeAfterTheFirstLoad)
{
    Instance i;
    i.p.setValueToValueTree (masterVolumeParam, 0.3f);
    const auto preset = i.state();

    // The instance's first load takes the volume from the state, as a host's project open does.
    Tromblet2AudioProcessor fresh;
    fresh.setValueToValueTree (masterVolumeParam, 0.8f);
    fresh.loadStateFromXML (preset.get(), false, "Preset", Tromblet2AudioProcessor::MasterVolumeOnLoad::keepCurrent);
    EXPECT_FLOAT_EQ (fresh.getHostParamValue (masterVolumeParam), 0.3f);

    fresh.setValueToValueTree (masterVolumeParam, 0.8f);
    fresh.loadStateFromXML (preset.get(), false, "Preset", Tromblet2AudioProcessor::MasterVolumeOnLoad::keepCurrent);
    EXPECT_FLOAT_EQ (fresh.getHostParamValue (masterVolumeParam), 0.8f);
    EXPECT_FLOAT_EQ (fresh.masterData.masterVolume, 0.8f);
    EXPECT_EQ (fresh.getPresetName(), "Preset");

    fresh.loadStateFromXML (preset.get(), false, "Preset");
    EXPECT_FLOAT_EQ (fresh.getHostParamValue (masterVolumeParam), 0.3f) << "a load that doesn't ask keeps nothing";
}

// File names may hold any of these; the path in the state is the file's own.
class SlotPathCharacters : public ::testing::TestWithParam<const char*> {};

TEST_P (SlotPathCharacters, SampleIsReloadedFromTheStoredPath)
{
    TempFolder tmp;
    const auto mark = juce::String (juce::CharPointer_UTF8 (GetParam()));
    const auto file = tmp.folder.getChildFile ("Drums " + mark + "2").getChildFile ("kick" + mark + ".wav");
    ASSERT_TRUE (writeLoop (file));

    Instance i;
    setSlotFile (i.p, file);
    const auto state = i.state();
    Tromblet2AudioProcessor reopened;
    reopened.prepareToPlay (rate, block);
    reopened.loadStateFromXML (state.get(), false, {});
    reopened.timerCallback (Tromblet2AudioProcessor::slotReloadTimerId);

    juce::AudioBuffer<float> slot;
    double slotRate = 0.0;
    ASSERT_TRUE (reopened.copySourceBuffer (0, slot, slotRate));
    EXPECT_EQ (slot.getNumSamples(), stepFrames * 16);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_GT (slot.getMagnitude (ch, 0, slot.getNumSamples()), 0.5f) << "channel " << ch;
}

INSTANTIATE_TEST_SUITE_P (Marks, SlotPathCharacters,
                          ::testing::Values ("#", ":", ";", ",", "@", "\xc3\xa4\xe2\x99\xaa"),
                          [] (const auto& testInfo) { return "mark" + std::to_string (testInfo.index); });

// Offline there is no waiting for timers: the first block after a restore already plays the
// restored project, at full level, without a single message being dispatched.
TEST (ProcessorRestore, OfflineBlockRightAfterARestorePlaysTheRestoredSample)
{
    TempFolder tmp;
    const auto loopFile = tmp.folder.getChildFile ("loop.wav");
    ASSERT_TRUE (writeLoop (loopFile));
    Instance source;
    const auto demo = vxhost::makeDemoState ([&source] { juce::MemoryBlock m; source.p.getStateInformation (m); return m; }(), loopFile);
    ASSERT_FALSE (demo.isEmpty());

    for (const bool offline : { false, true })
    {
        Instance i;
        i.render (block * 4);
        i.p.setStateInformation (demo.getData(), (int) demo.getSize());
        i.p.setNonRealtime (offline);
        i.transport.playing = true;
        const auto first = i.render (stepFrames);

        if (! offline)
        {
            EXPECT_EQ (first.getMagnitude (0, stepFrames), 0.0f) << "in real time the reload is awaited in silence";
            continue;
        }
        juce::AudioBuffer<float> slot;
        double slotRate = 0.0;
        ASSERT_TRUE (i.p.copySourceBuffer (0, slot, slotRate));
        EXPECT_EQ (slot.getNumSamples(), stepFrames * 16) << "the slot was reloaded on the rendering thread";
        // Step 0 plays the loop's first slice: its kick, not faded in.
        const auto loop = vxhost::makeDrumLoop (rate, 120.0);
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_NE (first.getSample (ch, 8), 0.0f) << "channel " << ch << " sounds at the step boundary";
            EXPECT_GT (first.getMagnitude (ch, 0, 480), 0.25f * loop.getMagnitude (ch, 0, 480)) << "channel " << ch;
        }
    }
}

// A host that renders offline from its own thread while the message thread runs the timers
// the restore started: the reload runs once, on whichever thread claims it, and a render that
// finds it running on the message thread waits for it rather than dropping the first beats.
TEST (ProcessorRestore, OfflineRenderThreadAndRestoreTimersShareTheReload)
{
    TempFolder tmp;
    const auto loopFile = tmp.folder.getChildFile ("loop.wav");
    ASSERT_TRUE (writeLoop (loopFile));
    Instance i;
    juce::MemoryBlock base;
    i.p.getStateInformation (base);
    const auto demo = vxhost::makeDemoState (base, loopFile);
    ASSERT_FALSE (demo.isEmpty());

    i.p.setNonRealtime (true);
    i.transport.playing = true;
    // The render starts before timer 2 (200 ms), about when it fires, and between it and the
    // relink that follows it.
    for (const int startMs : { 0, 198, 260 })
    {
        i.p.setStateInformation (demo.getData(), (int) demo.getSize());
        i.transport.samples = 0;
        std::atomic<bool> bad { false };
        std::atomic<float> loudest { 0.0f }, firstBlockQuieter { 1.0f };
        std::thread renderer ([&]
        {
            juce::Thread::sleep (startMs);
            for (int b = 0; b < 40; ++b)
            {
                const auto out = i.render (block);
                for (int ch = 0; ch < 2; ++ch)
                    for (int k = 0; k < block; ++k)
                        if (! std::isfinite (out.getSample (ch, k)) || std::abs (out.getSample (ch, k)) > 20.0f)
                            bad = true;
                loudest = juce::jmax (loudest.load(), out.getMagnitude (0, block));
                if (b == 0)   // step 0's kick, on the side that is quieter
                    firstBlockQuieter = juce::jmin (out.getMagnitude (0, 0, block), out.getMagnitude (1, 0, block));
                juce::Thread::sleep (2);
            }
        });
        pumpMessages (startMs + 200);
        renderer.join();
        EXPECT_FALSE (bad.load()) << "render starting at " << startMs << " ms";
        EXPECT_GT (loudest.load(), 0.1f) << "render starting at " << startMs << " ms";
        EXPECT_GT (firstBlockQuieter.load(), 0.1f) << "render starting at " << startMs << " ms: its first block";
    }
}
