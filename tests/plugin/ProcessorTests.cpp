// The processor's own operations, called directly as the editor will call them.
#include <gtest/gtest.h>
#include "DemoKit.h"
#include "plugin/PluginProcessor.h"

namespace
{
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    // createTempFile gives a unique name, made a directory here and deleted with its contents by
    // the destructor.
    juce::File folder = juce::File::createTempFile ("vxproc");
};

// Writes stereo WAV at the given rate and bit depth, 24 unless asked; 32 is used below for levels
// above full scale.
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate, int bits = 24)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    // JUCE's writer takes charge of the stream only when it is created; on failure the stream is
    // not deleted by it, so the unique_ptr still owns it and frees it.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, bits, {}, 0));
    if (writer == nullptr)
        return false;
    // Released from the unique_ptr only now that the writer owns it, so it is not deleted twice.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

struct ProcessorFixture : ::testing::Test
{
    ProcessorFixture()
    {
        p.prepareToPlay (48000.0, 512);
        p.stateLoading = false; // past the start-up hold
    }

    // A ValueTree handle onto masterTree's stepmodetree child; properties set through it change
    // masterTree itself.
    juce::ValueTree live() { return p.masterTree.getChildWithName ("stepmodetree"); }
    float param (int i) { return p.getHostParamValue (i); }
    // Sets parameter 51 then 52, the same order as in the quick-change test below, and fires the
    // switch timer's callback directly.
    void selectPattern (int bank, int pattern)
    {
        p.setValueToValueTree (51, (float) bank);
        p.setValueToValueTree (52, (float) pattern);
        p.timerCallback (Tromblet2AudioProcessor::snapSwitchTimerId); // the 5 ms timer firing
    }

    Tromblet2AudioProcessor p;
};
} // namespace

TEST_F (ProcessorFixture, GeneratedDrumLoopIsSlicedAtItsHits)
{
    TempFolder tmp;
    const auto loop = vxhost::makeDrumLoop (48000.0, 120.0);
    const auto file = tmp.folder.getChildFile ("loop.wav");
    ASSERT_TRUE (writeWav (file, loop, 48000.0));

    // Slot 0, with the last argument true, unlike the other loads in this file.
    p.loadSampleFile (file, 0, false, true);
    // The slice points are stored as properties E_slp1, E_slp2, and so on, of unit1tree's
    // sliceptree.
    auto points = p.masterTree.getChildWithName ("slicertree").getChildWithName ("unit1tree").getChildWithName ("sliceptree");
    ASSERT_GT (points.getNumProperties(), 3);

    // Hits sit on steps 0, 2, 4, 6, 7, 8, 10, 12, 14 and 15 of sixteen.
    const std::set<int> hitSteps { 0, 2, 4, 6, 7, 8, 10, 12, 14, 15 };
    std::set<int> found;
    double last = -1.0;
    for (int k = 1; k <= points.getNumProperties(); ++k)
    {
        const auto v = (double) points.getProperty ("E_slp" + juce::String (k));
        ASSERT_GT (v, last) << "slice points ascend";
        ASSERT_LT (v, 1.0);
        last = v;
        // A point × 16 gives its step; 0.12 of a step is 720 samples when the loop's 16 steps are
        // 6000 samples each.
        const int nearest = (int) std::lround (v * 16.0);
        EXPECT_NEAR (v * 16.0, nearest, 0.12) << "point " << k << " is not near a step start";
        // % 16 maps a point rounding up to 16, near the loop's end, back to step 0.
        EXPECT_TRUE (hitSteps.count (nearest % 16) > 0) << "point " << k << " on a rest";
        found.insert (nearest % 16);
    }
    for (int loud : { 0, 4, 7, 8, 12 })
        EXPECT_TRUE (found.count (loud) > 0) << "kick or snare of step " << loud << " not sliced";

    // The slot holds the sample at the host rate.
    juce::AudioBuffer<float> copy;
    double rate = 0.0;
    // The slot's length and rate match the 48 kHz file and the prepared rate, with no resampling.
    ASSERT_TRUE (p.copySourceBuffer (0, copy, rate));
    EXPECT_EQ (copy.getNumSamples(), loop.getNumSamples());
    EXPECT_EQ (rate, 48000.0);
}

TEST_F (ProcessorFixture, RefusedOrMissingFilesLeaveTheSlotAsItWas)
{
    TempFolder tmp;
    auto bad = tmp.folder.getChildFile ("bad.wav");
    bad.replaceWithText ("not audio");
    // A text file named .wav, a file that doesn't exist, and a directory: each load leaves slot 1
    // at initialSlotFrames.
    for (auto& f : { bad, tmp.folder.getChildFile ("missing.wav"), tmp.folder })
    {
        p.loadSampleFile (f, 1, false, true);
        juce::AudioBuffer<float> copy;
        double rate = 0.0;
        // copySourceBuffer returns true for the initial slot contents too.
        ASSERT_TRUE (p.copySourceBuffer (1, copy, rate));
        EXPECT_EQ (copy.getNumSamples(), Tromblet2AudioProcessor::initialSlotFrames);
    }
}

TEST_F (ProcessorFixture, SwitchingSavesTheLeftPatternAndLoadsTheNewOne)
{
    // Pattern 0 gets a slice on step 100 and parameter 50 at 0.3 before it is left.
    live().setProperty ("B_A_A_100_slu", 2, nullptr);
    p.setValueToValueTree (50, 0.3f); // unit volume rides with the pattern

    selectPattern (0, 1);
    // Pattern 1 was never visited, so it comes up with slu -1 and parameter 50 at 0.7.
    EXPECT_EQ ((int) live()["B_A_A_100_slu"], -1) << "a never-visited pattern loads the defaults";
    EXPECT_NEAR (param (50), 0.7f, 1.0e-6);
    live().setProperty ("B_A_A_100_slu", 5, nullptr);

    // Going back to pattern 0 brings both its values back, and pattern 1 keeps the 5 written
    // there.
    selectPattern (0, 0);
    EXPECT_EQ ((int) live()["B_A_A_100_slu"], 2);
    EXPECT_NEAR (param (50), 0.3f, 1.0e-6);
    selectPattern (0, 1);
    EXPECT_EQ ((int) live()["B_A_A_100_slu"], 5);
}

TEST_F (ProcessorFixture, QuickBankAndPatternChangesSaveIntoThePatternActuallyLeft)
{
    live().setProperty ("B_A_A_101_slu", 3, nullptr);
    // Bank then pattern within one timer period: the model's previous index is the
    // intermediate pattern 8, but the live tree holds pattern 0.
    p.setValueToValueTree (51, 1.0f);
    p.setValueToValueTree (52, 2.0f);
    // One timer callback handles both changes.
    p.timerCallback (Tromblet2AudioProcessor::snapSwitchTimerId);

    auto steps = live();
    // The saved copy of pattern 0 lands in child ptrn0, and ptrn8 gets nothing.
    EXPECT_EQ ((int) steps.getChildWithName ("ptrn0")["B_A_A_101_slu"], 3);
    EXPECT_FALSE (steps.getChildWithName ("ptrn8").hasProperty ("B_A_A_101_slu"));
    selectPattern (0, 0);
    EXPECT_EQ ((int) live()["B_A_A_101_slu"], 3);
}

TEST_F (ProcessorFixture, ClearingTheCurrentPatternWritesDefaultsAndRidingParameters)
{
    live().setProperty ("B_G_a12", 1, nullptr);
    live().setProperty ("B_C_A_S_a13", 0, nullptr);
    p.setValueToValueTree (89, 1.0f);
    p.setValueToValueTree (50, 0.2f);
    live().appendChild (juce::ValueTree ("ptrn0"), nullptr);

    // Each value was set away from its default first, so every reset below is visible: both
    // properties, parameters 89 and 50, and the ptrn0 child removed.
    p.clearSTMPtrn (0);
    EXPECT_EQ ((int) live()["B_G_a12"], 0);
    EXPECT_EQ ((int) live()["B_C_A_S_a13"], 1);
    EXPECT_EQ (param (89), 0.0f);
    EXPECT_NEAR (param (50), 0.7f, 1.0e-6);
    EXPECT_FALSE (live().getChildWithName ("ptrn0").isValid());
    // The model shows step 13 of unit (0, 0) on once the pattern is cleared.
    EXPECT_TRUE (p.masterData.stepModeData.samplerData.unit (0, 0).stepOn[13]);
}

TEST_F (ProcessorFixture, PasteOntoTheCurrentPatternUpdatesTreeParametersAndRecords)
{
    // Pattern 3 gets a slice on step 4 and volume 0.25, then is left.
    selectPattern (0, 3);
    live().setProperty ("B_A_A_104_slu", 1, nullptr);
    live().setProperty ("B_A_A_104_slp1", 0.25, nullptr);
    live().setProperty ("B_A_A_104_slp2", 0.5, nullptr);
    // The model's deferred work and the 50 ms slice reload are run by hand, so pattern 3's slice
    // is in the model before it is left.
    p.masterData.serviceDeferredRequests();
    p.masterData.stepModeData.samplerData.timerCallback(); // the 50 ms slice reload
    p.setValueToValueTree (50, 0.25f);
    selectPattern (0, 0);
    // Pattern 0 never had the slice.
    ASSERT_EQ ((int) live()["B_A_A_104_slu"], -1);

    // Pastes pattern 3 onto the current pattern 0: the tree, parameter 50 and the model's step 4
    // slice must all follow.
    p.stepCopyPasteSnapshot (3, 0);
    EXPECT_EQ ((int) live()["B_A_A_104_slu"], 1);
    EXPECT_NEAR (param (50), 0.25f, 1.0e-6);
    const auto& slice = p.masterData.stepModeData.samplerData.unit (0, 0).slices[4];
    EXPECT_EQ (slice.sliceUnit, 1);
    EXPECT_FLOAT_EQ (slice.sliceStart, 0.25f);
}

TEST_F (ProcessorFixture, HostAutomationDuringAPasteStillReachesTheModel)
{
    // Automation that lands while the paste writes the live tree (simulated by a listener
    // on the first write) must reach the model; only the tree's own echoes are held back.
    struct AutomationMidPaste : juce::ValueTree::Listener
    {
        explicit AutomationMidPaste (Tromblet2AudioProcessor& proc) : p (proc) {}
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
        {
            // Only the first property change triggers it, so later writes of the paste, including
            // any the call itself causes, don't repeat it.
            if (! fired)
                p.setValueToValueTree (2, 0.5f); // Master Volume
            fired = true;
        }
        Tromblet2AudioProcessor& p;
        bool fired = false;
    };
    auto liveTree = live();
    liveTree.setProperty ("B_G_a10", 1, nullptr); // so the paste changes something
    AutomationMidPaste automation (p);
    liveTree.addListener (&automation);
    p.stepCopyPasteSnapshot (5, 0);
    // Removed before `automation` goes out of scope.
    liveTree.removeListener (&automation);

    ASSERT_TRUE (automation.fired);
    EXPECT_FLOAT_EQ (p.masterData.masterVolume, 0.5f);
    // The paste leaves the copying flag cleared.
    EXPECT_FALSE (p.masterData.isCopyingPattern.load());
}

TEST_F (ProcessorFixture, NudgeRotatesTheLiveStepsAndTheModelFollows)
{
    live().setProperty ("B_A_A_100_slu", 4, nullptr);
    live().setProperty ("B_A_A_100_slp1", 0.5, nullptr);
    live().setProperty ("B_A_A_100_slp2", 0.75, nullptr);
    // The model is told step 0 of unit 0 was nudged, before the processor's own nudge below.
    p.masterData.stepModeData.samplerData.stepModeStepNudged (0, 2, 0);

    // A nudge by 1 moves step 100's slice to step 101 and leaves step 100 empty, in both the tree
    // and the model.
    p.stepModeStepNudge (0, 1);
    EXPECT_EQ ((int) live()["B_A_A_101_slu"], 4);
    EXPECT_EQ ((int) live()["B_A_A_100_slu"], -1);
    EXPECT_EQ (p.masterData.stepModeData.samplerData.unit (0, 0).slices[1].sliceUnit, 4);
    EXPECT_EQ (p.nudgeUnit, 0);

    std::array<bool, 16> locks {};
    // No step locked, so step 1's slice is cleared from the model as well.
    p.clearStepSliceLane (0, locks);
    EXPECT_EQ (p.masterData.stepModeData.samplerData.unit (0, 0).slices[1].sliceUnit, -1);
}

TEST_F (ProcessorFixture, SlicePreviewPlaysItsRegionAtTheMasterVolumeCurve)
{
    TempFolder tmp;
    juce::AudioBuffer<float> ramp (2, 1000);
    for (int i = 0; i < 1000; ++i)
        ramp.setSample (0, i, i / 1000.0f), ramp.setSample (1, i, -i / 1000.0f);
    ASSERT_TRUE (writeWav (tmp.folder.getChildFile ("r.wav"), ramp, 48000.0));
    p.loadSampleFile (tmp.folder.getChildFile ("r.wav"), 2, false, false);
    p.timerCallback (Tromblet2AudioProcessor::relinkTimerId);

    p.setValueToValueTree (2, 0.5f);
    // Region 0.25 to 0.5 of 1000 frames is samples 250 to 499, 250 samples.
    p.previewSlice (2, { 0.25f, 0.5f });
    juce::AudioBuffer<float> out (2, 512);
    juce::MidiBuffer midi;
    // Let the output fade finish first.
    for (int b = 0; b < 60; ++b)
    {
        // Restarted in the last block, after 59 × 512 = 30208 samples, so it plays from that
        // block's first sample past the fade.
        if (b == 59)
            p.previewSlice (2, { 0.25f, 0.5f });
        out.clear();
        p.processBlock (out, midi);
    }
    // 0.5^0.8 ≈ 0.574; output sample 100 comes from source sample 350, hence −0.35 on the right.
    const float g = std::pow (0.5f, 0.8f);
    EXPECT_NEAR (out.getSample (0, 0), g * 0.25f, 1.0e-3f);
    EXPECT_NEAR (out.getSample (1, 100), -g * 0.35f, 1.0e-3f);
    EXPECT_NEAR (out.getSample (0, 249), g * 0.499f, 1.0e-3f);
    // Sample 250 is past the region's end, so it is exactly zero.
    EXPECT_EQ (out.getSample (0, 250), 0.0f);
}

TEST_F (ProcessorFixture, BlocksLongerThanPreparedAreSplitAndClipped)
{
    // A slot far above full scale (a float file), previewed at full volume: every piece of the
    // long block is clipped to exactly +-20.
    TempFolder tmp;
    juce::AudioBuffer<float> loud (2, 48000);
    juce::FloatVectorOperations::fill (loud.getWritePointer (0), 30.0f, loud.getNumSamples());
    juce::FloatVectorOperations::fill (loud.getWritePointer (1), -30.0f, loud.getNumSamples());
    // 32 bits so the ±30 levels stay in the file.
    ASSERT_TRUE (writeWav (tmp.folder.getChildFile ("loud.wav"), loud, 48000.0, 32));
    p.loadSampleFile (tmp.folder.getChildFile ("loud.wav"), 3, false, false);
    p.timerCallback (Tromblet2AudioProcessor::relinkTimerId);
    p.setValueToValueTree (2, 1.0f);
    juce::AudioBuffer<float> fade (2, 512);
    juce::MidiBuffer none;
    for (int b = 0; b < 50; ++b) // past the output fade-in
        p.processBlock (fade, none);
    p.previewSlice (3, { 0.0f, 1.0f });

    // 5000 samples against the 512 prepared, so the block must be split.
    juce::AudioBuffer<float> out (2, 5000);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    p.processBlock (out, midi);
    // processBlock leaves the host's MIDI buffer empty.
    EXPECT_TRUE (midi.isEmpty()) << "host MIDI is discarded";
    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        ASSERT_EQ (out.getSample (0, i), 20.0f) << i;
        ASSERT_EQ (out.getSample (1, i), -20.0f) << i;
    }
}

TEST_F (ProcessorFixture, StateWithOutOfRangeBankAndPatternIsClamped)
{
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    // W_k is set to 9, W_l to −3, Z_d to an unparsable "nan", and the preset name is removed.
    xml->setAttribute ("W_k", 9.0);
    xml->setAttribute ("W_l", -3.0);
    xml->setAttribute ("Z_d", "nan");
    xml->removeAttribute ("presetName");
    Tromblet2AudioProcessor fresh;
    fresh.loadStateFromXML (xml.get(), false, {});
    // Bank comes back as 3 and pattern as 0, and parameter 51 reads 3 as well.
    EXPECT_EQ (fresh.masterData.stepModeData.bank, 3);
    EXPECT_EQ (fresh.masterData.stepModeData.pattern, 0);
    EXPECT_EQ (fresh.getHostParamValue (51), 3.0f);
    EXPECT_EQ (fresh.getHostParamValue (2), 1.0f) << "a NaN keeps the current value";
    // With no preset name in the state, the name reads "--------".
    EXPECT_EQ (fresh.getPresetName(), "--------");
}

TEST_F (ProcessorFixture, FilePreviewIsDecodedOffTheAudioThreadAndMixedAtTheBrowserVolume)
{
    TempFolder tmp;
    juce::AudioBuffer<float> tone (2, 4800);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        tone.setSample (0, i, 0.5f), tone.setSample (1, i, -0.25f);
    const auto file = tmp.folder.getChildFile ("preview.wav");
    ASSERT_TRUE (writeWav (file, tone, 48000.0));

    juce::AudioBuffer<float> out (2, 512);
    juce::MidiBuffer midi;
    // 60 blocks of 512 are 30720 samples, past the fade.
    for (int b = 0; b < 60; ++b) // past the output fade-in
        p.processBlock (out, midi);

    p.previewFile (file, true);
    std::vector<float> left, right;
    // 12 blocks are 6144 samples, more than the 4800-sample file.
    for (int b = 0; b < 12; ++b)
    {
        out.clear();
        p.processBlock (out, midi);
        for (int i = 0; i < 512; ++i)
            left.push_back (out.getSample (0, i)), right.push_back (out.getSample (1, i));
    }
    // The preview is mixed at 1.08 × brwsVol.
    const float gain = 1.08f * p.brwsVol;
    // The first sample is near zero, as the gain ramps in; by sample 1000 it is at full preview
    // gain.
    EXPECT_NEAR (left[0], 0.0f, 0.01f) << "the preview gain ramps in";
    EXPECT_NEAR (left[1000], gain * 0.5f, 1.0e-3f);
    EXPECT_NEAR (right[1000], gain * -0.25f, 1.0e-3f);
    EXPECT_NEAR (left[4799], gain * 0.5f, 1.0e-3f);
    // Sample 4800 is the first after the file's end and is exactly zero.
    EXPECT_EQ (left[4800], 0.0f) << "the preview ends with its file";

    // A stop request silences it at once; a missing file leaves things as they are.
    p.previewFile (file, true);
    out.clear();
    p.processBlock (out, midi);
    EXPECT_NE (out.getSample (0, 400), 0.0f);
    // An empty file with false stops the running preview: the whole next block is silent.
    p.previewFile ({}, false);
    out.clear();
    p.processBlock (out, midi);
    EXPECT_EQ (out.getMagnitude (0, 512), 0.0f);
}

TEST (ProcessorLifecycle, ProcessingBeforePrepareIsSilentAndSafe)
{
    Tromblet2AudioProcessor p;
    juce::AudioBuffer<float> out (2, 4096);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (out.getWritePointer (ch), 0.5f, out.getNumSamples());
    juce::MidiBuffer midi;
    // A block filled with 0.5 comes back all zeros, so the input isn't left in the output.
    p.processBlock (out, midi);
    EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);

    // Prepared afterwards, at any block size, it plays: a slot previewed past the output fade
    // comes out at its own level on both channels.
    TempFolder tmp;
    juce::AudioBuffer<float> level (2, 48000);
    juce::FloatVectorOperations::fill (level.getWritePointer (0), 0.5f, level.getNumSamples());
    juce::FloatVectorOperations::fill (level.getWritePointer (1), -0.25f, level.getNumSamples());
    // The file is at 44100 and loaded while the processor is still unprepared.
    ASSERT_TRUE (writeWav (tmp.folder.getChildFile ("level.wav"), level, 44100.0));
    p.loadSampleFile (tmp.folder.getChildFile ("level.wav"), 5, false, false);
    for (int blockSize : { 1, 64, 4096 })
    {
        // Each pass prepares again at 44100 with a new block size, then relinks and restarts the
        // preview.
        p.prepareToPlay (44100.0, blockSize);
        p.timerCallback (Tromblet2AudioProcessor::relinkTimerId);
        p.previewSlice (5, { 0.0f, 1.0f });
        juce::AudioBuffer<float> block (2, blockSize);
        // 24000 samples cover the 22050-sample fade, which is half a second at 44.1 kHz; at 4096
        // the loop runs six blocks, 24576 samples.
        for (int done = 0; done < 24000; done += blockSize) // the fade takes 22050 samples
            p.processBlock (block, midi);
        EXPECT_NEAR (block.getSample (0, blockSize - 1), 0.5f, 1e-4f) << blockSize;
        EXPECT_NEAR (block.getSample (1, blockSize - 1), -0.25f, 1e-4f) << blockSize;
    }
}

TEST (ProcessorSettings, TheSettingsFileIsWrittenInTheTestHomeNotTheUsers)
{
    // CTest gives every test a home of its own in the build tree.
    const juce::File testHome (VX_TEST_HOME);
    ASSERT_NE (std::getenv ("HOME"), nullptr);
    // HOME must be the test's own home; otherwise the settings file below would land elsewhere.
    ASSERT_EQ (juce::File (std::getenv ("HOME")), testHome);
    ASSERT_NE (std::getenv ("XDG_CONFIG_HOME"), nullptr);
    EXPECT_TRUE (juce::File (std::getenv ("XDG_CONFIG_HOME")).isAChildOf (testHome));

    const auto file = testHome.getChildFile (".config/Vexlar/Tromblet2 free/Tromblet2free.ini");
    // Removed first, so its existence afterwards proves this instance wrote it.
    file.deleteFile();
    Tromblet2AudioProcessor p;
    p.brwsVol = 0.375f;
    p.updateAndSaveSettingFile();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("0.375"));

    Tromblet2AudioProcessor next;
    // The new instance picks up the 0.375 written by the first one at construction.
    EXPECT_FLOAT_EQ (next.brwsVol, 0.375f) << "the next instance reads what the first wrote";
    file.deleteFile();
}

TEST (ProcessorLayout, StereoOutputOnlyWithNoAudioInput)
{
    using Set = juce::AudioChannelSet;
    struct Case { std::vector<Set> inputs, outputs; bool supported; };
    // Only stereo output with no input, or one disabled input bus, is accepted; no output bus at
    // all is refused.
    const Case cases[] = {
        { {}, { Set::stereo() }, true },
        { { Set::disabled() }, { Set::stereo() }, true },   // an input bus with no channels
        { { Set::stereo() }, { Set::stereo() }, false },    // one audio input
        { { Set::mono() }, { Set::stereo() }, false },
        { {}, { Set::mono() }, false },
        { {}, { Set::create5point1() }, false },
        { {}, {}, false },
    };
    Tromblet2AudioProcessor p;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        for (const auto& set : c.inputs)
            layout.inputBuses.add (set);
        for (const auto& set : c.outputs)
            layout.outputBuses.add (set);
        // The message gives the input count and the first output's channel count, 0 when there is
        // no output bus.
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.supported)
            << c.inputs.size() << " inputs, first output " << (c.outputs.empty() ? 0 : c.outputs[0].size());
    }
    // Validators reject an unnamed program; the processor has exactly one.
    EXPECT_EQ (p.getNumPrograms(), 1);
    // The one program is named "Default".
    EXPECT_EQ (p.getProgramName (0), "Default");
}
