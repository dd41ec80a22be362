/*
 * Tests the grid sequencer's pattern model. A block text of three underscore-separated integers
 * becomes one block range on a track. Recall rebuilds the blocks and per-step lanes of every
 * pattern from the value tree. The dispatcher writes into the current pattern, which comes from
 * the active bank and that bank's stored pattern. A block added to the tree is read back only
 * after a short timer has run.
 */
#include "ModelFingerprint.h"
#include "ModelTestSupport.h"

TEST (GridSeqDataTests, BlockTextsWithThreeTokensAddABlock)
{
    struct Case { const char* text; int track; int start; int end; };
    // The third number is a length: "3_4_2" gives 4..6 on track 3. In "3_10_-4" the negative
    // length leaves an empty range at 10, because juce::Range never ends before its start.
    // "15_31_1" shows the highest track index is accepted.
    const Case good[] = { { "3_4_2", 3, 4, 6 }, { "3_10_-4", 3, 10, 10 }, { "0_0_4", 0, 0, 4 }, { "15_31_1", 15, 31, 32 } };
    for (const auto& c : good)
    {
        GridPatternData p;
        GridSeqData::parseBlockText (c.text, p);
        ASSERT_EQ (p.blocks[(size_t) c.track].size(), 1u) << c.text;
        EXPECT_EQ (p.blocks[(size_t) c.track][0], juce::Range<int> (c.start, c.end)) << c.text;
    }
    // Each text has too few or too many tokens, is empty or non-numeric, or names a track outside
    // 0..15. Every track must stay empty.
    for (auto* bad : { "3_4", "3_4_2_1", "", "16_0_4", "-1_0_4", "99999_0_1", "abc" })
    {
        GridPatternData p;
        GridSeqData::parseBlockText (bad, p);
        for (auto& b : p.blocks)
            EXPECT_TRUE (b.empty()) << bad;
    }
}

TEST_F (ModelFixture, GridRecallReadsBlocksAndLanesOfEveryPattern)
{
    attach();
    // With the listener detached, the tree edits below trigger nothing. Only the explicit recall
    // reads them.
    root.removeListener (md.get());
    auto main = gridTree().getChildWithName ("gridptrnmaintree");
    // Tree names count from 1: "gridptrn7" recalls into patterns[6].
    juce::ValueTree c7 ("gridptrn7");
    c7.setProperty ("Y_G_1", "3_4_2", nullptr);
    c7.setProperty ("Y_G_2", "3_10_-4", nullptr);
    // The out-of-range track text is dropped, so track 3 ends with exactly the two blocks above.
    c7.setProperty ("Y_G_3", "40_1_1", nullptr);
    main.appendChild (c7, nullptr);

    juce::ValueTree pt ("ptrntree7");
    pt.setProperty ("Y_M_B_13", 0.5, nullptr);
    pt.setProperty ("Y_X_B_13", 3, nullptr); // stored one above the shape index
    pt.setProperty ("Y_Z_B_12", 1, nullptr);
    // A ptrntree under child 1 of the step tree fills lane row 1 of the same pattern: Y_M_B_13
    // lands in velocityLane[1][3].
    gridTree().getChildWithName ("gridsteptree").getChild (1).appendChild (pt, nullptr);

    // Pattern 4 is pre-seeded with a block and the flag is cleared. This shows recall empties
    // blocks the tree no longer holds and raises patternDataChanged.
    md->gridSeqData.patterns[4].blocks[0].push_back ({ 1, 2 });
    md->gridSeqData.patternDataChanged = false;
    md->gridSeqData.recallAllPatternData();

    const auto& p6 = md->gridSeqData.patterns[6];
    ASSERT_EQ (p6.blocks[3].size(), 2u);
    EXPECT_EQ (p6.blocks[3][0], juce::Range<int> (4, 6));
    EXPECT_EQ (p6.blocks[3][1], juce::Range<int> (10, 10));
    EXPECT_FLOAT_EQ (p6.velocityLane[1][3], 0.5f);
    EXPECT_EQ (p6.stepShape[1][3], 2);
    EXPECT_EQ (p6.stepShape[1][2], 0);
    EXPECT_TRUE (p6.stepLaneOn[1][2]);
    EXPECT_EQ (p6.stepReverseOn[1][3], 0);
    EXPECT_FLOAT_EQ (p6.startPosLane[1][0], 0.0f);          // missing in the tree: the tree default
    EXPECT_FLOAT_EQ (md->gridSeqData.patterns[5].startPosLane[1][0], 0.5f);  // no "ptrntree": unchanged
    EXPECT_TRUE (md->gridSeqData.patterns[4].blocks[0].empty());
    EXPECT_TRUE (md->gridSeqData.patternDataChanged.load());
}

TEST_F (ModelFixture, GridDispatcherWritesTheCurrentPattern)
{
    attach();
    auto& g = md->gridSeqData;
    g.bankPatterns[2] = 3;
    md->setParamVal ("Y_k", 2.0f);
    // With bank 2 holding stored pattern 3, the index fits bank × 8 + pattern: 2 × 8 + 3 = 19.
    EXPECT_EQ (g.curPattern, 19);

    md->setParamVal ("Y_N_C_12", 0.5f);
    EXPECT_FLOAT_EQ (g.patterns[19].chanceLane[2][2], 0.5f);
    md->setParamVal ("Y_N_C_50", 0.25f);
    EXPECT_FLOAT_EQ (g.patterns[19].chanceLane[2][31], 0.25f);
    md->setParamVal ("Y_N_C_05", 0.75f);
    EXPECT_FLOAT_EQ (g.patterns[19].chanceLane[2][0], 0.75f);
    md->setParamVal ("Y_X_A_10", 0.0f);
    EXPECT_EQ (g.patterns[19].stepShape[0][0], -1);
    // Chain slot 2: the stored chain pattern is one below the value given (5 becomes 4), while
    // repeats are kept as given.
    md->setParamVal ("Y_s12", 5.0f);
    md->setParamVal ("Y_t12", 3.0f);
    EXPECT_EQ (g.chainPatterns[2], 4);
    EXPECT_EQ (g.chainRepeats[2], 3);
    g.patternDataChanged = false;
    // Y_i stores nothing checked here; it only raises the change flag.
    md->setParamVal ("Y_i", 0.0f);
    EXPECT_TRUE (g.patternDataChanged.load());

    // A block change re-reads the blocks of the current pattern 5 ms later.
    juce::ValueTree c20 ("gridptrn20");
    c20.setProperty ("Y_G_1", "1_2_3", nullptr);
    gridTree().getChildWithName ("gridptrnmaintree").appendChild (c20, nullptr);
    // Still empty before pumping: the listener defers the re-read rather than doing it at once.
    EXPECT_TRUE (g.patterns[19].blocks[1].empty());
    // Forty pumps give the 5 ms timer time to fire and re-read "gridptrn20" into patterns[19].
    pumpMessages (40);
    ASSERT_EQ (g.patterns[19].blocks[1].size(), 1u);
    EXPECT_EQ (g.patterns[19].blocks[1][0], juce::Range<int> (2, 5));
}
