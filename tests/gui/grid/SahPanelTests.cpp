/*
 * Tests the S&H modulation unit and its wave display. SahUnitPanel binds to the modulator-tree
 * properties of one track and unit, formats its knob texts, and enables or hides its controls by
 * power and sync state. SahWaveDispPanel reads the model's SahSettings record for its track and
 * unit on the trace timer and draws a held trace that sweeps left to right. The display tests call
 * timerCallback directly, so each tick is exactly one sweep step with no real timer involved.
 */
#include "gui/grid/SahPanel.h"

#include "ModPanelTestKit.h"

#include <gtest/gtest.h>

#include <limits>


class SahUnit : public vxtest::GridPanelFixture
{
};

TEST_F (SahUnit, BindsTheUnitsPropertiesOfItsTrack)
{
    struct Case { int track, unit; const char* head; const char* title; const char* badge; };
    // Each case gives a track, a unit index, the property prefix that unit's controls use, its
    // title and its badge id; the prefixes are used exactly as written.
    const Case cases[] = { { 0, 0, "G_A_F_", "S&H1", "sah1" }, { 15, 1, "G_P_G_", "S&H2", "sah2" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.head);
        auto tree = vxtest::modTree (root(), c.track);
        const juce::String h (c.head);
        // The properties go in before the unit binds, so the controls must pick them up on
        // setValueTree, as the smooth knob's 0.35 from "h" shows.
        tree.setProperty (h + "a", 1, nullptr);
        tree.setProperty (h + "d", 1, nullptr);
        tree.setProperty (h + "h", 0.35, nullptr);
        SahUnitPanel unit (params(), model(), c.track, c.unit);
        unit.setValueTree (root());
        EXPECT_EQ (unit.title.getText(), c.title);
        EXPECT_EQ (unit.badge.dragId, c.badge);
        EXPECT_TRUE (unit.biButton.getToggleState());
        EXPECT_FALSE (unit.linButton.getToggleState());
        EXPECT_DOUBLE_EQ (unit.smoothKnob.getValue(), 0.35);
        EXPECT_DOUBLE_EQ (unit.levelKnob.getValue(), 1.0);
        // Each edit writes back at once with no message pump: "e" becomes 1 and "g" becomes 11.
        unit.linButton.setToggleState (true, juce::sendNotification);
        EXPECT_EQ ((int) tree[juce::Identifier (h + "e")], 1);
        unit.syncRateKnob.setValue (11.0);
        EXPECT_EQ ((int) tree[juce::Identifier (h + "g")], 11);
    }
}

TEST_F (SahUnit, KnobTextsAndNoteValue)
{
    auto tree = vxtest::modTree (root(), 0);
    tree.setProperty ("G_A_F_a", 1, nullptr);
    tree.setProperty ("G_A_F_b", 1, nullptr);
    tree.setProperty ("G_A_F_c", 1, nullptr);
    SahUnitPanel unit (params(), model(), 0, 0);
    unit.setValueTree (root());
    struct Case { juce::Slider* knob; double v; const char* text; };
    // The free rate runs from 0.01 Hz to 20 Hz, yet knob 0.5 gives 1.10 Hz, far below the 10 Hz a
    // straight line would give; smooth 0.999 reads 99, not 100.
    const Case cases[] = { { &unit.freeRateKnob, 0.0, "0.01 Hz" }, { &unit.freeRateKnob, 1.0, "20.00 Hz" },
                           { &unit.freeRateKnob, 0.5, "1.10 Hz" }, { &unit.smoothKnob, 0.999, "99" },
                           { &unit.levelKnob, 1.0, "100" }, { &unit.syncRateKnob, 8.0, "1/2T" } };
    for (const auto& c : cases)
        EXPECT_EQ (c.knob->getTextFromValue (c.v), c.text) << c.knob->getName() << " " << c.v;
    EXPECT_EQ (vxtest::valueBoxText (unit.syncRateKnob), "1/2T");
    // Clock option 2 only changes how value 8 is shown, from 1/2T to 1/2D; the value itself stays
    // 8.
    ASSERT_TRUE (vxtest::clickAndWait (unit.clockTypeButton.optionButtons[2]));
    EXPECT_TRUE (vxtest::runUntil ([&] { return vxtest::valueBoxText (unit.syncRateKnob) == "1/2D"; }));
    EXPECT_DOUBLE_EQ (unit.syncRateKnob.getValue(), 8.0);
}

TEST_F (SahUnit, PowerAndSyncLogic)
{
    SahUnitPanel unit (params(), model(), 0, 1);
    unit.setValueTree (root());
    unit.setSize (600, 200);
    vxtest::OnDesktop shown (unit);
    // The unit starts unpowered on the fixture's root, so the three clicks turn it on, off and on.
    for (bool on : { true, false, true })
    {
        SCOPED_TRACE (on);
        ASSERT_TRUE (vxtest::clickAndWait (unit.powerButton));
        EXPECT_EQ (unit.title.findColour (juce::Label::textColourId), juce::Colour (on ? 0xffc0c0c0 : 0xff707070));
        EXPECT_EQ (unit.badge.isVisible(), on);
        for (const juce::Component* c : { (juce::Component*) &unit.biButton, (juce::Component*) &unit.linButton,
                                          (juce::Component*) &unit.levelKnob, (juce::Component*) &unit.syncButton,
                                          (juce::Component*) &unit.clockTypeButton, (juce::Component*) &unit.display })
            EXPECT_EQ (c->isEnabled(), on);
        EXPECT_EQ (unit.display.tracePath.isVisible(), on);
        // The display's trace timer runs only while the unit is powered.
        EXPECT_EQ (unit.display.isTimerRunning (SahWaveDispPanel::traceTimer), on);
    }
    // Free and synced rate knobs share one place; pressing sync hides the free knob and shows the
    // synced one along with the clock type buttons.
    EXPECT_EQ (unit.freeRateKnob.getBounds(), unit.syncRateKnob.getBounds());
    ASSERT_TRUE (vxtest::clickAndWait (unit.syncButton));
    EXPECT_FALSE (unit.freeRateKnob.isVisible());
    EXPECT_TRUE (unit.syncRateKnob.isVisible());
    EXPECT_TRUE (unit.clockTypeButton.isVisible());
}

//==============================================================================
class SahDisplay : public vxtest::GridPanelFixture
{
protected:
    // The record that a display built for track 5, unit 0 reads on each tick.
    SahSettings& rec() { return model().gridSamplers[5].sahs[0]; }
    void tick (SahWaveDispPanel& d, int n = 1)
    {
        for (int i = 0; i < n; ++i)
            d.timerCallback (SahWaveDispPanel::traceTimer);
    }
};

TEST_F (SahDisplay, TraceStartsOnlyOnceTheEngineSampled)
{
    juce::Component owner;
    SahWaveDispPanel display (owner, model(), 5, 0);
    display.setSize (201, 101);
    tick (display, 20);
    // With the record untouched, twenty ticks draw nothing at all.
    EXPECT_TRUE (display.getTrace().isEmpty()) << "no new sample, no trace";
    EXPECT_TRUE (display.tracePath.getPath().isEmpty());

    // A change of phase counts as a new sample: the next tick restarts the sweep at the plot's
    // left edge, and value 1 maps to the plot's top.
    rec().displayPhase = 0.3f;
    rec().displayValue = 1.0f;
    tick (display);
    const auto plot = display.getPlotArea();
    auto b = display.getTrace().getBounds();
    EXPECT_FLOAT_EQ (b.getX(), plot.getX()) << "restarted at the left edge";
    EXPECT_FLOAT_EQ (b.getY(), plot.getY()) << "value 1 is the top";

    // The value holds until the marker moves, then the trace steps to the new level.
    rec().displayValue = 0.0f;
    // A new value with the same phase is not a sample, so ten ticks keep the trace at the top.
    tick (display, 10);
    EXPECT_FLOAT_EQ (display.getTrace().getBounds().getBottom(), plot.getY());
    rec().displayPhase = 0.6f;
    tick (display);
    b = display.getTrace().getBounds();
    EXPECT_FLOAT_EQ (b.getBottom(), plot.getBottom());
    // After the phase moves, the trace drops to the bottom for value 0 and reaches 11 steps
    // across: the restarting tick at 0, ten held ticks and this one.
    EXPECT_NEAR (b.getRight(), plot.getX() + 11.0f * SahWaveDispPanel::sweepStep * plot.getWidth(), 1.0e-3f);

    // Non-finite values from the engine are no samples.
    rec().displayPhase = 0.9f;
    // The phase moves but the value is NaN, so the bottom level stays held and the path is still
    // drawn.
    rec().displayValue = std::numeric_limits<float>::quiet_NaN();
    tick (display);
    EXPECT_FLOAT_EQ (display.getTrace().getBounds().getBottom(), plot.getBottom());
    EXPECT_FALSE (display.tracePath.getPath().getBounds().isEmpty());
}

TEST_F (SahDisplay, SweepWrapsAfter126Steps)
{
    juce::Component owner;
    SahWaveDispPanel display (owner, model(), 5, 0);
    display.setSize (201, 101);
    rec().displayPhase = 0.5f;
    rec().displayValue = 0.5f;
    tick (display); // restart at the left edge
    // The restarting tick leaves the position at 0 and each later tick adds one step, so 126 ticks
    // give 126/128 and the next wraps to 0 with a trace of no width.
    tick (display, 126);
    EXPECT_FLOAT_EQ (display.getSweepPosition(), 126.0f / 128.0f);
    tick (display);
    EXPECT_FLOAT_EQ (display.getSweepPosition(), 0.0f);
    EXPECT_EQ (display.getTrace().getBounds().getWidth(), 0.0f);
}

TEST_F (SahDisplay, StrokeAndCentreLine)
{
    juce::Component owner;
    SahWaveDispPanel display (owner, model(), 5, 0);
    struct Case { int height; float thickness; };
    // Heights 21 and 101 give thicknesses 1 and 2, while 41 falls between them at 0.06 x 30.4.
    const Case cases[] = { { 21, 1.0f }, { 41, 0.06f * 30.4f }, { 101, 2.0f } };
    for (const auto& c : cases)
    {
        display.setSize (201, c.height);
        EXPECT_NEAR (display.getTraceThickness(), c.thickness, 1.0e-4f) << c.height;
    }
    EXPECT_FALSE (display.centerLinePath.isVisible());
    // The centre line follows the record's bipolar flag, but only from the next tick on.
    rec().bipolar = true;
    tick (display);
    EXPECT_TRUE (display.centerLinePath.isVisible());
    rec().bipolar = false;
    tick (display);
    EXPECT_FALSE (display.centerLinePath.isVisible());
}
