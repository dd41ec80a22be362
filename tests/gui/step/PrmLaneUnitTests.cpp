// The parameter lane editor and its per-step rows, built on a bare model under a stand-in
// parent: layout, what Step Control shows, drawing with the mouse, randomise and reset around
// locked steps, the playhead, the commands the lane frame sends, the pan lane's mixer call and
// the step-effect lane (lane 12), which no lane frame builds.
#include "gui/step/FxPanel.h"
#include "gui/step/LaneHosts.h"
#include "gui/step/PrmLaneUnit.h"

#include "support/Artefacts.h"
#include "support/MessagePump.h"
#include "support/ModelKit.h"
#include "support/WidgetKit.h"
#include "support/XErrors.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

namespace
{
// The smallest tree a lane editor binds to: a mastertree holding an empty stepmodetree, so every
// property a lane reads comes from its own defaults.
juce::ValueTree freshRoot()
{
    juce::ValueTree root ("mastertree");
    root.appendChild (juce::ValueTree ("stepmodetree"), nullptr);
    return root;
}

juce::ValueTree stepsOf (const juce::ValueTree& root) { return root.getChildWithName ("stepmodetree"); }

// Name of a per-step property of unit 0: the lane's head, the kind and 10 + step, so lane 0, "_a",
// step 0 gives B_C_A_A_a10, as the binding test reads it.
juce::String stepProp (int lane, const char* kind, int step)
{
    return LaneTable::head (0, lane) + kind + juce::String (10 + step);
}

/** A lane on a fresh tree, its Step Control on, inside a plain parent at the design size. */
struct LaneKit
{
    // The editor is placed and sized before setValueTree, as in the lane frame, and binding writes
    // its defaults into root.
    explicit LaneKit (int lane, int unit = 0) : editor (unit, lane, m.model)
    {
        parent.addAndMakeVisible (editor);
        editor.setBounds (0, 0, 928, 225);
        editor.setValueTree (root);
    }

    // Writes the lane's _y flag, waits for the mirrored Step Control button to follow through the
    // message loop, then sends cmdStepControl so the state is applied at once rather than on a
    // refresh.
    void setStepControl (bool on)
    {
        stepsOf (root).setProperty (LaneTable::head (editor.unit, editor.lane) + "_y", on ? 1 : 0, nullptr);
        vxtest::runMessagesUntil ([&] { return editor.stepButton.getToggleState() == on; }, 1000);
        editor.handleCommandMessage (PrmLaneUnit::cmdStepControl);
    }

    double stepValue (int step) const { return stepsOf (root).getProperty (stepProp (editor.lane, "_a", step)); }

    // On the heap: the model is too big for a test's stack several times over.
    std::unique_ptr<vxtest::BareModel> model = std::make_unique<vxtest::BareModel>();
    // Members are initialised in declaration order, so model and m exist before editor is built on
    // m.model.
    vxtest::BareModel& m = *model;
    juce::ValueTree root = freshRoot();
    juce::Component parent;
    PrmLaneUnit editor;
};

/** Counts the writes of every property of a tree node. */
struct WriteCounter : juce::ValueTree::Listener
{
    explicit WriteCounter (juce::ValueTree t) : tree (t) { tree.addListener (this); }
    // Removes itself while the tree member is still alive, so the tree never calls a destroyed
    // listener.
    ~WriteCounter() override { tree.removeListener (this); }
    // Keyed by property name, so a bar written twice during one drag would count 2.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override { ++writes[id.toString()]; }

    juce::ValueTree tree;
    std::map<juce::String, int> writes;
};
} // namespace

//==============================================================================
TEST (PrmLaneLayout, HeaderButtonsBarsAndStepRowAtTwoSizes)
{
    // Lanes 0, 5 and 7 have no step row and their bars start at y 40; lanes 2, 3 and 4 put a
    // 24-high row at 40 and the bars at 68, so at 225 high the bars are 225 - 68 = 157 tall.
    struct Case { int lane; juce::Point<int> size; Rect title, dice, reset, row, bars; };
    const Rect none;
    for (const auto& c : { Case { 0, { 928, 225 }, { 10, 6, 99, 22 }, { 113, 7, 25, 20 }, { 146, 7, 25, 20 }, none, { 0, 40, 928, 185 } },
                           Case { 5, { 928, 225 }, { 10, 6, 99, 22 }, { 113, 7, 25, 20 }, { 146, 7, 25, 20 }, none, { 0, 40, 928, 185 } },
                           Case { 2, { 928, 225 }, { 10, 6, 99, 22 }, { 113, 7, 25, 20 }, { 146, 7, 25, 20 }, { 0, 40, 928, 24 }, { 0, 68, 928, 157 } },
                           Case { 3, { 928, 225 }, { 10, 6, 99, 22 }, { 113, 7, 25, 20 }, { 146, 7, 25, 20 }, { 0, 40, 928, 24 }, { 0, 68, 928, 157 } },
                           Case { 4, { 928, 225 }, { 10, 6, 99, 22 }, { 113, 7, 25, 20 }, { 146, 7, 25, 20 }, { 0, 40, 928, 24 }, { 0, 68, 928, 157 } },
                           // Wider and taller: the title grows with the width, the buttons follow it.
                           Case { 7, { 1392, 338 }, { 10, 6, 150, 22 }, { 164, 7, 25, 20 }, { 197, 7, 25, 20 }, none, { 0, 40, 1392, 298 } },
                           Case { 4, { 1392, 338 }, { 10, 6, 150, 22 }, { 164, 7, 25, 20 }, { 197, 7, 25, 20 }, { 0, 40, 1392, 24 }, { 0, 68, 1392, 270 } },
                           // Shorter than the header: no body at all.
                           Case { 3, { 300, 30 }, { 10, 6, 30, 12 }, { 44, 7, 10, 10 }, { 62, 7, 10, 10 }, { 0, 30, 300, 0 }, { 0, 30, 300, 0 } } })
    {
        LaneKit k (c.lane);
        // Resizing lays the header out again: at 928 the title is 99 wide from x 10, the dice
        // starts 4 units after it at 113 and reset 33 later at 146.
        k.editor.setSize (c.size.x, c.size.y);
        const auto where = "lane " + std::to_string (c.lane) + " at " + std::to_string (c.size.x) + "x" + std::to_string (c.size.y);
        EXPECT_EQ (k.editor.getTitleBox(), c.title) << where;
        EXPECT_EQ (k.editor.rndRstButtons[0].getBounds(), c.dice) << where;
        EXPECT_EQ (k.editor.rndRstButtons[1].getBounds(), c.reset) << where;
        EXPECT_EQ (k.editor.mslider.getBounds(), c.bars) << where;
        // getStepRow returns null for lanes without a row, and then the case must expect an empty
        // row rectangle.
        if (auto* row = k.editor.getStepRow())
        {
            EXPECT_EQ (row->getBounds(), c.row) << where;
        }
        else
        {
            EXPECT_TRUE (c.row.isEmpty()) << where << ": a row was expected";
        }
        // The mirrors of the lane list's and the quick panel's controls are never placed.
        EXPECT_TRUE (k.editor.stepButton.getBounds().isEmpty()) << where;
        EXPECT_TRUE (k.editor.paramKnob.getBounds().isEmpty()) << where;
    }

    // The shape cells: 56 wide on the 58 pitch, a unit in from the row's edges.
    LaneKit shapes (3);
    auto* row = dynamic_cast<PrmStepPlyFxBtnPanel*> (shapes.editor.getStepRow());
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->cells[0].getBounds(), Rect (1, 1, 56, 22));
    // Cell s is at 1 + 58 * s, so cell 15 is at 871 and ends one unit short of the 928-wide row.
    EXPECT_EQ (row->cells[15].getBounds(), Rect (871, 1, 56, 22));
}

TEST (PrmLaneStepControl, OffShowsTheEmptyBodyOnShowsBarsRowAndButtons)
{
    for (int lane : { 0, 2, 3, 4, 6, 8 })
    {
        LaneKit k (lane);
        // The row is fetched once; switching Step Control only shows or hides it.
        auto* row = k.editor.getStepRow();
        for (bool on : { true, false })
        {
            // Each lane is switched on first and then off, so both directions are checked on the
            // same editor.
            k.setStepControl (on);
            const auto where = "lane " + std::to_string (lane) + (on ? " on" : " off");
            EXPECT_EQ (k.editor.mslider.isVisible(), on) << where;
            EXPECT_EQ (k.editor.bodyPath.isVisible(), ! on) << where;
            EXPECT_EQ (k.editor.rndRstButtons[0].isVisible(), on) << where;
            EXPECT_EQ (k.editor.rndRstButtons[1].isVisible(), on) << where;
            if (row != nullptr)
            {
                EXPECT_EQ (row->isVisible(), on) << where;
            }
            // The knob the bars replace: Hold on the envelope lane, the base knob elsewhere.
            if (lane == LaneTable::ampEnv)
            {
                EXPECT_EQ (k.editor.holdKnob->isVisible(), ! on) << where;
                EXPECT_TRUE (k.editor.paramKnob.isVisible()) << where << ": attack stays";
            }
            else
                EXPECT_EQ (k.editor.paramKnob.isVisible(), ! on) << where;
        }
    }
}

TEST (PrmLaneStepControl, ReverseLaneEnablesItsProbabilityOnlyWhileReverseIsOn)
{
    LaneKit k (LaneTable::reverse);
    k.setStepControl (false);
    EXPECT_FALSE (k.editor.paramKnob.isEnabled()) << "Reverse is off on a fresh tree";
    // The click writes the reverse flag B_C_A_C_i, and the knob is enabled through the message
    // loop.
    k.editor.reverseButton.triggerClick();
    vxtest::runMessagesUntil ([&] { return k.editor.paramKnob.isEnabled(); }, 1000);
    EXPECT_TRUE (k.editor.paramKnob.isEnabled());
    EXPECT_EQ ((int) stepsOf (k.root).getProperty ("B_C_A_C_i"), 1);
    // With Step Control on the rule leaves the knob as it was.
    k.setStepControl (true);
    // Set without the asynchronous path and then the click handler is called directly, so the rule
    // runs at once and leaves the knob enabled.
    k.editor.reverseButton.setToggleState (false, juce::sendNotificationSync);
    k.editor.reverseButtonClicked();
    EXPECT_TRUE (k.editor.paramKnob.isEnabled());
}

TEST (PrmLaneStepControl, RefreshOnlyWhileVisibleStepControlCommandAlways)
{
    LaneKit k (LaneTable::tune);
    // Hidden before the flag is written, so only the two commands decide what the lane shows.
    k.editor.setVisible (false);
    stepsOf (k.root).setProperty ("B_C_A_F_y", 1, nullptr);
    vxtest::runMessagesUntil ([&] { return k.editor.stepButton.getToggleState(); }, 1000);
    k.editor.handleCommandMessage (PrmLaneUnit::cmdRefresh);
    EXPECT_FALSE (k.editor.mslider.isVisible()) << "1000 leaves a hidden lane";
    k.editor.handleCommandMessage (PrmLaneUnit::cmdStepControl);
    EXPECT_TRUE (k.editor.mslider.isVisible()) << "4000 applies the state even hidden";
}

//==============================================================================
TEST (PrmLaneBinding, BindsEveryPropertyWithItsDefaultAndKeepsStoredValues)
{
    struct Case { int lane; const char* property; double expected; };
    LaneKit level (0), chance (1), rev (2), tune (5), pan (6), filt (7), env (8);
    // Each case reads its lane's kit tree after binding; the level default is a float, hence
    // 0.6667f widened to double.
    for (const auto& c : { Case { 0, "B_C_A_A_a10", (double) 0.6667f }, Case { 0, "B_C_A_A_h", 1.0 }, Case { 1, "B_C_A_B_a25", 1.0 },
                           Case { 2, "B_C_A_C_b10", 0.0 }, Case { 2, "B_C_A_C_i", 0.0 }, Case { 5, "B_C_A_F_a12", 0.0 },
                           Case { 5, "B_C_A_F_i", 0.0 }, Case { 6, "B_C_A_G_h", 0.5 }, Case { 7, "B_C_A_H_k", 0.0 },
                           Case { 7, "B_C_A_H_i", 0.0 }, Case { 8, "B_C_A_I_i", 1.0 }, Case { 8, "B_C_A_I_j", 0.5 },
                           Case { 8, "B_C_A_I_y", 0.0 } })
    {
        // Indexed by lane number; lanes 3 and 4 have neither a kit nor a case here.
        const LaneKit* kits[] = { &level, &chance, &rev, nullptr, nullptr, &tune, &pan, &filt, &env };
        const auto steps = stepsOf (kits[c.lane]->root);
        ASSERT_TRUE (steps.hasProperty (c.property)) << c.property;
        EXPECT_DOUBLE_EQ ((double) steps.getProperty (c.property), c.expected) << c.property;
    }

    // A stored value wins over the default, and a second binding leaves one row, on the new tree.
    LaneKit roll (LaneTable::roll);
    auto other = freshRoot();
    // Step 3 of the roll lane: direction menu id 3 and bar value 5.0 are stored before binding and
    // must survive it.
    stepsOf (other).setProperty ("B_C_A_E_b13", 3, nullptr);
    stepsOf (other).setProperty ("B_C_A_E_a13", 5.0, nullptr);
    roll.editor.setValueTree (other);
    // Counting PrmStepMenuPanel children shows that rebinding replaced the row instead of adding a
    // second one.
    int rows = 0;
    for (auto* child : roll.editor.getChildren())
        rows += dynamic_cast<PrmStepMenuPanel*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (rows, 1);
    auto* menus = dynamic_cast<PrmStepMenuPanel*> (roll.editor.getStepRow());
    ASSERT_NE (menus, nullptr);
    EXPECT_EQ (menus->menus[3].getSelectedId(), 3);
    EXPECT_EQ (menus->menus[3].getText(), "Down");
    EXPECT_DOUBLE_EQ (roll.editor.mslider.stepSliders[3].getValue(), 5.0);
    // Choosing id 2 on step 4 must write to the tree bound last.
    menus->menus[4].setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ ((int) stepsOf (other).getProperty ("B_C_A_E_b14"), 2);
    EXPECT_FALSE (stepsOf (roll.root).hasProperty ("B_C_A_E_b14") && (int) stepsOf (roll.root).getProperty ("B_C_A_E_b14") == 2)
        << "the old tree no longer follows the row";
}

TEST (PrmLaneDrawing, ADragAcrossTheBarsWritesEachCrossedStepOnce)
{
    LaneKit k (LaneTable::level);
    k.setStepControl (true);
    WriteCounter counter (stepsOf (k.root));
    auto& bars = k.editor.mslider;
    // From the middle of bar 2 to the middle of bar 9, three events in every bar, at a height
    // a quarter down from the top: each crossed bar takes one value, the others none.
    const float y = 0.25f * (float) bars.getHeight();
    bars.mouseMove (vxtest::mouseEventAt (bars, { 2 * 58.0f + 29.0f, y }));
    bars.mouseDown (vxtest::mouseEventAt (bars, { 2 * 58.0f + 29.0f, y }, vxtest::leftButton));
    // Drag events run from x 151 in steps of 19 up to 550, so each 58-wide bar from 2 to 9 sees
    // about three of them.
    for (float x = 2 * 58.0f + 35.0f; x < 9 * 58.0f + 30.0f; x += 19.0f)
        bars.mouseDrag (vxtest::mouseEventAt (bars, { x, y }, vxtest::leftButton));
    bars.mouseUp (vxtest::mouseEventAt (bars, { 9 * 58.0f + 30.0f, y }));

    for (int s = 0; s < 16; ++s)
    {
        const bool crossed = s >= 2 && s <= 9;
        // Repeated events inside one bar must not write it again: each crossed step shows one
        // write and every other step none.
        EXPECT_EQ (counter.writes[stepProp (0, "_a", s)], crossed ? 1 : 0) << "step " << s;
        if (crossed)
        {
            EXPECT_NEAR (k.stepValue (s), 0.75, 0.02) << "step " << s;
        }
        else
            EXPECT_DOUBLE_EQ (k.stepValue (s), (double) LaneTable::lane (0).stepDefault) << "step " << s;
    }
}

//==============================================================================
TEST (PrmLaneRandomise, DiceStaysInEachLanesRangeAndLeavesLockedSteps)
{
    struct Case { int lane; double min, max; bool whole; };
    for (const auto& c : { Case { 0, 0.0, 0.6667, false }, Case { 1, 0.0, 1.0, false }, Case { 4, 0.0, 7.0, true },
                           Case { 5, -24.0, 24.0, true }, Case { 6, -100.0, 100.0, true }, Case { 7, 0.0, 1.0, false } })
    {
        LaneKit k (c.lane);
        // The model's lock mask, not the tree, decides which steps randomise and reset leave
        // alone.
        auto& locks = k.m.model.stepModeData.samplerData.stepLocks;
        locks = {};
        locks[3] = locks[12] = true;
        // Locked steps hold a value the dice is unlikely to draw, so any change to them shows;
        // lanes of whole numbers get 1.
        const double sentinel = c.whole ? 1.0 : 0.123;
        for (int s : { 3, 12 })
            stepsOf (k.root).setProperty (stepProp (c.lane, "_a", s), sentinel, nullptr);
        // Runs the message loop so the sentinel writes settle before the dice.
        vxtest::runMessages (10);

        std::set<double> seen;
        for (int round = 0; round < 20; ++round)
        {
            // Code 0 randomises a table lane and code 1 resets it to the lane's step default.
            k.editor.rndRstNudge (0);
            for (int s = 0; s < 16; ++s)
            {
                const double v = k.stepValue (s);
                if (s == 3 || s == 12)
                {
                    EXPECT_DOUBLE_EQ (v, sentinel) << "lane " << c.lane << " locked step " << s;
                    continue;
                }
                seen.insert (v);
                EXPECT_GE (v, c.min) << "lane " << c.lane;
                EXPECT_LE (v, c.max) << "lane " << c.lane;
                if (c.whole)
                {
                    EXPECT_EQ (v, std::round (v)) << "lane " << c.lane;
                }
            }
        }
        // Fourteen unlocked steps over 20 rounds must yield more than five distinct values.
        EXPECT_GT (seen.size(), 5u) << "lane " << c.lane << ": the dice draws";

        k.editor.rndRstNudge (1);
        const double def = LaneTable::lane (c.lane).stepDefault;
        for (int s = 0; s < 16; ++s)
            EXPECT_DOUBLE_EQ (k.stepValue (s), s == 3 || s == 12 ? sentinel : def) << "lane " << c.lane << " reset step " << s;
    }
}

TEST (PrmLaneRandomise, AllStepsLockedChangesNothingAndRowsDrawTheirOwnChoices)
{
    LaneKit level (LaneTable::level);
    level.m.model.stepModeData.samplerData.stepLocks.fill (true);
    // A deep copy, so the comparison is against the state before both codes ran.
    const auto before = stepsOf (level.root).createCopy();
    level.editor.rndRstNudge (0);
    level.editor.rndRstNudge (1);
    EXPECT_TRUE (stepsOf (level.root).isEquivalentTo (before));

    // Roll: menus 1..3 and bars together; Play FX: shapes 1..36 and the bars left alone.
    LaneKit roll (LaneTable::roll), fx (LaneTable::playFx);
    roll.m.model.stepModeData.samplerData.stepLocks = {};
    fx.m.model.stepModeData.samplerData.stepLocks = {};
    // Only step 0 of Play FX is locked, and roll has no locks.
    fx.m.model.stepModeData.samplerData.stepLocks[0] = true;
    std::set<int> directions, shapes;
    for (int round = 0; round < 20; ++round)
    {
        roll.editor.rndRstNudge (0);
        fx.editor.rndRstNudge (0);
        for (int s = 0; s < 16; ++s)
        {
            // Direction menus (_b of lane 4) take 1..3; shapes (_b of lane 3) take 1..36, while
            // Play FX's bars (_a) stay at 1.0.
            directions.insert ((int) stepsOf (roll.root).getProperty (stepProp (4, "_b", s)));
            if (s > 0)
                shapes.insert ((int) stepsOf (fx.root).getProperty (stepProp (3, "_b", s)));
            EXPECT_DOUBLE_EQ (fx.stepValue (s), 1.0) << "the dice of Play FX draws only shapes";
        }
        // The locked step keeps the 1 written at binding.
        EXPECT_EQ ((int) stepsOf (fx.root).getProperty (stepProp (3, "_b", 0)), 1) << "locked";
    }
    EXPECT_EQ (directions, (std::set<int> { 1, 2, 3 }));
    EXPECT_GE (*shapes.begin(), 1);
    EXPECT_LE (*shapes.rbegin(), 36);
    EXPECT_GT (shapes.size(), 10u);

    // Reset puts every shape and direction back to 1 and roll's bars to 0.0.
    fx.editor.rndRstNudge (1);
    roll.editor.rndRstNudge (1);
    for (int s = 0; s < 16; ++s)
    {
        EXPECT_EQ ((int) stepsOf (roll.root).getProperty (stepProp (4, "_b", s)), 1);
        EXPECT_DOUBLE_EQ (roll.stepValue (s), 0.0);
        EXPECT_EQ ((int) stepsOf (fx.root).getProperty (stepProp (3, "_b", s)), 1);
    }
}

//==============================================================================
TEST (PrmStepRows, ShiftMovesEveryEntryOneStepAndBack)
{
    LaneKit roll (LaneTable::roll), fx (LaneTable::playFx);
    auto* menus = dynamic_cast<PrmStepMenuPanel*> (roll.editor.getStepRow());
    auto* cells = dynamic_cast<PrmStepPlyFxBtnPanel*> (fx.editor.getStepRow());
    ASSERT_NE (menus, nullptr);
    ASSERT_NE (cells, nullptr);
    for (int s = 0; s < 16; ++s)
    {
        // Roll directions cycle 1, 2, 3 and shapes run 1..16, so every shifted value can be traced
        // back to its source step.
        stepsOf (roll.root).setProperty (stepProp (4, "_b", s), 1 + s % 3, nullptr);
        stepsOf (fx.root).setProperty (stepProp (3, "_b", s), 1 + s, nullptr);
    }
    stepsOf (fx.root).setProperty (stepProp (3, "_b", 5), 41, nullptr); // no such shape: no selection
    vxtest::runMessages (20);
    // Shape 41 has no item, so cell 5's combo shows selection 0.
    EXPECT_EQ (cells->cells[5].combo.getSelectedId(), 0);

    // Commands go to the rows directly; shift left gives step s the entry of step s + 1, with step
    // 15 taking step 0's.
    menus->handleCommandMessage (PrmLaneUnit::cmdShiftLeft);
    cells->handleCommandMessage (PrmLaneUnit::cmdShiftLeft);
    for (int s = 0; s < 16; ++s)
    {
        EXPECT_EQ ((int) stepsOf (roll.root).getProperty (stepProp (4, "_b", s)), 1 + ((s + 1) % 16) % 3) << s;
        const int from = (s + 1) % 16;
        // Step 4 takes cell 5's empty selection, which is written back as shape 1, not 41.
        EXPECT_EQ ((int) stepsOf (fx.root).getProperty (stepProp (3, "_b", s)), from == 5 ? 1 : 1 + from) << s;
    }
    // Shift right undoes the shift on the roll menus.
    menus->handleCommandMessage (PrmLaneUnit::cmdShiftRight);
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ ((int) stepsOf (roll.root).getProperty (stepProp (4, "_b", s)), 1 + s % 3) << "back at " << s;
}

TEST (PrmStepRows, ChooserMarksTheShapeAndChoosingWritesTheStep)
{
    LaneKit fx (LaneTable::playFx);
    auto* cells = dynamic_cast<PrmStepPlyFxBtnPanel*> (fx.editor.getStepRow());
    ASSERT_NE (cells, nullptr);
    auto& cell = cells->cells[6];

    // The clicks land on the cell's overlay, which covers the cell; the combo below takes none.
    // Outside an editor window the chooser does not open.
    const ShapeSelCompOverlay& overlay = cell.overlay;
    EXPECT_EQ (overlay.getParentComponent(), &cell);
    EXPECT_EQ (overlay.getBounds(), cell.getLocalBounds());
    // The cell's centre hit-tests to the overlay, so clicks never reach the combo.
    EXPECT_EQ (cell.getComponentAt (cell.getLocalBounds().getCentre()), &overlay);
    cell.overlay.mouseDown (vxtest::mouseEventAt (cell.overlay, { 3.0f, 3.0f }));
    EXPECT_EQ (cell.chooserBox, nullptr);

    // Index 4 is the fifth shape; the chooser receives this index and toggles exactly that button.
    cell.combo.setSelectedItemIndex (4, juce::sendNotificationSync);
    PlyFxPanel chooser (cell.combo.getSelectedItemIndex(), cell);
    chooser.setSize (246, 312);
    int on = 0;
    for (auto& b : chooser.shapeButtons)
        on += b.getToggleState() ? 1 : 0;
    EXPECT_EQ (on, 1);
    EXPECT_TRUE (chooser.shapeButtons[4].getToggleState());
    // At 246 x 312 the 40 buttons form four columns of 61 and ten rows of 31 from (1, 1), so
    // button 39 sits in column 3, row 9.
    EXPECT_EQ (chooser.shapeButtons[0].getBounds(), Rect (1, 1, 61, 31));
    EXPECT_EQ (chooser.shapeButtons[39].getBounds(), Rect (1 + 3 * 61, 1 + 9 * 31, 61, 31));

    // Choosing index 21 writes shape id 22 to step 6, because ids count from 1.
    chooser.buttonClicked (21);
    EXPECT_EQ ((int) stepsOf (fx.root).getProperty (stepProp (3, "_b", 6)), 22);

    // Nothing selected shows the first shape chosen.
    PlyFxPanel fresh (-1, cell);
    EXPECT_TRUE (fresh.shapeButtons[0].getToggleState());
}

//==============================================================================
TEST (PrmLanePlayhead, MarksTheUnitsStepOnlyWhileTheSamePatternPlays)
{
    LaneKit k (LaneTable::chance);
    auto& sd = k.m.model.stepModeData;
    // Steps whose slider carries the playhead mark.
    auto marked = [&] {
        std::vector<int> m;
        for (int s = 0; s < 16; ++s)
            if (k.editor.mslider.stepSliders[(size_t) s].isTriggered)
                m.push_back (s);
        return m;
    };
    // Each tick sets unit 0's play step and runs the playhead poll once. The ticks run in order,
    // so the second tick, with a different pattern playing, must keep the first tick's mark on
    // step 5, and -1 clears the mark.
    struct Tick { bool same; int step; std::vector<int> expected; };
    for (const auto& t : { Tick { true, 5, { 5 } }, Tick { false, 7, { 5 } }, Tick { true, 7, { 7 } }, Tick { true, -1, {} },
                           Tick { true, 0, { 0 } } })
    {
        sd.samePatternPlaying = t.same;
        sd.unitPlayStep[0] = t.step;
        k.editor.timerCallback (PrmLaneUnit::playheadTimer);
        EXPECT_EQ (marked(), t.expected) << "same " << t.same << " step " << t.step;
    }
    EXPECT_EQ (StepPlayReadout::currentStep (k.m.model, 7), -1) << "a unit outside 0..4 plays nothing";
}

TEST (PrmLanePlayhead, PollsOnlyWhileShowing)
{
    // Adding the parent to the desktop below opens a real window.
    vxtest::ignoreHarmlessXErrors();
    LaneKit k (LaneTable::level);
    // The showing poll decides whether the playhead timer runs; it is called by hand here instead
    // of being waited for.
    k.editor.timerCallback (PrmLaneUnit::showingTimer);
    EXPECT_FALSE (k.editor.isTimerRunning (PrmLaneUnit::playheadTimer)) << "not on screen";

    k.parent.setBounds (0, 0, 928, 225);
    k.parent.addToDesktop (0);
    k.parent.setVisible (true);
    k.editor.timerCallback (PrmLaneUnit::showingTimer);
    EXPECT_TRUE (k.editor.isTimerRunning (PrmLaneUnit::playheadTimer));
    // Hiding the editor itself, with the window still up, stops the playhead polls at the next
    // showing poll.
    k.editor.setVisible (false);
    k.editor.timerCallback (PrmLaneUnit::showingTimer);
    EXPECT_FALSE (k.editor.isTimerRunning (PrmLaneUnit::playheadTimer));
    k.parent.removeFromDesktop();
}

//==============================================================================
namespace
{
struct CountingStrip : StepPanStrip
{
    // Counts how often the pan lane tells the strip that its Step Control state changed.
    void panStepCtrlStateChanged() override { ++calls; }
    int calls = 0;
};

/** A step-mode view with a mixer strip for unit A only. */
struct StandInView : juce::Component, StepMixerHost
{
    // Records each unit asked for and hands out a strip only for unit 0.
    StepPanStrip* mixerStripForUnit (int u) override
    {
        asked.push_back (u);
        return u == 0 ? &strip : nullptr;
    }
    CountingStrip strip;
    std::vector<int> asked;
};
} // namespace

TEST (PrmLanePan, ReachesTheMixerStripOnlyWhereOneExists)
{
    auto model = std::make_unique<vxtest::BareModel>();
    auto& m = *model;
    auto root = freshRoot();
    StandInView view;
    struct Case { int unit; int lane; int expectedCalls; int askedUnit; };
    // Unit 0's pan lane has called its strip once by the time it is bound; unit 3 asks but gets
    // null and calls nothing; unit 9 asks for unit 4, so the unit is held to at most 4; the tune
    // lane never asks.
    for (const auto& c : { Case { 0, LaneTable::pan, 1, 0 }, Case { 3, LaneTable::pan, 0, 3 }, Case { 9, LaneTable::pan, 0, 4 },
                           Case { 0, LaneTable::tune, 0, -1 } })
    {
        view.strip.calls = 0;
        view.asked.clear();
        // A fresh lane for each case, bound to the same tree.
        PrmLaneUnit lane (c.unit, c.lane, m.model);
        view.addAndMakeVisible (lane);
        lane.setValueTree (root);
        EXPECT_EQ (view.strip.calls, c.expectedCalls) << "unit " << c.unit << " lane " << c.lane;
        if (c.askedUnit >= 0)
        {
            EXPECT_EQ (view.asked, std::vector<int> { c.askedUnit }) << "unit " << c.unit;
        }
        else
        {
            EXPECT_TRUE (view.asked.empty());
        }
        view.removeChildComponent (&lane);
    }
    // With no step-mode view above it the pan lane just applies its state.
    PrmLaneUnit alone (0, LaneTable::pan, m.model);
    // With no StepMixerHost parent nothing is asked; Step Control is off on a fresh tree, so the
    // bars stay hidden.
    alone.setValueTree (root);
    EXPECT_FALSE (alone.mslider.isVisible());
}

//==============================================================================
namespace
{
/** Stands in for the lane frame's page area: the editor's dark background. */
struct LanePage : juce::Component
{
    // Fills with the theme's background so the snapshot shows the lane as it sits on its page.
    void paint (juce::Graphics& g) override { g.fillAll (colorTheme->bgColor); }
    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
};

/** A lane 12 on a fresh tree, under a stand-in page at the step-effect lane's design size. */
struct StepFxLaneKit
{
    StepFxLaneKit()
    {
        parent.setSize (1300, 320);
        parent.addAndMakeVisible (editor);
        // 1280 x 300 is the step-effect lane's design size, inside a slightly larger parent.
        editor.setBounds (0, 0, 1280, 300);
        editor.setValueTree (root);
    }

    juce::ValueTree steps() const { return stepsOf (root); }
    // Reads one step of a slot's row: the row head followed by 10 + step.
    bool stepOn (int slot, int step) const { return (bool) steps()[FxPanel::rowHead (slot) + juce::String (10 + step)]; }
    void setRow (int slot, bool on)
    {
        for (int step = 0; step < 16; ++step)
            steps().setProperty (FxPanel::rowHead (slot) + juce::String (10 + step), on, nullptr);
    }

    std::unique_ptr<vxtest::BareModel> model = std::make_unique<vxtest::BareModel>();
    juce::ValueTree root = freshRoot();
    LanePage parent;
    // Declared after model and root, so both exist when the constructor builds and binds it.
    PrmLaneUnit editor { 0, LaneTable::stepFxLane, model->model };
};

// Counts FxPanel children, to show that a rebinding leaves exactly one.
int countFxPanels (const PrmLaneUnit& lane)
{
    int n = 0;
    for (auto* child : lane.getChildren())
        n += dynamic_cast<FxPanel*> (child) != nullptr ? 1 : 0;
    return n;
}
} // namespace

TEST (PrmLaneStepFx, Lane12IsTheStepEffectLaneNotSendReverb)
{
    StepFxLaneKit k;
    EXPECT_EQ (k.editor.lane, LaneTable::stepFxLane);
    // Lane 12 creates an FxPanel as its own child in place of the step row.
    ASSERT_NE (k.editor.fxPanel, nullptr);
    EXPECT_EQ (k.editor.fxPanel->getParentComponent(), &k.editor);
    EXPECT_TRUE (k.editor.fxPanel->isVisible());
    EXPECT_EQ (k.editor.fxPanel->lane, LaneTable::stepFxLane) << "the panel gets its creator's lane";
    EXPECT_EQ (k.editor.getStepRow(), nullptr);

    // The panel bound the whole tree: its properties exist with their defaults.
    EXPECT_EQ ((int) k.steps()["B_I_a"], 15);
    EXPECT_EQ ((int) k.steps()["B_I_b"], 1);
    EXPECT_TRUE ((bool) k.steps()["B_H_A_v"]);
    EXPECT_TRUE (k.steps().hasProperty ("B_C_P_l25"));
    EXPECT_FALSE ((bool) k.steps()["B_C_P_l25"]);
    // Nothing of the Send Reverb lane (letter K), nor of any table lane, is created.
    for (int i = 0; i < k.steps().getNumProperties(); ++i)
        EXPECT_FALSE (k.steps().getPropertyName (i).toString().startsWith ("B_C_A_")) << k.steps().getPropertyName (i).toString();
    EXPECT_TRUE (k.editor.title.isEmpty());

    // A number that names no lane is still held to the table.
    PrmLaneUnit eleven (0, 11, k.model->model), thirteen (0, 13, k.model->model);
    EXPECT_EQ (eleven.lane, LaneTable::sendReverb);
    EXPECT_EQ (thirteen.lane, LaneTable::sendReverb);
    EXPECT_EQ (thirteen.title, "Send Reverb");
}

TEST (PrmLaneStepFx, ThePanelFillsTheLaneAndNothingElseIsPlaced)
{
    StepFxLaneKit k;
    for (const auto size : { juce::Point<int> (1280, 300), juce::Point<int> (928, 225), juce::Point<int> (0, 0) })
    {
        // At every size, zero included, the panel takes the whole lane, and the bars, buttons and
        // mirrors get no bounds.
        k.editor.setSize (size.x, size.y);
        EXPECT_EQ (k.editor.fxPanel->getBounds(), Rect (0, 0, size.x, size.y));
        for (auto* c : { (juce::Component*) &k.editor.mslider, (juce::Component*) &k.editor.rndRstButtons[0],
                         (juce::Component*) &k.editor.rndRstButtons[1], (juce::Component*) &k.editor.stepButton,
                         (juce::Component*) &k.editor.paramKnob })
            EXPECT_TRUE (c->getBounds().isEmpty());
    }
    // At the design size the panel lays out its own children: the right column starts at 352.
    k.editor.setSize (1280, 300);
    // 352 = 1280 - 928, so the panel's rows keep the 928-wide step grid against the right edge.
    EXPECT_EQ (k.editor.fxPanel->rows[0].getBounds(), Rect (352, 198, 928, 24));

    k.parent.setSize (1280, 300);
    const auto image = k.parent.createComponentSnapshot (k.parent.getLocalBounds(), true, 1.0f);
    // The snapshot is saved for a person to look at; only the save itself is checked.
    EXPECT_TRUE (vxtest::savePng (image, "step_fx_lane_in_prm_lane.png"));
}

TEST (PrmLaneStepFx, TreeCodesAndJoinFlagsReachThePanel)
{
    StepFxLaneKit k;
    // All four slots' rows start fully on.
    for (int slot = 0; slot < 4; ++slot)
        k.setRow (slot, true);
    vxtest::drainMessages(); // the step toggles hear the tree asynchronously

    // Codes go on unchanged: 1 resets slot M's row, 7 slot P's; 0..7 are the panel's codes,
    // not the table lanes' randomise and reset of bars.
    k.editor.rndRstNudge (1);
    for (int step = 0; step < 16; ++step)
    {
        EXPECT_FALSE (k.stepOn (0, step)) << step;
        EXPECT_TRUE (k.stepOn (3, step)) << step;
    }
    k.editor.rndRstNudge (7);
    for (int step = 0; step < 16; ++step)
    {
        EXPECT_FALSE (k.stepOn (3, step)) << step;
        EXPECT_TRUE (k.stepOn (1, step) && k.stepOn (2, step)) << step;
    }

    VxStepCells::ConnectState joined {};
    // joined[4] merges step 5 into step 4's cell in every row of the panel.
    joined[4] = true;
    k.editor.setConnectState (joined);
    for (auto& row : k.editor.fxPanel->rows)
    {
        EXPECT_TRUE (row.connectState[4]);
        EXPECT_FALSE (row.stepButtons[5].isVisible()) << "step 5 joins step 4";
        EXPECT_TRUE (row.stepButtons[6].isVisible());
    }

    // A second tree: one panel, bound to the new tree only.
    auto other = freshRoot();
    // A SafePointer turns null when its component is deleted, which shows that rebinding deleted
    // the old panel.
    juce::Component::SafePointer<FxPanel> first (k.editor.fxPanel.get());
    k.editor.setValueTree (other);
    EXPECT_EQ (first, nullptr) << "the old panel is gone";
    EXPECT_EQ (countFxPanels (k.editor), 1);
    EXPECT_EQ (k.editor.fxPanel->getBounds(), k.editor.getLocalBounds());
    EXPECT_EQ ((int) stepsOf (other)["B_I_a"], 15);
    // A synchronous toggle on the new panel writes step 9 of slot 0 (suffix 19) to the new tree
    // only.
    k.editor.fxPanel->rows[0].stepButtons[9].setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE ((bool) stepsOf (other)[FxPanel::rowHead (0) + "19"]);
    EXPECT_FALSE ((bool) k.steps()[FxPanel::rowHead (0) + "19"]) << "the old tree no longer follows";
}
