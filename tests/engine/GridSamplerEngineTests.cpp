// The grid sampler: one voice per track, choke groups, slice assignment from the state tree.
#include "GridTestSupport.h"

#include <thread>

using namespace gridtest;

TEST (GridSamplerEngine, AChokeGroupFadesTheOtherTrackWithinTenMilliseconds)
{
    VoiceRig rig;
    // Tracks 2 and 5 are put in choke group 3 below while track 7 keeps group 0, so one rig shows
    // both a choked and an unchoked neighbour.
    for (int t : { 2, 5, 7 })
    {
        rig.assign (t, 1, 0.0f, 1.0f);
        rig.flatVoice (t);
    }
    rig.track (2).chokeGroup = 3;
    rig.track (5).chokeGroup = 3;
    // Track 2 must already be sounding with a full gain target before track 5 starts, or the drop
    // to 0 below would prove nothing.
    rig.play (2, 512);
    rig.play (7, 512);                             // group 0 chokes nothing
    ASSERT_TRUE (rig.voice (2).isVoiceActive());
    EXPECT_FLOAT_EQ (rig.voice (2).getOutGainTarget(), 1.0f);

    // Starting track 5 in group 3 sets track 2's gain target to 0 rather than cutting it, so the
    // fade is judged from the rendered sum at sample 600, 12.5 ms at 48 kHz.
    rig.play (5, 1024);
    EXPECT_FLOAT_EQ (rig.voice (2).getOutGainTarget(), 0.0f);
    EXPECT_FLOAT_EQ (rig.voice (7).getOutGainTarget(), 1.0f);
    EXPECT_TRUE (rig.voice (5).isVoiceActive());
    // Tracks 2 and 5 both sound 0.5: after 10 ms only track 5 (and 7) remain.
    EXPECT_NEAR (rig.rendered.getSample (0, 600), 1.0f, 0.02f);
}

TEST (GridSamplerEngine, NotesOutsideTheTracksStartNothingButStillChoke)
{
    VoiceRig rig;
    rig.assign (0, 1, 0.0f, 1.0f);
    rig.flatVoice (0);
    // Both tracks share group 1; track 0 is never played here, only its group is borrowed by the
    // note outside the tracks.
    rig.track (0).chokeGroup = 1;
    rig.track (1).chokeGroup = 1;
    rig.assign (1, 1, 0.0f, 1.0f);
    rig.play (1, 256);
    ASSERT_TRUE (rig.voice (1).isVoiceActive());

    juce::AudioBuffer<float> buf (2, 256);
    juce::MidiBuffer m;
    // Note 30 falls outside the tracks' notes, so it may start no voice; the loop checks that all
    // 15 other voices stay idle.
    m.addEvent (juce::MidiMessage::noteOn (1, 30, (juce::uint8) 127), 0);
    rig.engine->sampler.renderNextBlock (buf, m, 0, 256);
    for (int t = 0; t < 16; ++t)
    {
        if (t != 1)
        {
            EXPECT_FALSE (rig.voice (t).isVoiceActive()) << t;
        }
    }
    EXPECT_FLOAT_EQ (rig.voice (1).getOutGainTarget(), 0.0f); // clamped to track 0's group
}

TEST (GridSamplerEngine, ARetriggerRestartsTheTrackFromItsStart)
{
    VoiceRig rig;
    // Slot 0 region 0.0..0.1 gives a 10000-frame copy, long enough that 1024 samples of play
    // cannot reach its end.
    rig.assign (0, 0, 0.0f, 0.1f);
    rig.flatVoice (0);
    rig.play (0, 1024);
    // A position past 1000 after 1024 samples shows the voice advanced at unit rate from frame 0.
    EXPECT_GT (rig.voice (0).snapshot().playPos, 1000.0f);
    rig.play (0, 16);
    // Retriggering the same track resets the read position, so after 16 more samples it reads 16
    // rather than about 1040.
    EXPECT_NEAR (rig.voice (0).snapshot().playPos, 16.0f, 0.01f);
}

TEST (GridSamplerEngine, AnEmptySliceOrSlotLeavesTheTrackPlaying)
{
    VoiceRig rig;
    rig.assign (0, 0, 0.0f, 0.1f);
    rig.flatVoice (0);
    rig.play (0, 256);
    ASSERT_TRUE (rig.voice (0).isVoiceActive());
    rig.assign (0, 0, 0.3f, 0.3f);                 // zero width
    // Start and end both at 0 is rejected like the zero-width case; the sounding note and the
    // 10000-frame copy must survive each rejected assignment.
    rig.assign (0, 5, 0.0f, 0.0f);
    juce::dsp::AudioBlock<float> empty;
    // A default AudioBlock has no samples, so slot 6 is empty before it is assigned.
    rig.engine->setSrcBlk (empty, 6);
    rig.assign (0, 6, 0.0f, 1.0f);                 // empty slot
    EXPECT_TRUE (rig.voice (0).isVoiceActive());
    EXPECT_EQ (rig.engine->sampler.getTrackSound (0)->getLength(), 10000);

    rig.assign (0, 1, 0.0f, 0.5f);                 // a real change drops the note
    EXPECT_FALSE (rig.voice (0).isVoiceActive());
    // Half of slot 1 gives 24000 frames, so slot 1 holds 48000 frames.
    EXPECT_EQ (rig.engine->sampler.getTrackSound (0)->getLength(), 24000);
}

TEST (GridSamplerEngine, TrackAssignmentsFromHostileStateValuesAreClamped)
{
    // used says whether readTrkSample accepts the track's properties; slotOut, start and end are
    // the values it must write when it does.
    struct Case { juce::var slot, a, b; bool used; int slotOut; float start, end; };
    const Case cases[] = {
        { 2, 0.25, 0.5, true, 2, 0.25f, 0.5f },
        { 2, 0.5, 0.25, true, 2, 0.25f, 0.5f },       // reversed ends are ordered
        { 9, 0.1, 0.2, true, 7, 0.1f, 0.2f },         // past the eight slots
        { 3, 0.5, 1.7, true, 3, 0.5f, 1.0f },         // past the slot's end
        { 3, 1.5, 2.5, true, 3, 1.0f, 1.0f },
        { -1, 0.1, 0.2, false, 0, 0.0f, 0.0f },       // no slot chosen
        { -4, 0.1, 0.2, false, 0, 0.0f, 0.0f },
        { 1, -0.5, 0.2, false, 0, 0.0f, 0.0f },       // a missing end
        { juce::var(), 0.1, 0.2, false, 0, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        juce::ValueTree trk ("trktree5");
        // A void slot leaves D_E_slu unset, the case where the tree never named a slot.
        if (! c.slot.isVoid())
            trk.setProperty ("D_E_slu", c.slot, nullptr);
        trk.setProperty ("D_E_slp1", c.a, nullptr);
        trk.setProperty ("D_E_slp2", c.b, nullptr);
        int slot = -1;
        float start = -1.0f, end = -1.0f;
        // Index 4 reads the properties spelled with the letter E, the same names the tree below
        // uses for trktree5.
        const bool used = GridMode_Engine::readTrkSample (trk, 4, slot, start, end);
        EXPECT_EQ (used, c.used) << c.slot.toString() << " " << c.a.toString() << " " << c.b.toString();
        // Outputs are compared only when both agree the assignment is used, so a wrong used flag
        // is reported once without follow-on failures.
        if (used && c.used)
        {
            EXPECT_EQ (slot, c.slotOut);
            EXPECT_FLOAT_EQ (start, c.start);
            EXPECT_FLOAT_EQ (end, c.end);
        }
    }

    // Through the tree: track 5 ("E") takes its slice from the state.
    GridRig rig;
    juce::ValueTree root ("mastertree");
    juce::ValueTree grid ("gridtree"), settings ("gridtrksettingtree"), trk ("trktree5");
    root.appendChild (grid, nullptr);
    grid.appendChild (settings, nullptr);
    settings.appendChild (trk, nullptr);
    // Slot 12 clamps to 7 and the reversed ends are ordered to 0.5..0.75, so the copy spans 0.25 x
    // 48000 = 12000 frames.
    trk.setProperty ("D_E_slu", 12, nullptr);
    trk.setProperty ("D_E_slp1", 0.75, nullptr);
    trk.setProperty ("D_E_slp2", 0.5, nullptr);
    // The tree is handed over first so that updateAllTrkSamples has these track settings to read.
    rig.engine->setValueTreeToCashedVt (root);
    rig.engine->updateAllTrkSamples();
    EXPECT_EQ (rig.engine->sampler.getTrackSound (4)->getLength(), 12000); // a quarter of slot 7
    EXPECT_EQ (rig.engine->sampler.getTrackSound (3)->getLength(), 100);   // untouched
}

TEST (GridSamplerEngine, SendsCarryTheVoiceAfterItsLevelAndPan)
{
    VoiceRig rig;
    rig.assign (0, 1, 0.0f, 1.0f);
    rig.flatVoice (0);
    rig.track (0).fx.sendDelay.value = 0.5f;
    rig.play (0, 64);
    // The delay send target follows the send amount through a power of 1.1, so 0.5 gives about
    // 0.466.
    EXPECT_NEAR (rig.voice (0).snapshot().sendDlyTarget, std::pow (0.5f, 1.1f), 1.0e-6f);
    // Controllers 31 and 32 set the step's delay and reverb sends directly: 127 gives 1 and 0
    // gives 0, overriding the track's 0.5.
    rig.play (0, 64, { { 31, 127 }, { 32, 0 } });
    EXPECT_FLOAT_EQ (rig.voice (0).snapshot().sendDlyTarget, 1.0f);
    EXPECT_FLOAT_EQ (rig.voice (0).snapshot().sendRvbTarget, 0.0f);

    // Through the engine, the delay send of a sounding track returns into the output.
    GridRig g;
    g.assign (0, 1, 0.0f, 1.0f);
    // One block of 16 steps from step 0 keeps track 0 sounding across the 60 calls.
    g.setBlocks (0, { { 0, 16 } });
    g.track (0).fx.sendDelay.value = 1.0f;
    float before = 0.0f;
    for (int b = 0; b < 60; ++b)
    {
        g.block();
        // Only channel 0 of the send block and its first blockSize samples are watched; the
        // running maximum of their peaks must turn positive.
        before = juce::jmax (before, g.sendBlk.getSubsetChannelBlock (0, 1).getSubBlock (0, blockSize).findMinAndMax().getEnd());
    }
    EXPECT_GT (before, 0.0f);
}

TEST (GridSamplerEngine, SlicesReplacedWhileTheEngineRendersStayReadable)
{
    // The message thread copies new slices while the audio thread plays them: the copy is
    // made outside the synthesiser's lock and only swapped in under it.
    GridRig rig;
    // All 16 tracks play each of their 8 steps, so voices keep being retriggered on slices
    // throughout the swaps.
    for (int t = 0; t < 16; ++t)
    {
        rig.assign (t, 0, 0.0f, 0.5f);
        rig.setBlocks (t, { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 }, { 6, 1 }, { 7, 1 } });
        rig.pattern().trackLength[(size_t) t] = 7;
    }
    std::atomic<bool> done { false };
    std::thread messageThread ([&]
    {
        // The thread alternates slots 0 and 1 and short or long ends on every track without pause
        // until done is set.
        for (int i = 0; ! done.load(); ++i)
            rig.engine->sampler.updateTrkSampleAssign (i % 16, i % 2, 0.0f, i % 3 == 0 ? 0.05f : 0.9f);
    });
    bool finite = true;
    for (int b = 0; b < 400; ++b)
    {
        rig.block();
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                finite = finite && std::isfinite (rig.out.getSample (c, i)) && std::abs (rig.out.getSample (c, i)) < 100.0f;
    }
    // The thread is stopped and joined before the result is checked, so it never outlives rig.
    done = true;
    messageThread.join();
    EXPECT_TRUE (finite);
}
