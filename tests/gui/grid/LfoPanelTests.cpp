/*
 * Exercises the grid page's LFO editor at two levels. The LfoUnit tests bind one unit to a track's
 * modulator tree. They check that stored values reach its switches, knobs and shape selector, that
 * edits write back to the same keys, and how the power, sync and waveform logic behaves. The
 * LfoDisplay fixture drives LfoWaveDispPanel on its own: a DrawStateStub owner hands it a draw
 * state, updatePath rebuilds the curve, curveSample reads the curve back, and the model's
 * published phase, written through phase(), moves the dot. Many reactions run on the message loop,
 * so the tests wait with clickAndWait and runUntil instead of checking at once.
 */
#include "gui/grid/LfoPanel.h"

#include "ModPanelTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using vxtest::runMessages;

namespace
{
/** A stand-in owner that hands the display whatever draw state a case sets. */
struct DrawStateStub : juce::Component, LfoDrawStateSource
{
    // Each case overwrites this before calling updatePath; the display reads it through the getter
    // below, which returns it by value.
    LfoDrawState state;
    LfoDrawState getPramStatesForDrawPath() const override { return state; }
};

// The defaults give the plain curve: phase 0, offset 0.5 and level 1. ShapesFollowTheSettings
// shows that with these defaults the triangle spans the full 0..1 height.
LfoDrawState drawState (int wave, float phase = 0.0f, float offset = 0.5f, float level = 1.0f)
{
    LfoDrawState s;
    s.waveformIndex = wave;
    s.phaseValue = phase;
    s.offsetValue = offset;
    s.levelValue = level;
    return s;
}

// These are the shape selector's indices in order, so rnd (7) is the last shape; out-of-range
// indices in later tests are expected to land on sinWave or rnd.
enum Wave { sinWave = 0, triWave, expLog, up, upC1, upDown, rectUp, rnd };
} // namespace

//==============================================================================
class LfoUnit : public vxtest::GridPanelFixture
{
};

// Each case pairs a track and unit with the key head its properties use. In the data, the head's
// second letter follows the track (A for 0, G for 6, P for 15) and the third follows the unit (B
// for unit 0, C for unit 1).
TEST_F (LfoUnit, BindsTheUnitsPropertiesOfItsTrack)
{
    struct Case { int track, unit; const char* head; const char* title; const char* badge; };
    const Case cases[] = { { 0, 0, "G_A_B_", "LFO1", "lfo1" }, { 15, 1, "G_P_C_", "LFO2", "lfo2" }, { 6, 1, "G_G_C_", "LFO2", "lfo2" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.head);
        auto tree = vxtest::modTree (root(), c.track);
        const juce::String h (c.head);
        // Suffix a holds power, b the waveform index (6 is rectUp), e the first option switch, k
        // the phase and n the level, as the checks below read them back.
        tree.setProperty (h + "a", 1, nullptr);
        tree.setProperty (h + "b", 6, nullptr);
        tree.setProperty (h + "e", 1, nullptr);
        tree.setProperty (h + "k", 0.25, nullptr);
        tree.setProperty (h + "n", 0.75, nullptr);

        // The panel is built after the properties are written, so these checks show setValueTree
        // picking up values already in the tree.
        LfoUnitPanel unit (params(), model(), c.track, c.unit);
        unit.setValueTree (root());
        EXPECT_EQ (unit.title.getText(), c.title);
        EXPECT_EQ (unit.badge.dragId, c.badge);
        EXPECT_TRUE (unit.powerButton.getToggleState());
        EXPECT_EQ (unit.waveformButton.getCurWaveformIndex(), 6);
        EXPECT_TRUE (unit.optionButtons[0].getToggleState());
        EXPECT_FALSE (unit.optionButtons[1].getToggleState());
        EXPECT_DOUBLE_EQ (unit.phaseKnob.getValue(), 0.25);
        EXPECT_DOUBLE_EQ (unit.levelKnob.getValue(), 0.75);
        // The sync rate knob covers note values 0 to 13; KnobTexts shows 0 as 128/1 and 13 as
        // 1/64.
        EXPECT_DOUBLE_EQ (unit.syncRateKnob.getMaximum(), 13.0);

        // Edits land in the same properties.
        unit.smoothKnob.setValue (0.4);
        // The tree is read straight after setValue with no message pumping, so the write is
        // expected to happen immediately.
        EXPECT_FLOAT_EQ ((float) tree[juce::Identifier (h + "m")], 0.4f);
        unit.optionButtons[3].setToggleState (true, juce::sendNotification);
        EXPECT_EQ ((int) tree[juce::Identifier (h + "h")], 1);
        EXPECT_FALSE (tree.hasProperty ("G_A_B_z"));
    }
}

TEST_F (LfoUnit, KnobTexts)
{
    LfoUnitPanel unit (params(), model(), 0, 0);
    unit.setValueTree (root());
    struct Case { juce::Slider* knob; double v; const char* text; };
    // Level 0.999 shows 99, so the percentage is truncated rather than rounded. Offset maps 0..1
    // onto -100..100 with 0.5 at 0, and the phase knob shows 0.5 as 180.
    const Case cases[] = {
        { &unit.freeRateKnob, 0.0, "0.01 Hz" }, { &unit.freeRateKnob, 0.3, "0.31 Hz" }, { &unit.freeRateKnob, 0.5, "1.10 Hz" },
        { &unit.freeRateKnob, 1.0, "20.00 Hz" }, { &unit.syncRateKnob, 8.0, "1/2" }, { &unit.syncRateKnob, 13.0, "1/64" },
        { &unit.syncRateKnob, 0.0, "128/1" }, { &unit.phaseKnob, 0.5, "180" }, { &unit.offsetKnob, 0.0, "-100" },
        { &unit.offsetKnob, 0.5, "0" }, { &unit.offsetKnob, 1.0, "100" }, { &unit.levelKnob, 0.999, "99" },
        { &unit.smoothKnob, 1.0, "100" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.knob->getTextFromValue (c.v), c.text) << c.knob->getName() << " " << c.v;
}

// Track 2, unit 1 uses head G_C_C_. Stored clock type 1 gives the half-note caption a T suffix;
// choosing the third clock type option writes 2, the caption turns to D, and the knob stays on
// value 8.
TEST_F (LfoUnit, SyncedRateCaptionFollowsTheNoteValue)
{
    vxtest::modTree (root(), 2).setProperty ("G_C_C_a", 1, nullptr);
    vxtest::modTree (root(), 2).setProperty ("G_C_C_d", 1, nullptr);
    vxtest::modTree (root(), 2).setProperty ("G_C_C_c", 1, nullptr);
    LfoUnitPanel unit (params(), model(), 2, 1);
    unit.setValueTree (root());
    EXPECT_EQ (vxtest::valueBoxText (unit.syncRateKnob), "1/2T");

    // The click and its write to the tree both run on the message loop, hence clickAndWait.
    ASSERT_TRUE (vxtest::clickAndWait (unit.clockTypeButton.optionButtons[2]));
    EXPECT_EQ ((int) vxtest::modTree (root(), 2)["G_C_C_d"], 2);
    EXPECT_TRUE (vxtest::runUntil ([&] { return vxtest::valueBoxText (unit.syncRateKnob) == "1/2D"; }))
        << "command 1000 re-renders the caption";
    // Only the caption is re-rendered; the rate position does not move.
    EXPECT_DOUBLE_EQ (unit.syncRateKnob.getValue(), 8.0);
}

// Power starts from whatever the tree holds, so the first pass checks the unpowered state without
// clicking; the later passes click it on and off.
TEST_F (LfoUnit, PowerEnablesControlsAndShowsBadge)
{
    LfoUnitPanel unit (params(), model(), 0, 0);
    unit.setValueTree (root());
    const juce::Component* controls[] = { &unit.optionButtons[0], &unit.optionButtons[3], &unit.freeRateKnob, &unit.syncRateKnob,
                                          &unit.phaseKnob, &unit.offsetKnob, &unit.smoothKnob, &unit.levelKnob,
                                          &unit.waveformButton, &unit.syncButton, &unit.clockTypeButton, &unit.display };
    for (bool on : { false, true, false })
    {
        SCOPED_TRACE (on);
        // Each click flips the toggle, so a click is sent only when the current state differs from
        // the pass's target.
        if (unit.powerButton.getToggleState() != on)
        {
            ASSERT_TRUE (vxtest::clickAndWait (unit.powerButton));
        }
        EXPECT_EQ ((int) vxtest::modTree (root(), 0)["G_A_B_a"], on ? 1 : 0);
        // The title is drawn in the lighter grey while on and the darker grey while off.
        EXPECT_EQ (unit.title.findColour (juce::Label::textColourId), juce::Colour (on ? 0xffc0c0c0 : 0xff707070));
        EXPECT_EQ (unit.badge.isVisible(), on);
        // The power switch itself stays enabled in both states; otherwise the unit could not be
        // turned back on.
        EXPECT_TRUE (unit.powerButton.isEnabled());
        for (auto* c : controls)
            EXPECT_EQ (c->isEnabled(), on) << c->getName();
    }
}

// With sync off the free rate knob shows; with sync on the note-value knob and the clock type
// selector show instead. Both rate knobs share one rectangle, so the swap leaves the layout
// unchanged.
TEST_F (LfoUnit, SyncSwapsTheRateKnobsInPlace)
{
    vxtest::modTree (root(), 0).setProperty ("G_A_B_a", 1, nullptr);
    LfoUnitPanel unit (params(), model(), 0, 0);
    unit.setValueTree (root());
    unit.setSize (600, 200);
    // This is checked before any click, so the shared bounds do not depend on which knob is
    // showing.
    EXPECT_EQ (unit.freeRateKnob.getBounds(), unit.syncRateKnob.getBounds());
    // Power is on from the tree and sync starts off, so the first click turns sync on and the
    // second turns it off again.
    for (bool sync : { true, false })
    {
        ASSERT_TRUE (vxtest::clickAndWait (unit.syncButton));
        EXPECT_EQ (unit.syncButton.getToggleState(), sync);
        EXPECT_EQ (unit.freeRateKnob.isVisible(), ! sync);
        EXPECT_EQ (unit.syncRateKnob.isVisible(), sync);
        EXPECT_EQ (unit.clockTypeButton.isVisible(), sync);
    }
}

TEST_F (LfoUnit, WaveformClickStoresIndexAndRedrawsShape)
{
    vxtest::modTree (root(), 0).setProperty ("G_A_B_a", 1, nullptr);
    LfoUnitPanel unit (params(), model(), 0, 0);
    unit.setValueTree (root());
    unit.setSize (600, 200);
    // A positive drawing width is required first; curve samples from an empty area would mean
    // nothing.
    ASSERT_GT (unit.display.getDrawArea().getWidth(), 0.0f);
    EXPECT_GT (unit.display.curveSample (64), 0.9f) << "bell at the middle";

    ASSERT_TRUE (vxtest::clickAndWait (unit.waveformButton.button (upDown)));
    // The display redraws on its own timer, so the test waits for sample 120 to reach 1.0 instead
    // of reading it at once.
    EXPECT_TRUE (vxtest::runUntil ([&] { return unit.display.curveSample (120) == 1.0f; })) << "the shape is redrawn";
    EXPECT_EQ ((int) vxtest::modTree (root(), 0)["G_A_B_b"], upDown);
    // Exactly one shape button is lit, the one just clicked.
    for (int k = 0; k < unit.waveformButton.numShapes(); ++k)
        EXPECT_EQ (unit.waveformButton.button (k).getToggleState(), k == upDown) << k;
    EXPECT_EQ (unit.waveformButton.getCurWaveformIndex(), upDown);
    // For upDown, sample 10 sits at 0 and sample 120 at 1.
    EXPECT_FLOAT_EQ (unit.display.curveSample (10), 0.0f);
    EXPECT_FLOAT_EQ (unit.display.curveSample (120), 1.0f);
}

// A knob that changes the drawn curve starts the display's redraw timer. The rate and smooth knobs
// do not change the curve and must leave the timer stopped.
TEST_F (LfoUnit, OnlyShapeSettingsAskForARedraw)
{
    vxtest::modTree (root(), 0).setProperty ("G_A_B_a", 1, nullptr);
    LfoUnitPanel unit (params(), model(), 0, 0);
    unit.setValueTree (root());
    // Lets the start-up refreshes finish, so their own redraw requests are not mistaken for one
    // caused by a knob.
    runMessages (30);
    struct Case { juce::Slider* knob; bool redraws; };
    const Case cases[] = { { &unit.freeRateKnob, false }, { &unit.syncRateKnob, false }, { &unit.smoothKnob, false },
                           { &unit.phaseKnob, true }, { &unit.offsetKnob, true }, { &unit.levelKnob, true } };
    for (const auto& c : cases)
    {
        // Each case starts with the timer stopped, so a running timer afterwards can only come
        // from this knob.
        unit.display.stopTimer (LfoWaveDispPanel::redrawTimer);
        // Moves to the maximum, or to the minimum if already there, so the value changes and a
        // notification is sent.
        const double other = c.knob->getValue() == c.knob->getMaximum() ? c.knob->getMinimum() : c.knob->getMaximum();
        // A synchronous notification runs the listener inside setValue, so the timer state can be
        // read on the next line.
        c.knob->setValue (other, juce::sendNotificationSync);
        EXPECT_EQ (unit.display.isTimerRunning (LfoWaveDispPanel::redrawTimer), c.redraws) << c.knob->getName();
    }
    unit.display.stopTimer (LfoWaveDispPanel::redrawTimer);
    // Calls the click handler directly, bypassing the toggle and the message loop, to test only
    // the handler's redraw request.
    unit.optionButtons[2].onClick();
    EXPECT_TRUE (unit.display.isTimerRunning (LfoWaveDispPanel::redrawTimer)) << "a shape option redraws too";
}

// A stored index past the last shape selects rnd; a valid index stored later still selects its own
// shape.
TEST_F (LfoUnit, OutOfRangeStoredWaveformShowsTheLastOne)
{
    auto tree = vxtest::modTree (root(), 0);
    // Written before binding, so the clamp applies when loading as well as on later changes.
    tree.setProperty ("G_A_B_b", 11, nullptr);
    LfoUnitPanel unit (params(), model(), 0, 0);
    unit.setValueTree (root());
    EXPECT_EQ (unit.waveformButton.getCurWaveformIndex(), rnd);
    tree.setProperty ("G_A_B_b", 3, nullptr);
    // Tree changes reach the selector on the message loop. The wait ends once the shown index
    // leaves rnd, and the next line checks that it landed on up (3).
    vxtest::runUntil ([&] { return unit.waveformButton.getCurWaveformIndex() != rnd; });
    EXPECT_EQ (unit.waveformButton.getCurWaveformIndex(), up);
    tree.setProperty ("G_A_B_b", 42, nullptr);
    vxtest::runUntil ([&] { return unit.waveformButton.getCurWaveformIndex() != up; });
    EXPECT_EQ (unit.waveformButton.getCurWaveformIndex(), rnd);
    EXPECT_TRUE (unit.waveformButton.button (rnd).getToggleState());
}

// A root without the track settings tree leaves both units unbound. Their edits must not create or
// alter any node, yet the power logic still greys the controls.
TEST_F (LfoUnit, MissingTrackTreeLeavesControlsUnboundAndCreatesNothing)
{
    // The root holds a grid tree with no track settings under it, so track 4's modulator tree
    // cannot be found.
    juce::ValueTree bare ("mastertree");
    bare.appendChild (juce::ValueTree ("gridtree"), nullptr);
    // This deep copy is the reference for isEquivalentTo below; any property or child written by
    // the panel would break the equivalence.
    const auto before = bare.createCopy();
    LfoPanel panel (params(), model(), 4);
    panel.setValueTree (bare);
    panel.unit2.levelKnob.setValue (0.2);
    panel.unit1.powerButton.setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (bare.isEquivalentTo (before)) << bare.toXmlString();
    EXPECT_DOUBLE_EQ (panel.unit2.levelKnob.getValue(), 0.2) << "the control keeps its own value";
    // unit2's power was never switched on, so its knob is disabled even though it accepted a
    // value. unit1's switch, turned on while unbound, enables unit1's level knob.
    EXPECT_FALSE (panel.unit2.levelKnob.isEnabled()) << "the power logic still runs, on the unbound switch";
    EXPECT_TRUE (panel.unit1.levelKnob.isEnabled());

    // With no root at all nothing is bound either.
    LfoUnitPanel loose (params(), model(), 4, 0);
    // An invalid root gives the same result: the control keeps its own value and stays disabled
    // behind the unpowered switch.
    loose.setValueTree ({});
    loose.levelKnob.setValue (0.6);
    EXPECT_DOUBLE_EQ (loose.levelKnob.getValue(), 0.6);
    EXPECT_TRUE (loose.powerButton.isEnabled());
    EXPECT_FALSE (loose.levelKnob.isEnabled());
}

// The first panel is destroyed at once, so any refresh it queued would run after its deletion. The
// test needs that refresh skipped while the second unit's own refresh is still carried out.
TEST_F (LfoUnit, DeferredRefreshSkipsADeletedPanel)
{
    {
        LfoUnitPanel gone (params(), model(), 0, 0);
    }
    auto unit = std::make_unique<LfoUnitPanel> (params(), model(), 0, 0);
    // Enabling the knob by hand lets the wait below watch the queued refresh disable it again,
    // which proves the refresh ran.
    unit->levelKnob.setEnabled (true);
    EXPECT_TRUE (vxtest::runUntil ([&] { return ! unit->levelKnob.isEnabled(); }));
    EXPECT_FALSE (unit->levelKnob.isEnabled()) << "the unbound, powered-off unit greys its controls";
    EXPECT_FALSE (unit->badge.isVisible());
    // In the unbound state sync is off, so the free rate knob is the visible one.
    EXPECT_TRUE (unit->freeRateKnob.isVisible());
}

//==============================================================================
class LfoDisplay : public vxtest::GridPanelFixture
{
protected:
    // The display sits at 201 x 101 inside a 400 x 200 owner, so every drawing test shares one
    // known drawing area.
    void SetUp() override
    {
        GridPanelFixture::SetUp();
        owner.setSize (400, 200);
        display = std::make_unique<LfoWaveDispPanel> (owner, model(), trackIndex, unitIndex);
        owner.addAndMakeVisible (*display);
        display->setBounds (0, 0, 201, 101); // drawing area 197 x 76 at (2.5, 12.5)
    }
    void TearDown() override
    {
        // The display is destroyed before the base fixture tears down, so it never outlives the
        // model it reads.
        display.reset();
        GridPanelFixture::TearDown();
    }

    // Redraws with the given state and returns every curve sample, so callers can compare whole
    // curves or scan them for extremes.
    std::vector<float> drawn (const LfoDrawState& s)
    {
        owner.state = s;
        // updatePath pulls the state from the owner, which is why the owner's field is set first.
        display->updatePath();
        std::vector<float> out;
        for (int j = 0; j < LfoWaveDispPanel::numPoints; ++j)
            out.push_back (display->curveSample (j));
        return out;
    }

    // This is the phase published in the model for this track and unit; writing it and then firing
    // phasePollTimer moves the dot.
    VxRelaxedFloat& phase() { return model().gridSamplers[(size_t) trackIndex].lfos[(size_t) unitIndex].displayPhase; }

    static constexpr int trackIndex = 9, unitIndex = 1;
    DrawStateStub owner;
    std::unique_ptr<LfoWaveDispPanel> display;
};

// The triangle starts at 0, peaks at sample 64 and falls back near 0 at the end.
TEST_F (LfoDisplay, ShapesFollowTheSettings)
{
    auto tri = drawn (drawState (triWave));
    EXPECT_NEAR (tri.front(), 0.0f, 1.0e-4f);
    EXPECT_NEAR (tri[64], 1.0f, 0.02f);
    EXPECT_NEAR (tri.back(), 0.0f, 0.02f);
    // Unipolar curves hide the centre line; the bipolar case below shows it.
    EXPECT_FALSE (display->centerLinePath.isVisible());

    // The stroked curve spans the drawing area from bottom to top.
    const auto area = display->getDrawArea();
    // The path bounds match the drawing area to within a pixel, so the curve reaches both the
    // bottom (value 0) and the top (value 1).
    const auto b = display->shapePath.getPath().getBounds();
    EXPECT_NEAR (b.getX(), area.getX(), 0.8f);
    EXPECT_NEAR (b.getY(), area.getY(), 0.8f);
    EXPECT_NEAR (b.getBottom(), area.getBottom(), 0.8f);
    EXPECT_NEAR (b.getRight(), area.getRight(), 1.0f);

    auto bi = drawState (triWave);
    bi.isBipolar = true;
    // At full level, bipolar leaves the samples unchanged and only adds the centre line.
    EXPECT_EQ (drawn (bi), tri);
    EXPECT_TRUE (display->centerLinePath.isVisible());

    // Level 0.5 halves the swing. Unipolar keeps the bottom at 0 and tops out at 0.5, while
    // bipolar centres the half swing on 0.5, giving 0.25 to 0.75.
    auto half = drawn (drawState (triWave, 0.0f, 0.5f, 0.5f));
    EXPECT_NEAR (*std::max_element (half.begin(), half.end()), 0.5f, 0.01f);
    EXPECT_NEAR (*std::min_element (half.begin(), half.end()), 0.0f, 1.0e-4f);
    auto halfBi = drawState (triWave, 0.0f, 0.5f, 0.5f);
    halfBi.isBipolar = true;
    auto hb = drawn (halfBi);
    EXPECT_NEAR (*std::max_element (hb.begin(), hb.end()), 0.75f, 0.01f);
    EXPECT_NEAR (*std::min_element (hb.begin(), hb.end()), 0.25f, 1.0e-4f);

    // Offsets 1 and 0 are the 100 and -100 ends of the knob and push the whole curve off the top
    // or the bottom. Samples are held to 0..1, so every sample reads 1 or 0.
    for (float t : drawn (drawState (triWave, 0.0f, 1.0f, 1.0f)))
        EXPECT_FLOAT_EQ (t, 1.0f);
    for (float t : drawn (drawState (sinWave, 0.0f, 0.0f, 1.0f)))
        EXPECT_FLOAT_EQ (t, 0.0f);

    // Phase 0.25 moves the triangle a quarter cycle earlier: it starts at the middle value 0.5 and
    // peaks at sample 32 instead of 64.
    auto quarter = drawn (drawState (triWave, 0.25f));
    EXPECT_NEAR (quarter.front(), 0.5f, 0.01f);
    EXPECT_NEAR (quarter[32], 1.0f, 0.02f);
    EXPECT_NEAR (quarter[96], 0.0f, 0.02f);
}

// Inverting the phase turns the up ramp into a falling one that starts at 1 and never rises from
// one sample to the next.
TEST_F (LfoDisplay, OptionsBendTheCurve)
{
    auto phi = drawState (up);
    phi.isPhaseInverted = true;
    auto falling = drawn (phi);
    EXPECT_NEAR (falling.front(), 1.0f, 1.0e-4f);
    EXPECT_LT (falling.back(), 0.02f);
    // The 1e-6 slack absorbs rounding between equal neighbours.
    for (size_t j = 1; j < falling.size(); ++j)
        EXPECT_LE (falling[j], falling[j - 1] + 1.0e-6f) << j;

    auto ex = drawState (expLog);
    ex.isExponential = true;
    auto parabola = drawn (ex);
    auto sat = drawState (expLog);
    sat.isSaturated = true;
    auto bent = drawn (sat);
    for (int j : { 16, 64, 100 })
    {
        // j times about 1/127 gives sample j's horizontal position in 0..1. The exponential option
        // should follow x squared, and saturation should stay more than 0.05 above the straight
        // line while still ending near 1.
        const float x = (float) j * 0.007874f;
        EXPECT_NEAR (parabola[(size_t) j], x * x, 0.01f) << j;
        EXPECT_GT (bent[(size_t) j], x + 0.05f) << j;
    }
    EXPECT_NEAR (bent.back(), 1.0f, 0.02f);
}

// Indices outside 0..7 are clamped: 9 draws the same curve as rnd, and -4 the same as sinWave.
TEST_F (LfoDisplay, DamagedWaveformIndexDrawsTheNearestCurve)
{
    const auto last = drawn (drawState (rnd));
    EXPECT_EQ (drawn (drawState (9)), last);
    EXPECT_EQ (drawn (drawState (-4)), drawn (drawState (sinWave)));
}

TEST_F (LfoDisplay, DotFollowsThePublishedPhase)
{
    owner.state = drawState (triWave);
    display->updatePath();
    const auto area = display->getDrawArea();
    // No dot exists until a poll reads a usable phase, and phase 0, the start, shows none either.
    EXPECT_TRUE (display->dotPath.getPath().isEmpty());

    phase() = 0.0f;
    // Calling the callback directly polls once without waiting for the timer.
    display->timerCallback (LfoWaveDispPanel::phasePollTimer);
    EXPECT_TRUE (display->dotPath.getPath().isEmpty()) << "phase 0 is the starting phase: no dot";

    phase() = 0.5f;
    display->timerCallback (LfoWaveDispPanel::phasePollTimer);
    auto dot = display->dotPath.getPath().getBounds();
    // At phase 0.5 the dot's centre sits half-way across the area and on the curve at sample 64. y
    // is measured down from the top, hence 1 minus the sample.
    EXPECT_NEAR (dot.getCentreX(), area.getX() + 0.5f * area.getWidth(), 0.01f);
    EXPECT_NEAR (dot.getCentreY(), area.getY() + (1.0f - display->curveSample (64)) * area.getHeight(), 0.01f);

    // Non-finite phases are no positions: the dot stays where it was.
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        phase() = bad;
        display->timerCallback (LfoWaveDispPanel::phasePollTimer);
        EXPECT_EQ (display->dotPath.getPath().getBounds(), dot);
    }

    // A negative phase clears the dot, unlike the non-finite values above, which keep it.
    phase() = -1.0f;
    display->timerCallback (LfoWaveDispPanel::phasePollTimer);
    EXPECT_TRUE (display->dotPath.getPath().isEmpty());
}

// The cases check a dot diameter of 0.13 times the area height: 9.88 for the usual 76. A
// 12.16-high area would give 1.58 but is held at 2, and a 456-high area would give 59.28 but is
// held at 40.
TEST_F (LfoDisplay, DotSizeFollowsTheAreaHeight)
{
    struct Case { int height; float dot; };
    // Area heights 76, 12.16 and 456.
    const Case cases[] = { { 101, 2.0f * 0.065f * 76.0f }, { 17, 2.0f }, { 601, 40.0f } };
    for (const auto& c : cases)
    {
        display->setBounds (0, 0, 201, c.height);
        // Polls twice at different phases after the resize, then measures the dot the last poll
        // drew.
        phase() = 0.25f;
        display->timerCallback (LfoWaveDispPanel::phasePollTimer);
        phase() = 0.75f;
        display->timerCallback (LfoWaveDispPanel::phasePollTimer);
        const auto dot = display->dotPath.getPath().getBounds();
        EXPECT_NEAR (dot.getWidth(), c.dot, 0.01f) << c.height;
        EXPECT_NEAR (dot.getHeight(), c.dot, 0.01f) << c.height;
    }
}

// A one-pixel-wide display has no drawing width, so the curve path stays empty while the
// background path is still built. Disabling the display also empties the curve and stops the phase
// poll.
TEST_F (LfoDisplay, ZeroWidthAreaOrDisabledShowsNoCurve)
{
    owner.state = drawState (triWave);
    // setBounds alone rebuilds the paths, without an updatePath call.
    display->setBounds (0, 0, 1, 80);
    EXPECT_TRUE (display->shapePath.getPath().isEmpty());
    EXPECT_FALSE (display->bgPath.getPath().isEmpty());

    display->setBounds (0, 0, 201, 101);
    EXPECT_FALSE (display->shapePath.getPath().isEmpty());
    // updatePath is called after disabling so that the empty curve comes from the disabled state,
    // not from a stale path.
    display->setEnabled (false);
    display->updatePath();
    EXPECT_TRUE (display->shapePath.getPath().isEmpty());
    EXPECT_FALSE (display->isTimerRunning (LfoWaveDispPanel::phasePollTimer));
}

// The phase poll runs only while the display is both showing and enabled, and it stops when either
// condition ends.
TEST_F (LfoDisplay, PollRunsOnlyWhileShowingAndEnabled)
{
    // Puts the owner on the desktop so the display counts as showing.
    vxtest::OnDesktop shown (owner);
    // handleDispTimer decides whether the poll should run; here it starts the poll.
    display->handleDispTimer();
    EXPECT_TRUE (display->isTimerRunning (LfoWaveDispPanel::phasePollTimer));
    EXPECT_TRUE (display->shapePath.isVisible());
    display->setEnabled (false);
    EXPECT_FALSE (display->isTimerRunning (LfoWaveDispPanel::phasePollTimer));
    EXPECT_FALSE (display->shapePath.isVisible());
    EXPECT_FALSE (display->dotPath.isVisible());
    display->setEnabled (true);
    EXPECT_TRUE (display->isTimerRunning (LfoWaveDispPanel::phasePollTimer));
    owner.setVisible (false);
    // After the owner is hidden, one housekeeping tick is enough to stop the poll.
    display->timerCallback (LfoWaveDispPanel::housekeepingTimer);
    EXPECT_FALSE (display->isTimerRunning (LfoWaveDispPanel::phasePollTimer));
}
