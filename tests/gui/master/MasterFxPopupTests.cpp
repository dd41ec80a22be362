/*
 * Tests the master-effects pop-up, with its EQ, compressor and clip sections side by side, and the
 * two send-effect editors. Some are built straight on a parameter fixture with a CommandRecorder
 * as owner, others inside a full editor. The checks cover section layout at two sizes, knob value
 * texts, and the single command each editor posts to its owner when destroyed. They also cover
 * deferred set-up after destruction, controls following a loaded state, and pictures saved for
 * inspection. The master panel's call-out box is checked too: one pop-up replacing another,
 * closing, and unbinding. Waits on follow and close timers use runMessagesUntil with a long limit.
 */
#include "gui/master/MasterFxPanel.h"
#include "gui/master/MasterFxTestKit.h"
#include "gui/master/SendFxPanel.h"
#include "gui/shell/PluginEditor.h"
#include "support/Artefacts.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"

#include <cmath>

using namespace vxfxtest;

namespace
{
struct MasterFxPopup : ParamFixture
{
    // Handed to the panels as their owner; it keeps every command id they send it.
    CommandRecorder owner;
};
} // namespace

TEST_F (MasterFxPopup, SectionsSitSideBySideAtTheDesignAndAScaledSize)
{
    MasterFxPanel panel (params, model, owner, true);
    const struct
    {
        juce::Point<int> size;
        juce::Rectangle<int> eq, comp, clip;
    } cases[] = {
        { { 877, 165 }, { 6, 0, 287, 165 }, { 297, 0, 287, 165 }, { 588, 0, 289, 165 } },
        { { 1315, 247 }, { 6, 0, 431, 247 }, { 443, 0, 431, 247 }, { 880, 0, 435, 247 } },
    };
    for (const auto& c : cases)
    {
        panel.setSize (c.size.x, c.size.y);
        EXPECT_EQ (panel.eq.getBounds(), c.eq);
        EXPECT_EQ (panel.comp.getBounds(), c.comp);
        EXPECT_EQ (panel.clip.getBounds(), c.clip);
    }
}

TEST_F (MasterFxPopup, SectionValueTextsAreTheParameters)
{
    MasterFxPanel panel (params, model, owner, true);
    const struct
    {
        juce::Slider& knob;
        double value;
        const char* text;
    } cases[] = {
        { panel.eq.gainKnobs[0], 1.0, "+12.0 dB" },
        { panel.eq.gainKnobs[1], 0.25, "-6.0 dB" },
        { panel.eq.freqKnobs[0], 0.0, "20 Hz" },
        { panel.eq.freqKnobs[2], 1.0, "20 kHz" },
        { panel.comp.knobs[MasterCompPanel::thresh], 1.0, "6 dB" },
        { panel.comp.knobs[MasterCompPanel::outGain], 0.5, "0 dB" },
        { panel.comp.knobs[MasterCompPanel::mix], 0.555, "56 %" },
        { panel.clip.knobs[0], 0.555, "55" },
        { panel.clip.knobs[2], 1.0, "100 %" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.knob.getTextFromValue (c.value), juce::String (c.text)) << c.knob.getTooltip() << " at " << c.value;
}

TEST_F (MasterFxPopup, EachEditorTellsItsOwnerOnceWhenItCloses)
{
    const struct
    {
        std::function<std::unique_ptr<juce::Component> (juce::Component&)> make;
        int command;
    } cases[] = {
        { [this] (juce::Component& o) { return std::make_unique<MasterFxPanel> (params, model, o, true); }, 6000 },
        { [this] (juce::Component& o) { return std::make_unique<SendFxDelayPanel> (params, model, o, true); }, 6001 },
        { [this] (juce::Component& o) { return std::make_unique<SendFxReverbPanel> (params, model, o, true); }, 6002 },
    };
    for (const auto& c : cases)
    {
        CommandRecorder recorder;
        // Builds and destroys at once, then pumps messages so a posted command can arrive; a list
        // of exactly one entry shows it is sent once and nothing else is sent.
        c.make (recorder).reset();
        vxtest::runMessages (30);
        EXPECT_EQ (recorder.received, std::vector<int> { c.command });
    }
}

TEST_F (MasterFxPopup, ThePanelsDeferredSetUpDoesNothingOnceItIsGone)
{
    auto panel = std::make_unique<MasterFxPanel> (params, model, owner, true);
    panel.reset();
    // The panel is destroyed before the sections' deferred set-up is due, and the wait runs past
    // the longer of the two delays. Any leftover callback therefore fires, yet the owner must hold
    // only the close command.
    ASSERT_TRUE (vxtest::waitForStartUpCalls (juce::jmax (MasterEqPanel::deferredSetupMs, MasterCompPanel::deferredSetupMs)));   // past the sections' set-up
    EXPECT_EQ (owner.received, std::vector<int> { 6000 });
}

TEST_F (MasterFxPopup, AStateLoadMovesTheOpenControls)
{
    MasterFxPanel panel (params, model, owner, true);
    panel.setSize (877, 165);
    juce::MemoryBlock chunk;
    // The saved chunk holds the compressor threshold at 0.25 and the clip selector parameter at 1;
    // both are moved away before the load.
    setParam ("I_B_b", 0.25f);
    setParam ("I_C_b", 1.0f);
    processor.getStateInformation (chunk);
    setParam ("I_B_b", 0.75f);
    setParam ("I_C_b", 0.0f);
    // The selector shows an outside change on its follow timer, which a loaded machine fires late.
    auto& selector = panel.clip.selector;
    // Baseline: with the selector parameter at 0 the selector must show index 0, so a later 3 can
    // only come from the load.
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return ! selector.isTimerRunning (0) && selector.current == 0; }, 10000));
    ASSERT_EQ (selector.current, 0);

    // The load should bring the open controls back: the threshold knob to 0.25, and the selector
    // to index 3 for normalised 1.0.
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    auto& thresh = panel.comp.knobs[MasterCompPanel::thresh];
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return std::abs (thresh.getValue() - 0.25) < 1e-6 && selector.current == 3; }, 10000));
    EXPECT_NEAR (thresh.getValue(), 0.25, 1e-6);
    EXPECT_EQ (selector.current, 3);
}

TEST_F (MasterFxPopup, PicturesOfTheMasterEffectEditor)
{
    for (auto* id : { "I_A_a", "I_B_a", "I_C_a" })
        setParam (id, 1.0f);
    // Non-default band and selector values make the pictures show a shaped curve and a chosen
    // mode.
    setParam ("I_A_b", 0.8f);
    setParam ("I_A_d", 0.3f);
    setParam ("I_C_b", 1.0f / 3.0f);
    MasterFxPanel panel (params, model, owner, true);
    panel.setSize (877, 165);
    // Meter readings are set before the set-up wait, so the compressor display has level and gain
    // reduction to draw.
    model.masterFx.compMeter.postLevel (0.5f);
    model.masterFx.compMeter.gainReduction.store (0.3);
    ASSERT_TRUE (vxtest::waitForStartUpCalls (juce::jmax (MasterEqPanel::deferredSetupMs, MasterCompPanel::deferredSetupMs)));
    panel.comp.display.pollMeter();
    panel.comp.display.pollMeter();
    panel.comp.display.redrawDotAndBar();
    // The whole panel is drawn at 2× over the box fill, and the EQ section alone at 3×.
    const auto image = snapshotOnBox (panel, 2.0f);
    EXPECT_TRUE (vxtest::savePng (image, "master-fx-editor.png"));
    EXPECT_TRUE (vxtest::savePng (snapshotOnBox (panel.eq, 3.0f), "master-eq-section.png"));
}

//==============================================================================
class MasterPopups : public vxtest::EditorFixture
{
};

TEST_F (MasterPopups, AnOpenSendEditorFollowsALoadedStateAndTheOwnerDismissesItsBox)
{
    auto& master = editor->mainPanel->centrePanel.stepModePanel.masterPanel;
    master.selector.toggles[1].setToggleState (true, juce::dontSendNotification);
    // Toggle 1 is switched on silently, then pop-up 1, the delay editor, is opened, as a click
    // would do.
    master.openPopupPanel (1);
    // No message loop from here to the checks: the box is not asked to survive a focus change.
    juce::Component::SafePointer<SendFxDelayPanel> delay (master.openDelay);
    juce::Component::SafePointer<juce::CallOutBox> box (master.popupBox.get());
    ASSERT_NE (delay, nullptr);
    ASSERT_NE (box, nullptr);

    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
    // After the load, the editor gets the same attach command the processor sends it at start-up,
    // so the panels bind to the loaded tree.
    editor->handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);

    ASSERT_NE (delay, nullptr);
    // An edit on the still-open delay editor must reach the tree the load installed.
    delay->column.knobs[0].setValue (0.375);
    const auto live = processor->masterTree.getChildWithName ("stepmodetree");
    EXPECT_DOUBLE_EQ ((double) live.getProperty ("B_C_A_J_h"), 0.375) << "the edit reached the loaded tree";

    // Destroying the editor must take the box and the delay editor with it, before the processor
    // goes.
    editor.reset();
    EXPECT_EQ (box, nullptr) << "the master panel took its box with it";
    EXPECT_EQ (delay, nullptr);
    processor.reset();   // straight after, as a host may: nothing is left bound to its parameters
    // Pumps messages once both are gone, so any queued callback runs with nothing left bound.
    vxtest::runMessages (50);
}

TEST_F (MasterPopups, ClosingTheBoxSwitchesItsButtonOffAndAnotherPopUpReplacesTheOpenOne)
{
    auto& master = editor->mainPanel->centrePanel.stepModePanel.masterPanel;
    // Opens pop-up 0, then 2, without closing in between; each toggle is first switched on
    // silently.
    for (int index : { 0, 2 })
    {
        master.selector.toggles[(size_t) index].setToggleState (true, juce::dontSendNotification);
        master.openPopupPanel (index);
    }
    // Index 1 was never opened, so the delay slot stays empty.
    EXPECT_EQ (master.openDelay, nullptr);
    ASSERT_NE (master.openReverb, nullptr) << "the reverb editor replaced the master effects";
    ASSERT_NE (master.popupBox, nullptr);
    // Dismisses the box with result 0, as closing it would.
    master.popupBox->exitModalState (0);
    // The box goes at once; the buttons switch off on the close timer, which a loaded machine fires late.
    EXPECT_TRUE (vxtest::runMessagesUntil ([&]
    {
        return master.popupBox == nullptr && master.openReverb == nullptr && ! master.selector.toggles[2].getToggleState()
               && ! master.selector.toggles[0].getToggleState();
    }, 10000));
    EXPECT_EQ (master.popupBox, nullptr);
    EXPECT_EQ (master.openReverb, nullptr);
    EXPECT_FALSE (master.selector.toggles[2].getToggleState()) << "6002 reached the master panel";
    EXPECT_FALSE (master.selector.toggles[0].getToggleState());
}

// Each pop-up's sections bind buttons through a helper of their base class: closing the box
// must destroy every attachment before the button it binds (the sanitizer build runs this).
TEST_F (MasterPopups, EachEffectPopUpOpensBoundAndClosesCleanly)
{
    auto& master = editor->mainPanel->centrePanel.stepModePanel.masterPanel;
    auto& params = editor->getParameterState();
    const auto value = [&] (const char* id) { return params.getParameter (id)->getValue(); };
    const struct
    {
        int index;
        const char* buttonParam;
    } cases[] = { { 0, "I_A_a" }, { 1, "F_C_d" }, { 2, "F_D_a" } };
    for (const auto& c : cases)
    {
        master.selector.toggles[(size_t) c.index].setToggleState (true, juce::dontSendNotification);
        master.openPopupPanel (c.index);
        ASSERT_NE (master.popupContent, nullptr) << "pop-up " << c.index;
        juce::Button* bound = nullptr;
        // Picks the bound button by the content's type; dynamic_cast yields null for the other
        // types.
        if (auto* fx = dynamic_cast<MasterFxPanel*> (master.popupContent.get()))
            bound = &fx->eq.powerButton;
        else if (auto* delay = dynamic_cast<SendFxDelayPanel*> (master.popupContent.get()))
            bound = &delay->section.ppngButton;
        else if (auto* reverb = dynamic_cast<SendFxReverbPanel*> (master.popupContent.get()))
            bound = &reverb->section.powerButton;
        ASSERT_NE (bound, nullptr) << "pop-up " << c.index;
        const bool was = value (c.buttonParam) > 0.5f;
        // Synchronous notification must move the parameter at once, which shows the attachment
        // exists.
        bound->setToggleState (! was, juce::sendNotificationSync);
        EXPECT_EQ (value (c.buttonParam) > 0.5f, ! was) << c.buttonParam << ": the button is bound";

        juce::Component::SafePointer<juce::Component> content (master.popupContent.get());
        master.popupBox->exitModalState (0);
        EXPECT_TRUE (vxtest::runMessagesUntil (
            [&] { return content == nullptr && ! master.selector.toggles[(size_t) c.index].getToggleState(); }, 5000))
            << "pop-up " << c.index << " closed and its toggle went off";

        // Nothing of the closed pop-up listens any more.
        params.getParameter (c.buttonParam)->setValueNotifyingHost (was ? 1.0f : 0.0f);
        vxtest::drainMessages();
        EXPECT_EQ (value (c.buttonParam) > 0.5f, was);
    }
}
