// The quick panel and the value texts of the lanes and the panel, built on a bare model under a
// stand-in parent: the layout at the design size and a larger one, every text read from the
// widget that shows it, the Step Control mirrors and the one rule of "Rvrs Prob", the track
// effects' power and displays.
#include "gui/step/LaneHosts.h"
#include "gui/step/PrmLaneUnit.h"
#include "gui/step/QuickPanel.h"

#include "support/MessagePump.h"
#include "support/ModelKit.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;
using Q = QuickPanel;

namespace
{
// Each call returns a new tree with one empty "stepmodetree" child, so every kit starts with no
// stored properties and the binding test can see exactly which defaults the panel writes.
juce::ValueTree freshRoot()
{
    juce::ValueTree root ("mastertree");
    root.appendChild (juce::ValueTree ("stepmodetree"), nullptr);
    return root;
}

// getChildWithName looks the child up by type name; every read and write of a panel property in
// these tests goes through it, and a root without that child would yield an invalid tree.
juce::ValueTree stepsOf (const juce::ValueTree& root) { return root.getChildWithName ("stepmodetree"); }

/** A stand-in lane frame that records which lane it was asked to show. */
struct StandInFrame : juce::Component, StepLanePageHost
{
    // Appends each requested lane in call order, so a test can check both that the editor was
    // asked for and that a second click asked for nothing more.
    void setTabButtonIndex (int lane) override { shown.push_back (lane); }
    std::vector<int> shown;
};

// Members initialize in declaration order, and panel is built from model->model in the
// constructor's initializer list, so model must stay declared above panel or the panel would read
// an unbuilt model.
struct QuickKit
{
    // The panel is parented to the frame before it is sized and bound; the click test expects lane
    // requests to reach the frame, and that parenting is the frame's only link to the panel.
    explicit QuickKit (int unit = 0) : panel (unit, model->model)
    {
        frame.addAndMakeVisible (panel);
        panel.setBounds (0, 0, 928, 225);
        panel.setValueTree (root);
    }

    // Writes straight into the tree, the way a preset load would, then pumps the message loop so
    // any update the panel posts has run before the caller checks it.
    void setProperty (const juce::String& name, const juce::var& v)
    {
        stepsOf (root).setProperty (name, v, nullptr);
        vxtest::runMessages (30);
    }

    std::unique_ptr<vxtest::BareModel> model = std::make_unique<vxtest::BareModel>();
    juce::ValueTree root = freshRoot();
    StandInFrame frame;
    QuickPanel panel;
};
} // namespace

//==============================================================================
TEST (LaneValueTexts, EveryTextFromTheWidgetThatShowsIt)
{
    // The kit only supplies the panel's knobs; the lanes below get their own model and tree, so
    // the lane and panel cases share no state.
    QuickKit q;
    auto model = std::make_unique<vxtest::BareModel>();
    auto root = freshRoot();
    std::vector<std::unique_ptr<PrmLaneUnit>> lanes;
    // One unit per lane, pushed in lane order, so lanes[n] and bar (n) both index by lane number.
    for (int l = 0; l < LaneTable::numLanes; ++l)
    {
        lanes.push_back (std::make_unique<PrmLaneUnit> (0, l, model->model));
        lanes.back()->setValueTree (root);
    }
    // Step slider 3 of each lane serves as its bar; every lane formats bar values its own way, and
    // that per-lane formatting is what the bar cases pin down.
    auto bar = [&] (int lane) -> juce::Slider& { return lanes[(size_t) lane]->mslider.stepSliders[3]; };
    auto knob = [&] (Q::Knob k) -> juce::Slider& { return q.panel.knobs[(size_t) k]; };

    // Only getTextFromValue is called, so no widget's value changes and no case can affect a later
    // one.
    struct Case { const char* what; juce::Slider& widget; double value; const char* text; };
    // Values are in each widget's own range. Pan 0.25 gives "L: 50", consistent with (0.25 - 0.5)
    // × 200 = -50. Fine rounds downward: -0.005 gives "-1 ct" and +0.005 gives "+0 ct". The two
    // mixes also differ at 0.375, with 38 % for the compressor and 37 for drive, so they must not
    // share one formatter.
    const Case cases[] = {
        { "Roll bar", bar (4), 0, "-" }, { "Roll bar", bar (4), 1, "2" }, { "Roll bar", bar (4), 7, "8" },
        { "level bar", bar (0), 1, "150" }, { "level bar", bar (0), 0.6667, "100" },
        { "cutoff bar", bar (7), 1, "22 kHz" }, { "cutoff bar", bar (7), 0, "20 Hz" },
        // exp (7.0006 v + 2.9982) = 999.96 Hz: cut, not rounded, to 999.9.
        { "cutoff bar", bar (7), 0.558449031256852, "999.9 Hz" },
        { "Tune bar", bar (5), 5, "+5" }, { "Tune bar", bar (5), -5, "-5" }, { "Tune bar", bar (5), 0, "0" },
        { "Pan bar", bar (6), 0, "L0" }, { "Pan bar", bar (6), 40, "R40" },
        { "Chance bar", bar (1), 0.667, "66" },
        { "lane Pan knob", lanes[6]->paramKnob, 0.5, "C" }, { "lane Tune knob", lanes[5]->paramKnob, 12, "+12 st" },
        { "lane Chance knob", lanes[1]->paramKnob, 1, "100%" },
        { "Pan", knob (Q::pan), 0.25, "L: 50" }, { "Pan", knob (Q::pan), 0.75, "R: 50" }, { "Pan", knob (Q::pan), 0.5, "C" },
        { "Pan", knob (Q::pan), 1.0, "R: 100" },
        { "Fine", knob (Q::fine), -0.005, "-1 ct" }, { "Fine", knob (Q::fine), 0.005, "+0 ct" }, { "Fine", knob (Q::fine), 0.5, "+50 ct" },
        { "Tune", knob (Q::tune), -7, "-7 st" }, { "Tune", knob (Q::tune), 0, "0 st" },
        { "Level", knob (Q::level), 1.5, "150" }, { "Chance", knob (Q::chance), 1, "100%" },
        { "Cutoff", knob (Q::cutoff), 0.75, "3.82 kHz" }, { "Cutoff", knob (Q::cutoff), 0.25, "115.3 Hz" },
        { "Cutoff", knob (Q::cutoff), 0.5, "664.1 Hz" },
        { "Center", knob (Q::tiltCenter), 0.5, "600.5 Hz" },
        { "Tilt", knob (Q::tiltAmount), 0.75, "Hi +6\nLo -6" }, { "Tilt", knob (Q::tiltAmount), 0.25, "Hi -6\nLo +6" },
        { "Tilt", knob (Q::tiltAmount), 0.5, "0 dB" }, { "Tilt", knob (Q::tiltAmount), 1.0, "Hi +12\nLo -12" },
        { "Q", knob (Q::tiltQ), 0.5, "0.64" },
        { "compressor Mix", knob (Q::compMix), 0.125, "12 %" }, { "compressor Mix", knob (Q::compMix), 0.375, "38 %" },
        { "Ratio", knob (Q::compRatio), 1.0, "10.00  :  1" }, { "Release", knob (Q::compRelease), 1.0, "1200 ms" },
        { "compressor Gain", knob (Q::compGain), 0.75, "6 dB" },
        { "HP", knob (Q::lofiHighPass), 0.5, "173Hz" }, { "HP", knob (Q::lofiHighPass), 0.0, "20.1Hz" },
        { "LP", knob (Q::lofiLowPass), 0.0, "100Hz" }, { "LP", knob (Q::lofiLowPass), 1.0, "21000Hz" },
        { "SR", knob (Q::lofiRate), 1.0, "44.1 kHz" }, { "Bit", knob (Q::lofiBits), 0.5, "8 Bit" },
        { "drive Mix", knob (Q::driveMix), 0.125, "12" }, { "drive Mix", knob (Q::driveMix), 0.375, "37" },
        { "drive Gain", knob (Q::driveGain), 0.75, "+6 dB" }, { "drive Gain", knob (Q::driveGain), 0.25, "-6 dB" },
    };
    // Several cases share a name, so the failure message adds the value to tell them apart.
    for (const auto& c : cases)
        EXPECT_EQ (c.widget.getTextFromValue (c.value), juce::String (c.text)) << c.what << " at " << c.value;
}

//==============================================================================
TEST (QuickPanelLayout, HalvesRowsCellsAndDisplaysAtTwoSizes)
{
    QuickKit q;
    auto& p = q.panel;
    // Placement holds a reference, so bounds are read when the loop runs, after any resize made
    // before it.
    struct Placement { const char* what; juce::Component& c; Rect expected; };
    // An expected {} means all-zero bounds, which is what a component the layout leaves unplaced
    // reports. Each caption sits 3 below its row top: Level at 34 in the row at 31, Chance at 80,
    // which is 34 + 46.
    const Placement design[] = {
        // PITCH/ETC column: rows at y 31, 77, 123 and 169, 46 high.
        { "Level caption", p.captions[Q::level], { 36, 34, 53, 14 } }, { "Level knob", p.knobs[Q::level], { 36, 50, 53, 21 } },
        { "Pan knob", p.knobs[Q::pan], { 103, 50, 53, 21 } }, { "Chance caption", p.captions[Q::chance], { 36, 80, 53, 14 } },
        { "Reverse", p.reverseButton, { 33, 137, 59, 18 } }, { "Rvrs Prob caption", p.captions[Q::rvrsProb], { 103, 126, 53, 14 } },
        { "Tune caption", p.captions[Q::tune], { 36, 172, 53, 14 } }, { "Tune knob", p.knobs[Q::tune], { 36, 188, 53, 21 } },
        { "PITCH/ETC title", p.sectionTitles[Q::pitchEtc], { 25, 5, 142, 15 } },
        { "envelope display", p.envGraph, { 187, 171, 110, 52 } }, { "filter display", p.filterDisp, { 333, 169, 110, 56 } },
        { "compressor display", p.compDisp, { 598, 169, 77, 56 } }, { "drive modes", p.driveModeButton, { 859, 30, 63, 46 } },
        // "Makeup" shares the compressor Gain caption's line, less its insets: 12 of the caption's 16.
        { "Gain caption", p.captions[Q::compGain], { 575, 126, 18, 16 } }, { "Makeup", p.makeupButton, { 597, 127, 34, 12 } },
        // Unseen: Rnd Pan, OUTPUT and the Step Control mirrors.
        { "Rnd Pan", p.knobs[Q::rndPan], {} }, { "OUTPUT", p.sectionTitles[Q::outputSection], {} }, { "mirror", p.stepMirrors[7], {} },
    };
    // The size in the message tells which of the two tables failed.
    for (const auto& r : design)
        EXPECT_EQ (r.c.getBounds(), r.expected) << "928x225: " << r.what;

    // One and a half times the size: the rows grow to 74, the columns with the width.
    p.setSize (1392, 338);
    // The rows now step by 74: Chance caption 108 is 34 + 74 and Tune caption 256 is 34 + 3 × 74,
    // the same pattern as 80 and 172 with a 46 step. The left edge stays at 36 while the width
    // goes from 53 to 92.
    const Placement larger[] = {
        { "Level caption", p.captions[Q::level], { 36, 34, 92, 25 } }, { "Level knob", p.knobs[Q::level], { 36, 61, 92, 38 } },
        { "Chance caption", p.captions[Q::chance], { 36, 108, 92, 25 } }, { "Tune caption", p.captions[Q::tune], { 36, 256, 92, 25 } },
    };
    // Checked only after setSize, so these bounds come from the relayout at the new size.
    for (const auto& r : larger)
        EXPECT_EQ (r.c.getBounds(), r.expected) << "1392x338: " << r.what;
}

//==============================================================================
TEST (QuickPanelBinding, FreshTreeGetsEveryDefaultAndEffectsStartOff)
{
    // A non-zero unit index lets the check below show that defaults are written only under this
    // unit's keys.
    QuickKit q (2);
    const auto steps = stepsOf (q.root);
    // Unit index 2 writes under "C_" and shows 3 in its badge.
    for (const auto& [name, value] : std::vector<std::pair<const char*, double>> {
             { "B_C_C_F_h", 0.0 }, { "B_C_C_F_i", 0.0 }, { "B_C_C_B_h", 1.0 }, { "B_C_C_C_i", 0.0 }, { "B_C_C_C_h", 1.0 },
             { "B_C_C_H_k", 0.0 }, { "B_C_C_H_h", 1.0 }, { "B_C_C_I_j", 0.5 }, { "B_C_C_G_h", 0.5 }, { "B_C_C_A_h", 1.0 },
             { "B_C_C_R_A_a", 0.0 }, { "B_C_C_R_B_b", (double) 0.8728f }, { "B_C_C_R_B_c", (double) 0.552f }, { "B_C_C_R_B_h", 0.0 },
             { "B_C_C_R_C_h", 0.0 }, { "B_C_C_R_D_e", 0.0 }, { "B_C_C_R_D_d", 1.0 }, { "B_C_C_K_y", 0.0 } })
    {
        // ASSERT_TRUE returns from the whole test on failure, so a missing key never goes on to a
        // getProperty read of an empty var.
        ASSERT_TRUE (steps.hasProperty (name)) << name;
        // The float literals are widened before comparing because EXPECT_DOUBLE_EQ allows only a
        // few ULPs, and 0.8728f widened differs from the double 0.8728 by far more than that.
        EXPECT_DOUBLE_EQ ((double) steps.getProperty (name), value) << name;
    }
    // The same slot under unit 0's prefix must stay absent, so binding unit 2 writes nothing for
    // other units.
    EXPECT_FALSE (steps.hasProperty ("B_C_A_F_h"));

    auto& p = q.panel;
    // The effect controls start disabled on a fresh tree, while Level, which has no power button,
    // is checked as one that stays enabled.
    for (auto k : { Q::tiltCenter, Q::compThresh, Q::compMix, Q::lofiRate, Q::lofiMix, Q::driveAmount, Q::driveMix })
        EXPECT_FALSE (p.knobs[(size_t) k].isEnabled()) << Q::knobDefs[(size_t) k].caption;
    EXPECT_FALSE (p.makeupButton.isEnabled());
    EXPECT_FALSE (p.lofiTypeButton.isEnabled());
    EXPECT_FALSE (p.compDisp.isEnabled());
    EXPECT_TRUE (p.knobs[Q::level].isEnabled());
    // Each text comes from the knob's current value, so these lines check the default loaded into
    // the knob itself, not only the one written to the tree.
    EXPECT_EQ (p.knobs[Q::compThresh].getTextFromValue (p.knobs[Q::compThresh].getValue()), "0 dB");
    EXPECT_EQ (p.knobs[Q::compRatio].getTextFromValue (p.knobs[Q::compRatio].getValue()), "3.00  :  1");
    EXPECT_EQ (p.knobs[Q::compMix].getTextFromValue (p.knobs[Q::compMix].getValue()), "100 %");
    EXPECT_EQ (p.knobs[Q::lofiMix].getTextFromValue (p.knobs[Q::lofiMix].getValue()), "100");

    // A stored value wins, and a knob edit lands in the tree.
    QuickKit stored;
    // Written before binding again, so setValueTree finds 0.25 already stored and must keep it
    // rather than write the default.
    stepsOf (stored.root).setProperty ("B_C_A_H_h", 0.25, nullptr);
    stored.panel.setValueTree (stored.root);
    EXPECT_DOUBLE_EQ (stored.panel.knobs[Q::cutoff].getValue(), 0.25);
    // sendNotificationSync runs the slider listeners inside setValue, so the tree is read right
    // away with no message pumping.
    stored.panel.knobs[Q::sendReverb].setValue (0.4, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) stepsOf (stored.root).getProperty ("B_C_A_K_h"), 0.4);
}

TEST (QuickPanelStepControl, MirrorsHideTheKnobsTheirLanesReplace)
{
    QuickKit q;
    auto& p = q.panel;
    // hidden lists the knobs a lane's Step Control takes over and stay lists neighbours that must
    // remain; lanes 3 and 4 take over none.
    struct Case { int lane; std::vector<Q::Knob> hidden; std::vector<Q::Knob> stay; };
    for (const auto& c : { Case { 7, { Q::cutoff }, { Q::reso, Q::drive } }, Case { 0, { Q::level }, { Q::pan } },
                           Case { 8, { Q::hold }, { Q::attack, Q::decay } }, Case { 3, {}, { Q::level, Q::chance } },
                           Case { 4, {}, { Q::level, Q::tune } }, Case { 10, { Q::sendReverb }, { Q::sendDelay } } })
    {
        // Appending "_y" to the lane's head for unit 0 names the lane's Step Control flag in the
        // tree.
        const auto name = LaneTable::head (0, c.lane) + "_y";
        q.setProperty (name, 1);
        // The binding moved the mirror but ran no handler: the panel follows when shown again.
        p.handleCommandMessage (Q::cmdStepControl);
        for (auto k : c.hidden)
            EXPECT_FALSE (p.knobs[(size_t) k].isVisible()) << "lane " << c.lane << " " << Q::knobDefs[(size_t) k].caption;
        for (auto k : c.stay)
            EXPECT_TRUE (p.knobs[(size_t) k].isVisible()) << "lane " << c.lane << " " << Q::knobDefs[(size_t) k].caption;
        // The filter type button stays visible even in the case where lane 7 hides Cutoff.
        EXPECT_TRUE (p.filterTypeButton.isVisible());
        // After the flag is cleared, the panel is hidden and shown again before the knobs are
        // checked, which is the path the comment above says the panel follows.
        q.setProperty (name, 0);
        p.setVisible (false);
        p.setVisible (true);
        for (auto k : c.hidden)
            EXPECT_TRUE (p.knobs[(size_t) k].isVisible()) << "lane " << c.lane << " back on show";
    }

    // A click that switches a lane on shows that lane's editor; a click off does not.
    p.stepMirrors[7].triggerClick();
    // The lane request arrives through the message loop, so the test pumps messages until the
    // frame records one or the limit passes.
    vxtest::runMessagesUntil ([&] { return ! q.frame.shown.empty(); }, 1000);
    EXPECT_EQ (q.frame.shown, std::vector<int> { 7 });
    // The second click switches lane 7 off: after pumping, the frame still holds only the first
    // request and the tree flag reads 0.
    p.stepMirrors[7].triggerClick();
    vxtest::runMessages (30);
    EXPECT_EQ (q.frame.shown, std::vector<int> { 7 });
    EXPECT_EQ ((int) stepsOf (q.root).getProperty ("B_C_A_H_y"), 0);
}

TEST (QuickPanelStepControl, RvrsProbShowsOnlyWithStepControlOffAndReverseOnWhateverTheOrder)
{
    // Each event is applied in turn and followed by the Rvrs Prob visibility expected after it, so
    // one table describes a whole sequence.
    struct Event { const char* what; std::function<void (QuickKit&)> apply; bool expected; };
    // reverse and stepControl write the tree directly while clickReverse goes through the button,
    // so both routes into the panel are covered.
    auto reverse = [] (bool on) { return [on] (QuickKit& q) { q.setProperty ("B_C_A_C_i", on ? 1 : 0); }; };
    auto clickReverse = [] (QuickKit& q) { q.panel.reverseButton.triggerClick(); vxtest::runMessages (30); };
    auto stepControl = [] (bool on) { return [on] (QuickKit& q) { q.setProperty ("B_C_A_C_y", on ? 1 : 0); }; };
    auto show = [] (QuickKit& q) { q.panel.setVisible (false); q.panel.setVisible (true); };
    auto command = [] (QuickKit& q) { q.panel.handleCommandMessage (Q::cmdStepControl); };
    auto rebind = [] (QuickKit& q) { q.panel.setValueTree (q.root); };

    // In the third order Reverse is switched on while Step Control is on and stays hidden through
    // a command, Reverse off and Step Control off; it shows only when Reverse is switched on again
    // with Step Control off.
    const std::vector<std::vector<Event>> orders {
        { { "fresh", [] (QuickKit&) {}, false }, { "Reverse clicked on", clickReverse, true }, { "clicked off", clickReverse, false },
          { "shown again", show, false }, { "4000", command, false } },
        { { "Reverse on by a preset", reverse (true), true }, { "Step Control on", stepControl (true), false },
          { "shown again", show, false }, { "Step Control off", stepControl (false), true }, { "re-bound", rebind, true } },
        { { "Step Control on", stepControl (true), false }, { "Reverse on", reverse (true), false }, { "4000", command, false },
          { "Reverse off", reverse (false), false }, { "Step Control off", stepControl (false), false }, { "shown again", show, false },
          { "Reverse on", reverse (true), true } },
    };
    for (size_t o = 0; o < orders.size(); ++o)
    {
        // A new kit for each order, so no order inherits visibility or tree state from the one
        // before.
        QuickKit q;
        for (const auto& e : orders[o])
        {
            e.apply (q);
            EXPECT_EQ (q.panel.knobs[Q::rvrsProb].isVisible(), e.expected) << "order " << o << ", after " << e.what;
            // At every step the Reverse button's visibility must also be the inverse of mirror 2's
            // toggle.
            EXPECT_EQ (q.panel.reverseButton.isVisible(), ! q.panel.stepMirrors[2].getToggleState()) << "order " << o << ", " << e.what;
        }
    }
}

//==============================================================================
TEST (QuickPanelEffects, PowerEnablesItsControlsAndLofiRedrawsAtOnce)
{
    QuickKit q;
    auto& p = q.panel;
    // Set while the Lofi power is still off; the snapshot below lets the test show that the
    // display values change at the power click.
    p.knobs[Q::lofiBits].setValue (0.5, juce::sendNotificationSync);
    p.knobs[Q::lofiRate].setValue (1.0, juce::sendNotificationSync);
    const auto before = p.lofiDisp.getSrBit();
    p.powerButtons[Q::lofiFx].triggerClick();
    // Enabling may go through the message loop, so the test pumps until Rate is enabled or the
    // limit passes.
    vxtest::runMessagesUntil ([&] { return p.knobs[Q::lofiRate].isEnabled(); }, 1000);
    EXPECT_TRUE (p.knobs[Q::lofiRate].isEnabled());
    EXPECT_TRUE (p.lofiTypeButton.isEnabled());
    EXPECT_EQ (p.lofiDisp.getSrBit().second, 256) << "8 Bit: 2^8 levels, handed over at the click";
    EXPECT_NEAR (p.lofiDisp.getSrBit().first, 44054, 2);
    EXPECT_NE (p.lofiDisp.getSrBit(), before);
    // The power click is also stored in the tree, as 1.
    EXPECT_EQ ((int) stepsOf (q.root).getProperty ("B_C_A_R_C_a"), 1);

    // Compressor power enables Makeup and its display, while drive's controls, which have their
    // own power, stay disabled.
    p.powerButtons[Q::compFx].triggerClick();
    vxtest::runMessagesUntil ([&] { return p.makeupButton.isEnabled(); }, 1000);
    EXPECT_TRUE (p.compDisp.isEnabled());
    EXPECT_FALSE (p.knobs[Q::driveAmount].isEnabled()) << "the others stay off";

    // A drag in the tilt display moves Center and Tilt through the panel.
    p.setCentTilt ({ 0.2f, 0.8f });
    // The 1e-6 tolerance covers widening 0.2f and 0.8f to double.
    EXPECT_NEAR ((double) stepsOf (q.root).getProperty ("B_C_A_R_A_b"), 0.2, 1e-6);
    EXPECT_NEAR ((double) stepsOf (q.root).getProperty ("B_C_A_R_A_c"), 0.8, 1e-6);
}

TEST (QuickPanelDisplays, KnobBurstsRedrawOnceAndEqualValuesNotAtAll)
{
    QuickKit q;
    auto& p = q.panel;
    vxtest::runMessages (300); // the binding's own first refresh
    // The counts are taken after the first refresh, so only builds caused by the steps below are
    // counted.
    const int envBuilds = p.envGraph.getBuildCount(), filterBuilds = p.filterDisp.getBuildCount();

    // Three synchronous changes before any pumping are expected to produce one build, which holds
    // the last value, 0.3.
    for (double v : { 0.1, 0.2, 0.3 })
        p.knobs[Q::attack].setValue (v, juce::sendNotificationSync);
    vxtest::runMessages (60);
    EXPECT_EQ (p.envGraph.getBuildCount(), envBuilds + 1);
    EXPECT_EQ (std::get<0> (p.envGraph.getEnvInfo()), 0.3f);

    // Away and back before the timer fires: nothing to draw.
    p.knobs[Q::decay].setValue (0.9, juce::sendNotificationSync);
    p.knobs[Q::decay].setValue (0.5, juce::sendNotificationSync);
    vxtest::runMessages (60);
    EXPECT_EQ (p.envGraph.getBuildCount(), envBuilds + 1);

    // Cutoff, Reso and the type buttons each drive the filter curve once per burst.
    p.knobs[Q::cutoff].setValue (0.3, juce::sendNotificationSync);
    p.knobs[Q::reso].setValue (0.6, juce::sendNotificationSync);
    vxtest::runMessages (60);
    EXPECT_EQ (p.filterDisp.getBuildCount(), filterBuilds + 1);
    // Option 2 selects filter type 2; once the display takes it, its coefficients must equal
    // coefficientsFor with the Cutoff 0.3 and Reso 0.6 set above and the shared Scurve.
    p.filterTypeButton.optionButtons[2].triggerClick();
    vxtest::runMessagesUntil ([&] { return p.filterDisp.getFilterType() == 2; }, 1000);
    EXPECT_EQ (p.filterDisp.getFilterType(), 2);
    EXPECT_EQ (p.filterDisp.getCoefficients(),
               FilterDispPanel2::coefficientsFor (2, 0.3f, 0.6f, *juce::SharedResourcePointer<Scurve>()));

    // Command 1000 refreshes every display at once.
    const int before = p.filterDisp.getBuildCount();
    // No messages are pumped before this check, so the refresh command must rebuild synchronously.
    p.handleCommandMessage (Q::cmdRefresh);
    EXPECT_EQ (p.filterDisp.getBuildCount(), before + 1);
}
