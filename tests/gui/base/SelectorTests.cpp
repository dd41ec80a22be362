/*
 * Tests selector widgets that keep one of their buttons on and store that index in a ValueTree or
 * a host parameter. The option selectors (clock type, filter type, drive mode) follow their
 * property after a short follow-up delay and clamp stored values to their three buttons.
 * CenterTabButton stores its tab in the step-mode tree and opens a track edit view through its
 * parent, and SlicerUnitSelButton follows a host parameter and labels the slots that hold samples.
 * RecordingParent and SlotHost stand in as the parents these widgets report to.
 */
#include "gui/base/IndexSelectors.h"
#include "gui/base/OptionSelectors.h"
#include "gui/base/VxWidgetHosts.h"
#include "params/VxStateTreeSchema.h"

#include "support/EditorFixture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

namespace
{
/** A parent that records the command messages and track-edit calls its children send. */
struct RecordingParent : juce::Component, VxTrackEditHost
{
    void handleCommandMessage (int id) override { commands.push_back (id); }
    // A close call is recorded as -100, so it cannot be confused with any track that was opened.
    void trkEditButtonClicked (int track, bool open) override { tracks.push_back (open ? track : -100); }
    std::vector<int> commands, tracks;
};

// Index of the first button that is on, or -1 if none is.
int onButton (const std::array<AniButton, 3>& buttons)
{
    for (int i = 0; i < 3; ++i)
        if (buttons[(size_t) i].getToggleState())
            return i;
    return -1;
}
} // namespace

TEST (OptionSelectors, ClickMovesThePropertyAndTheClockTellsItsParent)
{
    juce::ValueTree tree ("lfo");
    RecordingParent parent;
    ClockTypeButton clock (false);
    FilterTypeButton2 filter (false);
    parent.addAndMakeVisible (clock);
    parent.addAndMakeVisible (filter);
    clock.prepareParams (tree, "L_a");
    filter.setAttachment (tree, "L_b");
    // Binding writes 0 and switches the first button on.
    EXPECT_EQ ((int) tree["L_a"], 0);
    EXPECT_TRUE (clock.optionButtons[0].getToggleState());

    // A toggle with sendNotification goes through the same path as a click.
    clock.optionButtons[1].setToggleState (true, juce::sendNotification); // as a click does
    EXPECT_EQ ((double) tree["L_a"], 1.0);
    filter.optionButtons[2].setToggleState (true, juce::sendNotification);
    EXPECT_EQ ((double) tree["L_b"], 2.0);
    vxtest::runMessages (30);
    // The clock's command 1000 is posted, so messages run before the check; the filter selector
    // posts nothing.
    EXPECT_EQ (parent.commands, (std::vector<int> { 1000 })) << "only the clock selector posts";

    clock.optionButtons[1].setToggleState (true, juce::sendNotification);
    vxtest::runMessages (20);
    EXPECT_EQ (parent.commands.size(), 1u) << "clicking the button that is on changes nothing";

    // A value beyond the last option shows the last button; -1 shows the first and also writes 0
    // to the tree.
    clock.setValue (5.0f);
    EXPECT_EQ (onButton (clock.optionButtons), 2);
    clock.setValue (-1.0f);
    EXPECT_EQ (onButton (clock.optionButtons), 0);
    EXPECT_EQ ((double) tree["L_a"], 0.0);
}

TEST (OptionSelectors, TheTreeMovesTheButtonsAfterAPauseAndOutOfRangeValuesAreClamped)
{
    juce::ValueTree tree ("lfo");
    OdDistModeButton drive (true);
    drive.prepareParams (tree, *juce::SharedResourcePointer<VxParamAttacher>(), "D_m");
    tree.setProperty ("D_m", 1.0, nullptr);
    // Two changes in a row: the buttons do not move at once but wait 100 ms after the last one, so
    // only the 2 is shown.
    tree.setProperty ("D_m", 2.0, nullptr);
    // Checked before the message loop runs, so the follow-up cannot have come yet.
    EXPECT_TRUE (drive.isTimerRunning (VxOptionSelector::followUpTimer));
    EXPECT_EQ (onButton (drive.optionButtons), 0) << "shown 100 ms after the last change";
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return onButton (drive.optionButtons) == 2; }, 5000));

    auto followUpDone = [&] { return ! drive.isTimerRunning (VxOptionSelector::followUpTimer); };
    tree.setProperty ("D_m", 7.0, nullptr);
    EXPECT_TRUE (vxtest::runMessagesUntil (followUpDone, 5000));
    // Stored values are clamped to 0..2: 7 shows the last option and -4 the first.
    EXPECT_EQ (drive.getCurIndex(), 2) << "a stored 7 shows as the last option";
    tree.setProperty ("D_m", -4.0, nullptr);
    EXPECT_TRUE (vxtest::runMessagesUntil (followUpDone, 5000));
    EXPECT_EQ (drive.getCurIndex(), 0);
    EXPECT_EQ (onButton (drive.optionButtons), 0);
}

TEST (OptionSelectors, Layouts)
{
    ClockTypeButton clock (false);
    clock.setSize (92, 22);
    // Side by side at 92 x 22: three 29-wide buttons from x 2, so button k starts at 2 + 29k.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (clock.optionButtons[(size_t) k].getBounds(), Rect (2 + 29 * k, 1, 29, 20));
    EXPECT_EQ (clock.optionButtons[0].getButtonText(), "N");
    EXPECT_EQ (clock.optionButtons[2].getTooltip(), "The clock becomes dotted notes");

    ClockTypeButton stackedClock (true);
    FilterTypeButton2 stackedFilter (true);
    OdDistModeButton sideDrive (true), stackedDrive (false);
    for (juce::Component* c : { (juce::Component*) &stackedClock, (juce::Component*) &stackedFilter, (juce::Component*) &sideDrive,
                                (juce::Component*) &stackedDrive })
        c->setSize (92, 62);
    // Stacked at 92 x 62: rows 19 high with a 1-unit gap, so row 1 starts at y 21 and each button
    // is 90 wide.
    EXPECT_EQ (stackedClock.optionButtons[1].getBounds(), Rect (1, 1 + 1 + 19, 90, 19));
    EXPECT_EQ (stackedFilter.optionButtons[1].getBounds().getX(), 1);
    // For OdDistModeButton the flag works the other way: true lays the three 28-wide buttons side
    // by side with 3 units between them, so button 1 starts at x 32.
    EXPECT_EQ (sideDrive.optionButtons[1].getBounds(), Rect (1 + 3 + 28, 1, 28, 60)) << "OdDistModeButton(true) lies side by side";
    EXPECT_EQ (stackedDrive.optionButtons[1].getBounds().getX(), 1);
    EXPECT_EQ (sideDrive.optionButtons[2].getButtonText(), "Saturation");
}

TEST (CenterTabButton, StoresTheTabAndOpensTheTrackEditView)
{
    auto root = juce::ValueTree (vx::stateTree::masterTreeType);
    root.appendChild (juce::ValueTree (vx::stateTree::stepModeTreeType), nullptr);
    auto stepMode = root.getChildWithName (vx::stateTree::stepModeTreeType);
    RecordingParent parent;
    CenterTabButton tabs;
    parent.addAndMakeVisible (tabs);
    // setValueTree finds the step-mode child of the root and binds Z_f, which starts at 0 on tab
    // 0.
    tabs.setValueTree (root);
    EXPECT_EQ ((double) stepMode["Z_f"], 0.0);
    EXPECT_TRUE (tabs.tabButtons[0].getToggleState());

    tabs.tabButtons[3].setToggleState (true, juce::sendNotification);
    EXPECT_EQ ((double) stepMode["Z_f"], 3.0);
    vxtest::runMessages (20);
    // Tab t opens track t - 1, so tab 3 asks for track 2 and tab 0 for track -1.
    EXPECT_EQ (parent.tracks, (std::vector<int> { 2 }));
    tabs.tabButtons[0].setToggleState (true, juce::sendNotification);
    vxtest::runMessages (20);
    EXPECT_EQ (parent.tracks.back(), -1);

    // A stored tab beyond the six is clamped before it picks a tab or a track.
    stepMode.setProperty ("Z_f", 9.0, nullptr);
    vxtest::runMessages (20);
    EXPECT_EQ (tabs.getCurActiveButtonIndex(), 5);
    EXPECT_TRUE (tabs.tabButtons[5].getToggleState());
    // Z_f 9 clamps to tab 5, which opens track 4.
    EXPECT_EQ (parent.tracks.back(), 4);
    stepMode.setProperty ("Z_f", -3.0, nullptr);
    vxtest::runMessages (20);
    EXPECT_EQ (tabs.getCurActiveButtonIndex(), 0);
    EXPECT_EQ (parent.tracks.back(), -1) << "never the track -4";

    tabs.setSize (200, 20);
    EXPECT_EQ (tabs.tabButtons[0].getBounds(), Rect (0, 1, 18, 18));
    // At 200 x 20 the tabs are 18 high at y 1, the first 18 wide and the sixth 17 wide at x 86.
    EXPECT_EQ (tabs.tabButtons[5].getBounds(), Rect (86, 1, 17, 18));
    EXPECT_EQ (tabs.tabButtons[3].getTooltip(), "Edits parameters of sampler Track 3");
}

// With no step-mode child nothing is bound, yet setValue still moves the tab and clamps 12 to tab
// 5.
TEST (CenterTabButton, ATreeWithoutStepModeBindsNothing)
{
    CenterTabButton tabs;
    tabs.setValueTree (juce::ValueTree ("mastertree"));
    tabs.setValue (4, true);
    EXPECT_EQ (tabs.getCurActiveButtonIndex(), 4);
    tabs.setValue (12, false);
    EXPECT_EQ (tabs.getCurActiveButtonIndex(), 5);
}

class SlotSelector : public vxtest::EditorFixture
{
};

TEST_F (SlotSelector, FollowsTheSlotParameterBothWaysAndClampsIt)
{
    SlicerUnitSelButton slots;
    auto& params = processor->paramState;
    // Bound to the processor's host parameter Z_a, so the click reaches the parameter only after
    // messages run.
    slots.setAttachment (params, "Z_a");
    EXPECT_TRUE (slots.unitButtons[0].getToggleState());

    slots.unitButtons[1].setToggleState (true, juce::sendNotification);
    EXPECT_EQ (slots.getCurActiveButtonIndex(), 1);
    vxtest::runMessages (20);
    EXPECT_EQ ((int) params.getRawParameterValue ("Z_a")->load(), 1) << "a click moves the host parameter";

    auto* param = params.getParameter ("Z_a");
    param->setValueNotifyingHost (param->convertTo0to1 (2.0f));
    vxtest::runMessages (40);
    EXPECT_TRUE (slots.unitButtons[2].getToggleState()) << "host automation moves the buttons";

    // Host value 5 has no button, so the index and the lit button stay on slot 2.
    param->setValueNotifyingHost (param->convertTo0to1 (5.0f));
    vxtest::runMessages (40);
    EXPECT_EQ (slots.getCurActiveButtonIndex(), 2) << "slots 4 to 8 have no button: the index stays on the buttons";
    EXPECT_TRUE (slots.unitButtons[2].getToggleState());

    slots.setSize (300, 30);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ (slots.unitButtons[(size_t) j].getBounds(), Rect (10 + 100 * j, 1, 80, 28));
}

namespace
{
/** Stand-in for the main panel: the tree it was bound to, and the selections it heard. */
struct SlotHost : juce::Component, VxSlotSelectHost
{
    void setValueTree (const juce::ValueTree& tree) { stateTree = tree; }
    // Hands the slot selector the tree bound here, so it can read which slots hold a file.
    juce::ValueTree getMasterTree() const override { return stateTree; }
    void slicerSelButtonChanged() override { ++selections; }
    juce::ValueTree stateTree;
    int selections = 0;
};
} // namespace

TEST (SlicerUnitSelButton, LabelsTheSlotsThatHoldSamples)
{
    SlotHost panel;
    auto root = juce::ValueTree (vx::stateTree::masterTreeType);
    juce::ValueTree slicer (vx::stateTree::slicerTreeType);
    // Eight slot trees; slots 1 and 3 (children 0 and 2) get a file name.
    for (int n = 1; n <= 8; ++n)
        slicer.appendChild (juce::ValueTree (vx::stateTree::slotTreeType (n)), nullptr);
    root.appendChild (slicer, nullptr);
    slicer.getChild (0).setProperty (vx::stateTree::slotFileNameProp, "/a.wav", nullptr);
    slicer.getChild (2).setProperty (vx::stateTree::slotFileNameProp, "/c.wav", nullptr);
    panel.setValueTree (root);

    SlicerUnitSelButton slots;
    slots.thumbnailChanged();
    // Outside a SlotHost, thumbnailChanged keeps the default label "0".
    EXPECT_EQ (slots.unitButtons[0].getButtonText(), "0") << "outside the main panel nothing is relabelled";
    panel.addAndMakeVisible (slots);
    slots.thumbnailChanged();
    // Inside the host, buttons whose slot holds a file read "1" and the others "0".
    EXPECT_EQ (slots.unitButtons[0].getButtonText(), "1");
    EXPECT_EQ (slots.unitButtons[1].getButtonText(), "0");
    EXPECT_EQ (slots.unitButtons[2].getButtonText(), "1");
    slots.unitButtons[2].triggerClick();
    vxtest::runMessages (30);
    EXPECT_EQ (panel.selections, 1) << "a chosen slot reaches the main panel";
    panel.removeChildComponent (&slots);
}
