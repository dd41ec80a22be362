/*
 * Drives the master EQ section's panel against a live parameter state, checking its layout, the
 * curve it draws from three band knobs, the clamping of band values, and the drag gestures on its
 * three band points. The fixture switches the section on, sizes it and redraws before each test. A
 * dragged point's values reach the parameters only on a later hand-back after the release. Tests
 * therefore pump the message loop until isReleaseHandBackPending() clears before reading
 * parameters. They also check that timers and knob updates arriving in that gap leave the released
 * point where it was dropped.
 */
#include "gui/master/MasterEqPanel.h"
#include "gui/master/MasterFxTestKit.h"
#include "support/MessagePump.h"
#include "support/WidgetKit.h"

#include <cmath>

using namespace vxfxtest;

namespace
{
struct MasterEq : ParamFixture
{
    // Sets to 1 the parameter that the power-off test turns to 0, so each test starts with enabled
    // knobs and a visible curve and points. It then lays the panel out at its design size of 287 ×
    // 165 and recomputes the curve.
    MasterEq()
    {
        setParam ("I_A_a", 1.0f);
        panel.setSize (287, 165);
        panel.pwrButtonClicked();
        panel.updateDisp();
    }

    /** Height of the curve at the display's left edge, in the display's units. */
    float curveYAtLeft() { return pathPoints (panel.display.curvePath).front().y; }

    // The last argument is true here and false for the clamp test's grid section, whose knobs bind
    // nothing.
    MasterEqPanel panel { params, model, true };
};

/** A band point dragged through the display's own gesture handling. */
void dragPoint (MasterEqPosComp& point, juce::Point<float> to)
{
    // Presses at (8, 8) inside the point, then drags and releases at the same target, so one call
    // makes a whole gesture.
    point.mouseDown (vxtest::mouseEventAt (point, { 8.0f, 8.0f }, vxtest::leftButton));
    point.mouseDrag (vxtest::mouseEventAt (point, to, vxtest::leftButton));
    point.mouseUp (vxtest::mouseEventAt (point, to));
}
} // namespace

TEST_F (MasterEq, LayoutAtTheDesignSize)
{
    const struct
    {
        juce::Component* c;
        juce::Rectangle<int> expected;
    } cases[] = {
        { &panel.title, { 2, 2, 24, 161 } },        { &panel.powerButton, { 6, 6, 16, 16 } },
        { &panel.display, { 32, 2, 253, 80 } },     { &panel.gainKnobs[0], { 42, 110, 61, 19 } },
        { &panel.freqKnobs[0], { 42, 138, 61, 19 } }, { &panel.gainKnobs[1], { 127, 110, 61, 19 } },
        { &panel.freqKnobs[2], { 212, 138, 61, 19 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.expected) << c.c->getBounds().toString();
    EXPECT_EQ (panel.display.points[0]->getBounds().getWidth(), MasterEqDispPanel::pointSize);
    // The constrainer's area is the display inset by 8 on every side: 253 − 16 = 237 wide and 80 −
    // 16 = 64 high from (8, 8), the 16 being the point size.
    EXPECT_EQ (panel.display.points[0]->constrainer.area, juce::Rectangle<int> (8, 8, 237, 64));
}

TEST_F (MasterEq, FlatGainsDrawAFlatLineAtHalfHeightAndEachGainEndReachesItsGridEdge)
{
    for (int b = 0; b < 3; ++b)
        panel.gainKnobs[(size_t) b].setValue (0.5, juce::sendNotificationSync);
    panel.updateDisp();
    // H and W leave a 2-pixel margin; with all gains at 0.5, every curve point at or left of W
    // must lie at half of H within 0.01.
    const float H = (float) panel.display.getHeight() - 2.0f, W = (float) panel.display.getWidth() - 2.0f;
    int visible = 0;
    for (auto p : pathPoints (panel.display.curvePath))
        if (p.x <= W)
        {
            EXPECT_NEAR (p.y, 0.5f * H, 0.01f) << "at x " << p.x;
            ++visible;
        }
    // A few of the 80 frequencies may fall right of W, so at least 77 are required, not all 80.
    EXPECT_GE (visible, 77) << "the 80 display frequencies span the width";

    // The low shelf at 20 Hz: gain 1 gives +12 dB (the top), gain 0 gives -12 dB (the bottom).
    const struct
    {
        double gain;
        float expectedY;
    } ends[] = { { 1.0, 0.0f }, { 0.0, H } };
    // At 0.5 the shelf's corner is near 632 Hz, well above the 20 Hz left edge, so the curve there
    // reaches the shelf's full gain; the tolerance is 3 % of H.
    panel.freqKnobs[0].setValue (0.5, juce::sendNotificationSync);
    for (const auto& e : ends)
    {
        panel.gainKnobs[0].setValue (e.gain, juce::sendNotificationSync);
        panel.updateDisp();
        EXPECT_NEAR (curveYAtLeft(), e.expectedY, 0.03f * H) << "gain " << e.gain;
    }
}

TEST_F (MasterEq, BandValuesAreClampedSoNoFilterLandsAboveNyquist)
{
    const struct
    {
        double value;
        float hz;
    } cases[] = { { 0.0, 20.0f }, { 0.5, 632.456f }, { 1.0, 20000.0f }, { 4.0, 20000.0f }, { -3.0, 20.0f },
                  { std::nan (""), 20.0f } };
    for (const auto& c : cases)
        EXPECT_NEAR (MasterEqPanel::bandFrequency (c.value), c.hz, 0.01f * c.hz) << c.value;
    // bandGain clamps as well: 7.0 yields the linear gain of +12 dB, about 3.98, the top of its
    // range.
    EXPECT_NEAR (MasterEqPanel::bandGain (7.0), juce::Decibels::decibelsToGain (12.0f), 1e-4f);

    // A grid-mode section binds nothing: its knobs keep values of their own, within 0..1.
    MasterEqPanel grid (params, model, false);
    grid.setSize (287, 165);
    for (auto& k : grid.freqKnobs)
        EXPECT_EQ (k.getMaximum(), 1.0);
    // With the top band at its maximum of 20 kHz, every one of the numFreqs response values must
    // still be finite.
    grid.freqKnobs[2].setValue (1.0);
    grid.updateDisp();
    for (int i = 0; i < MasterEqDispPanel::numFreqs; ++i)
        EXPECT_TRUE (std::isfinite (grid.display.getResponse()[(size_t) i])) << i;
}

TEST_F (MasterEq, APointDraggedToTheTopLeftCornerSetsFrequencyZeroAndGainOne)
{
    // The SafePointer lets the later check catch the point being deleted while messages run during
    // the hand-back.
    juce::Component::SafePointer<MasterEqPosComp> point (panel.display.points[1].get());
    const auto handedBack = [this] { return ! panel.display.isReleaseHandBackPending(); };
    dragPoint (*point, { -500.0f, -500.0f });
    // Position (0, 0) puts the point's centre at (8, 8), the constrainer's top-left corner.
    EXPECT_EQ (point->getPosition(), juce::Point<int> (0, 0)) << "the constrainer keeps the centre inside";
    ASSERT_TRUE (vxtest::runMessagesUntil (handedBack, 5000));
    ASSERT_NE (point, nullptr);
    // Top-left reads back as normalised frequency 0 and gain 1.
    EXPECT_FLOAT_EQ (paramValue ("I_A_f"), 0.0f);
    EXPECT_FLOAT_EQ (paramValue ("I_A_c"), 1.0f);

    // And to the bottom-right corner: frequency 1, gain 0.
    dragPoint (*point, { 900.0f, 900.0f });
    ASSERT_TRUE (vxtest::runMessagesUntil (handedBack, 5000));
    EXPECT_FLOAT_EQ (paramValue ("I_A_f"), 1.0f);
    EXPECT_FLOAT_EQ (paramValue ("I_A_c"), 0.0f);
}

TEST_F (MasterEq, TimersThatPlacePointsBetweenAReleaseAndItsHandBackCannotUndoTheDrag)
{
    auto& disp = panel.display;
    const auto handedBack = [&disp] { return ! disp.isReleaseHandBackPending(); };
    // mid is band 1; the first drag writes its two values.
    auto& mid = *disp.points[1];
    dragPoint (mid, { -500.0f, -500.0f });
    ASSERT_TRUE (disp.isReleaseHandBackPending());

    // What the 300 ms deferred set-up and the knob-follow timer do, from knobs still at 0.5.
    panel.snapChanged();
    panel.touchedBand = 1;
    // Timer 1 with band 1 marked as touched is the knob-follow tick, run here by hand while the
    // hand-back is still pending.
    panel.timerCallback (1);
    EXPECT_EQ (mid.getPosition(), juce::Point<int> (0, 0)) << "the released point keeps its place";

    ASSERT_TRUE (vxtest::runMessagesUntil (handedBack, 5000));
    EXPECT_FLOAT_EQ (paramValue ("I_A_f"), 0.0f);
    EXPECT_FLOAT_EQ (paramValue ("I_A_c"), 1.0f);
    // Now that the knobs hold 0 and 1, re-placing the points from them puts the point at the same
    // spot.
    panel.snapChanged();
    EXPECT_EQ (mid.getPosition(), juce::Point<int> (0, 0)) << "the knobs now hold where the drag ended";

    // A second drag starting before the first release is handed back stores both.
    dragPoint (*disp.points[0], { 900.0f, 900.0f });
    dragPoint (*disp.points[2], { -500.0f, -500.0f });
    ASSERT_TRUE (vxtest::runMessagesUntil (handedBack, 5000));
    EXPECT_FLOAT_EQ (paramValue ("I_A_e"), 1.0f);
    EXPECT_FLOAT_EQ (paramValue ("I_A_b"), 0.0f);
    EXPECT_FLOAT_EQ (paramValue ("I_A_g"), 0.0f);
    EXPECT_FLOAT_EQ (paramValue ("I_A_d"), 1.0f);
}

TEST_F (MasterEq, ARightPressStartsNoDragAndKnobsDoNotMoveAPointBeingDragged)
{
    auto& disp = panel.display;
    auto& point = *disp.points[0];
    point.mouseDown (vxtest::mouseEventAt (point, { 8.0f, 8.0f }, vxtest::rightButton));
    // A right press must neither start a drag nor select a band.
    EXPECT_EQ (disp.draggedPoint, nullptr);
    EXPECT_EQ (disp.selectedBand, -1);

    point.mouseDown (vxtest::mouseEventAt (point, { 8.0f, 8.0f }, vxtest::leftButton));
    const auto held = point.getPosition();
    // This asks to place band 0 at frequency 1 and gain 1; while the point is held, it must not
    // move.
    disp.setFreqGainVal ({ 1.0f, 1.0f }, 0);
    EXPECT_EQ (point.getPosition(), held) << "ignored while dragged";
    point.mouseUp (vxtest::mouseEventAt (point, { 8.0f, 8.0f }));
    disp.setFreqGainVal ({ 1.0f, 1.0f }, 0);
    EXPECT_EQ (point.getPosition(), held) << "and until the release is handed back";
    ASSERT_TRUE (vxtest::runMessagesUntil ([&disp] { return ! disp.isReleaseHandBackPending(); }, 5000));
    disp.setFreqGainVal ({ 1.0f, 1.0f }, 0);
    // After the hand-back the same call places the point at the right edge less the 16-pixel point
    // size, and at the top.
    EXPECT_EQ (point.getPosition(), juce::Point<int> (disp.getWidth() - 16, 0));
}

TEST_F (MasterEq, ADisplayNoLargerThanAPointHandsNothingBack)
{
    const auto before = paramValue ("I_A_e");
    // Each size leaves no more than one point's room (16) in width or in height, so there is no
    // span to map a position into. The hand-back must leave the parameter as it was and the knob
    // value finite.
    for (auto size : { juce::Point<int> (16, 80), juce::Point<int> (200, 16), juce::Point<int> (3, 3) })
    {
        panel.display.setSize (size.x, size.y);
        panel.display.selectedBand = 0;
        // Runs the hand-back handler directly, with band 0 selected.
        panel.display.handleAsyncUpdate();
        EXPECT_EQ (paramValue ("I_A_e"), before) << size.toString();
        EXPECT_TRUE (std::isfinite (panel.freqKnobs[0].getValue()));
    }
}

TEST_F (MasterEq, PowerOffDisablesTheKnobsAndHidesCurveAndPointsButNotTheGrid)
{
    setParam ("I_A_a", 0.0f);
    for (auto& k : panel.gainKnobs)
        EXPECT_FALSE (k.isEnabled());
    EXPECT_FALSE (panel.display.isEnabled());
    EXPECT_FALSE (panel.display.curveLayer.isVisible());
    EXPECT_FALSE (panel.display.points[2]->isVisible());
    // Of the display's layers, only the grid stays visible with the power off.
    EXPECT_TRUE (panel.display.gridLayers[0].isVisible());
    setParam ("I_A_a", 1.0f);
    EXPECT_TRUE (panel.freqKnobs[1].isEnabled());
    EXPECT_TRUE (panel.display.curveLayer.isVisible());
}

TEST_F (MasterEq, AKnobChangeMovesItsPointAfterTheShortDelay)
{
    // Band 2 at frequency 0 and gain 1 belongs at the top-left corner, (0, 0).
    setParam ("I_A_g", 0.0f);
    setParam ("I_A_d", 1.0f);
    // The knobs' follow timer, which a loaded machine fires late.
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return ! panel.isTimerRunning (1); }, 10000));
    // Runs whatever the last timer tick posted before the position is read.
    vxtest::drainMessages();
    EXPECT_EQ (panel.display.points[2]->getPosition(), juce::Point<int> (0, 0));
}
