// The step-effect lane on a bare model under a stand-in parent: its layout, what a fresh tree
// gets, randomise and reset of the slot rows against the step size and the locks, the playhead
// LEDs and their poll, the calls it makes upward and the commands it takes. Ends with a picture
// of the lane on a filled state, painted inside the editor.
#include "gui/step/FxPanel.h"

#include "gui/base/VxWidgetHosts.h"
#include "support/Artefacts.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"
#include "support/ModelKit.h"
#include "support/XErrors.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

namespace
{
// A root whose step tree exists but is empty, so setValueTree has a node to fill with defaults.
juce::ValueTree freshRoot()
{
    juce::ValueTree root ("mastertree");
    root.appendChild (juce::ValueTree ("stepmodetree"), nullptr);
    return root;
}

/** Stands in for the step-mode view: records the track-edit calls that reach it. */
struct TrackEditRecorder : juce::Component, VxTrackEditHost
{
    // Appends each call in arrival order, so a test can check the count, the order and both
    // arguments.
    void trkEditButtonClicked (int track, bool open) override { calls.push_back ({ track, open }); }
    std::vector<std::pair<int, bool>> calls;
};

/** Lets every message already posted run: the widgets hear a tree change asynchronously. */
void flushMessages()
{
    // Posts a marker behind everything already queued; when it has run, every earlier message has
    // run too. The wait gives up, and the assertion fails, after 5000.
    bool done = false;
    juce::MessageManager::callAsync ([&done] { done = true; });
    ASSERT_TRUE (vxtest::runMessagesUntil ([&done] { return done; }, 5000));
}

struct LaneKit
{
    // The recorder is the lane's parent, which is how the lane's track-edit calls reach it. It is
    // sized larger than the lane so the lane's bounds are never clipped by it.
    LaneKit()
    {
        parent.setSize (1300, 320);
        parent.addAndMakeVisible (lane);
        lane.setBounds (0, 0, 1280, 300);
    }

    // Looked up by name on each call, so it always reflects the root's current step child.
    juce::ValueTree steps() const { return root.getChildWithName ("stepmodetree"); }
    // A step's property is the row head followed by 10 plus the step; step 3 of a row is its head
    // plus "13".
    bool stepOn (int slot, int step) const { return (bool) steps()[FxPanel::rowHead (slot) + juce::String (10 + step)]; }
    void setStep (int slot, int step, bool on)
    {
        steps().setProperty (FxPanel::rowHead (slot) + juce::String (10 + step), on, nullptr);
    }

    // Declaration order matters: the model exists before the lane that is built on it, and the
    // lane, declared last, is destroyed first, while its parent still exists.
    vxtest::BareModel bare;
    juce::ValueTree root = freshRoot();
    TrackEditRecorder parent;
    FxPanel lane { 12, bare.model };
};

struct Placement
{
    juce::String what;
    juce::Component* c;
    Rect expected;
};

// The list follows the order of the expected rectangles: five single widgets, then four units,
// four rows, five toggles and eight buttons, 26 in all.
std::vector<Placement> lanePlacements (FxPanel& p, const std::vector<Rect>& r)
{
    std::vector<Placement> rows { { "tab", &p.tabSelector, r[0] },          { "direction", &p.directionSelector, r[1] },
                                  { "divide", &p.clockDivideSelector, r[2] }, { "step size", &p.stepSizeSlider, r[3] },
                                  { "leds", &p.ledPanel, r[4] } };
    // Continues the index past the five single widgets at the front.
    size_t i = 5;
    for (int j = 0; j < 4; ++j)
        rows.push_back ({ "unit " + juce::String (j), p.units[(size_t) j].get(), r[i++] });
    for (int j = 0; j < 4; ++j)
        rows.push_back ({ "row " + juce::String (j), &p.rows[(size_t) j], r[i++] });
    for (int k = 0; k < 5; ++k)
        rows.push_back ({ "track toggle " + juce::String (k), &p.unitToggles[(size_t) k], r[i++] });
    for (int b = 0; b < 8; ++b)
        rows.push_back ({ "row button " + juce::String (b), &p.rowButtons[(size_t) b], r[i++] });
    return rows;
}
} // namespace

//==============================================================================
TEST (FxPanelLayout, DesignSizeAndANarrowerLane)
{
    LaneKit k;
    // At both sizes the 928-wide step area keeps to the right edge (1280 - 928 = 352, 1000 - 928 =
    // 72) and the rows stay 24 high; the left controls narrow, and the units lose the 60 pixels of
    // height.
    const std::vector<std::pair<juce::Point<int>, std::vector<Rect>>> cases {
        { { 1280, 300 },
          { Rect (0, 1, 349, 20), Rect (8, 30, 106, 18), Rect (120, 30, 106, 18), Rect (232, 30, 108, 18), Rect (352, 194, 928, 2),
            Rect (354, 1, 229, 188), Rect (586, 1, 229, 188), Rect (818, 1, 229, 188), Rect (1050, 1, 229, 188),
            Rect (352, 198, 928, 24), Rect (352, 224, 928, 24), Rect (352, 250, 928, 24), Rect (352, 276, 928, 24),
            Rect (10, 60, 328, 15), Rect (10, 81, 328, 15), Rect (10, 102, 328, 15), Rect (10, 123, 328, 15), Rect (10, 144, 328, 15),
            Rect (8, 169, 80, 60), Rect (8, 233, 80, 60), Rect (92, 169, 80, 60), Rect (92, 233, 80, 60),
            Rect (176, 169, 80, 60), Rect (176, 233, 80, 60), Rect (260, 169, 80, 60), Rect (260, 233, 80, 60) } },
        { { 1000, 240 },
          { Rect (0, 1, 69, 20), Rect (8, 30, 13, 18), Rect (27, 30, 13, 18), Rect (46, 30, 14, 18), Rect (72, 134, 928, 2),
            Rect (74, 1, 229, 128), Rect (306, 1, 229, 128), Rect (538, 1, 229, 128), Rect (770, 1, 229, 128),
            Rect (72, 138, 928, 24), Rect (72, 164, 928, 24), Rect (72, 190, 928, 24), Rect (72, 216, 928, 24),
            Rect (10, 60, 48, 15), Rect (10, 81, 48, 15), Rect (10, 102, 48, 15), Rect (10, 123, 48, 15), Rect (10, 144, 48, 15),
            Rect (8, 169, 10, 30), Rect (8, 203, 10, 30), Rect (22, 169, 10, 30), Rect (22, 203, 10, 30),
            Rect (36, 169, 10, 30), Rect (36, 203, 10, 30), Rect (50, 169, 10, 30), Rect (50, 203, 10, 30) } },
    };
    for (const auto& [size, expected] : cases)
    {
        k.lane.setSize (size.x, size.y);
        for (const auto& p : lanePlacements (k.lane, expected))
            EXPECT_EQ (p.c->getBounds(), p.expected) << size.x << "x" << size.y << ": " << p.what;
        // The background fills the left column below the tab strip: at 1280 wide that is 1280 -
        // 928 - 4 = 348 wide.
        EXPECT_EQ (k.lane.background.getDrawableBounds().toNearestInt(), Rect (0, 22, size.x - 928 - 4, size.y - 22));
        // Sixteen LEDs at the step pitch, each bar 8 narrower than its LED.
        for (int i = 0; i < 16; ++i)
        {
            // 16 LEDs at a pitch of 58 span 928, the strip's width; each bar is inset 4 on both
            // sides, leaving 50.
            EXPECT_EQ (k.lane.ledPanel.leds[i]->getBounds(), Rect (58 * i, 0, 58, 2)) << "led " << i;
            EXPECT_EQ (k.lane.ledPanel.leds[i]->bar.getDrawableBounds().toNearestInt(), Rect (4, 0, 50, 2)) << "led " << i;
        }
    }
}

//==============================================================================
TEST (FxPanelState, AFreshTreeGetsEveryDefault)
{
    LaneKit k;
    // Binding to a tree that holds none of the lane's properties writes every default into it and
    // shows it in the widgets.
    k.lane.setValueTree (k.root);
    const auto s = k.steps();
    for (int slot = 0; slot < 4; ++slot)
        for (int step = 0; step < 16; ++step)
        {
            const auto id = FxPanel::rowHead (slot) + juce::String (10 + step);
            ASSERT_TRUE (s.hasProperty (id)) << id;
            EXPECT_FALSE ((bool) s[id]) << id;
            EXPECT_FALSE (k.lane.rows[(size_t) slot].stepButtons[(size_t) step].getToggleState());
        }
    for (const char* unit : { "B_H_A_v", "B_H_B_v", "B_H_C_v", "B_H_D_v", "B_H_E_v" })
        EXPECT_TRUE ((bool) s[unit]) << unit;
    for (auto& b : k.lane.unitToggles)
        EXPECT_TRUE (b.getToggleState());
    // The slider shows the stored value plus one: 15 reads "16", as 3 reads "4" below.
    EXPECT_EQ ((int) s["B_I_a"], 15);
    EXPECT_EQ (k.lane.stepSizeSlider.getTextFromValue (k.lane.stepSizeSlider.getValue()), "16");
    EXPECT_EQ ((int) s["B_I_b"], 1);
    EXPECT_EQ (k.lane.directionSelector.getText(), ">");
    EXPECT_EQ ((int) s["B_I_c"], 1);
    EXPECT_EQ (k.lane.clockDivideSelector.getText(), "1/1");
    EXPECT_EQ ((int) s["Z_f"], 0);
    // The slot editors bound their slots too.
    for (const char* type : { "B_C_M_b", "B_C_N_b", "B_C_O_b", "B_C_P_b" })
        EXPECT_EQ ((int) s[type], 1) << type;
    // Each slot editor also writes its own type, 1, which its selector shows as "Bypass".
    EXPECT_EQ (k.lane.units[3]->typeSelector.getText(), "Bypass");
}

TEST (FxPanelState, ARootWithoutStepTreeStoresNothing)
{
    LaneKit k;
    juce::ValueTree bareRoot ("mastertree");
    // Neither binding, nor a step click, nor a randomise may create the missing step tree or put
    // anything on the root.
    k.lane.setValueTree (bareRoot);
    EXPECT_EQ (bareRoot.getNumProperties(), 0);
    EXPECT_EQ (bareRoot.getNumChildren(), 0);
    // The synchronous notification makes the button's listener run now, before the checks.
    k.lane.rows[0].stepButtons[0].setToggleState (true, juce::sendNotificationSync);
    k.lane.rndRstNudge (0);
    EXPECT_EQ (bareRoot.getNumChildren(), 0);
}

TEST (FxPanelState, StepSizeLimitsEveryRow)
{
    LaneKit k;
    k.lane.setValueTree (k.root);
    // Step size 3 leaves steps 0 to 3 enabled in every row and disables 4 to 15.
    k.lane.stepSizeSlider.setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ ((int) k.steps()["B_I_a"], 3);
    EXPECT_EQ (k.lane.stepSizeSlider.getTextFromValue (3.0), "4");
    for (auto& row : k.lane.rows)
        for (int step = 0; step < 16; ++step)
            EXPECT_EQ (row.stepButtons[(size_t) step].isEnabled(), step <= 3) << step;

    // A command 1000 re-applies a step size the rows missed.
    k.lane.stepSizeSlider.setValue (7.0, juce::dontSendNotification);
    EXPECT_FALSE (k.lane.rows[2].stepButtons[6].isEnabled());
    k.lane.handleCommandMessage (1000);
    for (auto& row : k.lane.rows)
        EXPECT_TRUE (row.stepButtons[6].isEnabled());
}

TEST (FxPanelState, RandomiseAndResetTouchOnlyTheirRowsActiveUnlockedSteps)
{
    LaneKit k;
    k.lane.setValueTree (k.root);
    // Step size 3 and every step on, then locks on steps 1 and 2: only steps 0 and 3 are free to
    // change.
    k.lane.stepSizeSlider.setValue (3.0, juce::sendNotificationSync);
    for (int slot = 0; slot < 4; ++slot)
        for (int step = 0; step < 16; ++step)
            k.setStep (slot, step, true);
    // The widgets hear the tree changes asynchronously; without this flush the randomise could
    // work from stale buttons.
    flushMessages();
    k.bare.model.stepModeData.samplerData.stepLocks[1] = true;
    k.bare.model.stepModeData.samplerData.stepLocks[2] = true;

    // Randomise row N (code 2) again and again: its steps 0 and 3 change, nothing else does.
    std::array<bool, 16> everOff {};
    // Forty runs give the two free steps many chances to come up off at least once; everOff keeps
    // every step seen off across all runs.
    for (int run = 0; run < 40; ++run)
    {
        k.lane.rndRstNudge (2);
        for (int step = 0; step < 16; ++step)
            everOff[(size_t) step] = everOff[(size_t) step] || ! k.stepOn (1, step);
        for (int slot : { 0, 2, 3 })
            for (int step = 0; step < 16; ++step)
                ASSERT_TRUE (k.stepOn (slot, step)) << "slot " << slot << " step " << step;
    }
    EXPECT_TRUE (everOff[0]);
    EXPECT_TRUE (everOff[3]);
    // Steps 1 and 2 are locked and steps from 4 on lie past the step size, so none of them may
    // ever go off.
    for (int step : { 1, 2, 4, 5, 9, 15 })
        EXPECT_FALSE (everOff[(size_t) step]) << step;

    // Reset row P (code 7): its unlocked active steps go off.
    k.lane.rndRstNudge (7);
    // After the reset of slot 3, only the locked steps 1 and 2 and the steps past the size stay
    // on; 0 and 3 are off.
    for (int step = 0; step < 16; ++step)
        EXPECT_EQ (k.stepOn (3, step), step == 1 || step == 2 || step > 3) << step;
    for (int step = 0; step < 16; ++step)
        EXPECT_TRUE (k.stepOn (0, step)) << step;

    // Codes outside 0..7 do nothing.
    const auto before = k.steps().createCopy();
    for (int code : { -1, 8, 100 })
        k.lane.rndRstNudge (code);
    EXPECT_TRUE (k.steps().isEquivalentTo (before));

    // The row buttons send their codes: slot O's reset button.
    k.lane.rowButtons[5].triggerClick();
    juce::Component::SafePointer<FxPanel> lane (&k.lane);
    ASSERT_TRUE (vxtest::runMessagesUntil ([lane, &k] { return lane != nullptr && ! k.stepOn (2, 0); }, 5000));
    // Reset clears the free step 3 as well, while the locked step 1 stays on.
    EXPECT_FALSE (k.stepOn (2, 3));
    EXPECT_TRUE (k.stepOn (2, 1));
}

TEST (FxPanelState, ConnectStateJoinsTheCellsOfEveryRow)
{
    LaneKit k;
    k.lane.setValueTree (k.root);
    // Entry i joins step i + 1 to step i: the joined cell is hidden and the cell before it widens
    // over it.
    VxStepCells::ConnectState joined {};
    joined[0] = true;   // step 1 joined to step 0
    joined[5] = true;   // step 6 joined to step 5
    k.lane.setConnectState (joined);
    for (auto& row : k.lane.rows)
    {
        EXPECT_FALSE (row.stepButtons[1].isVisible());
        EXPECT_FALSE (row.stepButtons[6].isVisible());
        EXPECT_TRUE (row.stepButtons[2].isVisible());
        EXPECT_GT (row.stepButtons[0].getWidth(), row.stepButtons[2].getWidth());
    }
}

//==============================================================================
TEST (FxPanelCalls, TrackEditGoesToTheStepModeViewAbove)
{
    LaneKit k;
    // The single-argument call forwards the track with false, even for -1.
    k.lane.trkEditButtonClicked (2);
    k.lane.trkEditButtonClicked (-1);
    ASSERT_EQ (k.parent.calls.size(), 2u);
    EXPECT_EQ (k.parent.calls[0], std::make_pair (2, false));
    EXPECT_EQ (k.parent.calls[1], std::make_pair (-1, false));

    // Without a step-mode view above, nothing happens.
    vxtest::BareModel bare;
    // No view above this lane; the test passes as long as the call returns.
    FxPanel orphan (12, bare.model);
    orphan.trkEditButtonClicked (1);
}

TEST (FxPanelCalls, Command5000SelectsTheFirstTab)
{
    LaneKit k;
    k.lane.setValueTree (k.root);
    // The tab selector follows the stored tab once the change is heard; command 5000 writes tab 0
    // back and selects it.
    k.steps().setProperty ("Z_f", 3.0, nullptr);
    flushMessages();
    EXPECT_TRUE (k.lane.tabSelector.tabButtons[3].getToggleState());
    k.lane.handleCommandMessage (5000);
    EXPECT_EQ ((int) k.steps()["Z_f"], 0);
    EXPECT_TRUE (k.lane.tabSelector.tabButtons[0].getToggleState());
}

//==============================================================================
TEST (FxPanelPlayhead, LedsFollowTheStepEffectStepWhileTheSamePatternPlays)
{
    vxtest::BareModel bare;
    StepFx_LedPanel strip (bare.model);
    strip.setSize (928, 2);
    auto& steps = bare.model.stepModeData;
    // Lit is the LED's on state; fading is its own timer running, which drives the fade-out.
    const auto lit = [&strip] (int i) { return strip.leds[i]->isLit; };
    const auto fading = [&strip] (int i) { return strip.leds[i]->isTimerRunning(); };
    const auto at = [&] (bool same, int step) {
        steps.samePatternPlaying = same;
        steps.stepFxData.laneStep = step;
        strip.updateStepPos();
    };

    // Moving from step 14 to 15 lights 15 at full alpha and starts a fade on 14; wrapping to 0
    // does the same for 15.
    at (true, 14);
    EXPECT_TRUE (lit (14));
    at (true, 15);
    EXPECT_TRUE (lit (15));
    EXPECT_EQ (strip.leds[15]->bar.getFill().colour.getAlpha(), 255);
    EXPECT_FALSE (lit (14));
    EXPECT_TRUE (fading (14));
    at (true, 0);
    EXPECT_TRUE (lit (0));
    EXPECT_TRUE (fading (15));

    // A fade takes ten ticks and then stops.
    auto& led = *strip.leds[15];
    // Alpha is still above zero before each of the ten ticks and reaches zero after the tenth; at
    // most two more ticks stop the timer.
    for (int tick = 0; tick < 10; ++tick)
    {
        EXPECT_GT (led.bar.getFill().colour.getAlpha(), 0) << tick;
        led.timerCallback();
    }
    EXPECT_EQ (led.bar.getFill().colour.getAlpha(), 0);
    for (int tick = 0; tick < 2 && led.isTimerRunning(); ++tick)
        led.timerCallback();
    EXPECT_FALSE (led.isTimerRunning());

    // Stopping fades the lit LED; the next start lights without fading any other.
    at (false, 0);
    EXPECT_FALSE (lit (0));
    EXPECT_TRUE (fading (0));
    EXPECT_EQ (strip.lastStep, -1);
    // Stopping every fade first means any fade seen after the restart was started by the restart
    // itself.
    for (auto* l : strip.leds)
        l->stopTimer();
    at (true, 0);
    EXPECT_TRUE (lit (0));
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE (fading (i)) << i;

    // An unchanged step touches nothing: a fading LED keeps fading, a lit one stays lit.
    strip.leds[7]->setTrigState (false);
    at (true, 0);
    EXPECT_TRUE (fading (7));

    // A step past the last lights the last LED, and a later one keeps it lit.
    at (true, 20);
    EXPECT_TRUE (lit (15));
    at (true, 21);
    EXPECT_TRUE (lit (15));
    EXPECT_FALSE (fading (15));
    // A reset (-1) lights none and fades the last.
    at (true, -1);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE (lit (i)) << i;
    EXPECT_TRUE (fading (15));
}

TEST (FxPanelPlayhead, TheStripPollsOnlyWhileItIsShowing)
{
    vxtest::BareModel bare;
    auto strip = std::make_unique<StepFx_LedPanel> (bare.model);
    strip->setSize (928, 8);
    // Off screen, the showing check leaves the poll stopped.
    strip->timerCallback (StepFx_LedPanel::showingTimer);
    EXPECT_FALSE (strip->isTimerRunning (StepFx_LedPanel::pollTimer));

    // Putting the strip on the desktop opens a real window, so harmless X errors are silenced
    // first.
    vxtest::ignoreHarmlessXErrors();
    strip->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    strip->setVisible (true);
    juce::Component::SafePointer<StepFx_LedPanel> safe (strip.get());
    ASSERT_TRUE (vxtest::runMessagesUntil ([safe] { return safe != nullptr && safe->isShowing(); }, 5000));
    bare.model.stepModeData.samePatternPlaying = true;
    bare.model.stepModeData.stepFxData.laneStep = 5;
    // The real timers: the showing check starts the poll, the poll lights LED 5.
    ASSERT_TRUE (vxtest::runMessagesUntil ([safe] { return safe != nullptr && safe->leds[5]->isLit; }, 10000));
    EXPECT_TRUE (strip->isTimerRunning (StepFx_LedPanel::pollTimer));

    // Once hidden, the next showing check stops the poll; the strip leaves the desktop before the
    // unique_ptr destroys it.
    strip->setVisible (false);
    strip->timerCallback (StepFx_LedPanel::showingTimer);
    EXPECT_FALSE (strip->isTimerRunning (StepFx_LedPanel::pollTimer));
    strip->removeFromDesktop();
}

//==============================================================================
namespace
{
/** A filled lane: four effect types, some knobs moved, a few steps on per row, step size 12. */
void fillLane (juce::ValueTree steps)
{
    // One type per slot; knobs g to j get 0.2, 0.38, 0.56 and 0.74; c alternates 0 and 1; k runs
    // from 0.3 to 0.75 by 0.15.
    const int types[] = { 2, 5, 7, 12 };
    for (int slot = 0; slot < 4; ++slot)
    {
        const auto head = FxUnit::slotHead (slot);
        steps.setProperty (head + "b", types[slot], nullptr);
        for (int j = 0; j < 4; ++j)
            steps.setProperty (head + juce::String::charToString ((juce::juce_wchar) ('g' + j)), 0.2 + 0.18 * j, nullptr);
        steps.setProperty (head + "c", slot % 2, nullptr);
        steps.setProperty (head + "k", 0.3 + 0.15 * slot, nullptr);
        for (int step = 0; step < 16; ++step)
            steps.setProperty (FxPanel::rowHead (slot) + juce::String (10 + step), (step + slot) % 3 == 0, nullptr);
    }
    // 11 is stored for a step size of 12, following the plus-one display of the slider.
    steps.setProperty ("B_I_a", 11, nullptr);
    steps.setProperty ("B_I_b", 3, nullptr);
    steps.setProperty ("B_I_c", 2, nullptr);
    steps.setProperty ("B_H_B_v", false, nullptr);
}
} // namespace

class FxPanelGallery : public vxtest::EditorFixture
{
};

namespace
{
/** Stands in for the lane editor that holds the lane: the page's dark background. */
struct LanePage : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (colorTheme->bgColor); }
    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
};
} // namespace

TEST_F (FxPanelGallery, LaneOnAFilledState)
{
    // The fixture's processor already holds a step tree; the lane is bound to that tree and the
    // model beside it.
    auto steps = processor->masterTree.getChildWithName ("stepmodetree");
    ASSERT_TRUE (steps.isValid());
    fillLane (steps);

    LanePage page;
    editor->addAndMakeVisible (page);
    page.setBounds (0, 0, 1280, 300);
    auto lane = std::make_unique<FxPanel> (12, processor->masterData);
    page.addAndMakeVisible (*lane);
    lane->setBounds (page.getLocalBounds());
    lane->setValueTree (processor->masterTree);
    EXPECT_EQ (lane->units[0]->knobs[0].getName(), "Time");
    EXPECT_EQ (lane->units[2]->knobs[0].getName(), "CF");
    // With a step size of 12 only steps 0 to 11 are enabled, so step 12 is not.
    EXPECT_FALSE (lane->rows[0].stepButtons[12].isEnabled());
    // Lights LED 4 so the picture shows a playhead.
    processor->masterData.stepModeData.samePatternPlaying = true;
    processor->masterData.stepModeData.stepFxData.laneStep = 4;
    lane->ledPanel.updateStepPos();

    // Painted through the editor, so the lane shows over the editor's own background.
    const auto image = page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (vxtest::savePng (image, "step_fx_lane.png"));
    const auto& comb = *lane->units[1];
    // Unit 1 is also saved alone, at twice the scale.
    EXPECT_TRUE (vxtest::savePng (page.createComponentSnapshot (comb.getBounds(), true, 2.0f), "step_fx_unit_comb.png"));
    // The slot frame tints the editor's background with the slot colour.
    EXPECT_NE (image.getPixelAt (400, 100), image.getPixelAt (349, 100));

    // Both are detached before they go out of scope, so neither the page nor the editor is left
    // holding a deleted child.
    page.removeChildComponent (lane.get());
    editor->removeChildComponent (&page);
}
