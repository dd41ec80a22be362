/*
 * Tests the grid's light layer GridLedPanel and its background GridBgPanel. The light tests store
 * per-track running steps in the model's gridSeqData, raise the playPositionChanged flag, run the
 * poll timer's callback and compare the bounds of the resulting lit-cell path. The helpers give a
 * lit cell's rectangle and a set of sixteen tracks all at -1, the "no running step" case. The
 * background test renders the panel and samples pixel colours at cell centres and cell edges.
 */
#include "GridTestKit.h"
#include "engine/GridTestSupport.h"
#include "gui/grid/GridBgPanel.h"
#include "support/CountingAllocator.h"
#include "support/ModelKit.h"

#include <gtest/gtest.h>

using namespace gridtestkit;

namespace
{
juce::Rectangle<float> litCell (int track, int step)
{
    // A lit cell is inset by 1 on every side of its grid cell: step 5 on track 2 starts at x = 5 *
    // cellW + 1 and is cellW - 2 wide.
    return { (float) step * cellW + 1.0f, (float) track * cellH + 1.0f, cellW - 2.0f, cellH - 2.0f };
}

void setSteps (MasterData& md, std::array<int, 16> steps)
{
    for (size_t t = 0; t < steps.size(); ++t)
        md.gridSeqData.trackPosition[t].store (steps[t]);
    // The flag is raised after the positions so the next poll treats them as new; a poll that
    // draws them clears it again.
    md.gridSeqData.playPositionChanged.store (true);
}

std::array<int, 16> idle()
{
    std::array<int, 16> a;
    a.fill (-1);
    return a;
}
} // namespace

TEST (GridLedPanel, PollLightsTheRunningCells)
{
    struct Case
    {
        const char* name;
        std::array<int, 16> steps;
        std::vector<juce::Rectangle<float>> lit;
    };
    auto s40 = idle();
    // Step 40 lies past the last of 32 columns, so track 4's light is clamped to step 31.
    s40[4] = 40;
    auto s5 = idle();
    s5[2] = 5;
    const Case cases[] = {
        { "no running step", idle(), {} },
        { "a step beyond the grid lights the last cell", s40, { litCell (4, 31) } },
        { "one track, one cell", s5, { litCell (2, 5) } },
    };

    vxtest::BareModel bare;
    GridLedPanel leds (bare.model);
    leds.setBounds (100, 50, 640, 256);
    // The rows are placed at the panel's position (100, 50) while the expected cells start at 0,
    // so the light path is in panel-local coordinates.
    leds.setRectList ({ 100.0f, 50.0f, 640.0f, 256.0f }, cellRows ({ 100.0f, 50.0f }));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setSteps (bare.model, c.steps);
        leds.timerCallback (GridLedPanel::pollTimer);
        // A poll that draws clears the flag.
        EXPECT_FALSE (bare.model.gridSeqData.playPositionChanged.load());
        juce::Path expected;
        for (const auto& r : c.lit)
            expected.addRectangle (r);
        EXPECT_EQ (leds.ledPath.getPath().getBounds(), expected.getBounds());
        // Bounds alone cannot tell an empty path from one at the origin, so emptiness is checked
        // as well.
        EXPECT_EQ (leds.ledPath.getPath().isEmpty(), c.lit.empty());
    }
}

TEST (GridLedPanel, IncompleteRowsLeaveTheFlagSet)
{
    vxtest::BareModel bare;
    GridLedPanel leds (bare.model);
    auto rows = cellRows();
    // Row 0 is cut down to one cell instead of 32, so the poll cannot draw and must leave the flag
    // set for a later poll.
    rows[0].clear();
    rows[0].add ({ 0.0f, 0.0f, cellW, cellH });
    leds.setRectList ({}, rows);
    auto steps = idle();
    steps[0] = 0;
    setSteps (bare.model, steps);
    leds.timerCallback (GridLedPanel::pollTimer);
    EXPECT_TRUE (bare.model.gridSeqData.playPositionChanged.load());
    EXPECT_TRUE (leds.ledPath.getPath().isEmpty());
}

TEST (GridLedPanel, PollRunsOnlyWhileShowing)
{
    vxtest::ignoreHarmlessXErrors();
    vxtest::BareModel bare;
    juce::Component window;
    window.setBounds (0, 0, 700, 300);
    auto leds = std::make_unique<GridLedPanel> (bare.model);
    window.addAndMakeVisible (*leds);
    leds->setBounds (0, 0, 640, 256);
    leds->setRectList ({}, cellRows());
    window.addToDesktop (0);
    window.setVisible (true);

    // Pumping 650 ms of messages lets the shown panel start its poll timer.
    vxtest::runMessages (650);
    EXPECT_TRUE (leds->isTimerRunning (GridLedPanel::pollTimer));
    auto steps = idle();
    steps[3] = 7;
    setSteps (bare.model, steps);
    vxtest::runMessages (120);
    // The running timer, not a direct callback, drew track 3's step 7 within 120 ms.
    EXPECT_EQ (leds->ledPath.getPath().getBounds(), litCell (3, 7));

    window.setVisible (false);
    vxtest::runMessages (650);
    EXPECT_FALSE (leds->isTimerRunning (GridLedPanel::pollTimer));
    // Hiding the panel also clears its lights.
    EXPECT_TRUE (leds->ledPath.getPath().isEmpty());

    window.setVisible (true);
    vxtest::runMessages (650);
    EXPECT_TRUE (leds->isTimerRunning (GridLedPanel::pollTimer));
    window.removeFromDesktop();
}

TEST (GridLedPanel, GridEnginePublishesRunningStepsWithoutAllocating)
{
    gridtest::GridRig rig;
    rig.setBlocks (0, { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 } });
    rig.block(); // first block settles the engine's own buffers

    // Allocations are counted only over the twenty blocks after the first one.
    countAllocations = true;
    allocationCount = 0;
    for (int i = 0; i < 20; ++i)
        rig.block();
    countAllocations = false;
    EXPECT_EQ (allocationCount.load(), 0);

    GridLedPanel leds (rig.md);
    leds.setRectList ({}, cellRows());
    rig.md.gridSeqData.playPositionChanged.store (true);
    leds.timerCallback (GridLedPanel::pollTimer);
    ASSERT_GE (rig.md.gridSeqData.trackPosition[0].load(), 0) << "the engine publishes track 0's step";
    // Expected cells are built from what the engine actually published, clamped to step 31 like
    // the poll.
    juce::Rectangle<float> expected;
    for (int t = 0; t < 16; ++t)
        if (const int step = rig.md.gridSeqData.trackPosition[(size_t) t].load(); step >= 0)
            expected = expected.isEmpty() ? litCell (t, juce::jmin (step, 31)) : expected.getUnion (litCell (t, juce::jmin (step, 31)));
    EXPECT_EQ (leds.ledPath.getPath().getBounds(), expected);
}

TEST (GridBgPanel, CellsAlternateInGroupsOfFourAndAreInset)
{
    GridBgPanel bg;
    bg.setBounds (30, 10, 640, 256);
    bg.drawGridBg ({ 30.0f, 10.0f, 640.0f, 256.0f }, cellRows ({ 30.0f, 10.0f }));
    const auto image = bg.createComponentSnapshot (bg.getLocalBounds(), true, 1.0f);

    struct Probe
    {
        int step, track;
        juce::uint32 argb;
    };
    // Steps 0 to 3 and 8 to 11 take the darker shade and 4 to 7 and 28 to 31 the lighter: the
    // shade flips every four steps on every track probed.
    const Probe probes[] = { { 0, 0, 0xff1d1d1d }, { 3, 5, 0xff1d1d1d }, { 4, 0, 0xff252525 }, { 7, 15, 0xff252525 },
                             { 8, 2, 0xff1d1d1d }, { 28, 9, 0xff252525 } };
    for (const auto& p : probes)
    {
        SCOPED_TRACE (juce::String (p.track) + "/" + juce::String (p.step));
        const auto centre = cellCentre (p.track, p.step).toInt();
        EXPECT_EQ (image.getPixelAt (centre.x, centre.y).getARGB(), p.argb);
        // The cell's outermost unit shows the background, not the cell's shade.
        const int edgeX = (int) ((float) p.step * cellW);
        EXPECT_NE (image.getPixelAt (edgeX, centre.y).getARGB(), p.argb);
    }
    // The background is composed of three child components.
    EXPECT_EQ (bg.bgComposite.getNumChildComponents(), 3);
}
