// The processor's callback with real slot audio: long host blocks, the output fade and clip,
// the slot reload from a preset archive, the browse-path fallback, the timers that run without
// an editor, the modulation-source polarity query, and no allocation while it plays.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "support/CountingAllocator.h"
#include "support/MessagePump.h"
#include "support/TestPlayHead.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int maxBlock = 512;

// createTempFile yields a unique name; the constructor makes it a directory and the destructor
// deletes it with everything written into it, so each fixture has its own folder.
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::createTempFile ("vxplay");
};

/** 32-bit float WAV, so levels above full scale survive the file. */
juce::MemoryBlock wavData (const juce::AudioBuffer<float>& audio)
{
    juce::MemoryBlock data;
    juce::WavAudioFormat wav;
    // The writer is given the stream over `data`; 2 channels at `rate`, 32 bits per sample.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::MemoryOutputStream (data, false), rate, 2, 32, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    // Destroying the writer here lets it finish the file into `data`; returning before this would
    // hand back incomplete WAV data.
    writer.reset();
    return data;
}

juce::File writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    const auto data = wavData (audio);
    file.replaceWithData (data.getData(), data.getSize());
    return file;
}

juce::AudioBuffer<float> constant (float left, float right, int frames)
{
    juce::AudioBuffer<float> b (2, frames);
    juce::FloatVectorOperations::fill (b.getWritePointer (0), left, frames);
    juce::FloatVectorOperations::fill (b.getWritePointer (1), right, frames);
    return b;
}

/** s[i] = i / frames on the left, the negative on the right. */
juce::AudioBuffer<float> ramp (int frames)
{
    // For frames = 96000 the left channel runs from 0 up to 95999/96000, the right channel mirrors
    // it below zero.
    juce::AudioBuffer<float> b (2, frames);
    for (int i = 0; i < frames; ++i)
    {
        b.setSample (0, i, (float) i / (float) frames);
        b.setSample (1, i, -(float) i / (float) frames);
    }
    return b;
}

struct PlayingFixture : ::testing::Test
{
    PlayingFixture()
    {
        // The playhead is set before preparing, the start-up hold is cleared by hand, and the step
        // engine is enabled at once, so tests can play without pumping any messages.
        p.setPlayHead (&head);
        p.prepareToPlay (rate, maxBlock);
        p.stateLoading = false;
        p.mainEngine->getStepEngine().enableNow(); // as the 500 ms timer would
    }
    // Members are destroyed p first, then head, then tmp; clearing the pointer first leaves p with
    // nothing pointing at head.
    ~PlayingFixture() override { p.setPlayHead (nullptr); }

    void loadSlot (int slot, const juce::AudioBuffer<float>& audio)
    {
        // Each slot gets its own file, slotN.wav, in the fixture's folder.
        p.loadSampleFile (writeWav (tmp.folder.getChildFile ("slot" + juce::String (slot) + ".wav"), audio), slot, false, false);
        // Fires the relink timer's callback directly, so the loaded slot is linked without running
        // the message loop.
        p.timerCallback (Tromblet2AudioProcessor::relinkTimerId);
    }

    /** Unit A's step 0 plays the whole of `slot`; the other steps are off. */
    void stepZeroPlays (int slot)
    {
        auto& unit = p.masterData.stepModeData.samplerData.unit (0, 0);
        unit.slices[0] = { slot, 0.0f, 1.0f, 0.0f, 1.0f };
        // Steps 1 to 15 are switched off, so only step 0 triggers.
        for (int s = 1; s < 16; ++s)
            unit.stepOn[(size_t) s] = false;
    }

    /** One host block of `n` samples; returns both channels. */
    std::array<std::vector<float>, 2> process (int n)
    {
        juce::AudioBuffer<float> out (2, n);
        juce::MidiBuffer midi;
        // A fresh output buffer each call; the playhead moves on by n only while playing, so a
        // stopped transport stays where it is.
        p.processBlock (out, midi);
        if (head.playing)
            head.samples += n;
        return { std::vector<float> (out.getReadPointer (0), out.getReadPointer (0) + n),
                 std::vector<float> (out.getReadPointer (1), out.getReadPointer (1) + n) };
    }

    void skipFade()
    {
        // 50 blocks of 512 are 25600 samples, past the 24000-sample fade measured in the fade test
        // below.
        for (int b = 0; b < 50; ++b) // 0.5 s
            process (maxBlock);
    }

    TempFolder tmp;
    vxtest::TestPlayHead head { rate };
    Tromblet2AudioProcessor p;
};
} // namespace

TEST_F (PlayingFixture, LongHostBlocksAreSplitWithoutAJoinInTheSound)
{
    // Two seconds of ramp, far longer than the 5000 samples rendered, so the ramp never ends
    // inside the block.
    loadSlot (0, ramp (96000));
    stepZeroPlays (0);
    skipFade();
    head.playing = true;
    // 5000 = 9 × 512 + 392, so the processor must render it in ten pieces.
    const auto out = process (5000); // ten pieces of at most 512
    // Step 0 starts at the second sample and plays the ramp on: past its attack the output
    // rises by the same amount every sample, across every join.
    for (int c = 0; c < 2; ++c)
    {
        const auto& x = out[(size_t) c];
        // The per-sample rise in the middle of the block; it must be at least half the ramp's own
        // step of 1/96000.
        const float slope = x[2001] - x[2000];
        ASSERT_GT (std::abs (slope), 0.5f / 96000.0f);
        // From sample 400 on, each difference must stay within 2% of that slope; a restart or
        // repeat at a join at 512, 1024 and so on would show as a jump.
        for (int k = 400; k < 4999; ++k)
            ASSERT_NEAR (x[(size_t) k + 1] - x[(size_t) k], slope, 0.02f * std::abs (slope)) << "channel " << c << " at " << k;
        // Output proportional to position in the ramp: 4000 samples in reads twice the value at
        // 2000.
        EXPECT_NEAR (x[4000] / x[2000], 4000.0f / 2000.0f, 0.02f) << "the ramp's own values, not a restart";
    }
}

TEST_F (PlayingFixture, OutputFadesInOverHalfASecondAndIsClippedAtTwenty)
{
    // Slot 1 holds one second at ±0.25; slot 2 holds 4800 samples at ±30, above the clip level.
    loadSlot (1, constant (0.25f, -0.25f, 48000));
    loadSlot (2, constant (30.0f, -30.0f, 4800));
    p.setValueToValueTree (2, 1.0f); // Master Volume: the slice preview plays at 1^0.8
    p.previewSlice (1, { 0.0f, 1.0f });

    std::array<std::vector<float>, 2> out;
    // 60 blocks of 512 are 30720 samples, covering the whole 24000-sample fade and more.
    for (int b = 0; b < 60; ++b)
    {
        const auto block = process (maxBlock);
        for (int c = 0; c < 2; ++c)
            out[(size_t) c].insert (out[(size_t) c].end(), block[(size_t) c].begin(), block[(size_t) c].end());
    }
    constexpr int fadeSamples = 24000;
    for (int k : { 0, 6000, 12000, 20000, fadeSamples - 2 })
    {
        // The fade is linear from 1/24000 on the first sample: at k = 12000 the expected left
        // value is 0.25 × 12001/24000 ≈ 0.125.
        EXPECT_NEAR (out[0][(size_t) k], 0.25f * (float) (k + 1) / fadeSamples, 1e-4f) << k;
        EXPECT_NEAR (out[1][(size_t) k], -0.25f * (float) (k + 1) / fadeSamples, 1e-4f) << k;
    }
    // The last fade sample reaches 0.25 exactly, and the level stays there afterwards.
    EXPECT_FLOAT_EQ (out[0][fadeSamples - 1], 0.25f);
    EXPECT_FLOAT_EQ (out[0][fadeSamples + 1000], 0.25f);

    // The new preview replaces slot 1's; ASSERT_EQ demands exactly ±20 for every sample, so the
    // ±30 source is hard-clipped, not shaped.
    p.previewSlice (2, { 0.0f, 1.0f });
    const auto loud = process (maxBlock);
    for (int k = 0; k < maxBlock; ++k)
    {
        ASSERT_EQ (loud[0][(size_t) k], 20.0f) << k;
        ASSERT_EQ (loud[1][(size_t) k], -20.0f) << k;
    }
}

TEST_F (PlayingFixture, PlayingWithALoadedSlotAllocatesNothing)
{
    loadSlot (0, ramp (96000));
    auto& unit = p.masterData.stepModeData.samplerData.unit (0, 0);
    unit.mono = false;
    unit.sendDelayBase = unit.sendReverbBase = 0.5f;
    unit.lanes.E.on = true;
    for (int s = 0; s < 16; ++s)
    {
        // Slice s starts at s/16 and runs to the end, so each step's voice is still sounding when
        // the next starts.
        unit.slices[(size_t) s] = { 0, (float) s / 16.0f, 1.0f, 0.0f, 1.0f }; // voices overlap and are stolen
        // Lane E cycles values 0, 1, 2 and choices 1, 2, 3 across the sixteen steps.
        unit.lanes.E.stepValues[(size_t) s] = (float) (s % 3);
        unit.lanes.E.stepChoices[(size_t) s] = 1 + s % 3;
    }
    p.previewSlice (0, { 0.0f, 1.0f });

    // The test's own buffers exist before counting starts.
    juce::AudioBuffer<float> out (2, maxBlock);
    juce::MidiBuffer midi;
    // Reserves the MIDI buffer's storage up front, so the addEvent in each counted block reuses
    // it.
    midi.ensureSize (1024);
    // Plays `blocks` blocks from position 0, then 10 stopped blocks, and returns the loudest
    // sample of either channel.
    const auto bars = [&] (int blocks)
    {
        float peak = 0.0f;
        head.playing = true;
        head.samples = 0;
        for (int b = 0; b < blocks + 10; ++b)
        {
            // The last ten blocks run with the transport stopped, so the stop path is also
            // counted.
            head.playing = b < blocks; // then a stop
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 3); // host MIDI, discarded
            p.processBlock (out, midi);
            head.samples += maxBlock;
            peak = std::max ({ peak, out.getMagnitude (0, 0, maxBlock), out.getMagnitude (1, 0, maxBlock) });
        }
        return peak;
    };
    // An uncounted first pass; only the identical second pass below is counted.
    bars (400);

    allocationCount = 0;
    countAllocations = true;
    const float peak = bars (400);
    countAllocations = false;
    // A peak above 0.01 shows the counted pass produced sound, so the zero count isn't a silent
    // run.
    EXPECT_GT (peak, 0.01f);
    EXPECT_EQ (allocationCount.load(), 0);
}

TEST_F (PlayingFixture, PresetArchiveEntriesReloadTheirSlotsAndTheRestKeepTheirFiles)
{
    // Distinct lengths, 3000 and 7000 frames, identify which slot got which entry.
    const auto first = constant (0.125f, -0.125f, 3000), second = constant (0.5f, 0.25f, 7000);
    const auto archive = tmp.folder.getChildFile ("preset.zip");
    {
        juce::ZipFile::Builder zip;
        const auto a = wavData (first), b = wavData (second);
        // Entries unit1 and unit3 end up in slots 0 and 2, as the checks below show.
        zip.addEntry (new juce::MemoryInputStream (a, true), 9, "unit1", juce::Time::getCurrentTime());
        zip.addEntry (new juce::MemoryInputStream (b, true), 9, "unit3", juce::Time::getCurrentTime());
        juce::FileOutputStream out (archive);
        ASSERT_TRUE (zip.writeToStream (out, nullptr));
    }
    // Slot 1 loads 1000 frames at 0.75 from slot1.wav; the archive has no entry for it.
    loadSlot (1, constant (0.75f, 0.75f, 1000)); // slot 2 keeps its own file

    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    auto* tree = xml->getChildByName ("mastertree");
    ASSERT_NE (tree, nullptr);
    // The saved state is edited to set V_a to 1 and V_b to the archive's path before it is
    // restored.
    tree->setAttribute ("V_a", 1);
    tree->setAttribute ("V_b", archive.getFullPathName());
    auto* slot1Tree = tree->getChildByName ("slicertree")->getChildByName ("unit2tree");
    ASSERT_NE (slot1Tree, nullptr);
    // unit2tree holds slot 1's file name; it is pointed at slot1.wav.
    slot1Tree->setAttribute ("E_0_fname", tmp.folder.getChildFile ("slot1.wav").getFullPathName());
    juce::MemoryBlock preset;
    juce::AudioProcessor::copyXmlToBinary (*xml, preset);

    p.setStateInformation (preset.getData(), (int) preset.getSize());
    // Right after the restore, sample 100 of the first block is exactly zero.
    EXPECT_EQ (process (maxBlock)[0][100], 0.0f) << "silent until the slots are back";
    // The reload callback runs before the relink, the order the timers follow.
    p.timerCallback (Tromblet2AudioProcessor::slotReloadTimerId);
    p.timerCallback (Tromblet2AudioProcessor::relinkTimerId);

    const auto slot = [this] (int k)
    {
        juce::AudioBuffer<float> copy;
        double r = 0.0;
        // Copies slot k's audio into `copy` and its rate into `r`; the return value is not checked
        // here.
        p.copySourceBuffer (k, copy, r);
        return copy;
    };
    const auto s0 = slot (0), s1 = slot (1), s2 = slot (2);
    ASSERT_EQ (s0.getNumSamples(), 3000);
    EXPECT_FLOAT_EQ (s0.getSample (0, 1500), 0.125f);
    EXPECT_FLOAT_EQ (s0.getSample (1, 1500), -0.125f);
    ASSERT_EQ (s2.getNumSamples(), 7000);
    EXPECT_FLOAT_EQ (s2.getSample (0, 6999), 0.5f);
    EXPECT_FLOAT_EQ (s2.getSample (1, 0), 0.25f);
    ASSERT_EQ (s1.getNumSamples(), 1000) << "no entry: the slot reads its own file";
    EXPECT_FLOAT_EQ (s1.getSample (0, 500), 0.75f);

    // Processing resumes once the slots are linked.
    p.previewSlice (0, { 0.0f, 1.0f });
    skipFade();
    // The 3000-frame slot is shorter than skipFade's 25600 samples, so the first preview has
    // ended; this second one starts it again at full level, giving 0.125 at sample 100.
    p.previewSlice (0, { 0.0f, 1.0f });
    EXPECT_NEAR (process (maxBlock)[0][100], 0.125f, 1e-4f);
}

TEST_F (PlayingFixture, AStateNamingADeletedBrowseFolderRestoresTheBrowserRoot)
{
    const auto kept = tmp.folder.getChildFile ("samples");
    ASSERT_TRUE (kept.createDirectory());
    const auto gone = tmp.folder.getChildFile ("deleted");

    // `kept` exists and should be taken as it is; `gone` was never created and should fall back to
    // defaultBrwsPath.
    for (const auto& [folder, expected] : { std::make_pair (kept, kept.getFullPathName()),
                                            std::make_pair (gone, p.defaultBrwsPath) })
    {
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);
        auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        xml->setAttribute ("lastBrwsPath", folder.getFullPathName());
        p.loadStateFromXML (xml.get(), false, {});
        EXPECT_EQ (p.lastBrwsPath.toString(), expected) << folder.getFullPathName();
    }
    // Shows the default differs from `gone`, so the second case really checks the fallback.
    EXPECT_NE (p.defaultBrwsPath, gone.getFullPathName());
}

TEST (ProcessorTimers, StartUpAndStateLoadTimersRunWithoutAnEditor)
{
    Tromblet2AudioProcessor p;
    p.prepareToPlay (rate, maxBlock);
    // Read before any message runs, so a later change proves the refresh timer fired.
    const auto toggle = (int) p.modRefreshToggle.getValue();
    ASSERT_EQ (p.getActiveEditor(), nullptr);
    // Before any timer fires, start-up is not done and the state-load hold is on.
    EXPECT_FALSE (p.startupDone.load());
    EXPECT_TRUE (p.stateLoading.load());

    // The processor's own timers, through the message loop. The loop is pumped, never run and
    // stopped: once stopped, it takes no message again in this process, and every later test
    // that waits for a timer fails.
    auto& engine = p.mainEngine->getStepEngine();
    EXPECT_TRUE (vxtest::runMessagesUntil ([&]
    {
        return p.startupDone.load() && ! p.stateLoading.load() && (int) p.modRefreshToggle.getValue() != toggle
               && engine.getIsEnabled();
    }, 30000));
    EXPECT_TRUE (p.startupDone.load()) << "timer 11, one second in";
    EXPECT_FALSE (p.stateLoading.load()) << "timer 10, two seconds in";
    EXPECT_NE ((int) p.modRefreshToggle.getValue(), toggle) << "timer 5, two seconds in";
    EXPECT_TRUE (engine.getIsEnabled()) << "the step engine's own 500 ms timer";

    // A state load silences the output until timer 2 has reloaded the slots and timer 8
    // (or 7) has linked them.
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    // Restoring the instance's own unchanged state still raises both flags.
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_TRUE (p.stateLoadedWaitingSlots.load());
    EXPECT_TRUE (p.stateLoading.load());

    EXPECT_TRUE (vxtest::runMessagesUntil ([&]
    {
        return ! p.stateLoadedWaitingSlots.load() && ! p.slotsReplacing.load() && ! p.stateLoading.load();
    }, 30000));
    EXPECT_FALSE (p.stateLoadedWaitingSlots.load()) << "timer 2 reloaded the slots";
    EXPECT_FALSE (p.slotsReplacing.load()) << "timer 7 or 8 linked them";
    EXPECT_FALSE (p.stateLoading.load()) << "timer 10 after the load";
}

TEST (ProcessorModulation, PolarityFollowsTheSourceTableAndTheTracksModulators)
{
    Tromblet2AudioProcessor p;
    // Track 5's second LFO and first S&H are made bipolar; track 4 is left untouched.
    auto& track = p.masterData.gridSamplers[5];
    track.lfos[1].bipolar = true;
    track.sahs[0].bipolar = true;
    struct Case { int source; bool bipolar; };
    // Sources outside the table, such as -3 and 40, read as not bipolar.
    const Case cases[] = { { -3, false }, { 0, false }, { 1, false }, { 2, true }, { 3, true },
                           { 4, false }, { 5, true }, { 6, true }, { 7, true }, { 8, true }, { 9, true },
                           { 10, true }, { 11, false }, { 12, false }, { 13, false }, { 40, false } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (p.getModSrcPolarity (c.source, 5), c.bipolar) << "source " << c.source;
        // Another track's modulators are its own.
        if (c.source == 5 || c.source == 10)
        {
            // Sources 5 and 10 read bipolar on track 5 but not on track 4, whose modulators were
            // not changed.
            EXPECT_FALSE (p.getModSrcPolarity (c.source, 4)) << "source " << c.source;
        }
    }
}
