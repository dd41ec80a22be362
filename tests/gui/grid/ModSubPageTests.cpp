/*
 * Tests the track source rows, the envelope editor and the envelope engine's display output.
 * TrkModSrcPanel lays out four rows of caption and drag badge, identical on every track, and a
 * dropped badge selects its source in a modulatable knob slot. EnvUnitPanel and EnvelopePanel are
 * checked for layout, curve geometry (read back with pathPoints), binding to a track's modulator
 * tree, power gating, and unbound or clamped tracks; EnvDispPanel is checked for its live marker.
 * The last test runs EnvEngine over 400 blocks and checks that it publishes rising stage phases
 * without allocating.
 */
#include "gui/grid/EnvelopePanel.h"
#include "gui/grid/GridStepKit.h"
#include "gui/grid/TrkModSrcPanel.h"
#include "params/VxStateTreeSchema.h"

#include "engine/shared/EnvEngine.h"
#include "gui/base/VxModulatableKnob.h"
#include "gui/laf/VxComponentProps.h"
#include "support/CountingAllocator.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"
#include "support/ModelKit.h"
#include "gui/grid/GridPanelKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Rect = juce::Rectangle<int>;

namespace
{
// Lists every point a path element carries, end and control points alike, so tests can index them:
// a move or line adds one point, a quadratic two and a cubic three.
std::vector<juce::Point<float>> pathPoints (const juce::Path& p)
{
    std::vector<juce::Point<float>> pts;
    for (juce::Path::Iterator it (p); it.next();)
    {
        pts.push_back ({ it.x1, it.y1 });
        if (it.elementType == juce::Path::Iterator::quadraticTo || it.elementType == juce::Path::Iterator::cubicTo)
            pts.push_back ({ it.x2, it.y2 });
        if (it.elementType == juce::Path::Iterator::cubicTo)
            pts.push_back ({ it.x3, it.y3 });
    }
    return pts;
}

void expectNear (juce::Point<float> actual, juce::Point<float> expected, const char* what)
{
    EXPECT_NEAR (actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR (actual.y, expected.y, 0.01f) << what;
}
} // namespace

//==============================================================================
class TrackSources : public vxtest::GridPanelFixture
{
};

TEST_F (TrackSources, RowsPlaceCaptionLeftOfBadge)
{
    TrkModSrcPanel panel (params(), model(), 3);
    panel.setSize (901, 201);
    // At 901 x 201 the four rows are 25 high at these tops, each with a 77-wide caption directly
    // left of a 46-wide badge.
    const int rowY[] = { 40, 77, 113, 150 };
    for (int k = 0; k < TrkModSrcPanel::numRows; ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_EQ (panel.label (k).getBounds(), Rect (355, rowY[k], 77, 25));
        EXPECT_EQ (panel.badge (k).getBounds(), Rect (432, rowY[k], 46, 25));
    }

    panel.setSize (401, 301); // the badge's 1.8 x height exceeds the column
    for (int k = 0; k < TrkModSrcPanel::numRows; ++k)
    {
        EXPECT_EQ (panel.label (k).getWidth(), 0);
        EXPECT_GT (panel.badge (k).getWidth(), 0);
        EXPECT_EQ (panel.badge (k).getX(), panel.label (k).getX()) << "the badge fills the column";
    }
}

// Tracks 0 and 15, the two ends of the range, get the same drag ids ts1..ts4, colour and captions.
// The badges carry no text, and the captions cannot be edited.
TEST_F (TrackSources, EveryTrackOffersTheSameFourSources)
{
    const char* captions[] = { "STEP VELOCITY", "RANDOM 1 UNI", "RANDOM 2 BI", "ALTERNATE" };
    for (int track : { 0, 15 })
    {
        TrkModSrcPanel panel (params(), model(), track);
        for (int k = 0; k < TrkModSrcPanel::numRows; ++k)
        {
            EXPECT_EQ (panel.badge (k).dragId, "ts" + juce::String (k + 1));
            EXPECT_EQ (panel.badge (k).itemColour, juce::Colour (0xff0fd795));
            EXPECT_TRUE (panel.badge (k).labelText.isEmpty());
            EXPECT_EQ (panel.label (k).getText(), captions[k]);
            EXPECT_EQ (panel.label (k).findColour (juce::Label::textColourId), juce::Colour (0xff0fd795));
            EXPECT_FALSE (panel.label (k).isEditableOnSingleClick() || panel.label (k).isEditableOnDoubleClick());
        }
        // Captions first, then badges: a badge stays above its caption.
        EXPECT_LT (panel.getIndexOfChildComponent (&panel.label (3)), panel.getIndexOfChildComponent (&panel.badge (0)));
    }
}

class TrackSourcesInEditor : public vxtest::EditorFixture
{
};

// Dropping the second badge (ts2) on the knob's first slot stores 2 under that slot's key, p1.
TEST_F (TrackSourcesInEditor, DroppingABadgeOnASlotSelectsItsSource)
{
    TrkModSrcPanel panel (processor->paramState, processor->masterData, 0);
    juce::ValueTree slots ("t");
    VxModulatableKnob knob (2);
    knob.setBounds (100, 100, 82, 82);
    editor->addAndMakeVisible (knob);
    knob.setValueTree (slots, "p", 0);

    auto& slot = knob.modKnobs[0];
    // The first field is the badge's drag id and the second the source component; the slot first
    // accepts the drop, then handles it.
    const juce::DragAndDropTarget::SourceDetails drop { panel.badge (1).dragId, &panel.badge (1), {} };
    ASSERT_TRUE (slot.isInterestedInDragSource (drop));
    slot.itemDropped (drop);
    EXPECT_EQ ((double) slots["p1"], 2.0);
    // The knob is detached from the editor before it goes out of scope.
    editor->removeChildComponent (&knob);
}

//==============================================================================
class Envelopes : public vxtest::GridPanelFixture
{
protected:
    // Finds the track's modulator tree under the track settings; schema numbers are one-based,
    // hence track + 1.
    juce::ValueTree modTree (int track)
    {
        return gridkit::trackSettingChild (root(), vx::stateTree::modTreeType (track + 1));
    }
};

// At 601 x 201 the curve display fills the left 237 pixels below the header row, and the three
// knobs follow at 92-pixel steps.
TEST_F (Envelopes, EditorLayoutAt601x201)
{
    EnvUnitPanel unit (params(), model(), 0, 0);
    unit.setSize (601, 201);
    EXPECT_EQ (unit.display.getBounds(), Rect (0, 54, 237, 146));
    EXPECT_EQ (unit.power.getBounds(), Rect (5, 12, 27, 24));
    EXPECT_EQ (unit.title.getBounds(), Rect (48, 12, 23, 24));
    EXPECT_EQ (unit.badge.getBounds(), Rect (71, 12, 56, 24));
    const int knobX[] = { 294, 386, 478 };
    for (size_t j = 0; j < 3; ++j)
        EXPECT_EQ (unit.knobs[j].getBounds(), Rect (knobX[j], 69, 74, 125)) << j;

    unit.setSize (401, 201); // about twice as wide as high: the title gets no width
    EXPECT_EQ (unit.title.getWidth(), 0);
}

TEST_F (Envelopes, CurvePassesThroughTheStagePoints)
{
    EnvUnitPanel unit (params(), model(), 0, 0);
    auto& disp = unit.display;
    disp.setSize (237, 146);
    // The curve area is inset from the display's bounds: at 237 x 146 it runs from x 9.94 to
    // 227.06 and from y 15 to 131.
    EXPECT_NEAR (disp.areaLeft, 9.94f, 0.001f);
    EXPECT_FLOAT_EQ (disp.areaTop, 15.0f);
    EXPECT_FLOAT_EQ (disp.areaBottom, 131.0f);
    EXPECT_NEAR (disp.areaWidth, 217.12f, 0.001f);

    // The points below put the hold at 15.2 wide (57.71 - 42.51 = 0.35 x 0.2 x 217.12) and the
    // decay at 60.79 wide (0.35 x 0.8 x 217.12).
    disp.setEnvInfo (0.5f, 0.2f, 0.8f, 0.5f);
    const auto pts = pathPoints (disp.makeCurve());
    ASSERT_EQ (pts.size(), 8u); // start, cubic (3), line, cubic (3)
    expectNear (pts[0], { 9.94f, 131.0f }, "start");
    // Control points may leave the area: the rise's lies at y 7.5, above the top at 15, and the
    // fall's at 134.48, below the bottom at 131.
    expectNear (pts[2], { 25.41f, 7.5f }, "rise control point");
    expectNear (pts[3], { 42.51f, 15.0f }, "top of the attack");
    expectNear (pts[4], { 57.71f, 15.0f }, "end of the hold");
    expectNear (pts[6], { 86.58f, 134.48f }, "fall control point");
    expectNear (pts[7], { 118.5f, 131.0f }, "end of the decay");
    // The fill is built from the same outline that makeCurve returns.
    EXPECT_EQ (disp.curveFill.getPath().getBounds(), disp.makeCurve().getBounds());

    // With attack and decay at 0, the top starts at the start's x and the decay ends where the
    // hold does. The hold alone is 0.35 x 0.5 x 217.12, about 38 wide.
    disp.setEnvInfo (0.0f, 0.5f, 0.0f, 0.5f); // vertical rise and fall around a flat top
    const auto flat = pathPoints (disp.makeCurve());
    EXPECT_FLOAT_EQ (flat[3].x, flat[0].x);
    EXPECT_NEAR (flat[4].x - flat[3].x, 0.35f * 0.5f * 217.12f, 0.001f);
    EXPECT_FLOAT_EQ (flat[7].x, flat[4].x);
}

TEST_F (Envelopes, NewEditorShowsDefaultsUntilRefreshedThenFollowsTheKnobs)
{
    EnvUnitPanel unit (params(), model(), 2, 1);
    // These defaults hold until setValueTree loads the tree's values, after which hold drops to 0.
    EXPECT_FLOAT_EQ (unit.display.info.attack, 0.0f);
    EXPECT_FLOAT_EQ (unit.display.info.hold, 0.5f);
    EXPECT_FLOAT_EQ (unit.display.info.decay, 0.5f);

    unit.setValueTree (root());
    // Track 2, unit 1 uses head G_C_I_: suffix b holds the attack and d the third knob.
    EXPECT_EQ (unit.keyHead(), "G_C_I_");
    auto tree = modTree (2);
    tree.setProperty ("G_C_I_b", 0.25, nullptr);
    // The display follows the tree through the knob a few milliseconds later, so the test waits.
    EXPECT_TRUE (vxtest::runUntil ([&unit] { return unit.display.info.attack == 0.25f; }));
    EXPECT_FLOAT_EQ ((float) unit.knobs[0].getValue(), 0.25f);
    EXPECT_FLOAT_EQ (unit.display.info.attack, 0.25f) << "knob change reaches the display 3 ms later";
    EXPECT_FLOAT_EQ (unit.display.info.hold, 0.0f);
    EXPECT_FLOAT_EQ (unit.display.info.curve, 0.5f);

    unit.knobs[2].setValue (0.505);
    // 0.505 shows as 50, so the percentage text is truncated, not rounded.
    EXPECT_EQ (unit.knobs[2].getTextFromValue (0.505), "50");
    EXPECT_FLOAT_EQ ((float) (double) tree["G_C_I_d"], 0.505f);
    unit.knobs[2].setValue (1.0);
    EXPECT_EQ (unit.knobs[2].getTextFromValue (1.0), "100");
}

// The unit sits in a window on the desktop so it counts as showing. Each pass toggles power, then
// checks the title colour, knobs, display, badge, outline, marker overlay and both display timers.
TEST_F (Envelopes, PowerSwitchGatesKnobsDisplayAndBadge)
{
    juce::Component window;
    window.setSize (700, 300);
    window.addToDesktop (0);
    window.setVisible (true);
    auto unitOwner = std::make_unique<EnvUnitPanel> (params(), model(), 4, 0);
    // The SafePointer turns a deletion during the clicks into a failed assertion instead of a
    // dangling access.
    juce::Component::SafePointer<EnvUnitPanel> unit (unitOwner.get());
    window.addAndMakeVisible (*unit);
    unit->setBounds (0, 0, 601, 201);
    unit->setValueTree (root());
    auto tree = modTree (4);
    ASSERT_TRUE (tree.isValid());

    struct Expect
    {
        bool on;
        juce::uint32 title;
    };
    for (const auto& c : { Expect { false, 0xff707070 }, Expect { true, 0xffc0c0c0 }, Expect { false, 0xff707070 } })
    {
        SCOPED_TRACE (c.on);
        // A click flips power, so it is sent only when the state differs; the first pass therefore
        // checks the starting off state without clicking.
        if (unit->power.getToggleState() != c.on)
            unit->power.triggerClick();
        // Lets the click and its follow-up updates run on the message loop before the checks.
        vxtest::runMessages (30);
        ASSERT_NE (unit.getComponent(), nullptr);
        // Track 4, unit 0 writes under head G_E_H_, with suffix a holding the power.
        EXPECT_EQ ((int) tree["G_E_H_a"], c.on ? 1 : 0);
        EXPECT_EQ (unit->title.findColour (juce::Label::textColourId), juce::Colour (c.title));
        for (auto& k : unit->knobs)
            EXPECT_EQ (k.isEnabled(), c.on);
        EXPECT_EQ (unit->display.isEnabled(), c.on);
        EXPECT_EQ (unit->badge.isVisible(), c.on);
        EXPECT_EQ (unit->display.curveOutline.isVisible(), c.on);
        EXPECT_EQ (unit->display.overlay.isVisible(), c.on);
        EXPECT_EQ (unit->display.isTimerRunning (EnvDispPanel::liveTimer), c.on);
        EXPECT_EQ (unit->display.isTimerRunning (EnvDispPanel::redrawTimer), c.on);
    }
    window.removeChildComponent (unit.getComponent());
}

TEST_F (Envelopes, MissingModTreeLeavesControlsUnboundAndOff)
{
    auto r = root();
    auto settings = r.getChildWithName (vx::stateTree::gridTreeType).getChildWithName (vx::stateTree::gridTrackSettingTreeType);
    // Removes track 5's modulator tree (schema number 6), so the page's units bind to nothing.
    settings.removeChild (settings.getChildWithName (vx::stateTree::modTreeType (6)), nullptr);

    EnvelopePanel page (params(), model(), 5);
    page.setValueTree (r);
    page.unit1.knobs[0].setValue (0.7);
    // The knob accepted 0.7 but stays disabled behind the unpowered, unbound switch.
    EXPECT_FALSE (page.unit1.knobs[0].isEnabled());
    EXPECT_FALSE (page.unit1.badge.isVisible());
    EXPECT_FALSE (settings.getChildWithName (vx::stateTree::modTreeType (6)).isValid()) << "nothing is created";
}

// Track 99 is clamped to 15, the last track, in both the unit field and the key head, so edits
// land in track 15's tree.
TEST_F (Envelopes, TrackIndexOutsideTheTableIsClamped)
{
    EnvelopePanel page (params(), model(), 99);
    EXPECT_EQ (page.unit1.track, 15);
    EXPECT_EQ (page.unit2.keyHead(), "G_P_I_");
    page.setValueTree (root());
    page.unit2.power.triggerClick();
    vxtest::runMessages (20);
    EXPECT_EQ ((int) modTree (15)["G_P_I_a"], 1);
}

TEST_F (Envelopes, SubPagePlacesBothEditorsAndADashedSeparator)
{
    EnvelopePanel page (params(), model(), 0);
    page.setSize (1201, 201);
    // At 1201 x 201 each editor is 580 x 180 with a 10-pixel margin, and the separator is a
    // 0.8-wide dashed line centred at x 600.5 between them.
    EXPECT_EQ (page.unit1.getBounds(), Rect (10, 10, 580, 180));
    EXPECT_EQ (page.unit2.getBounds(), Rect (610, 10, 580, 180));
    const auto dashBounds = page.separator.getPath().getBounds();
    EXPECT_NEAR (dashBounds.getCentreX(), 600.5f, 0.01f);
    EXPECT_NEAR (dashBounds.getWidth(), 0.8f, 0.01f);
    int dashes = 0;
    for (juce::Path::Iterator it (page.separator.getPath()); it.next();)
        dashes += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
    EXPECT_EQ (dashes, 13) << "every other 8-unit step of 200 units";
}

//==============================================================================
// The live marker: the engine publishes its stage and level, the display draws them.
TEST_F (Envelopes, LiveMarkerFollowsTheEngineAndIgnoresBrokenValues)
{
    // The curve settings match the geometry test above, so the hold runs along the top, y 15, from
    // x 42.51 to 57.71.
    EnvUnitPanel unit (params(), model(), 1, 0);
    auto& disp = unit.display;
    disp.setSize (237, 146);
    disp.setEnvInfo (0.5f, 0.2f, 0.8f, 0.5f);
    auto& env = model().gridSamplers[1].envs[0];

    // -1 is the value the engine publishes when silent, as the last test checks.
    env.displayPhase = -1.0f;
    disp.updateLiveMarker();
    EXPECT_TRUE (disp.overlay.getPath().isEmpty()) << "silent envelope: no marker";

    env.displayPhase = 1.5f; // half-way through the hold, at full level
    env.displayLevel = 1.0f;
    disp.updateLiveMarker();
    const auto marker = disp.overlay.getPath().getBounds();
    // The marker is centred half-way along the hold, at x 50.11, and its top is 3 above the curve
    // top.
    EXPECT_NEAR (marker.getCentreX(), 0.5f * (42.51f + 57.71f), 0.02f);
    EXPECT_NEAR (marker.getY(), 15.0f - 3.0f, 0.02f) << "the dot sits on the top";

    // Non-finite phases leave the last good marker in place instead of clearing it.
    for (float broken : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        env.displayPhase = broken;
        disp.updateLiveMarker();
        EXPECT_EQ (disp.overlay.getPath().getBounds(), marker) << "kept the last good marker";
    }
}

// Runs one envelope for 400 blocks of 256 samples at 48 kHz, about 2.1 seconds. The published
// phase is recorded after each block while global allocations are counted.
TEST (EnvEngineDisplay, PublishesStagesWithoutAllocating)
{
    vxtest::BareModel m;
    auto& rec = m.model.gridSamplers[0].envs[0];
    rec.on = true;
    rec.attack = 0.0f;
    rec.hold = 0.5f;  // about 55 ms: several blocks
    rec.decay = 0.5f;
    EnvEngine env (0, 0, m.model);
    env.prepare ({ 48000.0, 256, 1 });
    juce::AudioBuffer<float> buffer (1, 256);
    juce::dsp::AudioBlock<float> block (buffer);

    env.startNote (1.0f);
    std::vector<float> phases;
    // Reserved before counting starts, so the push_back calls inside the counted loop do not
    // allocate.
    phases.reserve (400);
    allocationCount = 0;
    countAllocations = true;
    for (int b = 0; b < 400; ++b)
    {
        env.processBlock (block, true);
        phases.push_back (rec.displayPhase.load());
    }
    countAllocations = false;
    EXPECT_EQ (allocationCount.load(), 0);

    // Rises through hold (1..2) and decay (2..3), never back, and ends silent (-1).
    float last = -1.0f;
    bool sawHold = false, sawDecay = false;
    for (float p : phases)
    {
        if (p < 0.0f)
        {
            // 4 is above every stage value, so after silence any later non-negative phase fails
            // the check below.
            last = 4.0f;
            continue;
        }
        EXPECT_LT (last, 4.0f) << "no stage after silence without a new note";
        EXPECT_GE (p, last);
        last = p;
        sawHold |= p >= 1.0f && p < 2.0f;
        sawDecay |= p >= 2.0f && p <= 3.0f;
    }
    EXPECT_TRUE (sawHold);
    EXPECT_TRUE (sawDecay);
    // By the end the envelope has gone silent, with phase -1 and level 0.
    EXPECT_EQ (phases.back(), -1.0f);
    EXPECT_EQ (rec.displayLevel.load(), 0.0f);
}
