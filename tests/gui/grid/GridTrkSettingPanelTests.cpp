/*
 * Tests the column of sixteen track strips and the single strip, using a schema tree and a hub
 * that records every call up. TrackStripsTest puts the column inside the hub before binding it, so
 * calls up reach the hub's vectors. Each test then acts through synthetic mouse events, clicks or
 * direct calls, and reads back the widgets, the pattern trees and the track settings.
 * TrackStripEditorTest uses a real processor and editor for the parameter attachments and the
 * call-out popups.
 */
#include "GridTestKit.h"
#include "gui/base/MyAudioThumbnail.h"
#include "gui/grid/GridTrkSettingPanel.h"
#include "support/Display.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

using namespace gridtestkit;
namespace st = vx::stateTree;

namespace
{
// Walks from the grid tree to the step tree, then to the track tree numbered track + 1, then to
// "dirsizetree" numbered pattern + 1. A missing level yields an invalid tree. For example, track 3
// and pattern 4 reach trackTreeType(4) and then "dirsizetree5".
juce::ValueTree patternTreeOf (const juce::ValueTree& root, int track, int pattern)
{
    return root.getChildWithName (st::gridTreeType)
        .getChildWithName (st::gridStepTreeType)
        .getChildWithName (st::trackTreeType (track + 1))
        .getChildWithName ("dirsizetree" + juce::String (pattern + 1));
}

juce::ValueTree settingsOf (const juce::ValueTree& root)
{
    return root.getChildWithName (st::gridTreeType).getChildWithName (st::gridTrackSettingTreeType);
}

// Compares the text the slider would show, not the raw value. The defaults test shows that a
// stored size of 15 is displayed as "16".
juce::String boxText (juce::Slider& s) { return s.getTextFromValue (s.getValue()); }

/** Drags a box upwards by `pixels`, as a user's mouse would. */
void dragBox (juce::Slider& box, float pixels)
{
    // The press, the drag and the release all use the centre as the press point. The drag and the
    // release end the same distance above it, because negative y is upwards.
    const auto c = box.getLocalBounds().getCentre().toFloat();
    box.mouseDown (vxtest::mouseEventAt (box, c, vxtest::leftButton));
    box.mouseDrag (dragEvent (box, c, c.translated (0.0f, -pixels)));
    box.mouseUp (dragEvent (box, c, c.translated (0.0f, -pixels)));
}

class TrackStripsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hub.setBounds (0, 0, 900, 600);
        hub.addAndMakeVisible (column);
        // A column height of 480 gives each of the 16 strips a row of 30, which the layout test
        // relies on.
        column.setBounds (600, 0, 300, 480);
        column.setValueTree (root);
    }

    // Members are built in declaration order, so thumbs exists before the column takes it. The
    // column is destroyed before the hub and the tree.
    juce::ValueTree root = schemaRoot();
    StandInHub hub;
    juce::OwnedArray<MyAudioThumbnail> thumbs;
    GridTrkSettingPanel column { nullptr, thumbs };
};
} // namespace

TEST_F (TrackStripsTest, FreshStateShowsDefaultsAndCreatesThem)
{
    for (int n = 0; n < 16; ++n)
    {
        SCOPED_TRACE (n);
        auto& s = column.strip (n);
        // The size shows one more than the stored value: 15 is stored and "16" is shown, while the
        // range shows "1" to "32". The direction box shows its stored value unchanged.
        EXPECT_EQ (boxText (s.sizeBox), "16");
        EXPECT_EQ (boxText (s.dirBox), "0");
        EXPECT_EQ (s.sizeBox.getTextFromValue (s.sizeBox.getMaximum()), "32");
        EXPECT_EQ (s.sizeBox.getTextFromValue (s.sizeBox.getMinimum()), "1");
        EXPECT_EQ (s.dirBox.getMaximum(), 5.0);
        EXPECT_EQ (s.focusButton.button.getButtonText(), "TRK " + juce::String (n + 1));
        const auto letter = st::trackLetter (n + 1);
        const auto tree = patternTreeOf (root, n, 0);
        // Binding a fresh schema tree also creates the four per-track properties of pattern 0 with
        // their defaults.
        EXPECT_EQ ((int) tree.getProperty ("A_" + letter + "_a"), 15);
        EXPECT_EQ ((int) tree.getProperty ("A_" + letter + "_b"), 0);
        EXPECT_EQ ((int) tree.getProperty ("A_" + letter + "_c"), 0);
        EXPECT_EQ ((int) tree.getProperty ("A_" + letter + "_d"), 0);
    }
}

TEST_F (TrackStripsTest, PatternsKeepTheirOwnSettings)
{
    auto& s = column.strip (3);
    hub.pattern = 4;
    // Setting hub.pattern only changes what the column will read. gridPatternChanged makes the
    // column rebind and creates the pattern 4 tree if it is missing.
    column.gridPatternChanged();
    EXPECT_TRUE (patternTreeOf (root, 3, 4).isValid()) << "created in the live tree";
    EXPECT_EQ (s.getBoundPatternTree(), patternTreeOf (root, 3, 4));

    // A 40-pixel drag raises the stored size from 15 to 20, but only in pattern 4. Pattern 0 keeps
    // 15.
    dragBox (s.sizeBox, 40.0f);
    EXPECT_EQ ((int) patternTreeOf (root, 3, 4).getProperty ("A_D_a"), 20);
    EXPECT_EQ ((int) patternTreeOf (root, 3, 0).getProperty ("A_D_a"), 15);
    EXPECT_EQ (hub.focusCalls, std::vector<int> { 3 }) << "moving a box focuses its track";

    hub.focusCalls.clear();
    hub.pattern = 0;
    column.gridPatternChanged();
    // Lets any queued updates run, so a focus call sent late would still show up in the check
    // below.
    vxtest::runMessages (30);
    EXPECT_EQ (boxText (s.sizeBox), "16");
    EXPECT_TRUE (hub.focusCalls.empty()) << "a pattern change that moves the boxes focuses nothing";
}

TEST_F (TrackStripsTest, MissingTreesAreCreatedAsOneChainInTheLiveTree)
{
    juce::ValueTree bare (st::masterTreeType);
    GridTrkUnitPanel strip (nullptr, 6, thumbs);
    // The bare tree has no children at all. Binding builds the whole chain from the grid tree down
    // to dirsizetree1 for track 7, and then writes the default 15 into it.
    strip.setValueTree (bare);
    const auto tree = patternTreeOf (bare, 6, 0);
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (strip.getBoundPatternTree(), tree);
    EXPECT_EQ ((int) tree.getProperty ("A_G_a"), 15);
    strip.muteButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ ((int) tree.getProperty ("A_G_c"), 1);
}

TEST_F (TrackStripsTest, FocusIsStoredOnlyForRealTracks)
{
    // After track 5, the values -1 and 16 fall outside 0 to 15 and are ignored. The stored focus
    // stays 5 and only strip 5 stays toggled.
    for (int track : { 5, -1, 16 })
    {
        SCOPED_TRACE (track);
        column.trkFocusChanged (track);
        EXPECT_EQ ((int) settingsOf (root).getProperty (st::focusTrackProp), 5);
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ (column.strip (n).focusButton.button.getToggleState(), n == 5);
    }
}

TEST_F (TrackStripsTest, FocusButtonReportsOnlyAChange)
{
    auto& fb = column.strip (9).focusButton;
    fb.mouseDown (vxtest::mouseEventAt (fb, { 3.0f, 3.0f }, vxtest::leftButton));
    // The second press on the already focused button changes nothing, so the hub still has exactly
    // one call.
    fb.mouseDown (vxtest::mouseEventAt (fb, { 3.0f, 3.0f }, vxtest::leftButton));
    EXPECT_EQ (hub.focusCalls, std::vector<int> { 9 });
    // A right press renames; without an editor nothing opens and nothing is focused.
    fb.mouseDown (vxtest::mouseEventAt (fb, { 3.0f, 3.0f }, vxtest::rightButton));
    EXPECT_EQ (fb.getRenameBox(), nullptr);
    EXPECT_EQ (hub.focusCalls, std::vector<int> { 9 });
}

TEST_F (TrackStripsTest, ButtonsReachTheHub)
{
    auto& s = column.strip (2);
    // Mute writes 1 into the track's c property and sends no focus call. Solo turned on focuses
    // the track, and solo turned off does not focus it again.
    s.muteButton.triggerClick();
    vxtest::runMessages (20);
    EXPECT_TRUE (hub.focusCalls.empty()) << "Mute focuses nothing";
    EXPECT_EQ ((int) patternTreeOf (root, 2, 0).getProperty ("A_C_c"), 1);

    s.soloButton.triggerClick(); // on
    s.soloButton.triggerClick(); // off again: no second focus
    vxtest::runMessages (20);
    EXPECT_EQ (hub.focusCalls, std::vector<int> { 2 });

    hub.focusCalls.clear();
    s.stepEditButton.triggerClick();
    vxtest::runMessages (20);
    ASSERT_EQ (hub.stepEditCalls.size(), 1u);
    EXPECT_EQ (hub.stepEditCalls[0].first, 2);
    // The reported area is the whole strip converted into the hub's coordinates.
    EXPECT_EQ (hub.stepEditCalls[0].second, hub.getLocalArea (&s, s.getLocalBounds()));
    EXPECT_FALSE (s.stepEditButton.getToggleState()) << "momentary";
    EXPECT_EQ (hub.focusCalls, std::vector<int> { 2 });
}

TEST_F (TrackStripsTest, RenameTakesAnyNonEmptyText)
{
    auto& s = column.strip (7);
    TrkRenameWndw window (s.focusButton);
    // The hint text is "TRK 1" even though the window belongs to strip 7.
    EXPECT_EQ (window.textEditor.getTextToShowWhenEmpty(), "TRK 1");

    window.returnPressed(); // empty: the name stays
    EXPECT_EQ (s.focusButton.button.getButtonText(), "TRK 8");
    EXPECT_TRUE (hub.labelCalls.empty());

    window.textEditor.setText ("  ");
    window.returnPressed();
    // Text made only of spaces counts as non-empty. It is shown, stored under track tree 8 (track
    // + 1), reported with index 7, and it focuses the track.
    EXPECT_EQ (s.focusButton.button.getButtonText(), "  ");
    const auto trackSettings = settingsOf (root).getChildWithName (st::trackTreeType (8));
    EXPECT_EQ (trackSettings.getProperty (st::trackNameProp).toString(), "  ");
    ASSERT_EQ (hub.labelCalls.size(), 1u);
    EXPECT_EQ (hub.labelCalls[0], std::make_pair (juce::String ("  "), 7));
    EXPECT_EQ (hub.focusCalls, std::vector<int> { 7 });

    // An empty name puts the default "TRK 8" back into the stored settings.
    s.trkNameChanged ({});
    EXPECT_EQ (trackSettings.getProperty (st::trackNameProp).toString(), "TRK 8");
}

TEST_F (TrackStripsTest, TrackMenuRunsTheGridAndReleasesItsButton)
{
    auto& s = column.strip (3);
    // The menu button is toggled without a notification, as if the menu were open. The inner scope
    // destroys the menu before the release is checked.
    s.menuButton.setToggleState (true, juce::dontSendNotification);
    {
        GridTrkPopupMenuPanel menu (3, s);
        menu.buttons[1].triggerClick();
        menu.buttons[1].triggerClick();
        vxtest::runMessages (20);
    }
    using Call = StandInHub::RndCall;
    // Each click on button 1 records mode 1, last step 15 and track 3. The value 15 matches the
    // track's stored default size.
    EXPECT_EQ (hub.rndCalls, (std::vector<Call> { { 1, 15, 3 }, { 1, 15, 3 } }));
    EXPECT_TRUE (s.menuButton.getToggleState()) << "released 200 ms after the menu closed";
    // The release comes 200 ms after the menu closes, so after 300 ms of messages the button is
    // off.
    vxtest::runMessages (300);
    EXPECT_FALSE (s.menuButton.getToggleState());

    // A menu that outlives its strip does nothing.
    auto lone = std::make_unique<GridTrkUnitPanel> (nullptr, 4, thumbs);
    // The strip is deleted while its menu still exists. The click must neither reach the hub nor
    // touch the deleted strip, so the count stays at 2.
    auto menu = std::make_unique<GridTrkPopupMenuPanel> (4, *lone);
    lone.reset();
    menu->buttons[0].triggerClick();
    vxtest::runMessages (20);
    menu.reset();
    EXPECT_EQ (hub.rndCalls.size(), 2u);
}

TEST_F (TrackStripsTest, LayoutFollowsTheRowShares)
{
    // Column: 480 / 16 = 30 per row.
    EXPECT_EQ (column.strip (0).getBounds(), juce::Rectangle<int> (1, 1, 298, 28));
    // Each 30-unit row is inset by 1 on every side: strip 15 starts at 1 + 15 × 30 = 451 and is
    // 298 × 28.
    EXPECT_EQ (column.strip (15).getBounds(), juce::Rectangle<int> (1, 451, 298, 28));
    auto& s = column.strip (0);
    // Inner area 296 x 26: focus 39 wide, inset 1 at top and bottom.
    EXPECT_EQ (s.focusButton.getBounds(), juce::Rectangle<int> (1, 2, 39, 24));
    EXPECT_EQ (s.samplePanel.getY(), 1);
    EXPECT_EQ (s.samplePanel.getHeight(), 26);
    EXPECT_LT (s.samplePanel.getRight(), s.sizeBox.getX());
    EXPECT_LT (s.sizeBox.getRight(), s.dirBox.getX());
    EXPECT_LT (s.dirBox.getRight(), s.muteButton.getX());
    EXPECT_EQ (s.muteButton.getWidth(), s.menuButton.getWidth());
    EXPECT_LT (s.muteButton.getHeight(), s.menuButton.getHeight());
    EXPECT_LE (s.menuButton.getRight(), 297);
}

//==============================================================================
class TrackStripEditorTest : public vxtest::EditorFixture
{
};

TEST_F (TrackStripEditorTest, GridIdentifiersGetNoHostAttachment)
{
    // The strip is built with the processor's parameter state, yet the grid identifiers produce no
    // host attachments.
    GridTrkUnitPanel strip (&processor->paramState, 0, processor->thumbnails);
    EXPECT_EQ (strip.numHostAttachments(), 0u);
}

TEST_F (TrackStripEditorTest, PopupsCloseWithTheirStrip)
{
    // The call-out boxes need a display, so the test is skipped without one.
    VX_SKIP_WITHOUT_DISPLAY();
    auto root = schemaRoot();
    auto strip = std::make_unique<GridTrkUnitPanel> (&processor->paramState, 1, processor->thumbnails);
    editor->addAndMakeVisible (*strip);
    strip->setBounds (10, 10, 300, 28);
    strip->setValueTree (root);

    strip->menuButtonClicked();
    juce::Component::SafePointer<juce::CallOutBox> menuBox (strip->getMenuBox());
    ASSERT_NE (menuBox.getComponent(), nullptr);
    auto* menu = dynamic_cast<GridTrkPopupMenuPanel*> (menuBox->getChildComponent (0));
    ASSERT_NE (menu, nullptr);
    // The menu is 8% of the editor's width and 7.5% of its height, truncated to int. For example,
    // a 1000-wide editor gives 80.
    EXPECT_EQ (menu->getWidth(), (int) (editor->getWidth() * 0.08f));
    EXPECT_EQ (menu->getHeight(), (int) (editor->getHeight() * 0.075f));

    strip->focusButton.openRenameWindow();
    juce::Component::SafePointer<juce::CallOutBox> renameBox (strip->focusButton.getRenameBox());
    ASSERT_NE (renameBox.getComponent(), nullptr);

    // Deleting the strip and pumping messages must close both popups. The SafePointers then read
    // null.
    strip.reset();
    vxtest::runMessages (80);
    EXPECT_EQ (menuBox.getComponent(), nullptr);
    EXPECT_EQ (renameBox.getComponent(), nullptr);
}
