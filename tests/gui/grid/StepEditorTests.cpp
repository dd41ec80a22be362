#include "gui/grid/GridStepEditPanel.h"
#include "gui/grid/GridStepKit.h"
#include "gui/grid/GridStepLanes.h"
#include "gui/grid/StepPanel.h"
#include "params/VxStateTreeSchema.h"

#include "gui/grid/GridPanelKit.h"
#include "support/MessagePump.h"
#include "support/WidgetKit.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

namespace
{
/** The grid-mode hub as the step editor sees it. */
struct StandInHub : juce::Component, GridStepEditHost
{
    // Counts close requests. The tests check that only an editor placed inside the hub reaches it.
    void closeStepEditPanel() override { ++closes; }
    // Records each track index in call order, so the tests can count one call per power change.
    void stepPrmStateChanged (int track) override { changedTracks.push_back (track); }

    int closes = 0;
    std::vector<int> changedTracks;
};

// Tree names are one-based, so track index 2 is found under "trktree3".
juce::ValueTree stepTrack (const juce::ValueTree& root, int track)
{
    return root.getChildWithName (vx::stateTree::gridTreeType)
        .getChildWithName (vx::stateTree::gridStepTreeType)
        .getChildWithName (vx::stateTree::trackTreeType (track + 1));
}

// Pattern index 4 is "ptrntree5" under that track's subtree. An invalid tree is returned when
// either level is absent.
juce::ValueTree patternNode (const juce::ValueTree& root, int track, int pattern)
{
    return stepTrack (root, track).getChildWithName ("ptrntree" + juce::String (pattern + 1));
}

// The binder stores the lane default as a float.
const double velocityDefault = (double) 0.79f;

// No modifiers and one click. `wasDragged` is set by the caller, because the bar row ignores the
// wheel when it is true.
juce::MouseEvent wheelEventAt (juce::Component& c, juce::Point<float> pos, bool wasDragged)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), pos, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &c, &c, now, pos, now, 1, wasDragged };
}
} // namespace

//==============================================================================
TEST (GridStepLanes, ValueTexts)
{
    struct Case
    {
        int lane;
        double value;
        const char* text;
    };
    // Velocity shows value * 127, so 0.79 gives 100 and 1.0 gives 127. Chance 0.999 shows "99", so
    // it is not rounded up to 100. Roll shows "-" for 0 and value + 1 otherwise, so 7 gives "8".
    // Tune and pan carry a sign, with pan in percent and +0 for tiny positive values.
    const Case cases[] = {
        { gridlanes::velocity, 0.79, "100" }, { gridlanes::velocity, 1.0, "127" },   { gridlanes::chance, 0.999, "99" },
        { gridlanes::roll, 0.0, "-" },        { gridlanes::roll, 1.0, "2" },         { gridlanes::roll, 7.0, "8" },
        { gridlanes::tune, 12.0, "+12" },     { gridlanes::tune, -5.0, "-5" },       { gridlanes::tune, 0.0, "0" },
        { gridlanes::pan, 0.5, "+50" },       { gridlanes::pan, -1.0, "-100" },      { gridlanes::pan, 0.004, "+0" },
        { gridlanes::sendReverb, 0.5, "50" },
    };
    juce::ValueTree root (vx::stateTree::masterTreeType);
    for (const auto& c : cases)
    {
        // A single row on track 0, pattern 0 is enough to ask any of its bars for text.
        StepSlider row (0, c.lane, 0, root);
        EXPECT_EQ (row.bar (0).getTextFromValue (c.value), c.text) << "lane " << c.lane << " value " << c.value;
    }
}

//==============================================================================
class GridLanePanels : public vxtest::GridPanelFixture
{
};

TEST_F (GridLanePanels, LanePanelLayouts)
{
    // Lane 0 is velocity, which has no extras, so its bars take the whole panel.
    StepPanel roll (0, gridlanes::roll, 0, root()), rev (0, gridlanes::reverse, 0, root()), velocity (0, 0, 0, root());
    for (auto* p : { &roll, &rev, &velocity })
        p->setSize (800, 214);

    // The roll panel keeps the bottom strip for its menus, starting at y = 183. The reverse panel
    // starts its bars at y = 32, below its buttons.
    EXPECT_EQ (roll.bars.getBounds(), Rect (0, 0, 800, 179));
    EXPECT_EQ (rev.bars.getBounds(), Rect (0, 32, 800, 182));
    EXPECT_EQ (velocity.bars.getBounds(), Rect (0, 0, 800, 214));
    for (int s : { 0, 1, 17, 31 })
    {
        // 800 px over 32 steps gives 25-px columns. Each extra control sits 1 px inside its column
        // and is 23 px wide.
        EXPECT_EQ (roll.rollMenus[(size_t) s].getBounds(), Rect (25 * s + 1, 183, 23, 22)) << s;
        EXPECT_EQ (rev.reverseButtons[(size_t) s].getBounds(), Rect (25 * s + 1, 9, 23, 21)) << s;
        EXPECT_EQ (roll.bars.bar (s).getBounds(), Rect (25 * s, 0, 25, 179));
    }
    EXPECT_TRUE (roll.rollMenus[0].isVisible());
    // Each panel builds every kind of extra but adds only its own lane's, so the velocity panel's
    // roll menus have no parent.
    EXPECT_FALSE (roll.reverseButtons[0].isVisible()) << "extras of other lanes are never added";
    EXPECT_EQ (velocity.rollMenus[0].getParentComponent(), nullptr);

    // Bars that line up with their beat are lit, the others darkened.
    EXPECT_EQ (velocity.bars.bar (4).findColour (juce::Slider::thumbColourId), juce::Colour (0xffdddddd));
    EXPECT_EQ (velocity.bars.bar (3).findColour (juce::Slider::thumbColourId), juce::Colour (0xffdddddd).darker (0.5f));
}

TEST_F (GridLanePanels, ExtrasAreBoundToTheirStepKeys)
{
    // Track 2 (letter C), pattern 4. Building the panels creates the pattern's keys with their
    // defaults.
    StepPanel roll (2, gridlanes::roll, 4, root()), rev (2, gridlanes::reverse, 4, root());
    auto node = patternNode (root(), 2, 4);
    ASSERT_TRUE (node.isValid());
    // Step 0's roll direction key starts at 1; its reverse switch starts at 0 and its lane value
    // at 0.0.
    EXPECT_EQ ((int) node["Y_X_C_10"], 1) << "roll direction created as Flat";
    EXPECT_EQ ((int) node["Y_Y_C_41"], 0);
    EXPECT_EQ ((double) node["Y_P_C_10"], 0.0);

    // A menu choice is written straight away, while a button click needs a message-loop pass
    // before its key changes.
    roll.rollMenus[5].setSelectedId (3);
    EXPECT_EQ ((int) node["Y_X_C_15"], 3);
    rev.reverseButtons[7].triggerClick();
    vxtest::runMessages (20);
    EXPECT_EQ ((int) node["Y_Y_C_17"], 1);

    // The binding also runs the other way: setting the key to 2 makes step 6's menu show "Up".
    node.setProperty ("Y_X_C_16", 2, nullptr);
    vxtest::runMessages (20);
    EXPECT_EQ (roll.rollMenus[6].getText(), "Up");
}

//==============================================================================
class GridBarRow : public vxtest::GridPanelFixture
{
protected:
    // Each test gets a velocity row for track 0, pattern 0, sized so that bars are 25 x 214.
    void SetUp() override
    {
        GridPanelFixture::SetUp();
        row = std::make_unique<StepSlider> (0, gridlanes::velocity, 0, root());
        row->setSize (800, 214);
        node = patternNode (root(), 0, 0);
    }
    void TearDown() override
    {
        // The row is destroyed before the fixture's teardown, while the state tree it is bound to
        // still exists.
        row.reset();
        GridPanelFixture::TearDown();
    }
    juce::MouseEvent at (float x, float y, juce::ModifierKeys mods = vxtest::leftButton)
    {
        return vxtest::mouseEventAt (*row, { x, y }, mods);
    }
    double barValue (int s) { return row->bar (s).getValue(); }
    // Step s of velocity for track 0 is stored under "Y_M_A_" followed by 10 + s, for example
    // "Y_M_A_13" for step 3.
    double stored (int s) { return (double) node["Y_M_A_" + juce::String (10 + s)]; }

    std::unique_ptr<StepSlider> row;
    juce::ValueTree node;
};

TEST_F (GridBarRow, HitTestingFindsTheBarUnderThePointer)
{
    struct Case
    {
        int x, y, bar;
    };
    // Columns are 25 px wide, so x = 24 is still bar 0 and x = 25 is bar 1. x = 800, y = 214 and x
    // = -1 all fall outside the 800 x 214 row.
    for (const auto& c : { Case { 0, 0, 0 }, Case { 24, 213, 0 }, Case { 25, 100, 1 }, Case { 799, 5, 31 },
                           Case { 800, 5, -1 }, Case { 10, 214, -1 }, Case { -1, 5, -1 } })
    {
        auto* b = row->getSliderAtLocation ({ c.x, c.y });
        EXPECT_EQ (b, c.bar < 0 ? nullptr : &row->bar (c.bar)) << c.x << "," << c.y;
    }
    row->bar (2).setVisible (false);
    EXPECT_EQ (row->getSliderAtLocation ({ 60, 10 }), nullptr) << "a hidden bar takes nothing";
}

TEST_F (GridBarRow, DragPaintsEachBarItLandsOn)
{
    for (int s = 0; s < 32; ++s)
        EXPECT_DOUBLE_EQ (stored (s), velocityDefault) << s;

    // x = 87 is inside bar 3, and y = 2 is near the top, which is near the maximum value.
    row->mouseDown (at (3 * 25 + 12, 2.0f));
    EXPECT_EQ (row->getActiveBar(), &row->bar (3));
    EXPECT_GT (barValue (3), 0.95) << "the press sets the value at once";

    // The drag picks its bar by x alone and clamps y, so a point far below still selects bar 5 (x
    // = 128) and sets it to 0.
    row->mouseDrag (at (5 * 25 + 3, 5000.0f));   // far below the row: the drag line still picks bar 5
    row->mouseDrag (at (10 * 25 + 3, -5000.0f)); // far above: full
    EXPECT_EQ (row->getActiveBar(), &row->bar (10));
    EXPECT_DOUBLE_EQ (barValue (5), 0.0);
    EXPECT_DOUBLE_EQ (barValue (10), 1.0);
    // Only the bars the pointer lands on change; bars passed over in a fast drag keep the default.
    for (int s : { 4, 6, 7, 8, 9 })
        EXPECT_DOUBLE_EQ (barValue (s), velocityDefault) << "bar " << s << " was skipped by the fast drag";

    // An x far past the right edge is taken as the last bar, 31.
    row->mouseDrag (at (5000.0f, 5000.0f)); // off the right end: the last bar
    EXPECT_EQ (row->getActiveBar(), &row->bar (31));
    EXPECT_DOUBLE_EQ (barValue (31), 0.0);

    row->mouseDrag (at (2 * 25 + 3, 5000.0f, vxtest::rightButton));
    EXPECT_DOUBLE_EQ (barValue (2), velocityDefault) << "a right-button drag changes nothing";

    // Releasing clears the active bar. The values written during the drag are already in the
    // pattern subtree.
    row->mouseUp (at (0, 0));
    EXPECT_EQ (row->getActiveBar(), nullptr);
    EXPECT_DOUBLE_EQ (stored (10), 1.0) << "each edit lands in the pattern subtree";
    EXPECT_DOUBLE_EQ (stored (5), 0.0);
}

TEST_F (GridBarRow, DoubleClickReturnsToTheLaneDefault)
{
    StepSlider tune (0, gridlanes::tune, 0, root());
    tune.setSize (800, 214);
    tune.bar (4).setValue (12.0);
    // The tune lane's default is 0, so a left double-click on bar 4 takes it from 12 back to 0.
    tune.mouseDoubleClick (vxtest::mouseEventAt (tune, { 4 * 25 + 5, 50 }, vxtest::leftButton, 2));
    EXPECT_DOUBLE_EQ (tune.bar (4).getValue(), 0.0);

    row->bar (6).setValue (0.1);
    row->mouseDoubleClick (at (6 * 25 + 5, 50, vxtest::rightButton));
    EXPECT_DOUBLE_EQ (barValue (6), 0.1) << "right-button double-click ignored";
    // The velocity default is 0.79, which shows as "100" as in the value-text cases.
    row->mouseDoubleClick (vxtest::mouseEventAt (*row, { 6 * 25 + 5, 50 }, vxtest::leftButton, 2));
    EXPECT_NEAR (barValue (6), 0.79, 1e-6);
    EXPECT_EQ (row->bar (6).getTextFromValue (barValue (6)), "100");
}

TEST_F (GridBarRow, WheelAfterADragIsIgnoredAndLeavingEndsTheGesture)
{
    const juce::MouseWheelDetails up { 0.0f, 0.5f, false, false, false };
    // A wheel event that is part of a drag leaves bar 8 at its default. The same event without the
    // drag flag moves it.
    row->mouseWheelMove (wheelEventAt (*row, { 8 * 25 + 5, 50 }, true), up);
    EXPECT_DOUBLE_EQ (barValue (8), velocityDefault);
    row->mouseWheelMove (wheelEventAt (*row, { 8 * 25 + 5, 50 }, false), up);
    EXPECT_NE (barValue (8), velocityDefault);

    row->mouseDown (at (12 * 25 + 5, 100));
    ASSERT_NE (row->getActiveBar(), nullptr);
    // Leaving the row ends the gesture, so a later drag does not continue on bar 12.
    row->mouseExit (at (-20, 100));
    EXPECT_EQ (row->getActiveBar(), nullptr);
    // x = 900 is past the row's 800 px, so the press selects no bar.
    row->mouseDown (at (900, 100));
    EXPECT_EQ (row->getActiveBar(), nullptr) << "a press outside every bar picks none";
}

TEST_F (GridBarRow, StoredValueOutsideTheRangeIsHeldInside)
{
    // Key 20 is step 10 of velocity. The out-of-range 3.5 is held to the bar's maximum, 1.0, and
    // that value is written back into the tree.
    node.setProperty ("Y_M_A_20", 3.5, nullptr);
    vxtest::runMessages (20);
    EXPECT_DOUBLE_EQ (barValue (10), 1.0);
    EXPECT_DOUBLE_EQ ((double) node["Y_M_A_20"], 1.0);
}

//==============================================================================
class GridStepEditor : public vxtest::GridPanelFixture
{
protected:
    // The hub is sized larger than the editor and the editor is made its child, which is how the
    // editor reaches the hub. The `SafePointer` shows whether the editor has been deleted, while
    // `owned` keeps it alive.
    void open (int track, int pattern)
    {
        hub.setSize (1100, 300);
        auto editor = std::make_unique<GridStepEditPanel> (track, pattern, root());
        editor->setBounds (0, 0, 1016, 222);
        hub.addAndMakeVisible (*editor);
        panel = editor.get();
        owned = std::move (editor);
    }
    void TearDown() override
    {
        // The editor is released before the fixture's teardown, while the state it is bound to
        // still exists.
        owned.reset();
        GridPanelFixture::TearDown();
    }
    // Records a test failure if the editor has been deleted by the time it is used.
    GridStepEditPanel& ed()
    {
        EXPECT_NE (panel.getComponent(), nullptr);
        return *panel;
    }
    // A lane counts as shown only when its tab is current and its panel is visible, because a
    // switched-off lane stays hidden on its tab.
    bool laneShown (int lane) { return ed().tabs.getCurrentTabIndex() == lane && ed().lane (lane).isVisible(); }

    StandInHub hub;
    std::unique_ptr<GridStepEditPanel> owned;
    juce::Component::SafePointer<GridStepEditPanel> panel;
};

TEST_F (GridStepEditor, LayoutAtTheHubsSize)
{
    open (0, 0);
    EXPECT_EQ (ed().closeButton.getBounds(), Rect (4, 4, 16, 16));
    EXPECT_EQ (ed().trackLabel.getBounds(), Rect (45, 4, 109, 16));
    EXPECT_EQ (ed().selector.getBounds(), Rect (10, 26, 160, 190));
    EXPECT_EQ (ed().controls.getBounds(), Rect (175, 35, 29, 170));
    EXPECT_EQ (ed().tabs.getBounds(), Rect (210, 0, 800, 214));
    EXPECT_EQ (ed().lane (0).getBounds().getWidth(), 800);

    // The lane selector places power switches on the left and the wider lane buttons to their
    // right.
    EXPECT_EQ (ed().selector.powerButtons[3].getBounds(), Rect (0, 52, 18, 16));
    EXPECT_EQ (ed().selector.laneButtons[10].getBounds(), Rect (22, 171, 137, 16));
    EXPECT_FALSE (ed().controls.buttons[0].getBounds().isEmpty());
    EXPECT_FALSE (ed().controls.buttons[1].getBounds().isEmpty());
    // Only the first two control-column buttons receive bounds.
    EXPECT_TRUE (ed().controls.buttons[2].getBounds().isEmpty()) << "\">\" is never placed";
    EXPECT_TRUE (ed().controls.buttons[3].getBounds().isEmpty());
    EXPECT_EQ (ed().trackLabel.getText(), "TRK 1");
}

TEST_F (GridStepEditor, FreshPatternGetsEveryKeyWithItsDefault)
{
    // Track 1, pattern 6 has no subtree until an editor is opened on it.
    ASSERT_FALSE (patternNode (root(), 1, 6).isValid());
    open (1, 6);
    auto node = patternNode (root(), 1, 6);
    ASSERT_TRUE (node.isValid());
    // Opening creates all 428 keys at once. This includes the lane choice 0, lane 10's switch off,
    // velocity at 0.79 for step 31, and roll direction 1 for step 15.
    EXPECT_EQ (node.getNumProperties(), 428);
    EXPECT_EQ ((int) node["z_z_z"], 0);
    EXPECT_EQ ((int) node["Y_Z_B_20"], 0);
    EXPECT_NEAR ((double) node["Y_M_B_41"], 0.79, 1e-6);
    EXPECT_EQ ((double) node["Y_S_B_10"], 1.0);
    EXPECT_EQ ((int) node["Y_X_B_25"], 1);
}

TEST_F (GridStepEditor, PowerSwitchShowsAndHidesTheShownLaneAndTellsTheHub)
{
    open (3, 0);
    // The first power pass comes 300 ms after construction.
    ASSERT_TRUE (vxtest::runUntil ([this] { return ! hub.changedTracks.empty(); }));
    ASSERT_NE (panel.getComponent(), nullptr);
    EXPECT_FALSE (ed().lane (0).isVisible()) << "lanes start switched off";
    EXPECT_EQ (hub.changedTracks, std::vector<int> { 3 });

    auto node = patternNode (root(), 3, 0);
    // Each click toggles lane 0 on, off and on again; the key follows and the lane is shown only
    // while it is on.
    for (bool on : { true, false, true })
    {
        ed().selector.powerButtons[0].triggerClick();
        vxtest::runMessages (30);
        ASSERT_NE (panel.getComponent(), nullptr);
        EXPECT_EQ ((int) node["Y_Z_D_10"], on ? 1 : 0);
        EXPECT_EQ (laneShown (0), on);
    }
    // One change from the first pass plus one for each of the three clicks.
    EXPECT_EQ (hub.changedTracks.size(), 4u);

    // Another lane's power switch also selects that lane, after the asynchronous click.
    ed().selector.powerButtons[5].triggerClick();
    ASSERT_TRUE (vxtest::runUntil ([this] { return panel != nullptr && panel->tabs.getCurrentTabIndex() == 5; }));
    EXPECT_EQ ((int) node["z_z_z"], 5);
    EXPECT_TRUE (laneShown (5));
    EXPECT_TRUE (ed().selector.laneButtons[5].getToggleState());
    EXPECT_FALSE (ed().selector.laneButtons[0].getToggleState());
}

TEST_F (GridStepEditor, LaneChoiceFromOutsideLightsTheButtonButKeepsTheShownLane)
{
    open (0, 0);
    auto node = patternNode (root(), 0, 0);
    // A lane button click stores the choice and switches the shown tab.
    ed().selector.laneButtons[2].triggerClick();
    vxtest::runMessages (30);
    ASSERT_NE (panel.getComponent(), nullptr);
    EXPECT_EQ ((int) node["z_z_z"], 2);
    EXPECT_EQ (ed().tabs.getCurrentTabIndex(), 2);

    ed().selector.laneButtons[2].triggerClick(); // already lit: nothing changes
    vxtest::runMessages (30);
    EXPECT_EQ ((int) node["z_z_z"], 2);

    // A change to "z_z_z" made outside the editor reaches the selector's lit button only after
    // about 100 ms. The tab stays on lane 2.
    node.setProperty ("z_z_z", 7, nullptr);
    vxtest::runMessages (40);
    ASSERT_NE (panel.getComponent(), nullptr);
    EXPECT_TRUE (ed().selector.laneButtons[2].getToggleState()) << "follows only after 100 ms";
    ASSERT_TRUE (vxtest::runUntil ([this] { return panel != nullptr && panel->selector.getCurrentLane() == 7; }));
    EXPECT_TRUE (ed().selector.laneButtons[7].getToggleState());
    EXPECT_EQ (ed().selector.getCurrentLane(), 7);
    EXPECT_EQ (ed().tabs.getCurrentTabIndex(), 2);
}

TEST_F (GridStepEditor, PatternChangeRebindsSwitchesAndBarsButKeepsTheLane)
{
    open (0, 0);
    auto first = patternNode (root(), 0, 0);
    // Lane 4 is selected and switched on in pattern 0 before the pattern changes.
    ed().selector.laneButtons[4].triggerClick();
    ed().selector.powerButtons[4].triggerClick();
    ASSERT_TRUE (vxtest::runUntil ([this] { return panel != nullptr && panel->tabs.getCurrentTabIndex() == 4; }));
    vxtest::runMessages (30);
    EXPECT_EQ ((int) first["Y_Z_A_14"], 1);

    // Moving to pattern 9 creates "ptrntree10" and rebinds the switches and bars to it. The shown
    // tab stays on lane 4.
    ed().setCurPtrnIndex (9);
    auto second = patternNode (root(), 0, 9);
    ASSERT_TRUE (second.isValid());
    EXPECT_EQ (ed().getPattern(), 9);
    EXPECT_EQ (ed().tabs.getCurrentTabIndex(), 4);
    // The switch now shows pattern 9's own state, which starts off, so lane 4 is hidden.
    EXPECT_FALSE (ed().selector.powerButtons[4].getToggleState()) << "the new pattern's switch";
    EXPECT_FALSE (ed().lane (4).isVisible());

    ed().selector.powerButtons[4].triggerClick();
    vxtest::runMessages (30);
    ASSERT_NE (panel.getComponent(), nullptr);
    EXPECT_EQ ((int) second["Y_Z_A_14"], 1);
    EXPECT_EQ ((int) first["Y_Z_A_14"], 1);

    // Bar edits go only to the new pattern's subtree; pattern 0 keeps 0.0.
    ed().lane (4).bars.bar (0).setValue (-7.0);
    EXPECT_EQ ((double) second["Y_Q_A_10"], -7.0);
    EXPECT_EQ ((double) first["Y_Q_A_10"], 0.0);
    EXPECT_EQ ((int) first["z_z_z"], 4) << "the lane choice stays with the first pattern's subtree";
}

TEST_F (GridStepEditor, CloseGoesToTheHubAndIsHarmlessWithoutOne)
{
    open (0, 0);
    ed().closeButton.triggerClick();
    vxtest::runMessages (20);
    EXPECT_EQ (hub.closes, 1);

    // An editor with no parent has no hub, so close and power requests reach no one and the count
    // stays at 1.
    GridStepEditPanel alone (0, 0, root());
    alone.closeButton.triggerClick();
    alone.prmPwrButtonClicked();
    vxtest::runMessages (20);
    EXPECT_EQ (hub.closes, 1);

    // Clicking every control-column button still sends no close.
    for (auto& b : ed().controls.buttons)
        b.triggerClick();
    vxtest::runMessages (20);
    EXPECT_EQ (hub.closes, 1) << "the control column's buttons do nothing";
}

//==============================================================================
// Indices and subtrees read from the state.
TEST_F (GridStepEditor, MissingTrackSubtreeIsCreatedInTheLiveTree)
{
    auto steps = root().getChildWithName (vx::stateTree::gridTreeType).getChildWithName (vx::stateTree::gridStepTreeType);
    // Track 2's whole subtree is removed. Opening must rebuild it inside the live root rather than
    // in a detached copy.
    steps.removeChild (stepTrack (root(), 2), nullptr);
    open (2, 3);
    auto node = patternNode (root(), 2, 3);
    ASSERT_TRUE (node.isValid());
    EXPECT_EQ (node.getRoot(), root());
    EXPECT_EQ (node.getNumProperties(), 428);
    // The recreated track holds only pattern 3's subtree.
    EXPECT_EQ (steps.getChildWithName (vx::stateTree::trackTreeType (3)).getNumChildren(), 1) << "one chain, no duplicates";

    ed().selector.powerButtons[1].triggerClick();
    vxtest::runMessages (20);
    EXPECT_EQ ((int) node["Y_Z_C_11"], 1);
}

TEST_F (GridStepEditor, WholeGridTreeMissingIsRebuiltAsOneChain)
{
    auto r = root();
    // With the grid tree gone, opening rebuilds it with a single child, down to the pattern's 428
    // keys.
    r.removeChild (r.getChildWithName (vx::stateTree::gridTreeType), nullptr);
    open (0, 0);
    EXPECT_EQ (r.getChildWithName (vx::stateTree::gridTreeType).getNumChildren(), 1);
    EXPECT_EQ (patternNode (r, 0, 0).getNumProperties(), 428);
    EXPECT_EQ (ed().trackLabel.getText(), "TRK 1") << "no track settings: the default name";
}

TEST_F (GridStepEditor, IndicesOutsideTheirTablesAreClamped)
{
    auto r = root();
    // A lane choice of 15 is stored before opening, so the clamp on reading can be checked.
    gridkit::patternTree (r, 15, 31).setProperty ("z_z_z", 15, nullptr);
    // There are 16 tracks and 32 patterns, so 40 and 99 are held to 15 and 31. The lane 15 is held
    // to 10 and written back, and the keys use track letter P.
    open (40, 99);
    EXPECT_EQ (ed().getTrack(), 15);
    EXPECT_EQ (ed().getPattern(), 31);
    EXPECT_EQ (ed().selector.getCurrentLane(), 10);
    EXPECT_EQ (ed().tabs.getCurrentTabIndex(), 10);
    EXPECT_EQ ((double) patternNode (r, 15, 31)["z_z_z"], 10.0) << "the hidden slider holds the lane in range";
    EXPECT_TRUE (patternNode (r, 15, 31).hasProperty ("Y_M_P_41"));
    EXPECT_EQ (ed().trackLabel.getText(), "TRK 16");

    // A negative pattern is held to 0. A lane index of 25 is held to 10.
    ed().setCurPtrnIndex (-4);
    EXPECT_EQ (ed().getPattern(), 0);
    EXPECT_TRUE (patternNode (r, 15, 0).hasProperty ("Y_Z_P_10"));
    ed().setPrmIndex (25);
    EXPECT_EQ (ed().tabs.getCurrentTabIndex(), 10);
}

TEST_F (GridStepEditor, NoStateTreeBindsNothingAndStaysUsable)
{
    // An invalid tree binds nothing. Clicks and pattern changes still work, and the bars keep
    // their own values.
    GridStepEditPanel detached (0, 0, juce::ValueTree());
    detached.setSize (1016, 222);
    detached.selector.powerButtons[0].triggerClick();
    detached.setCurPtrnIndex (3);
    vxtest::runMessages (20);
    EXPECT_EQ (detached.getPattern(), 3);
    EXPECT_EQ (detached.trackLabel.getText(), "TRK 1");
    EXPECT_EQ (detached.lane (0).bars.bar (0).getValue(), 0.0) << "unbound bars keep their own value";
}

TEST_F (GridStepEditor, TrackNameIsReadOnce)
{
    auto settings = gridkit::trackSettingChild (root(), vx::stateTree::trackTreeType (5));
    // The name is stored on track index 4's settings, "trktree5", before opening.
    settings.setProperty ("trkname", "Kick", nullptr);
    open (4, 0);
    EXPECT_EQ (ed().trackLabel.getText(), "Kick");
    // A rename after opening is not picked up; the label keeps the name read at construction.
    settings.setProperty ("trkname", "Snare", nullptr);
    vxtest::runMessages (20);
    EXPECT_EQ (ed().trackLabel.getText(), "Kick");
}
