// The slice lane's unit: layout on the step pitch, binding defaults, step size, playhead, the
// lane menu's shift and clear, and the step-length overlay.
#include "SliceLaneTestKit.h"
#include "support/MessagePump.h"
#include "support/XErrors.h"

using namespace slicetest;

namespace
{
using R = juce::Rectangle<int>;

// The bounds the unit's layout should produce at one unit size, in the unit's own coordinates.
struct UnitLayoutCase
{
    int width, height;
    int firstCellX; // cell s sits at firstCellX + 58 s, 57 wide
    R menu, number, direction, divide, stepSize, mute, solo;
};

// At 1042 wide cell 15 sits at 112 + 58 × 15 = 982 and ends at 1039, inside the unit. At 1034 the
// cells start at 104 and the selectors narrow from 23 to 20. At 900 every control collapses to
// zero width and cell 15 runs to 4 + 870 + 57 = 931.
const UnitLayoutCase unitLayouts[] = {
    // The unit in the step-mode view at the design size (the lane is 1042 x 50).
    { 1042, 46, 112, { 4, 25, 17, 17 }, { 4, 4, 17, 19 }, { 27, 6, 23, 15 }, { 54, 6, 23, 15 }, { 81, 6, 24, 15 }, { 54, 27, 23, 15 },
      { 81, 27, 23, 15 } },
    { 1034, 46, 104, { 4, 25, 17, 17 }, { 4, 4, 17, 19 }, { 27, 6, 20, 15 }, { 51, 6, 20, 15 }, { 75, 6, 22, 15 }, { 51, 27, 20, 15 },
      { 75, 27, 20, 15 } },
    // Taller: the unit box and bands grow with the height.
    { 1042, 80, 112, { 4, 59, 17, 17 }, { 4, 4, 17, 53 }, { 27, 6, 23, 33 }, { 54, 6, 23, 33 }, { 81, 6, 24, 33 }, { 54, 45, 23, 31 },
      { 81, 45, 23, 31 } },
    // Narrower than the strip: no room for the controls, the cells start at 4 and run past the edge.
    { 900, 46, 4, { 4, 42, 0, 0 }, { 4, 4, 0, 36 }, { 7, 6, 0, 15 }, { 7, 6, 0, 15 }, { 7, 6, 0, 15 }, { 7, 27, 0, 15 },
      { 7, 27, 0, 15 } },
};
} // namespace

TEST (SliceLaneUnit, LayoutPutsCellsOnTheStepPitchAndControlsInTheUnitBox)
{
    LaneKit kit;
    auto& unit = kit.lane.unit;
    EXPECT_EQ (unit.getBounds(), R (0, 2, 1042, 46)) << "the holder keeps 2 units above and below";

    for (const auto& c : unitLayouts)
    {
        // The unit is resized directly, not through the lane, and lays out its cells and controls
        // again from the new size.
        unit.setSize (c.width, c.height);
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        for (int s = 0; s < 16; ++s)
            EXPECT_EQ (kit.cell (s).getBounds(), R (c.firstCellX + 58 * s, 0, 57, c.height)) << "cell " << s;
        // A step rectangle starts one unit left of its cell and is 58 wide, the full pitch, so the
        // steps tile with no gaps: step 15 at 1042 wide is 981..1039.
        EXPECT_EQ (unit.stepRects[15], R (c.firstCellX - 1 + 58 * 15, 0, 58, c.height));
        EXPECT_EQ (unit.menuButton.getBounds(), c.menu);
        EXPECT_EQ (unit.trkNumberArea, c.number);
        EXPECT_EQ (unit.dirMenu.getBounds(), c.direction);
        EXPECT_EQ (unit.clockDivMenu.getBounds(), c.divide);
        EXPECT_EQ (unit.stepSizeSlider.getBounds(), c.stepSize);
        EXPECT_EQ (unit.muteButton.getBounds(), c.mute);
        EXPECT_EQ (unit.soloButton.getBounds(), c.solo);
        // Half the unit height: 23 at a height of 46, 40 at 80.
        EXPECT_EQ (unit.overlayHitY, c.height / 2);
        EXPECT_TRUE (unit.editButton.getBounds().isEmpty()) << "the edit toggle is never laid out";
    }

    // At zero height nothing is laid out: no cell or step rectangles, cell 0 left at (1, 0) with
    // no size, and the hit line at 0.
    unit.setSize (1042, 0);
    EXPECT_TRUE (unit.cellRects.isEmpty());
    EXPECT_TRUE (unit.stepRects.isEmpty());
    EXPECT_EQ (kit.cell (0).getBounds(), R (1, 0, 0, 0));
    EXPECT_EQ (unit.overlayHitY, 0);
}

// At 57 wide the parts keep a 2-unit margin: wave area 53 × 29, then a 2-high LED at y 32, and the
// buttons from y 34 to the bottom at 46. The preview button ends at 40 + 15 = 55, two units inside
// the edge.
TEST (SliceLaneUnit, CellPartsAtTheDesignSize)
{
    LaneKit kit;
    auto& cell = kit.cell (4);
    ASSERT_EQ (cell.getWidth(), 57);
    EXPECT_EQ (cell.waveArea, juce::Rectangle<float> (2.0f, 2.0f, 53.0f, 29.0f));
    EXPECT_EQ (cell.led.getBounds(), R (2, 32, 53, 2));
    EXPECT_EQ (cell.onOffButton.getBounds(), R (2, 34, 35, 12));
    EXPECT_EQ (cell.previewButton.getBounds(), R (40, 34, 15, 12));
}

TEST (SliceLaneUnit, AFreshTreeGainsItsDefaultsAndStepSizeEnablesTheCells)
{
    LaneKit kit;
    auto& unit = kit.lane.unit;
    // The stored step size is the index of the last step in use, so 15 is shown as "16" on the
    // slider.
    EXPECT_EQ ((int) kit.steps["B_C_A_Q_c"], 15);
    EXPECT_EQ ((int) kit.steps["B_C_A_Q_d"], 1);
    EXPECT_EQ ((int) kit.steps["B_C_A_Q_e"], 1);
    // 0 matches the edit toggle being off; the number-box test sees 1 once it is on.
    EXPECT_EQ ((int) kit.steps["B_H_A_w"], 0);
    EXPECT_EQ (unit.dirMenu.getText(), ">");
    EXPECT_EQ (unit.clockDivMenu.getText(), "1/1");
    EXPECT_EQ (unit.stepSizeSlider.getTextFromValue (unit.stepSizeSlider.getValue()), "16");
    // Each step's on/off flag sits under a key ending in 10 plus the step, and all of them start
    // at 1.
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ ((int) kit.steps["B_C_A_S_a" + juce::String (10 + s)], 1) << "step on/off of " << s;

    // A value of v enables steps 0..v, so 6 enables seven cells and 0 enables only the first.
    const struct { double size; int lastEnabled; } cases[] = { { 0.0, 0 }, { 6.0, 6 }, { 15.0, 15 } };
    for (const auto& c : cases)
    {
        // Sent synchronously, so the cells are enabled or disabled before the checks.
        unit.stepSizeSlider.setValue (c.size, juce::sendNotificationSync);
        for (int s = 0; s < 16; ++s)
            EXPECT_EQ (kit.cell (s).isEnabled(), s <= c.lastEnabled) << "size " << c.size << " step " << s;
    }

    // A pattern change applies the stored size again.
    kit.steps.setProperty ("B_C_A_Q_c", 3, nullptr);
    kit.lane.snapChanged();
    EXPECT_TRUE (kit.cell (3).isEnabled());
    EXPECT_FALSE (kit.cell (4).isEnabled());
}

TEST (SliceLaneUnit, NumberBoxOpensTheEditToggleAndTheMainPanelClosesIt)
{
    LaneKit kit;
    auto& unit = kit.lane.unit;
    const auto inside = unit.trkNumberArea.getCentre().toFloat();
    // The press lands at the centre of the number box; withNewPosition moves the same press
    // elsewhere.
    const auto press = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), inside, juce::ModifierKeys::leftButtonModifier,
                                         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &unit, &unit, juce::Time::getCurrentTime(), inside,
                                         juce::Time::getCurrentTime(), 1, false);
    // (30, 30) is to the right of the number box, which ends at x 21 at the design size.
    unit.mouseDown (press.withNewPosition (juce::Point<float> (30.0f, 30.0f)));
    EXPECT_FALSE (unit.editButton.getToggleState()) << "outside the number box";
    unit.mouseDown (press);
    EXPECT_TRUE (unit.editButton.getToggleState());
    EXPECT_EQ ((int) kit.steps["B_H_A_w"], 1);
    // A press in the box only switches the toggle on; setTrkEditButtonOff turns it off and writes
    // 0 back to the tree.
    unit.mouseDown (press);
    EXPECT_TRUE (unit.editButton.getToggleState()) << "a second press leaves it on";
    kit.lane.setTrkEditButtonOff();
    EXPECT_FALSE (unit.editButton.getToggleState());
    EXPECT_EQ ((int) kit.steps["B_H_A_w"], 0);
}

TEST (SliceLaneUnit, PlayheadLightsThePlayingStepOnlyWhenItChanges)
{
    LaneKit kit;
    auto& unit = kit.lane.unit;
    auto& play = kit.model.model.stepModeData;
    // The LED colour of a cell, read as the lit colour the playing step should show.
    const auto lit = kit.cell (0).led.ledColour;

    // Unit 0's playing step; the true argument has the shown pattern be the one playing.
    play.unitPlayStep[0] = 3;
    unit.updateStepPos (true);
    EXPECT_EQ (unit.lastStepPos, 3);
    EXPECT_EQ (kit.cell (3).led.shape.getFill().colour, lit);

    play.unitPlayStep[0] = 4;
    unit.updateStepPos (true);
    EXPECT_EQ (kit.cell (4).led.shape.getFill().colour, lit);
    // The step that stopped playing fades on its own timer instead of going dark at once.
    EXPECT_TRUE (kit.cell (3).led.isTimerRunning()) << "the previous one fades";
    // 400 ms is long enough for the fade to finish, leaving a fill with alpha 0.
    vxtest::runMessages (400);
    EXPECT_FALSE (kit.cell (3).led.isTimerRunning()) << "and its timer stops by itself";
    EXPECT_EQ (kit.cell (3).led.shape.getFill().colour.getAlpha(), 0);

    unit.updateStepPos (true); // the same step: nothing restarts
    EXPECT_FALSE (kit.cell (4).led.isTimerRunning());
    EXPECT_EQ (kit.cell (4).led.shape.getFill().colour, lit);

    // 40 is held to the row, so step 15 lights.
    play.unitPlayStep[0] = 40;
    unit.updateStepPos (true);
    EXPECT_EQ (kit.cell (15).led.shape.getFill().colour, lit) << "a step past the row lights the last LED";

    // A step of -1 stands for a stopped clock and sets lastStepPos to -1.
    play.unitPlayStep[0] = -1;
    unit.updateStepPos (true);
    EXPECT_EQ (unit.lastStepPos, -1);
    EXPECT_TRUE (kit.cell (15).led.isTimerRunning()) << "a stopped clock fades the last LED";

    // Step 2 is lit first, so the false call has a lit LED to fade.
    play.unitPlayStep[0] = 2;
    unit.updateStepPos (true);
    unit.updateStepPos (false);
    EXPECT_EQ (unit.lastStepPos, -1) << "another pattern playing turns the LED off";
    EXPECT_TRUE (kit.cell (2).led.isTimerRunning());
}

TEST (SliceLaneUnit, PollRunsOnlyWhileTheLaneIsShowing)
{
    LaneKit kit;
    auto& lane = kit.lane;
    // A tick of showingTimer checks whether the lane is showing and starts or stops pollTimer to
    // match.
    lane.timerCallback (StepMode_SliceLane::showingTimer);
    EXPECT_FALSE (lane.isTimerRunning (StepMode_SliceLane::pollTimer)) << "the stand-in is on no screen";

    vxtest::ignoreHarmlessXErrors();
    // SafePointer, so removeFromDesktop is called only while the window still exists.
    juce::Component::SafePointer<StandInHosts> window (&kit.hosts);
    kit.hosts.addToDesktop (0);
    kit.hosts.setVisible (true);
    lane.timerCallback (StepMode_SliceLane::showingTimer);
    EXPECT_TRUE (lane.isTimerRunning (StepMode_SliceLane::pollTimer));

    // The poll reads these two fields and sets lastStepPos to 6.
    kit.model.model.stepModeData.samePatternPlaying = true;
    kit.model.model.stepModeData.unitPlayStep[0] = 6;
    lane.timerCallback (StepMode_SliceLane::pollTimer);
    EXPECT_EQ (lane.unit.lastStepPos, 6);
    EXPECT_TRUE (kit.model.model.stepModeData.samePatternPlaying) << "the poll only reads what the audio thread writes";

    // Hiding the lane alone, with its window still on the desktop, is enough for the next tick to
    // stop the poll.
    lane.setVisible (false);
    lane.timerCallback (StepMode_SliceLane::showingTimer);
    EXPECT_FALSE (lane.isTimerRunning (StepMode_SliceLane::pollTimer));
    if (window != nullptr)
        window->removeFromDesktop();
}

TEST (SliceLaneUnit, ShiftMovesTheStepMenusOnlyAfterTheProcessorMovedTheSteps)
{
    {
        LaneKit kit;
        // Codes 2 and 3 ask the editor host to nudge unit 0 in direction 0 or 1, then the main
        // host to move its step menus the same way; 0, 1 and 7 call neither host.
        const struct { int code; std::vector<std::string> calls; } cases[] = {
            { 0, {} }, { 1, {} }, { 2, { "nudge 0 0", "menus 0 0" } }, { 3, { "nudge 0 1", "menus 0 1" } }, { 7, {} }
        };
        for (const auto& c : cases)
        {
            kit.hosts.calls.clear();
            kit.lane.unit.rndRstNudge (c.code);
            // Compared as a sequence, so the nudge has to come before the menu move.
            EXPECT_EQ (kit.hosts.calls, c.calls) << "code " << c.code;
        }
    }

    // No editor above: the steps cannot move, so neither do the lanes' per-step menus.
    vxtest::BareModel model;
    juce::OwnedArray<MyAudioThumbnail> none;
    MainPanelOnly main;
    // The main panel is the lane's parent and offers only SliceLaneMainHost, with no
    // SliceLaneEditorHost above the lane.
    StepMode_SliceLane lane (nullptr, none, model.model);
    main.addAndMakeVisible (lane);
    lane.unit.rndRstNudge (LanePanelBase::shiftLeftCode);
    lane.unit.rndRstNudge (LanePanelBase::shiftRightCode);
    EXPECT_EQ (main.menuNudges, 0);
}

TEST (SliceLaneUnit, ClearEmptiesUnlockedStepsSwitchesThemOnAndTellsTheProcessor)
{
    LaneKit kit;
    for (int s = 0; s < 16; ++s)
    {
        // Each step gets slot 0, the sixteenth s/16..(s+1)/16 and play range 0.25..0.5, so a reset
        // to 0..1 is visible.
        kit.putRecord (s, 0, s / 16.0, (s + 1) / 16.0, 0.25, 0.5);
        // All steps switched off, so the clear's switching on can be seen.
        kit.steps.setProperty ("B_C_A_S_a" + juce::String (10 + s), 0, nullptr);
    }
    // Steps 2 and 9 are locked by setting their lock key to 1.
    for (int s : { 2, 9 })
        kit.steps.setProperty ("B_G_a" + juce::String (10 + s), 1, nullptr);
    kit.lane.snapChanged();
    vxtest::runMessages (50); // the switches follow the tree asynchronously

    // Unlocked steps are emptied and switched on; locked steps keep their record and stay off.
    kit.lane.unit.clearStepStates();
    for (int s = 0; s < 16; ++s)
    {
        const bool locked = s == 2 || s == 9;
        EXPECT_EQ (kit.cell (s).isEmpty(), ! locked) << s;
        EXPECT_EQ ((int) kit.steps["B_C_A_S_a" + juce::String (10 + s)], locked ? 0 : 1) << s;
        // The host gets a lock flag for each step, true only for 2 and 9.
        EXPECT_EQ (kit.hosts.clearedLocks[(size_t) s], locked) << s;
        if (! locked)
        {
            EXPECT_EQ (kit.treeRecord (s), emptyRecord) << "play range back to 0..1 under B_B_: " << s;
        }
    }
    EXPECT_EQ (kit.hosts.calls, std::vector<std::string> { "clear 0" });

    // Every step locked: nothing changes, the processor still hears of it.
    for (int s = 0; s < 16; ++s)
        kit.steps.setProperty ("B_G_a" + juce::String (10 + s), 1, nullptr);
    // Step 5 was emptied by the first clear; a new record gives the all-locked clear something to
    // keep.
    kit.putRecord (5, 1, 0.1, 0.2);
    kit.lane.snapChanged();
    kit.lane.unit.clearStepStates();
    EXPECT_FALSE (kit.cell (5).isEmpty());
    // The second clear still reaches the host, making two calls in all.
    EXPECT_EQ (kit.hosts.calls.size(), 2u);
}

TEST (SliceLaneUnit, StepLengthOverlayJoinsStepsIntoOneWideCell)
{
    LaneKit kit;
    auto& unit = kit.lane.unit;
    // Flags 3 and 4 set, so a run from step 3 counts two flags.
    unit.stepConnectStates[3] = unit.stepConnectStates[4] = true;
    unit.showHideOverlay (true, 3);
    EXPECT_TRUE (unit.stepOverlay.isVisible());
    EXPECT_EQ (unit.overlayLeng, 2);
    // The overlay starts at 111 + 3 × 58 = 285, the left edge of step 3's rectangle, and spans the
    // start step plus the run, 3 × 58 = 174 wide.
    EXPECT_EQ (unit.stepOverlay.getBounds(), R (111 + 3 * 58, 0, 3 * 58, 46));

    // Feeds updateOverlaySize an event at x; only x matters here.
    const auto dragTo = [&unit] (int x)
    {
        const juce::Point<float> p ((float) x, 10.0f);
        unit.updateOverlaySize (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                  &unit, &unit, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false));
    };
    // Step 8's rectangle spans 575..633, so x 585 is in its first third (575..594) and leaves the
    // run at 2; x 605 is past that third and extends it to 8 − 3 = 5.
    dragTo (111 + 8 * 58 + 10); // within the first third of step 8: no change
    EXPECT_EQ (unit.overlayLeng, 2);
    dragTo (111 + 8 * 58 + 30);
    EXPECT_EQ (unit.overlayLeng, 5);

    // Mouse-up on the start cell commits: flags 3..7 are set, each joining its step to the next,
    // cell 3 widens to 6 × 58 − 1 = 347, and cells 4..8 are hidden.
    kit.cell (3).mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                            &kit.cell (3), &kit.cell (3), juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1,
                                            false));
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ ((bool) kit.steps["B_H_A_" + juce::String (100 + s) + "_c"], s >= 3 && s <= 7) << s;
    EXPECT_EQ (kit.cell (3).getWidth(), 347) << "six steps, less the one-unit gap";
    for (int s = 4; s <= 8; ++s)
        EXPECT_FALSE (kit.cell (s).isVisible()) << s;
    EXPECT_TRUE (kit.cell (9).isVisible());

    // Back into the start step: the run shrinks to one step when committed.
    dragTo (111 + 3 * 58 + 40);
    EXPECT_EQ (unit.overlayLeng, 0);
    unit.stepLengChanged();
    EXPECT_EQ (kit.cell (3).getWidth(), 57);
    for (int s = 4; s <= 8; ++s)
        EXPECT_TRUE (kit.cell (s).isVisible()) << s;

    // Start steps out of range are held to the row; a hidden overlay commits nothing.
    unit.stepConnectStates[15] = true;
    unit.showHideOverlay (true, 40);
    EXPECT_EQ (unit.overlayStep, 15);
    EXPECT_EQ (unit.overlayLeng, 0);
    unit.showHideOverlay (true, -3);
    EXPECT_EQ (unit.overlayStep, 0);
    EXPECT_EQ (unit.stepOverlay.getX(), 111);
    // Once the overlay is hidden, stepLengChanged writes nothing, so a flag set afterwards never
    // reaches the tree.
    unit.showHideOverlay (false, 0);
    unit.stepConnectStates[0] = true;
    unit.stepLengChanged();
    EXPECT_FALSE ((bool) kit.steps["B_H_A_100_c"]) << "no commit while hidden";
}

TEST (SliceLaneUnit, StepLengthOverlayCountsTheRunUpToTheLastFlag)
{
    // The run from the start step counts every set flag up to flag 15, the last one included;
    // the overlay still ends at step 15.
    const struct { const char* name; int firstSet, lastSet, start, expectedLeng, lastCovered; } cases[] = {
        { "fifteen flags from step 1", 1, 15, 1, 15, 15 },
        { "all sixteen flags from step 0", 0, 15, 0, 16, 15 },
        { "flag 15 alone from step 15", 15, 15, 15, 1, 15 },
        { "flags 0 to 14 from step 0", 0, 14, 0, 15, 15 },
        { "a clear flag ends the run", 2, 6, 2, 5, 7 },
        { "a start on a clear flag", 2, 6, 8, 0, 8 },
    };
    // A fresh kit per case, so each case starts with every flag clear.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LaneKit kit;
        auto& unit = kit.lane.unit;
        for (int s = c.firstSet; s <= c.lastSet; ++s)
            unit.stepConnectStates[(size_t) s] = true;
        unit.showHideOverlay (true, c.start);
        EXPECT_EQ (unit.overlayStep, c.start);
        EXPECT_EQ (unit.overlayLeng, c.expectedLeng);
        // With all sixteen flags from step 0 the run is 16, yet the overlay is 16 × 58 = 928 wide
        // and ends at 1039, with the row rather than one step beyond it.
        EXPECT_EQ (unit.stepOverlay.getBounds(),
                   R (111 + c.start * 58, 0, (c.lastCovered - c.start + 1) * 58, 46));
    }

    // Committing the full run keeps every flag of it, the last one included.
    LaneKit kit;
    auto& unit = kit.lane.unit;
    for (int s = 1; s <= 15; ++s)
        unit.stepConnectStates[(size_t) s] = true;
    unit.showHideOverlay (true, 1);
    // With the overlay showing, this commits the run from step 1: flags 1..15 stay set and flag 0
    // stays clear.
    unit.stepLengChanged();
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (unit.stepConnectStates[(size_t) s], s >= 1) << s;
    // Cell 1 spans fifteen steps less the gap: 15 × 58 − 1 = 869.
    EXPECT_EQ (kit.cell (1).getWidth(), 15 * 58 - 1);
}

TEST (SliceLaneUnit, StepConstrainerSnapsToTheCellGrid)
{
    // A bounds constrainer given an area and rows of cell rectangles; checkBounds moves a proposed
    // rectangle's origin onto a cell while keeping its size.
    StepConstrainer c;
    c.area = { 0, 0, 400, 100 };
    // Row 0 covers y 0..40 and row 1 covers y 50..90, so a top edge at y 30 is below row 0's
    // middle at 20.
    c.rows[0] = { R (0, 0, 50, 40), R (50, 0, 50, 40), R (100, 0, 50, 40) };
    c.rows[1] = { R (0, 50, 50, 40), R (50, 50, 50, 40) };
    const struct { R proposed, expected; } cases[] = {
        { { 60, 5, 30, 20 }, { 50, 0, 30, 20 } },   // second cell of the first row
        { { 60, 30, 30, 20 }, { 50, 50, 30, 20 } }, // below the first row's middle: the second row
        { { -20, -5, 30, 20 }, { 0, 0, 30, 20 } },   // held inside the area first
        { { 140, 60, 30, 20 }, { 140, 60, 30, 20 } }, // no cell of the row left of it: unchanged
        { { 60, 5, 0, 20 }, { 60, 5, 0, 20 } },      // empty bounds are left alone
    };
    for (const auto& k : cases)
    {
        // Copied because checkBounds changes the rectangle in place.
        auto b = k.proposed;
        // Empty previous bounds and limits, and no edge being stretched, so only the proposed
        // rectangle decides the result.
        c.checkBounds (b, {}, {}, false, false, false, false);
        EXPECT_EQ (b, k.expected) << k.proposed.toString();
    }
}
