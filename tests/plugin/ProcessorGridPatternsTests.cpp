// Grid pattern copy and paste: tree children copied property for property, the model re-read,
// and the result carried through a saved state.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"

namespace
{
// Prepares at 48 kHz with 512-sample blocks and clears stateLoading. The helpers below find the
// grid's per-track step trees and its pattern block tree by name.
struct GridPasteFixture : ::testing::Test
{
    GridPasteFixture()
    {
        p.prepareToPlay (48000.0, 512);
        p.stateLoading = false;
    }

    juce::ValueTree grid() { return p.masterTree.getChildWithName ("gridtree"); }
    juce::ValueTree steps (int t) { return grid().getChildWithName ("gridsteptree").getChildWithName ("trktree" + juce::String (t)); }
    juce::ValueTree blocks() { return grid().getChildWithName ("gridptrnmaintree"); }
    // Maps a track number to a letter (1 gives A, 16 gives P), which property names use to mark
    // the track.
    static juce::String letter (int t) { return juce::String::charToString ((juce::juce_wchar) ('A' + t - 1)); }

    /** Grid pattern index p (0..31) with a size, a direction, a lane value, a lane switch and
        one note block on every track. */
    void fillPattern (int index, int size)
    {
        // Pattern indices are zero-based but tree names are one-based, so index 2 creates
        // dirsizetree3, ptrntree3 and gridptrn3.
        const auto n = juce::String (index + 1);
        for (int t = 1; t <= 16; ++t)
        {
            juce::ValueTree ds ("dirsizetree" + n), pt ("ptrntree" + n);
            ds.setProperty ("A_" + letter (t) + "_a", size, nullptr);
            ds.setProperty ("A_" + letter (t) + "_b", 2, nullptr);
            pt.setProperty ("Y_M_" + letter (t) + "_10", 0.5, nullptr);
            pt.setProperty ("Y_Z_" + letter (t) + "_10", 1, nullptr);
            steps (t).appendChild (ds, nullptr);
            steps (t).appendChild (pt, nullptr);
        }
        juce::ValueTree b ("gridptrn" + n);
        // As the paste test reads them, these texts are track, start and length: 0_4_2 becomes a
        // block from 4 to 6 on track index 0, and 15_0_16 becomes one from 0 to 16 on track index
        // 15.
        b.setProperty ("Y_G_1", "0_4_2", nullptr);
        b.setProperty ("Y_G_2", "15_0_16", nullptr);
        blocks().appendChild (b, nullptr);
    }

    Tromblet2AudioProcessor p;
};
} // namespace

TEST_F (GridPasteFixture, PasteOntoAnEmptyPatternCreatesEqualChildrenAndTheModelFollows)
{
    fillPattern (2, 7);
    // Indices are zero-based, so pasting 2 onto 9 copies the children named ...3 into children
    // named ...10.
    p.copyPasteSnapshot (2, 9);

    for (int t = 1; t <= 16; ++t)
        for (auto kind : { "dirsizetree", "ptrntree" })
        {
            const auto src = steps (t).getChildWithName (kind + juce::String (3));
            const auto dst = steps (t).getChildWithName (kind + juce::String (10));
            ASSERT_TRUE (dst.isValid()) << kind << " track " << t;
            EXPECT_EQ (dst.getNumProperties(), src.getNumProperties());
            for (int i = 0; i < src.getNumProperties(); ++i)
                EXPECT_EQ (dst[src.getPropertyName (i)], src[src.getPropertyName (i)]);
        }
    ASSERT_TRUE (blocks().getChildWithName ("gridptrn10").isValid());
    EXPECT_EQ (blocks().getChildWithName ("gridptrn10")["Y_G_2"].toString(), "15_0_16");

    // Pattern 9's model is re-read from the tree as part of the paste.
    const auto& pat = p.masterData.gridSeqData.patterns[9];
    ASSERT_EQ (pat.blocks[0].size(), 1u);
    EXPECT_EQ (pat.blocks[0][0], juce::Range<int> (4, 6));
    EXPECT_EQ (pat.blocks[15][0], juce::Range<int> (0, 16));
    for (int t = 0; t < 16; ++t)
    {
        EXPECT_EQ (pat.trackLength[(size_t) t], 7);
        EXPECT_EQ (pat.trackDirection[(size_t) t], 2);
        EXPECT_FLOAT_EQ (pat.velocityLane[(size_t) t][0], 0.5f);
        EXPECT_TRUE (pat.stepLaneOn[(size_t) t][0]);
    }
    // The copied lane values landed in pattern 9 only, not in the current pattern.
    EXPECT_FLOAT_EQ (p.masterData.gridSeqData.patterns[0].velocityLane[0][0], 0.79f);
    EXPECT_FALSE (p.masterData.gridSeqData.patterns[0].stepLaneOn[0][0]);
}

TEST_F (GridPasteFixture, APropertyOnlyTheDestinationHadIsGone)
{
    fillPattern (2, 7);
    fillPattern (9, 3);
    // Properties present only on the destination must vanish, because the paste replaces content
    // rather than merging it; that also leaves track index 1 without a block.
    steps (1).getChildWithName ("ptrntree10").setProperty ("Y_N_A_11", 0.2, nullptr);
    blocks().getChildWithName ("gridptrn10").setProperty ("Y_G_3", "1_1_1", nullptr);
    p.copyPasteSnapshot (2, 9);
    EXPECT_FALSE (steps (1).getChildWithName ("ptrntree10").hasProperty ("Y_N_A_11"));
    EXPECT_FALSE (blocks().getChildWithName ("gridptrn10").hasProperty ("Y_G_3"));
    // Track 4 uses letter D; its size is now the source's 7, not the 3 filled before.
    EXPECT_EQ ((int) steps (4).getChildWithName ("dirsizetree10")["A_D_a"], 7);
    EXPECT_TRUE (p.masterData.gridSeqData.patterns[9].blocks[1].empty());
}

TEST_F (GridPasteFixture, PastingAnEmptyPatternEmptiesTheDestination)
{
    fillPattern (9, 3);
    // Pattern 20 was never filled, so pasting it removes the destination children instead of
    // leaving empty ones.
    p.copyPasteSnapshot (20, 9);
    for (int t = 1; t <= 16; ++t)
    {
        EXPECT_FALSE (steps (t).getChildWithName ("dirsizetree10").isValid());
        EXPECT_FALSE (steps (t).getChildWithName ("ptrntree10").isValid());
    }
    EXPECT_FALSE (blocks().getChildWithName ("gridptrn10").isValid());
    for (auto& list : p.masterData.gridSeqData.patterns[9].blocks)
        EXPECT_TRUE (list.empty());
}

TEST_F (GridPasteFixture, TheEditorIsToldOnceAfterQuickPastes)
{
    fillPattern (2, 7);
    p.copyPasteSnapshot (2, 9);
    p.copyPasteSnapshot (2, 10);
    // Two quick pastes leave one 50 ms timer running rather than two notices, and firing it by
    // hand stops it.
    EXPECT_TRUE (p.isTimerRunning (Tromblet2AudioProcessor::gridPasteDoneTimerId));
    EXPECT_EQ (p.getTimerInterval (Tromblet2AudioProcessor::gridPasteDoneTimerId), 50);
    p.timerCallback (Tromblet2AudioProcessor::gridPasteDoneTimerId);
    EXPECT_FALSE (p.isTimerRunning (Tromblet2AudioProcessor::gridPasteDoneTimerId));
}

TEST_F (GridPasteFixture, APastedPatternRoundTripsThroughTheState)
{
    fillPattern (2, 7);
    p.copyPasteSnapshot (2, 9);
    juce::MemoryBlock chunk;
    // Saves the state, then loads it into a fresh processor.
    p.getStateInformation (chunk);

    Tromblet2AudioProcessor fresh;
    fresh.setStateInformation (chunk.getData(), (int) chunk.getSize());
    fresh.masterData.gridSeqData.timerCallback (1); // the load's full grid recall
    // The recalls a load would schedule are run by hand here because no message loop runs.
    fresh.masterData.recallSizeDirStates();
    const auto& pat = fresh.masterData.gridSeqData.patterns[9];
    ASSERT_EQ (pat.blocks[0].size(), 1u);
    EXPECT_EQ (pat.blocks[0][0], juce::Range<int> (4, 6));
    EXPECT_EQ (pat.trackLength[5], 7);
    EXPECT_FLOAT_EQ (pat.velocityLane[5][0], 0.5f);
}
