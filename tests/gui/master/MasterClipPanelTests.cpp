/*
 * Tests MasterClipPanel. The static shapeValue gives the curve for each of four clip types. The
 * panel's layout at 289 x 165 and the shape it draws inside shapeArea are checked. The tests also
 * check how the selector and the I_C_b parameter stay in step: a click writes the parameter once,
 * and an outside change moves the buttons after a timer. ParamChangeCounter counts I_C_b listener
 * calls to prove no second write happens.
 */
#include "gui/master/MasterClipPanel.h"
#include "gui/master/MasterFxTestKit.h"
#include "support/MessagePump.h"

#include <cmath>

using namespace vxfxtest;

namespace
{
struct ParamChangeCounter : juce::AudioProcessorValueTreeState::Listener
{
    void parameterChanged (const juce::String&, float) override { ++count; }
    int count = 0;
};

struct MasterClip : ParamFixture
{
    MasterClip()
    {
        // I_C_a set to 1 powers the section on; turning it off hides the shape, as the last test
        // shows.
        setParam ("I_C_a", 1.0f);
        panel.setSize (289, 165);
        params.addParameterListener ("I_C_b", &changes);
    }
    // Unregisters in the destructor body, while changes still exists.
    ~MasterClip() override { params.removeParameterListener ("I_C_b", &changes); }

    MasterClipPanel panel { params, model, true };
    ParamChangeCounter changes;
};
} // namespace

// Each case gives a type, an index and an input d with its expected output, within 2e-4. Type 0 is
// flat at ±1 for large inputs, which the hard-clip drawing check below relies on.
TEST (ClipShapes, EachTypeFollowsItsCurve)
{
    const struct
    {
        int type;
        int index;
        float d, expected;
    } cases[] = {
        { 0, 0, -3.0f, -1.0f },  { 0, 600, 0.5f, 0.5f },   { 0, 1023, 2.99f, 1.0f },
        { 1, 700, 1.0f, 0.70710678f },  { 1, 512, 0.0f, 0.0f },
        { 2, 300, -0.5f, -2.0f / 3.0f }, { 2, 600, 0.5f, 0.5f - 0.125f / 3.0f }, { 2, 683, 0.0f, 2.0f / 3.0f },
        { 3, 853, 2.0f, 1.0f },  { 3, 0, -3.0f, -0.70710678f }, { 3, 512, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (MasterClipPanel::shapeValue (c.type, c.index, c.d), c.expected, 2e-4f) << c.type << " at " << c.d;
}

TEST_F (MasterClip, LayoutAtTheDesignSize)
{
    const struct
    {
        juce::Component* c;
        juce::Rectangle<int> expected;
    } cases[] = {
        { &panel.title, { 2, 2, 24, 161 } },
        { &panel.powerButton, { 6, 6, 16, 16 } },
        { &panel.selector, { 34, 3, 80, 93 } },
        { &panel.selector.buttons[0], { 1, 3, 79, 21 } },
        { &panel.selector.buttons[3], { 1, 69, 79, 21 } },
        { &panel.knobs[0], { 46, 130, 64, 20 } },
        { &panel.knobs[2], { 206, 130, 65, 20 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.expected) << c.c->getBounds().toString();
    EXPECT_EQ (panel.shapeArea, juce::Rectangle<float> (121.0f, 7.0f, 158.0f, 85.0f));
}

TEST_F (MasterClip, EveryShapeSpansTheFittedBoxAndHardClipIsFlatAtBothEnds)
{
    const auto& a = panel.shapeArea;
    for (int type = 0; type < 4; ++type)
    {
        // Sets the type directly and redraws, without going through the parameter.
        panel.selector.current = type;
        panel.drawShape();
        const auto b = panel.shapeLayer.getPath().getBounds();
        // The drawn shape starts 3 % in from the left, ends 6 % above the bottom and is 88 % as
        // tall as the area. For 158 x 85 that is x ≈ 125.7, bottom ≈ 86.9 and height ≈ 74.8.
        EXPECT_NEAR (b.getX(), a.getX() + 0.03f * a.getWidth(), 1.5f) << type;
        EXPECT_NEAR (b.getBottom(), a.getBottom() - 0.06f * a.getHeight(), 1.5f) << type;
        EXPECT_NEAR (b.getHeight(), 0.88f * a.getHeight(), 2.0f) << type;
    }
    // Hard clip: the top is reached at a third of the span and stays there.
    panel.selector.current = 0;
    panel.drawShape();
    const float topY = panel.shapeLayer.getPath().getBounds().getY() + 0.9f;
    // The curve spans 94 % of the width from its left inset: 148.5 units at this size.
    const float left = a.getX() + 0.03f * a.getWidth(), span = a.getWidth() * 0.94f;
    EXPECT_TRUE (panel.shapeLayer.getPath().contains (left + 0.9f * span, topY));
    EXPECT_TRUE (panel.shapeLayer.getPath().contains (left + 0.7f * span, topY));
    // At half the span the hard clip has not yet reached the top, so the point lies outside.
    EXPECT_FALSE (panel.shapeLayer.getPath().contains (left + 0.5f * span, topY));
}

TEST_F (MasterClip, ClickingAnotherTypeMovesTheParameterOnceAndTheSelectedOneChangesNothing)
{
    // The click is handled through the message loop, hence the pumping before checking.
    panel.selector.buttons[2].triggerClick();
    vxtest::runMessages (150);
    EXPECT_EQ (panel.selector.current, 2);
    // A four-way choice normalises index 2 as 2 / 3.
    EXPECT_NEAR (paramValue ("I_C_b"), 2.0f / 3.0f, 1e-5f);
    EXPECT_EQ (changes.count, 1);

    const auto before = panel.shapeLayer.getPath().getBounds();
    panel.selector.buttons[2].triggerClick();
    vxtest::runMessages (150);
    EXPECT_EQ (changes.count, 1) << "the selected button leaves the parameter alone";
    EXPECT_EQ (panel.shapeLayer.getPath().getBounds(), before);
}

TEST_F (MasterClip, AnOutsideChangeSelectsItsButtonAndRedrawsAfterAPauseWithoutASecondChange)
{
    panel.selector.current = 0;
    panel.drawShape();
    const auto hard = panel.shapeLayer.getPath();
    // The normalised value 1.0 selects the last choice, index 3.
    setParam ("I_C_b", 1.0f);   // sine
    EXPECT_EQ (panel.selector.current, 0) << "the buttons follow a little later";
    // On the follow timer, which a loaded machine fires late.
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return ! panel.selector.isTimerRunning (0); }, 10000));
    vxtest::drainMessages();
    EXPECT_EQ (panel.selector.current, 3);
    EXPECT_TRUE (panel.selector.buttons[3].getToggleState());
    EXPECT_FALSE (panel.selector.buttons[0].getToggleState());
    EXPECT_NE (panel.shapeLayer.getPath().getBounds(), juce::Rectangle<float>());
    EXPECT_FALSE (panel.shapeLayer.getPath() == hard);
    // Only the outside change counts; updating the buttons writes nothing back.
    EXPECT_EQ (changes.count, 1);
}

TEST_F (MasterClip, PowerOffHidesTheShapeAndANoWidthLayoutKeepsTheLastShape)
{
    // Power off hides the curve but keeps the crosshair, and disables the knob and the selector.
    setParam ("I_C_a", 0.0f);
    EXPECT_FALSE (panel.shapeLayer.isVisible());
    EXPECT_TRUE (panel.crosshair.isVisible());
    EXPECT_FALSE (panel.knobs[1].isEnabled());
    EXPECT_FALSE (panel.selector.isEnabled());
    setParam ("I_C_a", 1.0f);
    const auto last = panel.shapeLayer.getPath();
    // At 30 wide the shape area collapses to zero width, and the previous path is kept rather than
    // redrawn.
    panel.setSize (30, 165);
    EXPECT_EQ (panel.shapeArea.getWidth(), 0.0f);
    EXPECT_TRUE (panel.shapeLayer.getPath() == last);
}
