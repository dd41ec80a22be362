/*
 * Runs GridPanel on its own inside a StandInHub, with cell rows from the grid test kit, and checks
 * what the panel does with blocks and where it saves them. Each test fires the panel's mouse
 * handlers directly with made-up events, then reads two things: the block starts the panel holds
 * per track, and the "Y_G_n" properties it writes into the pattern nodes of the bound value tree.
 * Saves from ordinary edits wait on the panel's saveTimer. Track operations, loads and the panel's
 * destruction are expected to write the tree straight away. The hub records each track the panel
 * reports in focusCalls and supplies the current pattern index.
 */
#include "GridTestKit.h"
#include "gui/grid/GridPanel.h"

#include <gtest/gtest.h>

#include <set>

using namespace gridtestkit;

namespace
{
// Every test gets a fresh root from schemaRoot and a hub of 700 by 300 that holds a 640 by 256
// grid. The kit's cell size makes that 32 steps of 20 px and 16 tracks of 16 px, as the cell
// rectangle in the layout test shows.
class GridPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hub.setBounds (0, 0, 700, 300);
        hub.addAndMakeVisible (grid);
        // The rows are set before setBounds, so the resize has cells to lay blocks over.
        // setValueTree comes last and binds the root that the saves later fill.
        grid.setGridRectList (cellRows());
        grid.setBounds (0, 0, 640, 256);
        grid.setValueTree (root);
    }

    // Pattern indices are zero-based but node names start at 1, so pattern 5 reads "gridptrn6". A
    // missing node gives an invalid tree, which the tests use to show that nothing has been saved
    // yet.
    juce::ValueTree patternNode (int pattern) const
    {
        return root.getChildWithName (vx::stateTree::gridTreeType)
            .getChildWithName (vx::stateTree::gridPatternMainTreeType)
            .getChildWithName ("gridptrn" + juce::String (pattern + 1));
    }

    // Gives each property as "name=value" in stored order. For example, "Y_G_1=3_12_1" is one
    // block on track 3 at step 12 spanning one cell. An invalid node has no properties, so the
    // result is empty.
    std::vector<juce::String> saved (int pattern = 0) const
    {
        std::vector<juce::String> values;
        const auto node = patternNode (pattern);
        for (int i = 0; i < node.getNumProperties(); ++i)
            values.push_back (node.getPropertyName (i).toString() + "=" + node.getProperty (node.getPropertyName (i)).toString());
        return values;
    }

    // Keeps the panel's own block order without sorting. A leftward drawn span therefore reads {5,
    // 4, 3, 2}.
    std::vector<int> starts (int track) const
    {
        std::vector<int> s;
        for (const auto& b : grid.blocksOf (track))
            s.push_back (b->start);
        return s;
    }

    // Sends only the mouseDown, at the centre of the cell.
    void press (int track, int step, juce::ModifierKeys mods = vxtest::leftButton)
    {
        grid.mouseDown (vxtest::mouseEventAt (grid, cellCentre (track, step), mods));
    }

    void click (int track, int step, juce::ModifierKeys mods = vxtest::leftButton)
    {
        press (track, step, mods);
        grid.mouseUp (vxtest::mouseEventAt (grid, cellCentre (track, step), mods));
    }

    // The mouseDrag and mouseUp both carry the final position, so the release sees where the drag
    // ended.
    void drag (juce::Point<float> from, juce::Point<float> to)
    {
        grid.mouseDown (vxtest::mouseEventAt (grid, from, vxtest::leftButton));
        grid.mouseDrag (dragEvent (grid, from, to));
        grid.mouseUp (dragEvent (grid, from, to));
    }

    // Waits for the pending save itself: a fixed wait ran out on a loaded machine and left
    // nothing reported yet.
    void waitForSave()
    {
        // Messages are drained first so queued work runs, then the wait allows up to 5000 ms for
        // saveTimer to stop. A failed ASSERT_TRUE here leaves only this helper, and the test goes
        // on.
        vxtest::drainMessages();
        ASSERT_TRUE (vxtest::runMessagesUntil ([this] { return ! grid.isTimerRunning (GridPanel::saveTimer); }, 5000));
    }

    // Members are built in declaration order and destroyed in reverse. The grid therefore goes
    // before the hub and the root, so a pending save still has its tree when the grid is
    // destroyed.
    juce::ValueTree root = schemaRoot();
    StandInHub hub;
    GridPanel grid;
};
} // namespace

// The block shows at once, but the tree stays untouched until the timer fires. The last focus
// report names track 3.
TEST_F (GridPanelTest, ClickOnEmptyCellSavesOneBlockTenMsAfterRelease)
{
    click (3, 12);
    EXPECT_EQ (starts (3), std::vector<int> { 12 });
    EXPECT_FALSE (patternNode (0).isValid()) << "the save waits for its timer";

    waitForSave();
    EXPECT_EQ (saved(), std::vector<juce::String> { "Y_G_1=3_12_1" });
    ASSERT_FALSE (hub.focusCalls.empty());
    EXPECT_EQ (hub.focusCalls.back(), 3);
}

TEST_F (GridPanelTest, DrawnSpansFillCellsFromTheAnchor)
{
    // Dragging from step 5 to step 2 fills outward from the anchor, one one-cell block per step,
    // and each is saved under the next Y_G index.
    drag (cellCentre (2, 5), cellCentre (2, 2));
    EXPECT_EQ (starts (2), (std::vector<int> { 5, 4, 3, 2 }));
    waitForSave();
    EXPECT_EQ (saved(), (std::vector<juce::String> { "Y_G_1=2_5_1", "Y_G_2=2_4_1", "Y_G_3=2_3_1", "Y_G_4=2_2_1" }));

    // Across existing blocks: each covered step holds exactly one block afterwards.
    drag (cellCentre (2, 1), cellCentre (2, 6));
    // The existing blocks at steps 2 to 5 are not doubled, so the six steps 1 to 6 hold one block
    // each.
    EXPECT_EQ (starts (2), (std::vector<int> { 1, 2, 3, 4, 5, 6 }));

    // Left of the first column stretches to step 0; right of the last column keeps the span
    // it had over the last cell.
    drag (cellCentre (7, 3), { -50.0f, cellCentre (7, 3).y });
    // x = -50 lies left of the panel, so the span runs from the anchor at step 3 down to step 0.
    EXPECT_EQ (starts (7), (std::vector<int> { 3, 2, 1, 0 }));
    // The first drag reaches step 30. The second goes to x = 900, past the 640 px panel, and adds
    // no step 31.
    grid.mouseDown (vxtest::mouseEventAt (grid, cellCentre (8, 29), vxtest::leftButton));
    grid.mouseDrag (dragEvent (grid, cellCentre (8, 29), cellCentre (8, 30)));
    grid.mouseDrag (dragEvent (grid, cellCentre (8, 29), { 900.0f, cellCentre (8, 29).y }));
    grid.mouseUp (dragEvent (grid, cellCentre (8, 29), { 900.0f, cellCentre (8, 29).y }));
    EXPECT_EQ (starts (8), (std::vector<int> { 29, 30 }));
}

TEST_F (GridPanelTest, ClicksOnBlocksNeverDoubleThem)
{
    click (4, 9);
    // A second click on an existing block puts it back on its own cell, so there is still one
    // block.
    click (4, 9); // re-placed on its own cell
    EXPECT_EQ (starts (4), std::vector<int> { 9 });

    // A double-click is two clicks.
    grid.mouseDown (vxtest::mouseEventAt (grid, cellCentre (5, 1), vxtest::leftButton));
    grid.mouseUp (vxtest::mouseEventAt (grid, cellCentre (5, 1), vxtest::leftButton));
    grid.mouseDoubleClick (vxtest::mouseEventAt (grid, cellCentre (5, 1), vxtest::leftButton, 2));
    grid.mouseDown (vxtest::mouseEventAt (grid, cellCentre (5, 1), vxtest::leftButton, 2));
    grid.mouseUp (vxtest::mouseEventAt (grid, cellCentre (5, 1), vxtest::leftButton, 2));
    EXPECT_EQ (starts (5), std::vector<int> { 1 });

    // Right button: removes a block, adds nothing on an empty cell.
    click (4, 9, vxtest::rightButton);
    click (4, 10, vxtest::rightButton);
    EXPECT_TRUE (starts (4).empty());
    waitForSave();
    EXPECT_EQ (saved(), std::vector<juce::String> { "Y_G_1=5_1_1" });
}

TEST_F (GridPanelTest, MovingSnapsToCellsAndReplacesTheTarget)
{
    click (1, 3);
    click (1, 8);
    // Drag the block at step 3 by about five cells: it lands on step 8, which keeps one block.
    const auto from = cellCentre (1, 3);
    grid.mouseDown (vxtest::mouseEventAt (grid, from, vxtest::leftButton));
    // The offset is five cells plus 3 px across and 2 px down, so the pointer ends 3 px right of
    // step 8's centre on the same row. The moved block replaces the block already at step 8.
    grid.mouseDrag (dragEvent (grid, from, from + juce::Point<float> (5.0f * cellW + 3.0f, 2.0f)));
    grid.mouseUp (dragEvent (grid, from, from + juce::Point<float> (5.0f * cellW + 3.0f, 2.0f)));
    EXPECT_EQ (starts (1), std::vector<int> { 8 });

    // Onto another track.
    grid.mouseDown (vxtest::mouseEventAt (grid, cellCentre (1, 8), vxtest::leftButton));
    grid.mouseDrag (dragEvent (grid, cellCentre (1, 8), cellCentre (6, 10)));
    grid.mouseUp (dragEvent (grid, cellCentre (1, 8), cellCentre (6, 10)));
    EXPECT_TRUE (starts (1).empty());
    EXPECT_EQ (starts (6), std::vector<int> { 10 });
    EXPECT_EQ (grid.getCurTrk(), 6);
}

TEST_F (GridPanelTest, MoveTakesThePressedBlockNotTheLastHovered)
{
    click (2, 4);
    click (9, 20);
    // The pointer last passed over the block of track 9 (its hit test names it) ...
    auto* hovered = grid.blocksOf (9).front().get();
    // The hit test marks track 9's block as the last one hovered. The press that follows must
    // still move the block under it, taking track 2 from step 4 to step 6 and leaving track 9 at
    // step 20.
    hovered->hitTest (1, 1);
    // ... then the press lands on the block of track 2, for instance on its 1-unit margin.
    const auto from = cellCentre (2, 4);
    grid.mouseDown (vxtest::mouseEventAt (grid, from, vxtest::leftButton));
    grid.mouseDrag (dragEvent (grid, from, cellCentre (2, 6)));
    grid.mouseUp (dragEvent (grid, from, cellCentre (2, 6)));

    EXPECT_EQ (starts (2), std::vector<int> { 6 });
    EXPECT_EQ (starts (9), std::vector<int> { 20 });
}

TEST_F (GridPanelTest, PressBesideTheRowsChangesNoBlock)
{
    click (0, 0);
    // y = 600 lies below the 256 px grid. The press leaves the step-0 block of track 0 as it is
    // and sets the current track to -1.
    grid.mouseDown (vxtest::mouseEventAt (grid, { 5.0f, 600.0f }, vxtest::leftButton));
    grid.mouseUp (vxtest::mouseEventAt (grid, { 5.0f, 600.0f }, vxtest::leftButton));
    EXPECT_EQ (grid.getCurTrk(), -1);
    EXPECT_EQ (starts (0), std::vector<int> { 0 });
    waitForSave();
    ASSERT_FALSE (hub.focusCalls.empty());
    EXPECT_EQ (hub.focusCalls.back(), -1) << "a press beside the rows reports track -1";
}

TEST_F (GridPanelTest, TrackOperations)
{
    // Each case gives the mode and last step passed to trigRndRst, plus track 5's block starts
    // before and after the operation.
    struct Case
    {
        const char* name;
        int mode, lastStep;
        std::vector<int> before, after;
    };
    // The nudge cases wrap modulo lastStep + 1. With 15, step 20 goes to 21 % 16 = 5. With 7,
    // steps 7 and 15 both land on 0, and only one block is kept.
    const Case cases[] = {
        { "> wraps at the last step", GridPanel::opNudgeRight, 15, { 15, 20 }, { 0, 5 } },
        { "< wraps to the last step", GridPanel::opNudgeLeft, 15, { 0, 3 }, { 15, 2 } },
        { "> onto a taken step drops the later block", GridPanel::opNudgeRight, 7, { 7, 15 }, { 0 } },
        { "reset clears", GridPanel::opReset, 15, { 1, 2, 3 }, {} },
        { "a negative last step nudges within step 0", GridPanel::opNudgeRight, -1, { 4 }, { 0 } },
        { "an unknown mode changes nothing", 9, 15, { 2, 5 }, { 2, 5 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A reset with last step 31 clears track 5 between cases.
        grid.trigRndRst (GridPanel::opReset, 31, 5);
        for (int s : c.before)
            click (5, s);
        // Clearing the list here means the check below sees only the operation's own report, one
        // call for track 5.
        hub.focusCalls.clear();
        grid.trigRndRst (c.mode, c.lastStep, 5);
        EXPECT_EQ (starts (5), c.after);
        // Saved at once, without the timer.
        EXPECT_EQ ((int) patternNode (0).getNumProperties(), (int) c.after.size());
        EXPECT_EQ (hub.focusCalls, std::vector<int> { 5 });
    }
}

TEST_F (GridPanelTest, RandomiseStaysWithinTheStepCount)
{
    // A last step of -3 is bounded as 0, per the jmax below. Every randomised step must then be 0.
    for (int lastStep : { 7, -3 })
    {
        SCOPED_TRACE (lastStep);
        std::set<int> seen;
        for (int round = 0; round < 20; ++round)
        {
            // The click at step 31 puts a block past last step 7 before each round, and
            // randomising must still keep every result within range.
            click (11, 31);
            grid.trigRndRst (GridPanel::opRandomize, lastStep, 11);
            const auto s = starts (11);
            // Each result must be sorted and free of duplicates.
            EXPECT_TRUE (std::is_sorted (s.begin(), s.end()));
            EXPECT_EQ (std::set<int> (s.begin(), s.end()).size(), s.size());
            seen.insert (s.begin(), s.end());
        }
        ASSERT_FALSE (seen.empty());
        EXPECT_GE (*seen.begin(), 0);
        EXPECT_LE (*seen.rbegin(), juce::jmax (lastStep, 0));
    }
}

TEST_F (GridPanelTest, LoadingValidatesValuesAsTheGridEngineReadsThem)
{
    struct Case
    {
        const char* value;
        std::vector<juce::String> savedBack;
    };
    // "3_4_2" splits into one-cell blocks at steps 4 and 5, and "3_30_5" keeps steps 30 and 31.
    // Other values are dropped: a wrong field count, track 16 or -1 outside the 16 rows, step 32,
    // or a span of zero or less.
    const Case cases[] = {
        { "3_4_2", { "Y_G_1=3_4_1", "Y_G_2=3_5_1" } },
        { "3_30_5", { "Y_G_1=3_30_1", "Y_G_2=3_31_1" } }, // cut to the 32 cells
        { "3_4", {} },
        { "3_4_1_0", {} },
        { "16_0_1", {} }, // no such track
        { "-1_2_1", {} },
        { "3_32_1", {} }, // beyond the last step
        { "3_4_0", {} },
        { "3_4_-2", {} }, // the engine reads an empty span
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        auto node = root.getChildWithName (vx::stateTree::gridTreeType)
                        .getChildWithName (vx::stateTree::gridPatternMainTreeType)
                        .getOrCreateChildWithName ("gridptrn1", nullptr);
        // Clearing the node first leaves "Y_G_1" as the only value loaded.
        node.removeAllProperties (nullptr);
        node.setProperty ("Y_G_1", c.value, nullptr);
        // After the load and updateGridData, saved() shows which blocks the load accepted, with no
        // timer to wait for.
        grid.loadGridStateFromTree();
        grid.updateGridData();
        EXPECT_EQ (saved(), c.savedBack);
    }

    // A second value for an occupied cell adds nothing.
    auto node = patternNode (0);
    // Two properties name the same cell, and only one block comes from them.
    node.setProperty ("Y_G_1", "3_4_1", nullptr);
    node.setProperty ("any", "3_4_1", nullptr);
    grid.loadGridStateFromTree();
    EXPECT_EQ (starts (3), std::vector<int> { 4 });
}

TEST_F (GridPanelTest, PendingSaveGoesToItsOwnPattern)
{
    click (3, 12);
    // The hub switches to pattern 6 within the 10 ms and reloads at once.
    hub.pattern = 5;
    grid.loadGridStateFromTree();
    EXPECT_EQ (saved (0), std::vector<juce::String> { "Y_G_1=3_12_1" });
    EXPECT_FALSE (patternNode (5).isValid());
    EXPECT_TRUE (starts (3).empty());
    EXPECT_EQ (grid.getShownPattern(), 5);

    // Edits now belong to pattern 6, even when the hub moved on before the timer fired.
    click (0, 1);
    hub.pattern = 7;
    waitForSave();
    EXPECT_EQ (saved (5), std::vector<juce::String> { "Y_G_1=0_1_1" });
    EXPECT_FALSE (patternNode (7).isValid());
}

TEST_F (GridPanelTest, StateLoadedWithinTheSaveDelayKeepsItsOwnBlocks)
{
    // Builds a separate schema root that holds one block on track 5 at step 7.
    auto loadedState = [] {
        auto s = schemaRoot();
        s.getChildWithName (vx::stateTree::gridTreeType)
            .getChildWithName (vx::stateTree::gridPatternMainTreeType)
            .getOrCreateChildWithName ("gridptrn1", nullptr)
            .setProperty ("Y_G_1", "5_7_1", nullptr);
        return s;
    };
    auto blocksIn = [] (const juce::ValueTree& r) {
        return r.getChildWithName (vx::stateTree::gridTreeType)
            .getChildWithName (vx::stateTree::gridPatternMainTreeType)
            .getChildWithName ("gridptrn1")["Y_G_1"].toString();
    };

    for (const bool copiedIntoLiveTree : { false, true })
    {
        SCOPED_TRACE (copiedIntoLiveTree ? "load copied into the live tree" : "load brings a new tree");
        GridPanel g;
        g.setGridRectList (cellRows());
        g.setBounds (0, 0, 640, 256);
        auto live = schemaRoot();
        g.setValueTree (live);
        // Captured before the rebind, so it keeps the pattern node the edit was made in. The
        // pending edit is expected there and not in the bound tree.
        const auto editedPatterns = live.getChildWithName (vx::stateTree::gridTreeType)
                                        .getChildWithName (vx::stateTree::gridPatternMainTreeType);

        g.mouseDown (vxtest::mouseEventAt (g, cellCentre (3, 12), vxtest::leftButton));
        g.mouseUp (vxtest::mouseEventAt (g, cellCentre (3, 12), vxtest::leftButton));
        // The rebind below must happen while this save is still pending.
        ASSERT_TRUE (g.isTimerRunning (GridPanel::saveTimer));

        // Within the 10 ms: the processor's load copies the state into its live tree and the
        // editor rebinds to that same root; a host may also hand over a tree of its own.
        auto bound = live;
        if (copiedIntoLiveTree)
            live.copyPropertiesAndChildrenFrom (loadedState(), nullptr);
        else
            bound = loadedState();
        g.setValueTree (bound);

        EXPECT_EQ (blocksIn (bound), "5_7_1");
        EXPECT_EQ (editedPatterns.getChildWithName ("gridptrn1")["Y_G_1"].toString(), "3_12_1")
            << "the edit went to the tree it was made in";
        EXPECT_TRUE (g.blocksOf (3).empty());
        EXPECT_EQ (g.blocksOf (5).size(), 1u);
        EXPECT_TRUE (g.blocksOf (5).size() == 1 && g.blocksOf (5).front()->start == 7);
        // Running messages for 40 ms covers the save delay, so a late save would have overwritten
        // the loaded "5_7_1" by now.
        vxtest::runMessages (40);
        EXPECT_EQ (blocksIn (bound), "5_7_1") << "no save is left to overwrite it later";
    }
}

TEST_F (GridPanelTest, PendingSaveIsWrittenWhenTheGridGoes)
{
    // This panel has no hub and is bound to the fixture root. Destroying it with the save still
    // pending must write the block right away.
    auto doomed = std::make_unique<GridPanel>();
    doomed->setGridRectList (cellRows());
    doomed->setBounds (0, 0, 640, 256);
    doomed->setValueTree (root);
    doomed->mouseDown (vxtest::mouseEventAt (*doomed, cellCentre (2, 2), vxtest::leftButton));
    doomed->mouseUp (vxtest::mouseEventAt (*doomed, cellCentre (2, 2), vxtest::leftButton));
    doomed.reset();
    EXPECT_EQ (saved(), std::vector<juce::String> { "Y_G_1=2_2_1" });
}

TEST_F (GridPanelTest, BindingCreatesMissingGridNodesInTheLiveTree)
{
    for (bool withGridTree : { false, true })
    {
        SCOPED_TRACE (withGridTree);
        // A master tree with no grid node, or with an empty one, must gain the pattern nodes once
        // the click's data is written.
        juce::ValueTree bare (vx::stateTree::masterTreeType);
        if (withGridTree)
            bare.appendChild (juce::ValueTree (vx::stateTree::gridTreeType), nullptr);
        GridPanel g;
        g.setGridRectList (cellRows());
        g.setBounds (0, 0, 640, 256);
        g.setValueTree (bare);
        g.mouseDown (vxtest::mouseEventAt (g, cellCentre (1, 1), vxtest::leftButton));
        g.mouseUp (vxtest::mouseEventAt (g, cellCentre (1, 1), vxtest::leftButton));
        g.updateGridData();
        const auto node = bare.getChildWithName (vx::stateTree::gridTreeType)
                              .getChildWithName (vx::stateTree::gridPatternMainTreeType)
                              .getChildWithName ("gridptrn1");
        EXPECT_EQ (node.getProperty ("Y_G_1").toString(), "1_1_1");
    }
}

TEST_F (GridPanelTest, LayoutFillsCellsAndNewBlocksAreInset)
{
    click (2, 3);
    // Track 2 at step 3 covers x 3 × 20 = 60 and y 2 × 16 = 32. A new block is inset 1 px on each
    // side, giving (61, 33, 18, 14).
    const auto cell = juce::Rectangle<int> (60, 32, 20, 16);
    EXPECT_EQ (grid.blocksOf (2).front()->getBounds(), cell.reduced (1));
    grid.setBounds (0, 0, 641, 256); // any resize lays the blocks over their whole cells
    EXPECT_EQ (grid.blocksOf (2).front()->getBounds(), cell);

    // Rows handed over in the hub's coordinates are moved to the panel's origin.
    GridPanel g;
    // The rows are offset by (100, 40) and the panel sits at the same point, so the first cell
    // moves to the origin. y 17 falls in track 1 (16 to 32). x 45 falls in step 2 (40 to 60). y
    // 300 lies past 16 × 16 = 256, so the track is -1.
    g.setGridRectList (cellRows ({ 100.0f, 40.0f }));
    g.setBounds (100, 40, 640, 256);
    EXPECT_EQ (g.gridRectList[0].getRectangle (0), juce::Rectangle<float> (0.0f, 0.0f, cellW, cellH));
    EXPECT_EQ (g.findTrkFromMousePos ({ 5, 17 }), 1);
    EXPECT_EQ (g.findStepFromMousePos ({ 45, 17 }, 1), 2);
    EXPECT_EQ (g.findTrkFromMousePos ({ 5, 300 }), -1);
}

TEST_F (GridPanelTest, PointerOverABlockShowsTheMoveCursor)
{
    click (2, 3);
    const juce::MouseCursor move (juce::MouseCursor::UpDownLeftRightResizeCursor), arrow (juce::MouseCursor::NormalCursor);
    // The hit test marks the block as hovered. The move cursor then appears only over its cell,
    // and mouseExit restores the arrow even over the block.
    grid.blocksOf (2).front()->hitTest (2, 2);
    grid.mouseMove (vxtest::mouseEventAt (grid, cellCentre (2, 3)));
    EXPECT_EQ (grid.getMouseCursor(), move);
    grid.mouseMove (vxtest::mouseEventAt (grid, cellCentre (2, 9)));
    EXPECT_EQ (grid.getMouseCursor(), arrow);
    grid.mouseMove (vxtest::mouseEventAt (grid, cellCentre (2, 3)));
    grid.mouseExit (vxtest::mouseEventAt (grid, cellCentre (2, 3)));
    EXPECT_EQ (grid.getMouseCursor(), arrow);
}
