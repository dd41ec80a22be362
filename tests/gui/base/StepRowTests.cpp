/*
 * Tests the 16-step rows: Mbutton, a row of toggle cells, and Mslider, a row of bars. Step j binds
 * to the property prefix + (10 + j) in a ValueTree, and Mbutton can also bind to host parameters.
 * Both rows paint across cells by pressing and dragging, where only x picks the cell. The count
 * set by setStepSize limits the active steps, and random fill, reset and shift touch only those.
 * connectState merges cells, and setStepPos moves the playing highlight. ToggleRow and BarRow
 * build 928-wide rows in which cell j spans x 58j + 1 to 58j + 58.
 */
#include "gui/base/Mbutton.h"
#include "gui/base/Mslider.h"
#include "gui/laf/VxComponentProps.h"

#include "support/MessagePump.h"
#include "support/ModelKit.h"
#include "support/WidgetKit.h"

#include <gtest/gtest.h>

using vxtest::leftButton;
using vxtest::mouseEventAt;
using vxtest::rightButton;

namespace
{
// A cell is 58 wide starting at 58j + 1, so x = 58j + 30 falls inside step j; y defaults to
// mid-row.
juce::Point<float> centreOfStep (int step, float y = 20.0f) { return { 58.0f * (float) step + 30.0f, y }; }

struct ToggleRow
{
    ToggleRow()
    {
        row.setBounds (0, 0, 928, 40);
        row.setAttachment (tree, "B_G_a", 0, false);
    }

    void press (int step, juce::ModifierKeys mods = leftButton) { row.mouseDown (mouseEventAt (row, centreOfStep (step), mods)); }
    void dragTo (float x, float y = 20.0f, juce::ModifierKeys mods = leftButton) { row.mouseDrag (mouseEventAt (row, { x, y }, mods)); }
    // A release with no buttons held, at the row's origin.
    void release() { row.mouseUp (mouseEventAt (row, {}, {})); }

    // Reads the tree, not the button, so each check also proves the cell wrote its property.
    bool stored (int step) const { return (bool) tree.getProperty ("B_G_a" + juce::String (10 + step)); }
    // Sets the cells without notification, so the tree is not written.
    void store (std::initializer_list<bool> states)
    {
        int j = 0;
        for (bool s : states)
            row.stepButtons[(size_t) j++].setToggleState (s, juce::dontSendNotification);
    }
    std::vector<bool> states (int n) const
    {
        std::vector<bool> v;
        for (int j = 0; j < n; ++j)
            v.push_back (row.stepButtons[(size_t) j].getToggleState());
        return v;
    }

    juce::ValueTree tree { "stepmodetree" };
    Mbutton row;
};

// No step locked.
const Mbutton::Locks noLocks {};
} // namespace

TEST (Mbutton, BindsTheStepPropertiesFromTenAndKeepsStoredValues)
{
    juce::ValueTree tree ("stepmodetree");
    // One property exists before binding, at step 3 (13), with value 0.
    tree.setProperty ("B_D_a13", 0, nullptr);
    Mbutton row;
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (row.stepButtons[(size_t) i].getButtonText(), juce::String (i + 1));
        EXPECT_EQ (VxProps::getInt (row.stepButtons[(size_t) i], VxProps::index, -1), i);
        EXPECT_EQ (VxProps::getText (row.stepButtons[(size_t) i], VxProps::bgc, {}), "ff2d2e2f");
    }
    EXPECT_EQ (tree.getNumProperties(), 1) << "construction touches no tree";

    row.setAttachment (tree, "B_D_a", 0, true);
    // Binding adds only the missing fifteen properties, for 16 in all.
    EXPECT_EQ (tree.getNumProperties(), 16);
    for (int j = 0; j < 16; ++j)
        EXPECT_TRUE (tree.hasProperty ("B_D_a" + juce::String (10 + j))) << j;
    EXPECT_FALSE (tree.hasProperty ("B_D_a0")) << "no property below 10";
    EXPECT_FALSE (row.stepButtons[3].getToggleState()) << "an existing value is kept";
    // New properties start with a value that shows as on (step 4), while the stored 0 at step 3 is
    // kept.
    EXPECT_TRUE (row.stepButtons[4].getToggleState());

    tree.setProperty ("B_D_a15", false, nullptr);
    vxtest::runMessages (30);
    // Tree changes reach the cell only after messages run.
    EXPECT_FALSE (row.stepButtons[5].getToggleState()) << "a loaded pattern shows in the cell";
}

TEST (Mbutton, HostParameterFormBindsFromTenAndSkipsMissingParameters)
{
    // Any concrete processor can own a parameter state: here one with only steps 10 and 11 of head "G".
    juce::AudioProcessorGraph processor;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "G10", 1 }, "g10", false));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "G11", 1 }, "g11", true));
    juce::AudioProcessorValueTreeState state (processor, nullptr, "P", std::move (layout));

    Mbutton row;
    // Only G10 and G11 exist, for steps 0 and 1; the other steps are skipped.
    row.setAttachment (state, "G", 3);
    EXPECT_FALSE (row.stepButtons[0].getToggleState());
    EXPECT_TRUE (row.stepButtons[1].getToggleState()) << "step 1 follows G11";
    // Step 2, which has no parameter, still carries isgate 1.
    EXPECT_EQ (VxProps::getInt (row.stepButtons[2], "isgate", 0), 1);

    row.stepButtons[0].setToggleState (true, juce::sendNotification);
    EXPECT_EQ (state.getParameter ("G10")->getValue(), 1.0f) << "a cell moves its parameter";
    state.getParameter ("G11")->setValueNotifyingHost (0.0f);
    vxtest::runMessages (60);
    EXPECT_FALSE (row.stepButtons[1].getToggleState()) << "automation moves the cell";
}

TEST (Mbutton, PressAndDragPaintTheNewStateAcrossEnabledCells)
{
    ToggleRow r;
    // A press on an off cell switches it on and makes "on" the paint state for the drag.
    r.press (3);
    EXPECT_TRUE (r.stored (3));
    for (int j = 4; j <= 9; ++j)
        r.dragTo (centreOfStep (j).x, j % 2 == 0 ? -50.0f : 200.0f); // only x counts
    for (int j = 3; j <= 9; ++j)
        EXPECT_TRUE (r.stored (j)) << j;
    r.dragTo (centreOfStep (3).x);
    EXPECT_TRUE (r.stored (3)) << "back over the first cell changes nothing";
    // Dragging past the row's end paints nothing beyond the last cell reached.
    r.dragTo (2000.0f);
    EXPECT_FALSE (r.stored (10));
    r.release();

    // A press on an on cell and a sweep switch cells off.
    r.press (5);
    r.dragTo (centreOfStep (6).x);
    r.release();
    EXPECT_FALSE (r.stored (5));
    EXPECT_FALSE (r.stored (6));
    EXPECT_TRUE (r.stored (7));
}

TEST (Mbutton, RightButtonAndDisabledCellsPaintNothing)
{
    ToggleRow r;
    r.press (2, rightButton);
    r.dragTo (centreOfStep (3).x, 20.0f, rightButton);
    EXPECT_FALSE (r.stored (2));
    EXPECT_FALSE (r.stored (3));
    r.release();

    // Step size 7 leaves steps 0 to 7 active, so the drag paints 7 and stops there.
    r.row.setStepSize (7);
    r.press (6);
    for (int j = 7; j <= 15; ++j)
        r.dragTo (centreOfStep (j).x);
    r.release();
    EXPECT_TRUE (r.stored (7));
    for (int j = 8; j <= 15; ++j)
        EXPECT_FALSE (r.stored (j)) << j;
    r.press (12);
    EXPECT_FALSE (r.stored (12)) << "a disabled cell ignores presses";
}

TEST (Mbutton, ADragWhosePressFoundNoCellPaintsNothing)
{
    ToggleRow r;
    r.press (1); // paintState on
    r.release();
    ASSERT_TRUE (r.stored (1));

    // Press on the one-unit gap at the left edge of cell 4: no cell.
    r.row.mouseDown (mouseEventAt (r.row, { 58.0f * 4.0f + 0.5f, 20.0f }, leftButton));
    for (int j = 5; j <= 8; ++j)
        r.dragTo (centreOfStep (j).x);
    r.release();
    for (int j = 4; j <= 8; ++j)
        EXPECT_FALSE (r.stored (j)) << "the previous press's state must not be painted into step " << j;
}

TEST (Mbutton, RandomFillResetAndInitialize)
{
    ToggleRow r;
    Mbutton::Locks locks {};
    locks[2] = true;
    r.row.stepButtons[2].setToggleState (true, juce::dontSendNotification);
    r.row.setStepSize (11);
    // Mode 0 is a random fill, here with probability 1; locked step 2 keeps its state.
    r.row.trigRndRst (0, 1.0f, locks);
    EXPECT_TRUE (r.stored (2)) << "a locked step keeps its state";

    // With fixed odds every unlocked active step is re-rolled whatever the probability: over
    // many fills each step comes out both on and off.
    r.row.fixedOdds = true;
    // Counts, over 200 fills, how often each step comes out on; the bounds 10 and 120 are loose on
    // purpose.
    std::array<int, 16> onCount {};
    for (int n = 0; n < 200; ++n)
    {
        r.row.trigRndRst (0, 0.0f, noLocks);
        for (int j = 0; j < 16; ++j)
            onCount[(size_t) j] += r.stored (j) ? 1 : 0;
    }
    for (int j = 0; j <= 11; ++j)
    {
        EXPECT_GT (onCount[(size_t) j], 10) << j;
        EXPECT_LT (onCount[(size_t) j], 120) << j;
    }
    r.row.fixedOdds = false;

    for (auto& c : r.row.stepButtons)
        c.setToggleState (true, juce::dontSendNotification);
    r.row.firstStepFixed = true;
    // Mode 1 is a reset: active unlocked steps go off, while the fixed first step, locked step 2
    // and steps past 11 keep on.
    r.row.trigRndRst (1, 0.0f, locks);
    EXPECT_TRUE (r.stored (0)) << "reset leaves the fixed first step";
    EXPECT_TRUE (r.stored (2)) << "and locked steps";
    EXPECT_FALSE (r.stored (1));
    EXPECT_FALSE (r.stored (11));
    EXPECT_TRUE (r.stored (12)) << "and inactive steps";

    r.row.initialize();
    for (int j = 0; j < 16; ++j)
        EXPECT_FALSE (r.stored (j));
}

TEST (Mbutton, ShiftRotatesTheActiveStepsBothWays)
{
    struct Case
    {
        bool firstFixed;
        int direction;
        std::initializer_list<bool> start;
        std::vector<bool> want;
    };
    // Step size 3 rotates steps 0 to 3: direction 0 moves each value one step left with step 0
    // wrapping to 3, and direction 1 moves them right. With firstStepFixed step 0 stays and only
    // steps 1 to 3 rotate. Step 4 is outside and unchanged.
    const Case cases[] = { { false, 0, { true, false, false, false, true }, { false, false, false, true, true } },
                           { false, 1, { true, false, false, false, true }, { false, true, false, false, true } },
                           { true, 0, { true, true, false, false, true }, { true, false, false, true, true } },
                           { true, 1, { true, true, false, false, true }, { true, false, true, false, true } } };
    for (const auto& c : cases)
    {
        ToggleRow r;
        r.store (c.start);
        r.row.setStepSize (3);
        r.row.firstStepFixed = c.firstFixed;
        r.row.shiftStepValues (c.direction);
        EXPECT_EQ (r.states (5), c.want) << "firstStepFixed " << c.firstFixed << " direction " << c.direction;
        EXPECT_EQ (r.stored (3), c.want[3]) << "the shift writes the tree";
    }
}

TEST (Mbutton, ConnectedStepsMergeIntoWiderCells)
{
    ToggleRow r;
    r.row.connectState[0] = r.row.connectState[1] = true;
    r.row.resized();
    // Steps 0 to 2 merge into one cell 173 wide (3 * 58 - 1); cells 1 and 2 are hidden and hits on
    // them go to cell 0.
    EXPECT_EQ (r.row.stepButtons[0].getBounds(), juce::Rectangle<int> (1, 0, 173, 40));
    EXPECT_FALSE (r.row.stepButtons[1].isVisible());
    EXPECT_FALSE (r.row.stepButtons[2].isVisible());
    EXPECT_EQ (r.row.stepButtons[3].getBounds(), juce::Rectangle<int> (175, 0, 57, 40));
    EXPECT_EQ (r.row.getButtonAtLocation ({ 120, 20 }), &r.row.stepButtons[0]);

    r.row.connectState.fill (true);
    r.row.resized();
    EXPECT_EQ (r.row.stepButtons[0].getBounds(), juce::Rectangle<int> (1, 0, 927, 40));
    EXPECT_EQ (r.row.getButtonAtLocation ({ 900, 20 }), &r.row.stepButtons[0]);

    // At zero height the merged cell gets a zero size.
    r.row.setSize (928, 0);
    EXPECT_EQ (r.row.stepButtons[0].getBounds(), juce::Rectangle<int> (1, 0, 0, 0));
}

TEST (Mbutton, PlayingStepMovesItsHighlight)
{
    ToggleRow r;
    // setStepPos lights only the given step; -1 lights none.
    r.row.setStepPos (5);
    EXPECT_TRUE (r.row.stepButtons[5].isTriggered);
    r.row.setStepPos (6);
    EXPECT_FALSE (r.row.stepButtons[5].isTriggered);
    EXPECT_TRUE (r.row.stepButtons[6].isTriggered);
    r.row.setStepPos (-1);
    EXPECT_FALSE (r.row.stepButtons[6].isTriggered);
}

//==============================================================================
namespace
{
struct BarRow
{
    BarRow (int lane = 0, float def = 0.6667f, juce::NormalisableRange<double> range = { 0.0, 1.0 })
        : row (lane, bare.model)
    {
        row.setBounds (0, 0, 928, 100);
        row.setAttachment (tree, "B_C_A_A_a", lane, def, range);
    }
    double stored (int step) const { return (double) tree.getProperty ("B_C_A_A_a" + juce::String (10 + step)); }

    vxtest::BareModel bare;
    juce::ValueTree tree { "stepmodetree" };
    Mslider row;
};
} // namespace

TEST (Mslider, BindsFromTenWithTheDefaultAndDrawsAcrossBars)
{
    BarRow r;
    for (int j = 0; j < 16; ++j)
        EXPECT_NEAR (r.stored (j), 0.6667, 1e-6) << j;

    // Press bar 2 at 80 % of the height, sweep right beyond the row's end.
    r.row.mouseDown (mouseEventAt (r.row, { 58.0f * 2 + 30, 20.0f }, leftButton));
    EXPECT_NEAR (r.stored (2), 0.8, 0.02);
    r.row.mouseDrag (mouseEventAt (r.row, { 58.0f * 3 + 30, 60.0f }, leftButton));
    EXPECT_NEAR (r.stored (3), 0.4, 0.02);
    r.row.mouseDrag (mouseEventAt (r.row, { 5000.0f, 90.0f }, leftButton));
    EXPECT_NEAR (r.stored (15), 0.1, 0.02) << "x is clamped to the last bar";
    r.row.mouseUp (mouseEventAt (r.row, { 5000.0f, 90.0f }, {}));
    // The drag jumped from bar 3 to beyond the end, so bars 4 to 14 were never under the pointer.
    EXPECT_NEAR (r.stored (4), 0.6667, 1e-6) << "bars the pointer skipped keep their values";
    EXPECT_EQ (r.row.getCurrentSlider(), nullptr);

    // A right press changes nothing but makes the bar current.
    r.row.mouseDown (mouseEventAt (r.row, { 58.0f * 6 + 30, 10.0f }, rightButton));
    EXPECT_NEAR (r.stored (6), 0.6667, 1e-6);
    EXPECT_EQ (r.row.getCurrentSlider(), &r.row.stepSliders[6]);

    // Double-click returns the default.
    r.row.mouseDoubleClick (mouseEventAt (r.row, { 58.0f * 2 + 30, 50.0f }, leftButton, 2));
    EXPECT_NEAR (r.stored (2), 0.6667, 1e-6);

    // The tree moves the bar.
    r.tree.setProperty ("B_C_A_A_a20", 0.25, nullptr);
    vxtest::runMessages (30);
    EXPECT_NEAR (r.row.stepSliders[10].getValue(), 0.25, 1e-9);
}

TEST (Mslider, InactiveBarsAreFoundButNotDrawn)
{
    BarRow r;
    r.row.setStepSize (7);
    // Step size 7 makes bar 9 inactive: the drag finds it and marks it hovered but does not change
    // its value.
    r.row.mouseDown (mouseEventAt (r.row, { 58.0f * 7 + 30, 50.0f }, leftButton));
    r.row.mouseDrag (mouseEventAt (r.row, { 58.0f * 9 + 30, 5.0f }, leftButton));
    EXPECT_EQ (VxProps::getInt (r.row.stepSliders[9], VxProps::mouseover, 0), 1);
    EXPECT_NEAR (r.stored (9), 0.6667, 1e-6);
    r.row.mouseUp (mouseEventAt (r.row, {}, {}));
    // After release and exit every bar is clear of hover and press flags, and no tooltip is left.
    r.row.mouseExit (mouseEventAt (r.row, { -10.0f, -10.0f }, {}));
    for (auto& bar : r.row.stepSliders)
    {
        EXPECT_EQ (VxProps::getInt (bar, VxProps::mouseover, -1), 0);
        EXPECT_EQ (VxProps::getInt (bar, VxProps::mousedown, -1), 0);
    }
    EXPECT_TRUE (r.row.getTooltip().isEmpty());
}

TEST (Mslider, RandomFillResetAndShift)
{
    {
        BarRow level (0);
        Mslider::Locks locks {};
        locks[1] = true;
        level.row.setStepSize (13);
        // In the Level lane (lane 0) a fill draws from the lower two thirds; locked bar 1 and bar
        // 14, beyond step size 13, keep the default.
        level.row.trigRndRst (0, 1.0f, { 0.0, 1.0 }, locks);
        EXPECT_NEAR (level.stored (1), 0.6667, 1e-6);
        for (int j = 0; j <= 13; ++j)
        {
            if (j == 1)
                continue;
            EXPECT_GE (level.stored (j), 0.0);
            EXPECT_LT (level.stored (j), 0.6667 + 1e-9) << "the Level lane stays in the lower two thirds";
        }
        EXPECT_NEAR (level.stored (14), 0.6667, 1e-6);
        // The reset puts every bar back to the default.
        level.row.trigRndRst (1, 0.0f, { 0.0, 1.0 }, locks);
        for (int j = 0; j < 16; ++j)
            EXPECT_NEAR (level.stored (j), 0.6667, 1e-6) << j;
    }
    {
        // Lane 5 with a -24..24 range in whole steps; two thirds of that span would end at -24 +
        // 32 = 8, so a value above 8 shows the whole range is used.
        BarRow tune (5, 0.0f, { -24.0, 24.0, 1.0 });
        tune.row.trigRndRst (0, 1.0f, { -24.0, 24.0 }, {});
        bool beyondLevelSpan = false;
        for (int j = 0; j < 16; ++j)
        {
            EXPECT_EQ (tune.stored (j), std::round (tune.stored (j))) << "whole semitones";
            beyondLevelSpan = beyondLevelSpan || tune.stored (j) > 8.0;
        }
        EXPECT_TRUE (beyondLevelSpan) << "other lanes use the whole range";
    }
    for (int direction : { 0, 1 })
    {
        BarRow r;
        const double v[] = { 0.1, 0.2, 0.3 };
        for (int j = 0; j < 3; ++j)
            r.row.stepSliders[(size_t) j].setValue (v[j]);
        r.row.setStepSize (2);
        r.row.shiftStepValues (direction);
        // Step size 2 rotates bars 0 to 2: direction 0 moves values left with wrap, direction 1
        // right.
        const std::array<double, 3> want = direction == 0 ? std::array<double, 3> { 0.2, 0.3, 0.1 } : std::array<double, 3> { 0.3, 0.1, 0.2 };
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR (r.stored (j), want[(size_t) j], 1e-9) << "direction " << direction << " step " << j;
    }
}

TEST (Mslider, BipolarFlagsCutoffTextAndMergedCells)
{
    BarRow r;
    // The first flag sets biflag; bitype is written only by the later call, as 2.
    r.row.setBiFlag (true, false, false);
    EXPECT_EQ (VxProps::getInt (r.row.stepSliders[0], VxProps::biflag, -1), 1);
    EXPECT_FALSE (r.row.stepSliders[0].getProperties().contains (VxProps::bitype));
    r.row.setBiFlag (false, true, true);
    EXPECT_EQ (VxProps::getInt (r.row.stepSliders[0], VxProps::biflag, -1), 0);
    EXPECT_EQ (VxProps::getInt (r.row.stepSliders[0], VxProps::bitype, -1), 2);

    // Cutoff text runs from 20 Hz at 0 to 22 kHz at 1, in Hz below a kilohertz and in kHz above.
    EXPECT_EQ (Mslider::cutoffText (0.0), "20 Hz");
    EXPECT_EQ (Mslider::cutoffText (0.5), "664.1 Hz");
    EXPECT_EQ (Mslider::cutoffText (0.75), "3.82 kHz");
    EXPECT_EQ (Mslider::cutoffText (1.0), "22 kHz");

    r.row.connectState.fill (true);
    r.row.resized();
    EXPECT_EQ (r.row.stepSliders[0].getBounds(), juce::Rectangle<int> (1, 0, 927, 100));
    // The slider hit test takes a mouse event as well as the point.
    EXPECT_EQ (r.row.getSliderAtLocation ({ 900, 50 }, mouseEventAt (r.row, {})), &r.row.stepSliders[0]);
}

TEST (Mslider, AValueChangeWhileHoveredShowsAsPressed)
{
    BarRow r;
    r.row.stepSliders[4].getProperties().set (VxProps::mouseover, 1);
    r.row.stepSliders[4].setValue (0.3, juce::sendNotification);
    r.row.stepSliders[5].getProperties().set (VxProps::mousedown, 1);
    r.row.stepSliders[5].setValue (0.3, juce::sendNotification);
    vxtest::runMessages (20);
    // A value change shows as pressed on a hovered bar, while a bar that was pressed but not
    // hovered is cleared to 0.
    EXPECT_EQ (VxProps::getInt (r.row.stepSliders[4], VxProps::mousedown, -1), 1);
    EXPECT_EQ (VxProps::getInt (r.row.stepSliders[5], VxProps::mousedown, -1), 0);
}
