#include "MasterTestKit.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/master/MixerPanel.h"
#include "support/Artefacts.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using vxtest::ParamKit;

namespace
{
/** A snapshot over the editor's background, as the panel shows in the window. */
juce::Image onEditorBackground (juce::Component& c)
{
    // Takes a 2× snapshot including children, then draws it over an opaque fill so that
    // see-through areas show the editor's colour.
    const auto shot = c.createComponentSnapshot (c.getLocalBounds(), true, 2.0f);
    juce::Image out (juce::Image::ARGB, shot.getWidth(), shot.getHeight(), true);
    juce::Graphics g (out);
    g.fillAll (juce::Colour (0xff121212));
    g.drawImageAt (shot, 0, 0);
    return out;
}

// A root with an empty step-mode child; binding fills in the properties, with the focus flag off
// and pan at 0.5, as the tree test checks.
juce::ValueTree rootWithStepTree()
{
    juce::ValueTree root ("mastertree");
    root.appendChild (juce::ValueTree ("stepmodetree"), nullptr);
    return root;
}

/** The step-mode page as a strip sees it. */
struct TrackEditStandIn : juce::Component, VxTrackEditHost
{
    // Keeps each call's track and its writeTree flag in order.
    void trkEditButtonClicked (int track, bool writeTree) override { calls.push_back ({ track, writeTree }); }
    std::vector<std::pair<int, bool>> calls;
};

/** The grid-mode hub as a strip sees it. */
struct GridHubStandIn : juce::Component, VxGridTrackFocusHost
{
    void setTrkForus (int track) override { focused.push_back (track); }
    std::vector<int> focused;
};

// Counts notifications per focus button, to show that exclusive focus does not notify the other
// strips.
struct ClickCounter : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};
} // namespace

TEST (MixerStrip, LayoutAtTheDesignSizeAndScaled)
{
    ParamKit kit;
    MixerPanel2 mixer (kit.state, kit.model);
    auto& strip = *mixer.strips[0];
    struct Case
    {
        juce::Point<int> panel;
        juce::Rectangle<int> strip, focus, mute, solo, fader, pan;
        int boxWidth, boxHeight;
    };
    // At 938 × 180 and at 1.5 × (1407 × 270) the strip stays at x 64, the pan slider sits at the
    // top above the fader, and the fader's text box grows from 52 × 17 to 136 × 27.
    const Case cases[] = {
        { { 938, 180 }, { 64, 1, 59, 178 }, { 0, 159, 58, 18 }, { 3, 139, 23, 15 }, { 32, 139, 23, 15 }, { 0, 20, 58, 112 },
          { 0, 0, 58, 20 }, 52, 17 },
        { { 1407, 270 }, { 64, 1, 153, 268 }, { 0, 240, 152, 27 }, { 8, 209, 61, 22 }, { 84, 209, 61, 22 }, { 0, 30, 152, 169 },
          { 0, 0, 152, 30 }, 136, 27 },
    };
    for (const auto& c : cases)
    {
        mixer.setSize (c.panel.x, c.panel.y);
        SCOPED_TRACE (c.panel.toString());
        EXPECT_EQ (strip.getBounds(), c.strip);
        EXPECT_EQ (strip.focusButton.getBounds(), c.focus);
        EXPECT_EQ (strip.muteButton.getBounds(), c.mute);
        EXPECT_EQ (strip.soloButton.getBounds(), c.solo);
        EXPECT_EQ (strip.volumeFader.getBounds(), c.fader);
        EXPECT_EQ (strip.panSlider.getBounds(), c.pan);
        EXPECT_EQ (strip.volumeFader.getTextBoxWidth(), c.boxWidth);
        EXPECT_EQ (strip.volumeFader.getTextBoxHeight(), c.boxHeight);
        EXPECT_TRUE (strip.panLabel.getBounds().isEmpty()) << "the captions never show";
    }

    // At zero size, every child must collapse to an empty rectangle, never a negative one.
    strip.setSize (0, 0);
    for (auto* child : strip.getChildren())
        EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0 && child->getBounds().isEmpty());
}

TEST (MixerStrip, EveryControlButTheFocusButtonNamesItselfInTheTooltipLine)
{
    ParamKit kit;
    for (bool stepMode : { true, false })
    {
        // The tooltips are the same in both step and grid mode; the focus button has none.
        MixerUnitPanel strip (kit.state, kit.model, 0, stepMode);
        const std::pair<juce::SettableTooltipClient*, const char*> cases[] = {
            { &strip.muteButton, "Mute" },
            { &strip.soloButton, "Solo" },
            { &strip.volumeFader, "Sets the track volume" },
            { &strip.panSlider, "Sets the track pan" },
            { &strip.focusButton, "" },
        };
        for (const auto& [control, tip] : cases)
            EXPECT_EQ (control->getTooltip(), tip) << (stepMode ? "step mode" : "grid mode");
    }
}

TEST (MixerStrip, StepModeBindsUnitAParametersAndShowsTheirTexts)
{
    ParamKit kit;
    MixerUnitPanel strip (kit.state, kit.model, 0, true);
    struct Text
    {
        double value;
        const char* text;
    };
    // 0 reads −inf dB, 0.7 reads 0.0 dB and 1.0 reads 6.0 dB; since 0.7 is also the double-click
    // value, a double-click resets the fader to 0 dB.
    for (const auto& t : { Text { 0.0, "-inf dB" }, Text { 0.7, "0.0 dB" }, Text { 1.0, "6.0 dB" } })
        EXPECT_EQ (strip.volumeFader.getTextFromValue (t.value), t.text) << t.value;
    EXPECT_TRUE (strip.volumeFader.isDoubleClickReturnEnabled());
    EXPECT_NEAR (strip.volumeFader.getDoubleClickReturnValue(), 0.7, 1.0e-6);

    strip.volumeFader.setValue (0.25, juce::sendNotificationSync);
    // The fader's value equals the parameter's plain value, read back through its range.
    EXPECT_NEAR (kit.value ("J_A_a"), 0.25f, 1.0e-6f);
    kit.automate ("J_A_a", 0.9f);
    // Automation reaches the fader through the message loop, hence the pump before the check.
    vxtest::runMessages (30);
    EXPECT_NEAR (strip.volumeFader.getValue(), 0.9, 1.0e-6) << "automation moves the fader";

    strip.muteButton.triggerClick();
    strip.soloButton.triggerClick();
    vxtest::runMessages (30);
    // Mute and solo each write plain 1, shown as "ON".
    EXPECT_EQ (kit.value ("B_C_A_Q_a"), 1.0f);
    EXPECT_EQ (kit.value ("B_C_A_Q_b"), 1.0f);
    EXPECT_EQ (kit.state.getParameter ("B_C_A_Q_a")->getCurrentValueAsText(), "ON");

    // Another unit's identifiers are no parameters: its strip works but moves nothing.
    MixerUnitPanel other (kit.state, kit.model, 1, true);
    other.muteButton.triggerClick();
    vxtest::runMessages (30);
    EXPECT_TRUE (other.muteButton.getToggleState());
    // The other strip's mute button toggles on its own, while unit A's mute stays at 1.
    EXPECT_EQ (kit.value ("B_C_A_Q_a"), 1.0f);
}

TEST (MixerStrip, TreeBindingsNameFocusAndPan)
{
    ParamKit kit;
    TrackEditStandIn page;
    MixerPanel2 mixer (kit.state, kit.model);
    page.addAndMakeVisible (mixer);
    auto& strip = *mixer.strips[0];
    EXPECT_EQ (strip.focusButton.getButtonText(), "") << "no name before the tree";

    auto root = rootWithStepTree();
    auto steps = root.getChildWithName ("stepmodetree");
    mixer.setValueTree (root);
    // With no grid names, the strip is named from its track number, 1 for strip 0.
    EXPECT_EQ (strip.focusButton.getButtonText(), "TRK 1");
    EXPECT_FALSE ((bool) steps["B_H_A_w"]) << "the focus flag is created off";
    EXPECT_DOUBLE_EQ ((double) steps["B_C_A_G_h"], 0.5);

    // Each click flips the tree flag through its binding. It also asks the page to open editing
    // for track 0, then to close it with −1; writeTree is false both times.
    strip.focusButton.triggerClick();
    vxtest::runMessages (30);
    EXPECT_TRUE ((bool) steps["B_H_A_w"]);
    strip.focusButton.triggerClick();
    vxtest::runMessages (30);
    EXPECT_FALSE ((bool) steps["B_H_A_w"]);
    const std::vector<std::pair<int, bool>> expected { { 0, false }, { -1, false } };
    EXPECT_EQ (page.calls, expected) << "opens unit A's editing, then closes it; the page writes no flags";

    // Another binder of the same flag (the slice lane's button) is followed.
    steps.setProperty ("B_H_A_w", true, nullptr);
    vxtest::runMessages (30);
    // The strip follows a write to the flag from outside.
    EXPECT_TRUE (strip.focusButton.getToggleState());

    strip.panSlider.setValue (0.2);
    EXPECT_DOUBLE_EQ ((double) steps["B_C_A_G_h"], 0.2);
    // The double-click value of 0.5 is written back to the tree.
    strip.panSlider.setValue (strip.panSlider.getDoubleClickReturnValue());
    EXPECT_DOUBLE_EQ ((double) steps["B_C_A_G_h"], 0.5) << "double-click returns to the centre";

    // A grid track setting of the same number names the strip.
    juce::ValueTree grid ("gridtree"), settings ("gridtrksettingtree"), track ("trktree1");
    track.setProperty ("trkname", "Kick", nullptr);
    settings.appendChild (track, nullptr);
    grid.appendChild (settings, nullptr);
    root.appendChild (grid, nullptr);
    mixer.setValueTree (root);
    EXPECT_EQ (strip.focusButton.getButtonText(), "Kick");
    page.removeChildComponent (&mixer);
}

TEST (MixerStrip, ALoadedTreeTakesOverTheBindings)
{
    // A state load copies the saved tree into the live root: new children replace the old.
    ParamKit kit;
    MixerUnitPanel strip (kit.state, kit.model, 0, true);
    auto root = rootWithStepTree();
    strip.setValueTree (root);
    auto saved = rootWithStepTree();
    saved.getChildWithName ("stepmodetree").setProperty ("B_C_A_G_h", 0.8, nullptr).setProperty ("B_H_A_w", true, nullptr);
    // New child trees are copied in, so the strip's old child is no longer in the root; the pump
    // lets the strip rebind.
    root.copyPropertiesAndChildrenFrom (saved, nullptr);
    vxtest::runMessages (30);
    EXPECT_DOUBLE_EQ (strip.panSlider.getValue(), 0.8) << "the loaded pan shows";
    EXPECT_TRUE (strip.focusButton.getToggleState());

    strip.panSlider.setValue (0.1);
    // Edits land on the child now in the root, not on the one it replaced.
    EXPECT_DOUBLE_EQ ((double) root.getChildWithName ("stepmodetree")["B_C_A_G_h"], 0.1) << "edits reach the live child";
}

TEST (MixerStrip, PanHidesWhileThePanLaneHasStepControl)
{
    ParamKit kit;
    MixerUnitPanel strip (kit.state, kit.model, 0, true);
    auto root = rootWithStepTree();
    auto steps = root.getChildWithName ("stepmodetree");
    strip.setValueTree (root);
    struct Case
    {
        juce::var flag; // void: no flag at all
        bool panShown;
    };
    // A missing flag, 0 and false keep the pan shown; 1, true, 2 and the string "1" hide it, so
    // any value that converts to true counts.
    const Case cases[] = { { {}, true }, { 0, true }, { 1, false }, { true, false }, { 2, false }, { false, true }, { "1", false } };
    for (const auto& c : cases)
    {
        if (c.flag.isVoid())
            steps.removeProperty ("B_C_A_G_y", nullptr);
        else
            steps.setProperty ("B_C_A_G_y", c.flag, nullptr);
        EXPECT_TRUE (strip.panSlider.isVisible()) << "nothing changes until the lane says so";
        // Visibility updates only on this call; each round then removes the flag and calls it
        // again to show the slider for the next case.
        strip.panStepCtrlStateChanged();
        EXPECT_EQ (strip.panSlider.isVisible(), c.panShown) << c.flag.toString();
        steps.removeProperty ("B_C_A_G_y", nullptr);
        strip.panStepCtrlStateChanged();
    }
}

TEST (MixerStrip, GridMixerFocusIsExclusiveAndTellsTheHub)
{
    ParamKit kit;
    GridHubStandIn hub;
    MixerPanel mixer (kit.state, kit.model);
    hub.addAndMakeVisible (mixer);
    mixer.setSize (938, 180);
    // In the grid mixer at its design size, strip 15 is 50 wide at x 883.
    EXPECT_EQ (mixer.strips[15]->getBounds(), juce::Rectangle<int> (883, 1, 50, 178));

    std::array<ClickCounter, MixerPanel::numStrips> counters;
    for (int k = 0; k < MixerPanel::numStrips; ++k)
    {
        // Three focus buttons are switched on silently, so a click on strip 3 must clear them all.
        mixer.strips[k]->setTrkButtonStateWithoutNotify (k == 0 || k == 7 || k == 15);
        mixer.strips[k]->focusButton.addListener (&counters[(size_t) k]);
    }
    mixer.strips[3]->focusButton.triggerClick();
    vxtest::runMessages (30);
    EXPECT_EQ (hub.focused, std::vector<int> { 3 });
    for (int k = 0; k < MixerPanel::numStrips; ++k)
    {
        EXPECT_EQ (mixer.strips[k]->focusButton.getToggleState(), k == 3) << k;
        EXPECT_EQ (counters[(size_t) k].clicks, k == 3 ? 1 : 0) << "the others are not notified";
        // The listeners come off here because counters, declared after mixer, is destroyed first.
        mixer.strips[k]->focusButton.removeListener (&counters[(size_t) k]);
    }

    mixer.strips[5]->focusButton.triggerClick();
    vxtest::runMessages (30);
    EXPECT_TRUE (mixer.strips[5]->focusButton.getToggleState());
    EXPECT_EQ (hub.focused, (std::vector<int> { 3, 5 }));

    // Grid identifiers bind nothing: the widgets hold their own values.
    mixer.strips[2]->volumeFader.setValue (0.1, juce::sendNotificationSync);
    EXPECT_EQ (mixer.strips[2]->volumeFader.getValue(), 0.1);
    EXPECT_NEAR (kit.value ("J_A_a"), 0.7f, 1.0e-6f);
    hub.removeChildComponent (&mixer);
}

TEST (MixerStrip, ExclusiveSoloLeavesOnlyTheNamedStrip)
{
    ParamKit kit;
    MixerPanel2 mixer (kit.state, kit.model);
    auto& strip = *mixer.strips[0];
    strip.soloButton.triggerClick();
    vxtest::runMessages (30);
    ASSERT_TRUE (strip.soloButton.getToggleState());
    strip.soloButtonClicked(); // its own click: it keeps its Solo
    EXPECT_TRUE (strip.soloButton.getToggleState());
    // Another strip's solo clears this strip's button but not its parameter, which stays at 1.
    mixer.soloButtonClicked (3); // another strip soloed: this one drops it, without notice
    EXPECT_FALSE (strip.soloButton.getToggleState());
    EXPECT_EQ (kit.value ("B_C_A_Q_b"), 1.0f);
}

class MixerInEditor : public vxtest::EditorFixture
{
};

TEST_F (MixerInEditor, StripFollowsTheTreeOfALoadedState)
{
    auto& master = editor->mainPanel->centrePanel.stepModePanel.masterPanel;
    ASSERT_NE (master.mixer, nullptr);
    // What the processor asks of the editor once it has started.
    editor->handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);
    juce::Component::SafePointer<MixerUnitPanel> strip (master.mixer->strips[0]);
    // After the attach command, the strip is bound to the processor's own master tree.
    ASSERT_EQ (strip->stateTree, processor->masterTree);

    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    processor->setStateInformation (chunk.getData(), (int) chunk.getSize()); // the host's load: no new tree is handed out
    // A long pump gives the load's asynchronous updates time to finish before the strip is used.
    vxtest::runMessages (300);
    ASSERT_NE (strip, nullptr);

    strip->panSlider.setValue (0.3);
    strip->focusButton.triggerClick();
    vxtest::runMessages (50);
    ASSERT_NE (strip, nullptr);
    const auto steps = processor->masterTree.getChildWithName ("stepmodetree");
    // Edits made after the load must reach the live step tree.
    EXPECT_DOUBLE_EQ ((double) steps["B_C_A_G_h"], 0.3) << "the edit lands in the live tree";
    EXPECT_TRUE ((bool) steps["B_H_A_w"]);

    // Saves a picture of the whole master panel over the editor background.
    const auto shot = onEditorBackground (master);
    EXPECT_TRUE (vxtest::savePng (shot, "master-mixer.png"));
}
