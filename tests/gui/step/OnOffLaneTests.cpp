/*
 * Tests the holder of the step lanes that sit under the lane frame, that is the lock, on/off and
 * trigger lanes, bound to the rig's tree and bare model. It checks the lock lane's layout at
 * several sizes and the per-step properties written when a tree is bound. It also checks how the
 * lock lane's menu codes edit the B_G_a flags and the model's lock mask, and how the on/off lane's
 * randomise, reset and shift treat locked steps. A connect state merges step cells across lanes,
 * and a ConnectLane built on the same tree must bind nothing.
 */
#include "gui/step/StepMode_OnOffEtcLane.h"
#include "gui/step/StepRig.h"
#include "model/MasterData.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

namespace
{
// Per-step property names end in 10 + step, so steps 0..15 give two-digit suffixes: key ("B_G_a",
// 5) is B_G_a15.
juce::Identifier key (const char* head, int step) { return juce::String (head) + juce::String (10 + step); }

// The steps whose lock flag B_G_a is nonzero, in ascending order.
std::vector<int> lockedSteps (const juce::ValueTree& steps)
{
    std::vector<int> on;
    for (int s = 0; s < 16; ++s)
        if ((int) steps[key ("B_G_a", s)] != 0)
            on.push_back (s);
    return on;
}
} // namespace

TEST (LockLaneHolder, LayoutAtTheDesignSizeAndWhenLow)
{
    vxtest::StepRig rig;
    StepMode_OnOffEtcLane holder (rig.bare.model);
    holder.setSize (1036, 30);
    auto& lock = holder.lockLane;
    // In a 30-high holder the lock lane sits 3 down, 26 high, across the full width.
    EXPECT_EQ (lock.getBounds(), Rect (0, 3, 1036, 26));
    EXPECT_TRUE (holder.onOffLane.getBounds().isEmpty()) << "built and bound, never shown";
    EXPECT_TRUE (holder.trigLane.getBounds().isEmpty());

    // The step row starts after a 108-unit header and spans 16 steps of 58, which is 928.
    const struct
    {
        juce::Component* c;
        Rect r;
    } cases[] = { { &lock.row, { 108, 0, 928, 26 } },
                  { &lock.menuButton, { 0, 1, 18, 24 } } };
    for (const auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.r);
    EXPECT_EQ (lock.unitBox.getDrawableBounds(), juce::Rectangle<float> (0, 1, 18, 24));
    EXPECT_EQ (lock.bgPath.getDrawableBounds(), juce::Rectangle<float> (18, 1, 88, 24));
    const auto title = lock.bgPath2.getDrawableBounds();
    EXPECT_FALSE (title.isEmpty()) << "\"Lock\" is drawn";
    EXPECT_TRUE (juce::Rectangle<float> (24, 3, 39, 20).contains (title)) << title.toString();
    EXPECT_EQ (lock.row.stepButtons[15].getRight(), 928) << "steps line up on the 58-unit pitch from the right";
    EXPECT_EQ (lock.row.stepButtons[1].getX() - lock.row.stepButtons[0].getX(), 58);

    // Too low for the lane, so it gets no height at all.
    holder.setSize (1036, 2);
    EXPECT_EQ (lock.getHeight(), 0);
    holder.setSize (1200, 60);
    EXPECT_EQ (holder.lockLane.getBounds(), Rect (0, 3, 1200, 26)) << "at most 28 units less two";
}

TEST (LockLaneHolder, AFreshTreeGainsUnlockedStepsThatAreAllOn)
{
    vxtest::StepRig rig;
    StepMode_OnOffEtcLane holder (rig.bare.model);
    holder.setValueTree (rig.root);
    // A fresh tree gets every step written: unlocked (0), and on for the on/off lane (1).
    for (int s = 0; s < 16; ++s)
    {
        ASSERT_TRUE (rig.steps.hasProperty (key ("B_G_a", s))) << s;
        EXPECT_EQ ((int) rig.steps[key ("B_G_a", s)], 0) << s;
        EXPECT_EQ ((int) rig.steps[key ("B_D_a", s)], 1) << s;
    }

    // Without "stepmodetree" nothing is bound and nothing is written.
    juce::ValueTree bare ("mastertree");
    StepMode_OnOffEtcLane unbound (rig.bare.model);
    unbound.setValueTree (bare);
    EXPECT_EQ (bare.getNumProperties(), 0);
    // Clearing an unbound lane must neither write anywhere nor fail.
    unbound.lockLane.clearStepStates();
}

TEST (LockLane, MenuActionsEditTheLocksAndTheModelFollows)
{
    vxtest::StepRig rig;
    StepMode_OnOffEtcLane holder (rig.bare.model);
    holder.setValueTree (rig.root);
    auto& lock = holder.lockLane;
    EXPECT_TRUE (lock.isShortMenu) << "\"<\", \">\" and \"Clear\"";
    EXPECT_EQ (lock.row.getTooltip(), "Locked step will ignore randomize/clear actions");

    // A toggle with notification writes both the tree and the model's lock mask.
    lock.row.stepButtons[2].setToggleState (true, juce::sendNotification);
    lock.row.stepButtons[15].setToggleState (true, juce::sendNotification);
    EXPECT_EQ (lockedSteps (rig.steps), (std::vector<int> { 2, 15 }));
    EXPECT_TRUE (rig.bare.model.stepModeData.samplerData.stepLocks[2]) << "the model keeps the lock mask";

    const struct
    {
        int code;
        std::vector<int> locked;
    } steps[] = {
        { LanePanelBase::shiftRightCode, { 0, 3 } },  // ">" rotates right, step 15 wraps to 0
        { LanePanelBase::shiftLeftCode, { 2, 15 } },  // "<" back again
        { LanePanelBase::randomizeCode, { 2, 15 } },  // randomising locks does nothing
        { LanePanelBase::resetCode, {} },             // reset unlocks all
    };
    // The cases run in sequence on the same locks: {2, 15} shifted right becomes {3, 0}, shifted
    // left returns, randomise leaves it and reset empties it.
    for (const auto& s : steps)
    {
        lock.rndRstNudge (s.code);
        EXPECT_EQ (lockedSteps (rig.steps), s.locked) << "code " << s.code;
    }

    lock.row.stepButtons[7].setToggleState (true, juce::sendNotification);
    lock.clearStepStates(); // the menu's "Clear"
    EXPECT_TRUE (lockedSteps (rig.steps).empty());
    EXPECT_FALSE (rig.bare.model.stepModeData.samplerData.stepLocks[7]);
}

TEST (OnOffLane, RandomiseAndResetLeaveLockedStepsAlone)
{
    vxtest::StepRig rig;
    StepMode_OnOffEtcLane holder (rig.bare.model);
    holder.setValueTree (rig.root);
    for (int s : { 1, 6 })
        holder.lockLane.row.stepButtons[(size_t) s].setToggleState (true, juce::sendNotification);

    // Reset clears every unlocked step, while locked steps 1 and 6 keep the 1 written by the fresh
    // tree.
    holder.onOffLane.rndRstNudge (LanePanelBase::resetCode);
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ ((int) rig.steps[key ("B_D_a", s)], (s == 1 || s == 6) ? 1 : 0) << "reset step " << s;

    for (int round = 0; round < 8; ++round)
    {
        // A manual toggle still writes the locked step; only randomise must leave it, and eight
        // rounds make an accidental match with a random draw unlikely.
        holder.onOffLane.row.stepButtons[1].setToggleState (false, juce::sendNotification);
        holder.onOffLane.rndRstNudge (LanePanelBase::randomizeCode);
        EXPECT_EQ ((int) rig.steps[key ("B_D_a", 1)], 0) << "a locked step keeps its state through randomise";
    }

    holder.onOffLane.rndRstNudge (LanePanelBase::resetCode);
    holder.onOffLane.row.stepButtons[4].setToggleState (true, juce::sendNotification);
    // Shift moves every step's state one place to the left, so step 4's 1 goes to step 3.
    holder.onOffLane.rndRstNudge (LanePanelBase::shiftLeftCode);
    EXPECT_EQ ((int) rig.steps[key ("B_D_a", 3)], 1);
    EXPECT_EQ ((int) rig.steps[key ("B_D_a", 4)], 0);
}

TEST (StepLanes, ConnectStateJoinsStepsAndTheConnectLaneCanBeBuilt)
{
    vxtest::StepRig rig;
    StepMode_OnOffEtcLane holder (rig.bare.model);
    holder.setSize (1036, 30);
    holder.trigLane.setSize (1036, 26);
    VxStepCells::ConnectState joined {};
    // joined[i] merges step i + 1 into the cell before it, so here steps 0..2 become one cell.
    joined[0] = joined[1] = true; // steps 1 and 2 join step 0
    holder.setConnectState (joined);
    auto& menus = holder.trigLane.stepMenus;
    EXPECT_TRUE (menus[0].isVisible());
    EXPECT_FALSE (menus[1].isVisible());
    EXPECT_FALSE (menus[2].isVisible());
    // The merged cell spans three 58-unit steps less a unit on each side (x 109, width 172), and
    // the next cell starts with step 3 at 108 + 174 + 1.
    EXPECT_EQ (menus[0].getBounds(), Rect (108 + 1, 1, 3 * 58 - 2, 24));
    EXPECT_EQ (menus[3].getBounds(), Rect (108 + 3 * 58 + 1, 1, 56, 24));
    EXPECT_FALSE (holder.lockLane.row.stepButtons[1].isVisible()) << "the lock row joins the same steps";

    juce::Component standIn;
    // Counted before the lane is built, so any property its binding wrote would show.
    const int propertiesBefore = rig.steps.getNumProperties();
    ConnectLane connect (rig.root, rig.bare.model);
    standIn.addAndMakeVisible (connect);
    connect.setSize (1036, 26);
    EXPECT_FALSE (connect.row.stepButtons[0].isEnabled()) << "step 0 has nothing to connect to";
    EXPECT_EQ (connect.row.getBounds(), Rect (108, 0, 928, 26));
    EXPECT_FALSE (connect.bgPath2.getDrawableBounds().isEmpty()) << "\"Connect\" is drawn";
    connect.row.stepButtons[5].setToggleState (true, juce::dontSendNotification);
    // Shift moves the toggled button 5 to 6 without a tree write, and reset then leaves it.
    connect.rndRstNudge (LanePanelBase::shiftRightCode);
    EXPECT_TRUE (connect.row.stepButtons[6].getToggleState());
    connect.rndRstNudge (LanePanelBase::resetCode);
    EXPECT_TRUE (connect.row.stepButtons[6].getToggleState()) << "the connect lane neither randomises nor resets";
    EXPECT_EQ (rig.steps.getNumProperties(), propertiesBefore) << "it binds nothing";
}
