/*
 * Exercises the step-lane popups against a real lane frame on the rig's bare model. The
 * parameter-lane menu panel shows buttons according to its kind and forwards each click's code to
 * the editor page of the row that opened it. The add-lane popup disables lanes already active and
 * lets a click close the call-out box it sits in. The unit selector stores the chosen unit in the
 * tree and tells the track-edit view above it. Closing a menu or popup starts a timer on its row
 * or list, and a menu whose row is destroyed must not touch it.
 */
#include "gui/step/StepLanePopups.h"
#include "gui/step/StepMode_StepPrmLane.h"
#include "gui/step/StepRig.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

namespace
{
// Put in place of the frame's page 5 so the codes sent by a row's menu can be read back; every
// other call is ignored.
struct RecordingEditor : juce::Component, StepLaneEditorPage
{
    void setValueTree (juce::ValueTree) override {}
    void rndRstNudge (int code) override { codes.push_back (code); }
    void setConnectState (const std::array<bool, 15>&) override {}
    std::vector<int> codes;
};

// A button counts as shown only when the panel added it as a child and its layout gave it nonempty
// bounds; texts come in button order.
std::vector<juce::String> shownTexts (PrmLanePopupMenuPanel& menu)
{
    std::vector<juce::String> texts;
    for (auto& b : menu.buttons)
        if (b.getParentComponent() == &menu && ! b.getBounds().isEmpty())
            texts.push_back (b.getButtonText());
    return texts;
}
} // namespace

TEST (PrmLanePopupMenu, KindsShowTheirButtonsAndCodesReachTheRowsEditor)
{
    vxtest::StepRig rig;
    StepMode_StepPrmLane frame (0, rig.bare.model);
    auto* editor = new RecordingEditor();
    frame.pages.removeTab (5);
    // The true flag hands ownership of editor to the tabbed component, which deletes it along with
    // the frame.
    frame.pages.addTab ("6", juce::Colour (0), editor, true, 5); // the page of lane 4, "Roll"
    auto& roll = *frame.laneList.rows[5];

    const struct
    {
        int kind;
        std::vector<juce::String> texts;
    } cases[] = {
        { 1, { "Randomize", "Reset", "<", ">" } },
        { 2, { "RND1", "RST1", "<", ">", "RND2", "RST2" } },
        { 4, { "RND1", "RST1", "<", ">", "RND2", "RST2", "RND3", "RST3", "RND4", "RST4" } },
        { 3, {} },
    };
    for (const auto& c : cases)
    {
        PrmLanePopupMenuPanel menu (roll, c.kind);
        menu.setSize (120, 100);
        EXPECT_EQ (shownTexts (menu), c.texts) << "kind " << c.kind;
    }
    {
        PrmLanePopupMenuPanel other (roll, 3);
        // Kind 3 adds four buttons but lays none out, which is why its case above expects no shown
        // texts.
        EXPECT_EQ (other.getNumChildComponents(), 4) << "any other kind adds its first four buttons";
    }

    PrmLanePopupMenuPanel kind1 (roll, 1);
    // Rows start at y 6 and 39 with buttons 29 high, then the last row at 72 is 30 high and cut
    // into two 49-wide halves with a 2-unit gap.
    kind1.setSize (108, 108); // inner 100 x 100, rows of 33
    EXPECT_EQ (kind1.buttons[0].getBounds(), Rect (4, 6, 100, 29));
    EXPECT_EQ (kind1.buttons[1].getBounds(), Rect (4, 39, 100, 29));
    EXPECT_EQ (kind1.buttons[2].getBounds(), Rect (4, 72, 49, 30));
    EXPECT_EQ (kind1.buttons[3].getBounds(), Rect (55, 72, 49, 30));

    PrmLanePopupMenuPanel kind2 (roll, 2);
    // Inner width 101 with half = 50: the left button is 101 - 50 - 1 = 50 wide, and the right one
    // starts at 4 + 51 + 1 = 56 and is 49 wide.
    kind2.setSize (109, 108); // inner 101: half 50
    EXPECT_EQ (kind2.buttons[0].getBounds(), Rect (4, 6, 50, 29)) << "left part W - half - 1";
    EXPECT_EQ (kind2.buttons[1].getBounds(), Rect (4 + 51 + 1, 6, 49, 29));
    EXPECT_EQ (kind2.buttons[2].getBounds(), Rect (4, 72, 49, 30)) << "the last row swaps the widths";
    EXPECT_EQ (kind2.buttons[3].getBounds(), Rect (4 + 51, 72, 50, 30));

    PrmLanePopupMenuPanel kind4 (roll, 4);
    // Each button's code is its index; the editor receives the codes only after the message loop
    // runs, and in click order.
    for (int i : { 0, 1, 3 })
        kind1.buttons[(size_t) i].triggerClick();
    for (int i : { 5, 9 })
        kind4.buttons[(size_t) i].triggerClick();
    vxtest::runMessages (30);
    EXPECT_EQ (editor->codes, (std::vector<int> { 0, 1, 3, 5, 9 }));
}

TEST (PrmLanePopupMenu, ClosingTellsTheRowOnlyWhileItLives)
{
    vxtest::StepRig rig;
    StepMode_StepPrmLane frame (0, rig.bare.model);
    auto& row = *frame.laneList.rows[3];
    {
        PrmLanePopupMenuPanel menu (row, 1);
    }
    // Destroying the menu started the row's timer 0, which stops by itself once it has fired.
    EXPECT_TRUE (row.isTimerRunning (0)) << "the row's 200 ms timer starts";
    vxtest::runMessages (300);
    EXPECT_FALSE (row.isTimerRunning (0));

    auto lone = std::make_unique<StepMode_StepPrmLane> (0, rig.bare.model);
    // This menu outlives the frame that owns its row, so neither the click nor the menu's
    // destruction may reach the destroyed row.
    auto menu = std::make_unique<PrmLanePopupMenuPanel> (*lone->laneList.rows[2], 1);
    lone.reset();
    menu->buttons[0].triggerClick();
    vxtest::runMessages (30);
    menu.reset(); // its row is gone: nothing is called
}

TEST (PrmAddPopup, ActiveLanesAreDisabledAndAClickClosesTheBox)
{
    vxtest::StepRig rig;
    StepPrmLane_LaneAddPanel list (0, rig.bare.model);
    std::array<bool, 11> active {};
    active[0] = active[10] = true;
    {
        PrmAddPopup popup (active, list);
        popup.setSize (100, 240);
        EXPECT_EQ (popup.laneButtons[0].getButtonText(), "Volume");
        EXPECT_EQ (popup.laneButtons[8].getButtonText(), "Attack");
        EXPECT_FALSE (popup.laneButtons[0].isEnabled());
        EXPECT_TRUE (popup.laneButtons[1].isEnabled());
        EXPECT_FALSE (popup.laneButtons[10].isEnabled());
        // At 100 x 240 each lane button is 96 x 18 at x 2 on a 20-unit pitch from y 5, so button 3
        // is at 65 and button 10 at 205.
        EXPECT_EQ (popup.laneButtons[0].getBounds(), Rect (2, 5, 96, 18));
        EXPECT_EQ (popup.laneButtons[3].getBounds(), Rect (2, 65, 96, 18));
        EXPECT_EQ (popup.laneButtons[10].getBounds(), Rect (2, 205, 96, 18));
        // Each button carries its lane index as the prmindex property.
        EXPECT_EQ ((int) popup.laneButtons[4].getProperties()["prmindex"], 4);
    }
    EXPECT_TRUE (list.isTimerRunning (0)) << "closing tells the list";

    active.fill (true);
    PrmAddPopup full (active, list);
    for (auto& b : full.laneButtons)
        EXPECT_FALSE (b.isEnabled());

    // Shown in a call-out box, a click on a lane closes it.
    active.fill (false);
    juce::Component host;
    host.setSize (400, 400);
    auto content = std::make_unique<PrmAddPopup> (active, list);
    content->setSize (100, 240);
    juce::Component::SafePointer<PrmAddPopup> safe (content.get());
    juce::CallOutBox box (*content, { 10, 10, 10, 10 }, &host);
    box.setVisible (true);
    safe->laneButtons[2].triggerClick();
    vxtest::runMessages (60);
    EXPECT_FALSE (box.isVisible()) << "dismissed";
}

TEST (TrkButton, UnitsAreStoredInTheTreeAndOpenTheirTrackEdit)
{
    vxtest::StepRig rig;
    vxtest::TrackEditRecorder view;
    TrkButton units;
    view.addAndMakeVisible (units);
    // Five unit buttons, each 20 x 18 on a 20-unit pitch from x 1, fill the 102-unit width; their
    // texts count from 1.
    units.setSize (102, 20);
    EXPECT_EQ (units.unitButtons[0].getBounds(), Rect (1, 1, 20, 18));
    EXPECT_EQ (units.unitButtons[4].getBounds(), Rect (81, 1, 20, 18));
    EXPECT_EQ (units.unitButtons[2].getButtonText(), "3");

    units.setValueTree (rig.root);
    // Binding writes the unit index Z_n as 0 and selects the first button.
    EXPECT_EQ ((double) rig.steps["Z_n"], 0.0);
    EXPECT_TRUE (units.unitButtons[0].getToggleState());

    units.unitButtons[3].setToggleState (true, juce::sendNotification); // as a click does
    EXPECT_EQ ((double) rig.steps["Z_n"], 3.0);
    vxtest::runMessages (60);
    ASSERT_FALSE (view.calls.empty());
    EXPECT_EQ (view.calls.back(), std::make_pair (3, true)) << "the unit itself, not index - 1";
    EXPECT_EQ (units.getCurActiveButtonIndex(), 3);

    view.calls.clear();
    rig.steps.setProperty ("Z_n", 1.0, nullptr); // from outside
    rig.steps.setProperty ("Z_n", 2.0, nullptr);
    vxtest::runMessages (60);
    // Both writes land before the message loop runs, so only the last unit, 2, is reported.
    EXPECT_EQ (view.calls, (std::vector<std::pair<int, bool>> { { 2, true } })) << "a burst of changes is one update";
    EXPECT_TRUE (units.unitButtons[2].getToggleState());

    units.setValue (9, false);
    // setValue keeps the index within 0..4: 9 gives 4 and -3 gives 0.
    EXPECT_EQ (units.getCurActiveButtonIndex(), 4) << "kept within the five units";
    units.setValue (-3, false);
    EXPECT_EQ (units.getCurActiveButtonIndex(), 0);

    // An update that reads -1 does nothing.
    TrkButton lone;
    view.addAndMakeVisible (lone);
    view.calls.clear();
    // Widening the slider's range lets it hold -1, which the update then ignores.
    lone.indexSlider.setRange (-1.0, 4.0);
    lone.indexSlider.setValue (-1.0, juce::dontSendNotification);
    lone.handleAsyncUpdate();
    EXPECT_TRUE (view.calls.empty());
}
