/*
 * Tests the step sequencer's clock strip, StepMode_CtrlPanel, and the DirButton direction chooser.
 * The strip is built two ways. Given a parameter state, each control is attached to a host
 * parameter and the processor's stepModeData follows it. Given nullptr and a bare model,
 * setValueTree binds the controls to properties of the step tree. JUCE's Button::triggerClick is
 * asynchronous, so tests pump messages after clicks before reading values; slider changes use
 * synchronous notification.
 */
#include "gui/step/StepMode_CtrlPanel.h"
#include "gui/step/StepRig.h"
#include "plugin/PluginProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

TEST (ClockStrip, LayoutAtTheDesignSize)
{
    vxtest::StepRig rig;
    StepMode_CtrlPanel strip (nullptr, rig.bare.model);
    strip.setSize (1036, 48);
    // Each control's expected bounds at the design size 1036 x 48.
    const struct
    {
        const char* name;
        juce::Component* c;
        Rect r;
    } cases[] = {
        { "power", &strip.powerButton, { 10, 10, 32, 24 } },    { "speed", &strip.speedKnob, { 94, 12, 60, 20 } },
        { "clock type", &strip.clockType, { 162, 12, 50, 20 } }, { "shuffle", &strip.shuffleKnob, { 280, 12, 52, 20 } },
        { "voice A", &strip.voiceButtons[0], { 582, 21, 62, 15 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.r) << c.name;
    // Only the first voice button gets bounds; the other four are empty.
    for (int u = 1; u < 5; ++u)
        EXPECT_TRUE (strip.voiceButtons[(size_t) u].getBounds().isEmpty()) << "unit " << u << " is not sequenced";
    EXPECT_EQ (strip.background.getDrawableBounds(), juce::Rectangle<float> (0, 4, 1036, 36));

    const struct
    {
        juce::DrawablePath* d;
        juce::Rectangle<float> cell;
    } captions[] = { { &strip.speedShuffleCaptions, { 48, 8, 232, 28 } },
                     { &strip.voiceModeCaption, { 528, 8, 46, 28 } },
                     { &strip.trackCaption, { 582, 8, 62, 12 } } };
    // Each caption only has to fit inside its cell, so small glyph changes don't break the test.
    for (const auto& c : captions)
    {
        const auto b = c.d->getDrawableBounds();
        EXPECT_FALSE (b.isEmpty());
        EXPECT_TRUE (c.cell.contains (b)) << b.toString();
    }
    EXPECT_EQ (strip.voiceModeCaption.getFill().colour, juce::Colour (0xff909090));
}

TEST (ClockStrip, LaterItemsGiveWayFirstWhenNarrowOrLow)
{
    vxtest::StepRig rig;
    StepMode_CtrlPanel strip (nullptr, rig.bare.model);
    strip.setSize (200, 48); // left row 82 wide: power, a gap and the "Speed" caption fill it
    EXPECT_EQ (strip.powerButton.getBounds(), Rect (10, 10, 32, 24));
    EXPECT_EQ (strip.speedKnob.getWidth(), 0);
    EXPECT_EQ (strip.clockType.getWidth(), 0);
    EXPECT_EQ (strip.shuffleKnob.getWidth(), 0);
    // The sums trace the layout: the voice column starts at 164 and is 28 wide.
    EXPECT_EQ (strip.voiceButtons[0].getX(), 100 + 10 + 46 + 8);
    EXPECT_EQ (strip.voiceButtons[0].getWidth(), 82 - 46 - 8) << "the column takes what is left";

    // At a height of 11 every control and the background collapse to nothing.
    strip.setSize (1036, 11);
    EXPECT_EQ (strip.powerButton.getHeight(), 0);
    EXPECT_EQ (strip.voiceButtons[0].getHeight(), 0);
    EXPECT_TRUE (strip.background.getDrawableBounds().isEmpty());
}

TEST (ClockStrip, EachControlWritesItsHostParameter)
{
    Tromblet2AudioProcessor processor;
    auto& params = processor.paramState;
    auto& steps = processor.masterData.stepModeData;
    StepMode_CtrlPanel strip (&params, processor.masterData);
    // Reads the atomic raw value, which is in parameter units, not normalised.
    auto raw = [&params] (const char* id) { return params.getRawParameterValue (id)->load(); };
    auto unitA = [&steps]() -> const StepUnitData& { return steps.samplerData.unit (0, steps.currentPattern()); };

    // The clock power parameter starts at 1, so the first click turns it off.
    EXPECT_EQ (raw ("B_Z_a"), 1.0f);
    EXPECT_TRUE (strip.powerButton.getToggleState()) << "the clock starts on";
    strip.powerButton.triggerClick();
    vxtest::runMessages (30);
    EXPECT_EQ (raw ("B_Z_a"), 0.0f);
    EXPECT_FALSE (steps.clockOn);

    strip.speedKnob.setValue (2.0, juce::sendNotificationSync);
    EXPECT_EQ (raw ("B_Z_c"), 2.0f);
    EXPECT_EQ (steps.clockSpeed, 2);
    EXPECT_EQ (strip.speedKnob.getTextFromValue (4.0), "1/16") << "the parameter's own text";

    strip.clockType.optionButtons[2].setToggleState (true, juce::sendNotification); // "D"
    vxtest::runMessages (30);
    EXPECT_EQ (raw ("B_Z_d"), 2.0f);
    EXPECT_EQ (steps.clockType, 2);

    strip.shuffleKnob.setValue (-0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (raw ("B_Z_f"), -0.5f);
    EXPECT_FLOAT_EQ (steps.shuffle, -0.5f);
    // biflag marks the shuffle knob as bipolar, matching its negative range.
    EXPECT_EQ ((int) strip.shuffleKnob.getProperties()["biflag"], 1);

    EXPECT_TRUE (unitA().mono);
    strip.voiceButtons[0].triggerClick();
    vxtest::runMessages (30);
    // Clicking voice A's button switches its unit from mono to poly, and the parameter drops to 0.
    EXPECT_EQ (raw ("B_C_A_Q_f"), 0.0f) << "poly";
    EXPECT_FALSE (unitA().mono);
    EXPECT_EQ (StepMode_CtrlPanel::voiceModeParameterID (0), "B_C_A_Q_f");

    auto allValues = [&processor]
    {
        std::vector<float> v;
        for (auto* p : processor.getParameters())
            v.push_back (p->getValue());
        return v;
    };
    // Every parameter's value is compared before and after unit B's click, to prove that click
    // changed none of them.
    const auto before = allValues();
    strip.voiceButtons[1].triggerClick();
    vxtest::runMessages (30);
    EXPECT_EQ (allValues(), before) << "unit B's button is bound to nothing";

    // Host automation reaches the widgets.
    params.getParameter ("B_Z_c")->setValueNotifyingHost (params.getParameter ("B_Z_c")->convertTo0to1 (6.0f));
    vxtest::runMessages (60);
    EXPECT_EQ (strip.speedKnob.getValue(), 6.0);
    params.getParameter ("B_Z_a")->setValueNotifyingHost (1.0f);
    vxtest::runMessages (60);
    EXPECT_TRUE (strip.powerButton.getToggleState());
}

TEST (ClockStrip, TreePathCreatesItsPropertiesAndShowsItsOwnTexts)
{
    vxtest::StepRig rig;
    StepMode_CtrlPanel strip (nullptr, rig.bare.model);
    // Binding creates the four clock properties with their defaults: power on, speed 4, type 0,
    // shuffle 0.
    strip.setValueTree (rig.root);
    EXPECT_EQ ((int) rig.steps["B_Z_a"], 1);
    EXPECT_EQ ((double) rig.steps["B_Z_c"], 4.0);
    EXPECT_EQ ((double) rig.steps["B_Z_d"], 0.0);
    EXPECT_EQ ((double) rig.steps["B_Z_f"], 0.0);
    EXPECT_EQ (strip.speedKnob.getTextFromValue (strip.speedKnob.getValue()), "1/16");

    const struct
    {
        double v;
        const char* speed;
        const char* shuffle;
    } cases[] = { { 0.0, "1/1", "0 %" }, { 4.0, "1/16", "400 %" }, { 6.9, "1/64", "690 %" }, { -1.0, "1/1", "-100 %" },
                  { 0.5, "1/1", "50 %" }, { -0.255, "1/1", "-26 %" }, { 9.0, "1/64", "900 %" } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (StepMode_CtrlPanel::speedText (c.v), c.speed) << c.v;
        EXPECT_EQ (StepMode_CtrlPanel::shuffleText (c.v), c.shuffle) << c.v;
    }
    EXPECT_EQ (strip.shuffleKnob.getTextFromValue (-0.255), "-26 %");

    strip.speedKnob.setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ ((double) rig.steps["B_Z_c"], 1.0);
    strip.clockType.optionButtons[1].setToggleState (true, juce::sendNotification);
    EXPECT_EQ ((double) rig.steps["B_Z_d"], 1.0);
    strip.powerButton.setToggleState (false, juce::sendNotification);
    EXPECT_EQ ((int) rig.steps["B_Z_a"], 0);

    juce::ValueTree noSteps ("mastertree");
    StepMode_CtrlPanel unbound (nullptr, rig.bare.model);
    // A root with no step tree must be left without any new properties.
    unbound.setValueTree (noSteps);
    EXPECT_EQ (noSteps.getNumProperties(), 0);
}

TEST (DirButton, ChoosesOneOfSixDirectionsThroughItsProperty)
{
    juce::Component standIn;
    juce::ValueTree tree ("stepmodetree");
    DirButton dir;
    standIn.addAndMakeVisible (dir);
    dir.setSize (302, 22);
    // With 302 wide, the inner 300 gives buttons of 48 pixels (300 * 0.162 = 48.6, truncated). The
    // row starts at (300 - 288) / 2 + 1 = 7.
    const int b = (int) (300 * 0.162f);
    EXPECT_EQ (dir.buttons[0].getBounds(), Rect ((300 - 6 * b) / 2 + 1, 1, b, 20));
    EXPECT_EQ (dir.buttons[5].getX() - dir.buttons[0].getX(), 5 * b);
    EXPECT_EQ (dir.buttons[3].getButtonText(), "><2");
    EXPECT_EQ (dir.buttons[4].getTooltip(), "Random direction");

    // Attaching writes the initial direction 0 into the tree and selects the first button.
    dir.setAttachment (tree, "B_C_A_Q_d");
    EXPECT_EQ ((double) tree["B_C_A_Q_d"], 0.0);
    EXPECT_TRUE (dir.buttons[0].getToggleState());

    dir.buttons[3].setToggleState (true, juce::sendNotification);
    EXPECT_EQ ((double) tree["B_C_A_Q_d"], 3.0);
    EXPECT_FALSE (dir.buttons[0].getToggleState()) << "one radio group";

    // 9 is past the sixth direction, so the stored value is clamped to 5.
    dir.setValue (9.0f);
    EXPECT_EQ ((double) tree["B_C_A_Q_d"], 5.0) << "clamped to the last direction";

    // A change made directly on the tree must reach the buttons after messages are pumped. No
    // timer may be left running afterwards.
    tree.setProperty ("B_C_A_Q_d", 1.0, nullptr);
    vxtest::runMessages (200);
    EXPECT_EQ (dir.curIndex, 1);
    EXPECT_TRUE (dir.buttons[1].getToggleState()) << "the buttons follow the tree";
    EXPECT_FALSE (dir.isTimerRunning (0));
}
