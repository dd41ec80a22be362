/*
 * Checks the step-mode view: its panel layout at the 1048 x 613 base size, the five one-hot
 * track-edit flags it writes into the "stepmodetree" child, the LED strip that follows the playing
 * step, and the master panel's pop-up toggles. The first two tests build the view on a bare model,
 * with a null first argument and no thumbnails. The last two take the view from a full editor
 * fixture. They call its timer callback and command handler directly, and pump the message loop
 * only where an effect arrives later.
 */
#include "gui/step/StepMode_MainPanel.h"
#include "model/MasterData.h"
#include "support/Artefacts.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"
#include "support/ModelKit.h"

#include <gtest/gtest.h>

namespace
{
/** A step-mode view on a bare model, without parameters or thumbnails. */
struct BareSurface
{
    // Declared before surface, so both are built before the view's constructor takes them and are
    // destroyed after it; member order in the struct fixes this.
    vxtest::BareModel bare;
    juce::OwnedArray<MyAudioThumbnail> noThumbnails;
    StepMode_MainPanel surface { nullptr, noThumbnails, bare.model };
};
} // namespace

TEST (StepModeSurface, LayoutAtTheBaseSize)
{
    BareSurface rig;
    auto& surface = rig.surface;
    // Every expected rectangle below is relative to its parent and holds only for this size.
    surface.setSize (1048, 613);
    const struct
    {
        juce::Component* c;
        juce::Rectangle<int> r;
    } cases[] = { { &surface.patternPanel, { 6, 6, 1036, 22 } }, { &surface.ledPanel, { 114, 36, 928, 24 } },
                  { &surface.sliceLane, { 3, 60, 1042, 50 } },  { &surface.onOffLane, { 6, 110, 1036, 30 } },
                  { &surface.laneFrame, { 6, 146, 1036, 225 } }, { &surface.clockStrip, { 6, 375, 1036, 48 } },
                  { &surface.masterPanel, { 8, 429, 1032, 182 } } };
    // On failure this prints the component's name and actual bounds, so a layout change shows
    // which panel moved and where.
    for (const auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.r) << c.c->getName() << " " << c.c->getBounds().toString();
    // Sixteen LEDs share the 928-pixel strip at 58 pixels each, so the last starts at 15 x 58 =
    // 870 and ends flush at 928.
    EXPECT_EQ (surface.ledPanel.leds[15]->getBounds(), juce::Rectangle<int> (870, 0, 58, 24));

    auto& master = surface.masterPanel;
    EXPECT_EQ (master.selector.getBounds(), juce::Rectangle<int> (1, 28, 80, 126));
    EXPECT_EQ (master.pages.getBounds(), juce::Rectangle<int> (93, 1, 938, 180));
    // The three anchors are zero-height marks 41 pixels apart (28, 69, 110), the first level with
    // the selector's top at 28.
    EXPECT_EQ (master.anchors[0], juce::Rectangle<int> (64, 28, 16, 0));
    EXPECT_EQ (master.anchors[1], juce::Rectangle<int> (64, 69, 16, 0));
    EXPECT_EQ (master.anchors[2], juce::Rectangle<int> (64, 110, 16, 0));
    EXPECT_EQ (master.selector.toggles[0].getBounds(), juce::Rectangle<int> (0, 13, 79, 25));
    EXPECT_EQ (master.selector.toggles[2].getBounds(), juce::Rectangle<int> (0, 88, 79, 25));

    // Shrinking to nothing checks that the lane frame's height does not go below zero.
    surface.setSize (0, 0);
    EXPECT_GE (surface.laneFrame.getHeight(), 0);
}

TEST (StepModeSurface, TrackEditFlagsFollowTheOpenedUnit)
{
    BareSurface rig;
    auto& surface = rig.surface;
    juce::ValueTree root ("mastertree"), steps ("stepmodetree");
    root.appendChild (steps, nullptr);
    surface.trkEditButtonClicked (2, true); // no tree yet: nothing written
    EXPECT_EQ (steps.getNumProperties(), 0);
    // Only once the view holds the root does a click reach the "stepmodetree" child appended
    // above.
    surface.setValueTree (root);
    surface.trkEditButtonClicked (2, true);
    // One flag per unit: clicking unit 2 with writing on sets exactly the third and clears the
    // other four.
    const char* flags[] = { "B_H_A_w", "B_H_B_w", "B_H_C_w", "B_H_D_w", "B_H_E_w" };
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ ((int) steps[flags[k]], k == 2 ? 1 : 0) << flags[k];
    surface.trkEditButtonClicked (0, false);
    EXPECT_EQ ((int) steps["B_H_C_w"], 1) << "not written without the flag";
    // A negative unit with writing on clears all five, so no track stays open.
    surface.trkEditButtonClicked (-1, true);
    for (auto f : flags)
        EXPECT_EQ ((int) steps[f], 0) << f;
}

class StepModeInEditor : public vxtest::EditorFixture
{
};

TEST_F (StepModeInEditor, LedsFollowThePlayingStepAndFade)
{
    // The LED panel is driven by calling its timer callback directly, so each step is
    // deterministic and does not wait for a real timer.
    auto& leds = editor->mainPanel->centrePanel.stepModePanel.ledPanel;
    const auto base = leds.leds[0]->baseColour;
    // The colour the test expects on the LED of the playing step.
    const auto lit = base.brighter (0.35f);
    auto& steps = processor->masterData.stepModeData;
    steps.unitPlayStep[0].store (3);
    leds.timerCallback (0);
    EXPECT_EQ (leds.previousStep, -1) << "nothing while the flag is clear";
    steps.samePatternPlaying.store (true);
    leds.timerCallback (0);
    EXPECT_TRUE (steps.samePatternPlaying.load()) << "only the audio thread writes the flag";
    EXPECT_EQ (leds.previousStep, 3);
    EXPECT_EQ (leds.leds[3]->led.getFill().colour, lit);
    leds.timerCallback (0); // the same step again: nothing moves
    EXPECT_FALSE (leds.leds[3]->isTimerRunning()) << "the lit LED does not start fading";
    EXPECT_EQ (leds.leds[3]->led.getFill().colour, lit);

    // Step 20 is past the 16 LEDs: the test expects LED 15 to light and the previously lit LED 3
    // to start its fade timer.
    steps.unitPlayStep[0].store (20);
    leds.timerCallback (0);
    EXPECT_EQ (leds.leds[15]->led.getFill().colour, base.brighter (0.35f)) << "above 15 lights the last";
    EXPECT_TRUE (leds.leds[3]->isTimerRunning());
    // Pumps messages until LED 3's own timer stops, with a limit of 5000, then checks that the LED
    // is back at its base colour.
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return ! leds.leds[3]->isTimerRunning(); }, 5000)) << "the fade ends";
    EXPECT_EQ (leds.leds[3]->led.getFill().colour, base);
}

TEST_F (StepModeInEditor, PopupsCloseTheirTogglesAndTwoClosesLeaveNoneOn)
{
    auto& master = editor->mainPanel->centrePanel.stepModePanel.masterPanel;
    auto& toggles = master.selector.toggles;
    const char* tips[] = { "Opens the Master FX", "Opens the Send FX1(Delay) Panel", "Opens the Send FX2(Reverb) Panel" };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (toggles[(size_t) i].getTooltip(), tips[i]);
    toggles[0].setToggleState (true, juce::dontSendNotification);
    // Opens the first pop-up, which the test then looks for as a CallOutBox among the editor's
    // children.
    master.selector.popButtonClicked (0);
    // Read before any message runs: a framework-launched box closes itself whenever this
    // process is not in front, which on a shared test display is a matter of chance.
    juce::Component::SafePointer<juce::CallOutBox> box;
    for (auto* c : editor->getChildren())
        if (auto* b = dynamic_cast<juce::CallOutBox*> (c))
            box = b;
    ASSERT_NE (box.getComponent(), nullptr);
    // The content is 85% of the 1032-pixel master panel, truncated to int: 0.85 x 1032 = 877.2, so
    // 877.
    EXPECT_EQ (box->getChildComponent (0)->getWidth(), (int) (0.85f * 1032.0f));

    // The SafePointer clears when the box is deleted, which the first wait looks for before the
    // toggle is checked.
    box->dismiss();
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return box == nullptr; }, 5000));
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return ! toggles[0].getToggleState(); }, 5000))
        << "closing the box turns its toggle off";

    // Each close command turns off its own toggle only, however many arrive together.
    for (auto& t : toggles)
        t.setToggleState (true, juce::dontSendNotification);
    master.handleCommandMessage (MasterPanel2::cmdDelayClosed);
    master.handleCommandMessage (MasterPanel2::cmdReverbClosed);
    // 7000 matches neither close command, so toggle 0 must stay on.
    master.handleCommandMessage (7000);
    // The toggles are read only after the panel's timer 0 stops, the point at which the test
    // expects the queued closes to have been handled.
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return ! master.isTimerRunning (0); }, 5000));
    EXPECT_FALSE (toggles[1].getToggleState());
    EXPECT_FALSE (toggles[2].getToggleState());
    EXPECT_TRUE (toggles[0].getToggleState()) << "its pop-up did not close";

    // Without a step-mode surface above it a toggle opens nothing and stays on.
    MasterPanel2 lone (nullptr);
    lone.selector.toggles[1].setToggleState (true, juce::dontSendNotification);
    lone.selector.popButtonClicked (1);
    EXPECT_TRUE (lone.selector.toggles[1].getToggleState());
}
