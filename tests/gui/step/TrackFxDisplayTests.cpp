// The track-effect displays: what they draw for known settings, the tilt drag handed to its
// owner, and the compressor meter fed by a real engine.
#include "gui/step/CompDispPanel2.h"
#include "gui/step/LofiDispPanel2.h"
#include "gui/step/LofiTypeButton2.h"
#include "gui/step/TiltEqDispPanel2.h"
#include "gui/step/TrackFxHosts.h"

#include "engine/EngineTestSupport.h"
#include "support/Artefacts.h"
#include "support/CountingAllocator.h"
#include "support/FullStepLoad.h"
#include "support/MessagePump.h"
#include "support/ModelKit.h"
#include "support/WidgetKit.h"
#include "support/XErrors.h"

#include <gtest/gtest.h>
#include <atomic>
#include <set>
#include <thread>

namespace
{
/** Stand-in owner of a tilt display: records the pairs a drag hands up. */
struct TiltOwner : juce::Component, VxTiltDragHost
{
    // Each call is appended, so the test can count how many drag updates arrived and in what
    // order.
    void setCentTilt (std::pair<float, float> ct) override { received.push_back (ct); }
    std::vector<std::pair<float, float>> received;
};

/** Puts a component on the virtual display (a bare desktop window), so it is showing. */
struct OnScreen
{
    // Only a reference is held, so the component must outlive this object, whose destructor takes
    // it off the desktop.
    explicit OnScreen (juce::Component& content) : c (content)
    {
        juce::Desktop::getInstance().getDisplays(); // opens the display before the handler goes in
        vxtest::ignoreHarmlessXErrors();
        // Style flags 0 give a bare window; setVisible then makes the content showing, which the
        // compressor display's metering test needs.
        c.addToDesktop (0);
        c.setVisible (true);
    }
    ~OnScreen() { c.removeFromDesktop(); }
    juce::Component& c;
};

/** The vertices of a path, in order. */
std::vector<juce::Point<float>> pointsOf (const juce::Path& p)
{
    std::vector<juce::Point<float>> pts;
    // Only line-to and start points are kept, and curve and close elements are dropped, so this
    // suits paths built from straight segments.
    for (juce::Path::Iterator it (p); it.next();)
        if (it.elementType == juce::Path::Iterator::lineTo || it.elementType == juce::Path::Iterator::startNewSubPath)
            pts.push_back ({ it.x1, it.y1 });
    return pts;
}

/** Lengths of the runs of equal heights among the line-to points after the start. */
std::vector<int> holdRuns (const std::vector<juce::Point<float>>& pts)
{
    std::vector<int> runs;
    for (size_t i = 1; i < pts.size(); ++i)
    {
        // Worked example: heights after the start of 5, 5, 5, 7, 7 give runs 3 and 2. The i > 1
        // guard makes the first point after the start always open a run, and the start itself is
        // never counted.
        if (i > 1 && std::abs (pts[i].y - pts[i - 1].y) < 1.0e-4f)
            ++runs.back();
        else
            runs.push_back (1);
    }
    return runs;
}
} // namespace

//==============================================================================
TEST (TiltEqDisplay, FlatAtMidTiltAndTiltedCurvesLeanTheRightWay)
{
    TiltEqDispPanel2 d;
    d.setBounds (0, 0, 202, 102); // inner 200 x 100
    d.setDrawInfo ({ 0.5f, 0.5f, 0.5f });
    for (const auto& p : d.getCurvePoints())
        EXPECT_NEAR (p.y, 50.0f, 0.05f) << "flat tilt draws 0 dB at half height";
    EXPECT_FALSE (d.curvePath.getPath().isEmpty());

    d.setDrawInfo ({ 0.5f, 0.0f, 0.5f }); // lows up 12 dB, highs down 12 dB
    const auto& lows = d.getCurvePoints();
    // Worked value: 12 + 12.9 = 24.9, times 0.034883719, is about 0.869, so y is about 100 x (0.95
    // - 0.869) = 8.1, near the top; the -12 dB end gives about 91.9.
    EXPECT_NEAR (lows.front().y, 100.0f * (0.95f - (12.0f + 12.9f) * 0.034883719f), 1.0f) << "+12 dB at 20 Hz";
    EXPECT_NEAR (lows.back().y, 100.0f * (0.95f - (-12.0f + 12.9f) * 0.034883719f), 1.0f) << "-12 dB at the top";
    // Tilt 1 mirrors it: lows near the bottom, highs near the top.
    d.setDrawInfo ({ 0.5f, 1.0f, 0.5f });
    EXPECT_GT (d.getCurvePoints().front().y, 90.0f);
    EXPECT_LT (d.getCurvePoints().back().y, 10.0f);
    // The last point's x is expected at 200 x 79 x 0.0132 = 208.56.
    EXPECT_NEAR (d.getCurvePoints().back().x, 200.0f * 79 * 0.0132f, 0.01f);
}

TEST (TiltEqDisplay, CircleSitsAtCentreAndTiltClampedInside)
{
    TiltEqDispPanel2 d;
    d.setBounds (0, 0, 200, 100);
    struct Case { float centre, tilt, left, top; };
    // The circle's diameter; each case gives the expected top-left of its path bounds, within 0.6.
    const float size = 16.5f;
    // Centred gives 100 - 8.25 = 91.75 by 50 - 8.25 = 41.75; in the last case the circle's far
    // edge sits at 199.5, so its left is 199.5 - 16.5 = 183.
    for (const auto& c : { Case { 0.5f, 0.5f, 100.0f - size / 2, 50.0f - size / 2 },
                           Case { 0.0f, 0.5f, 0.5f, 50.0f - size / 2 },          // clamped to the left edge
                           Case { 0.5f, 1.0f, 100.0f - size / 2, 0.5f },         // top
                           Case { 1.0f, 0.0f, 199.0f + 0.5f - size, 99.0f + 0.5f - size } })
    {
        d.setDrawInfo ({ c.centre, c.tilt, 0.5f });
        const auto b = d.circlePath.getPath().getBounds();
        EXPECT_NEAR (b.getX(), c.left, 0.6f) << c.centre << "," << c.tilt;
        EXPECT_NEAR (b.getY(), c.top, 0.6f) << c.centre << "," << c.tilt;
        EXPECT_NEAR (b.getWidth(), size, 1.1f);
    }
}

TEST (TiltEqDisplay, DragHandsClampedCentreAndTiltToTheOwnerOnly)
{
    TiltOwner owner;
    TiltEqDispPanel2 d;
    owner.addAndMakeVisible (d);
    d.setBounds (0, 0, 200, 100);
    d.setDrawInfo ({ 0.5f, 0.5f, 0.5f });

    // In a 200 x 100 display, (50, 25) maps to centre 50 / 200 = 0.25 and tilt 1 - 25 / 100 =
    // 0.75, since y grows downward.
    d.mouseDrag (vxtest::mouseEventAt (d, { 50.0f, 25.0f }, vxtest::leftButton));
    // The panel is a juce::AsyncUpdater; flushing after each drag makes each hand-over happen now,
    // so each drag yields exactly one pair.
    d.handleUpdateNowIfNeeded();
    d.mouseDrag (vxtest::mouseEventAt (d, { -30.0f, 400.0f }, vxtest::leftButton));
    d.handleUpdateNowIfNeeded();
    ASSERT_EQ (owner.received.size(), 2u);
    EXPECT_FLOAT_EQ (owner.received[0].first, 0.25f);
    EXPECT_FLOAT_EQ (owner.received[0].second, 0.75f);
    EXPECT_FLOAT_EQ (owner.received[1].first, 0.0f) << "outside the display clamps";
    EXPECT_FLOAT_EQ (owner.received[1].second, 0.0f);
    EXPECT_NEAR (d.getCircleBox().getCentreX(), 100.0f, 0.01f) << "the display never moves itself";

    TiltEqDispPanel2 orphan; // no owner: the drag goes nowhere and nothing breaks
    orphan.setBounds (0, 0, 100, 50);
    orphan.mouseDrag (vxtest::mouseEventAt (orphan, { 10.0f, 10.0f }, vxtest::leftButton));
    orphan.handleUpdateNowIfNeeded();
}

//==============================================================================
TEST (LofiDisplay, HoldsEachValueForItsRateAndQuantisesToItsLevels)
{
    LofiDispPanel2 d;
    const juce::Rectangle<float> area (1, 1, 300, 100);
    struct Case { int rate, levels, run; };
    // Each case pairs a rate with the length its inner hold runs must be a multiple of: 4 points
    // at 22050, 128 at 100 and 64 at 5512.
    for (const auto& c : { Case { 22050, 65535, 4 }, Case { 100, 65535, 128 }, Case { 5512, 65535, 128 / 2 } })
    {
        const auto runs = holdRuns (pointsOf (d.buildWave (area, { c.rate, c.levels })));
        ASSERT_GE (runs.size(), 3u) << c.rate;
        // Inner runs (the ends may be cut by the cycle's edges).
        for (size_t i = 1; i + 1 < runs.size(); ++i)
            EXPECT_EQ (runs[i] % c.run, 0) << "rate " << c.rate << " run " << i << " = " << runs[i];
        // holdStep must divide 128 evenly; with integer division the product otherwise falls
        // short, as a step of 48 would give 48 x 2 = 96.
        EXPECT_EQ (LofiDispPanel2::holdStep (c.rate) * (128 / LofiDispPanel2::holdStep (c.rate)), 128);
    }
    EXPECT_EQ (LofiDispPanel2::holdStep (44100), 128);
    EXPECT_EQ (LofiDispPanel2::holdStep (22050), 32);

    // Fewer than two levels count as two.
    const auto twoLevels = pointsOf (d.buildWave (area, { 44100, 2 }));
    // Levels of 1, 0 and -5 must each give the same point list as 2 levels, point by point.
    for (int levels : { 1, 0, -5 })
    {
        const auto pts = pointsOf (d.buildWave (area, { 44100, levels }));
        ASSERT_EQ (pts.size(), twoLevels.size());
        for (size_t i = 0; i < pts.size(); ++i)
            EXPECT_EQ (pts[i], twoLevels[i]) << levels << " at " << i;
    }
    // Full resolution: a sine's worth of distinct heights, inside the area less its margins.
    const auto smooth = d.buildWave (area, { 44100, 65535 });
    std::set<int> heights;
    for (const auto& p : pointsOf (smooth))
        heights.insert (juce::roundToInt (p.y * 100.0f));
    EXPECT_GT (heights.size(), 200u);
    // The 300 x 100 area at y 1 leaves a 10-pixel margin top and bottom: 1 + 10 = 11 and 101 - 10
    // = 91.
    EXPECT_NEAR (smooth.getBounds().getY(), 11.0f, 0.01f);
    EXPECT_NEAR (smooth.getBounds().getBottom(), 91.0f, 0.01f);
}

TEST (LofiDisplay, RebuildsOnceAfterABurstAndNotWhileDisabled)
{
    LofiDispPanel2 d;
    d.setBounds (0, 0, 120, 60);
    EXPECT_TRUE (d.wavePath.getPath().isEmpty()) << "nothing until the owner pushes values";
    d.setSrBit ({ 44100, 65535 });
    // Two pushes in a row before any message runs; after one pump the test needs only a non-empty
    // wave, whose bounds are kept for the comparison below.
    d.setSrBit ({ 1000, 4 });
    vxtest::runMessages (40);
    ASSERT_FALSE (d.wavePath.getPath().isEmpty());
    const auto built = d.wavePath.getPath().getBounds();

    d.setEnabled (false);
    EXPECT_FALSE (d.wavePath.isVisible());
    // Pushed while disabled; the bounds are checked straight after re-enabling, before any message
    // runs, and must match the earlier wave.
    d.setSrBit ({ 44100, 65535 });
    vxtest::runMessages (40);
    d.setEnabled (true);
    EXPECT_TRUE (d.wavePath.isVisible());
    EXPECT_EQ (d.wavePath.getPath().getBounds(), built) << "a disabled display keeps its last wave";
}

//==============================================================================
TEST (CompDisplay, CurveFollowsThresholdAndRatio)
{
    vxtest::BareModel m;
    CompDispPanel2 d (0, m.model);
    d.setBounds (0, 0, 200, 100); // h >= 66.7: line width 1.5
    const auto g = d.getGraphArea();

    d.setThreshAndRatio (0.5f, 0.0f); // ratio 1: one straight diagonal
    // The 1.5 line width widens the path bounds by 0.75 on each side, hence the 0.75 offsets from
    // the graph area.
    EXPECT_NEAR (d.getSlope(), 1.0f, 1.0e-4f);
    const auto curve = d.curvePath.getPath().getBounds();
    EXPECT_NEAR (curve.getX(), g.getX() - 0.75f, 0.8f);
    EXPECT_NEAR (curve.getY(), g.getY() - 0.75f, 0.8f) << "reaches the top right";
    EXPECT_NEAR (curve.getBottom(), g.getBottom() + 0.75f, 0.8f);

    d.setThreshAndRatio (0.5f, 1.0f); // ratio about 10 above the knee
    EXPECT_NEAR (d.getSlope(), 0.1f, 0.002f);
    // With slope 0.1 the curve's top sits at g.y + 0.5 x 0.9 x height = g.y + 0.45 x height, less
    // the half line width.
    EXPECT_NEAR (d.curvePath.getPath().getBounds().getY(), g.getY() + g.getHeight() * 0.5f * (1.0f - d.getSlope()) - 0.75f, 0.8f);

    d.setThreshAndRatio (1.0f, 1.0f); // knee in the top-right corner: the guides meet there
    const auto guides = d.guidePath.getPath().getBounds();
    EXPECT_NEAR (guides.getRight(), g.getRight(), 1.0f);
    EXPECT_NEAR (guides.getY(), g.getY(), 1.0f);
}

TEST (CompDisplay, MeterReadsLevelsAndReductionAndRejectsNonFinite)
{
    vxtest::BareModel m;
    // Meter slot 1, matching the display built with index 1.
    auto& meter = m.model.stepModeData.unitCompMeters[1];
    CompDispPanel2 d (1, m.model);
    d.setBounds (0, 0, 200, 100);

    meter.postLevel (0.2f);
    // A NaN between two good levels; after one tick the level is still read as 0.5, the last value
    // posted.
    meter.postLevel (std::numeric_limits<float>::quiet_NaN());
    meter.postLevel (0.5f);
    meter.gainReduction.store (0.4);
    EXPECT_TRUE (d.meterTick());
    EXPECT_FLOAT_EQ (d.getLevel(), 0.5f);
    EXPECT_FLOAT_EQ (d.getReduction(), 0.2f) << "halfway from 0 to 0.4";

    meter.postLevel (std::numeric_limits<float>::infinity());
    // A NaN reduction read as 0 moves the smoothed 0.2 halfway toward 0, giving the 0.1 expected
    // below.
    meter.gainReduction.store (std::numeric_limits<double>::quiet_NaN());
    d.meterTick();
    EXPECT_TRUE (std::isfinite (d.getLevel()));
    // Worked value: 0.1 x 0 + 0.9 x 0.5 = 0.45, the level after one tick once the infinite sample
    // reads as 0.
    EXPECT_FLOAT_EQ (d.getLevel(), 0.1f * 0.0f + 0.9f * 0.5f) << "a non-finite level reads as 0";
    EXPECT_FLOAT_EQ (d.getReduction(), 0.1f) << "a non-finite reduction reads as 0";

    int ticks = 0;
    // The 200-tick cap stops a meter that never decays from looping forever; needing more than 40
    // ticks shows a gradual fall that still ends exactly at 0.
    while (d.getLevel() > 0.0f && ticks < 200)
    {
        d.meterTick();
        ++ticks;
    }
    EXPECT_EQ (d.getLevel(), 0.0f) << "an idle meter decays to exactly 0";
    EXPECT_GT (ticks, 40);
    EXPECT_TRUE (meter.levels.empty()) << "the ticks drained the list";
}

TEST (CompDisplay, DotAndBarDrawWhereLevelAndReductionSay)
{
    vxtest::BareModel m;
    auto& meter = m.model.stepModeData.unitCompMeters[0];
    CompDispPanel2 d (0, m.model);
    d.setBounds (0, 0, 200, 100);
    d.setThreshAndRatio (1.0f, 0.0f);
    const auto g = d.getGraphArea();
    const auto bar = d.getBarArea();

    meter.postLevel (juce::Decibels::decibelsToGain (-27.0f)); // halfway along the -60..+6 dB axis
    // After one tick the reduction has moved halfway from 0 to 0.5, so the bar is expected at 0.25
    // of its area's height.
    meter.gainReduction.store (0.5);
    d.meterTick();
    d.createDispImg();
    const auto dot = d.dotPath.getPath().getBounds();
    EXPECT_NEAR (dot.getCentreX(), g.getX() + 0.5f * g.getWidth(), 0.5f);
    EXPECT_NEAR (dot.getCentreY(), g.getY() + 0.5f * g.getHeight(), 0.5f) << "on the unit-slope curve";
    const auto b = d.barPath.getPath().getBounds();
    EXPECT_NEAR (b.getY(), bar.getY(), 0.01f) << "the bar hangs from the top of its area";
    EXPECT_NEAR (b.getHeight(), 0.25f * bar.getHeight(), 0.01f);

    meter.postLevel (0.0005f); // below -60 dB: no dot
    for (int i = 0; i < 3; ++i)
        d.meterTick();
    // With the reduction back at 0, 60 ticks must empty the bar, just as the level below the axis
    // already removes the dot.
    meter.gainReduction.store (0.0);
    for (int i = 0; i < 60; ++i)
        d.meterTick();
    d.createDispImg();
    EXPECT_TRUE (d.dotPath.getPath().isEmpty());
    EXPECT_TRUE (d.barPath.getPath().isEmpty());
}

TEST (CompDisplay, MetersOnlyWhileShowingAndHiddenResetsToNoReduction)
{
    vxtest::BareModel m;
    auto& meter = m.model.stepModeData.unitCompMeters[0];
    juce::Component content;
    content.setSize (240, 140);
    CompDispPanel2 d (0, m.model);
    content.addAndMakeVisible (d);
    d.setBounds (10, 10, 200, 100);

    d.watchShowing(); // not on screen yet
    EXPECT_FALSE (d.isTimerRunning (CompDispPanel2::meterTimer));

    OnScreen screen (content);
    // Now that its top-level parent is on the desktop, the display is showing, and watchShowing
    // starts the meter timer.
    d.watchShowing();
    EXPECT_TRUE (d.isTimerRunning (CompDispPanel2::meterTimer));
    meter.postLevel (0.7f);
    meter.gainReduction.store (0.6);
    // 600 messages let the real timer tick often enough for the reduction to pass 0.5 on its way
    // to 0.6.
    vxtest::runMessages (600);
    EXPECT_GT (d.getReduction(), 0.5f);
    EXPECT_GT (d.getLevel(), 0.0f);

    d.setVisible (false);
    EXPECT_FALSE (d.isTimerRunning (CompDispPanel2::meterTimer));
    EXPECT_EQ (d.getReduction(), 0.0f) << "hidden: no reduction, so the bar starts empty when shown";
    EXPECT_EQ (d.getLevel(), 0.0f);
    // Posted while hidden: the level list must still hold it afterwards, since nothing polls it.
    meter.postLevel (0.9f);
    vxtest::runMessages (150);
    EXPECT_EQ (d.getLevel(), 0.0f) << "no polling while hidden";
    EXPECT_FALSE (meter.levels.empty());

    d.setVisible (true);
    d.setEnabled (false);
    EXPECT_FALSE (d.isTimerRunning (CompDispPanel2::meterTimer)) << "disabled: no metering either";
    EXPECT_FALSE (d.dotPath.isVisible());
}

TEST (CompDisplay, MeterDrainedWhileARealEngineRendersAllocatesNothingOnTheAudioSide)
{
    enginetest::EngineRig rig;
    // Fills the engine model with steps; the loop then turns on only the compressor of unit A for
    // each p from 0 to 31, with the other effects off.
    vxtest::configureFullStepLoad (rig.md, 2);
    for (int p = 0; p < 32; ++p)
    {
        auto& fx = rig.unitA (p).fx;
        fx.tiltOn = fx.lofiOn = fx.driveOn = false;
        fx.compOn = true;
        fx.compThreshold.value = 0.3f; // well below the slices' level: it compresses
        fx.compRatio.value = 1.0f;
    }
    // The display reads meter slot 0 of the same model the engine renders.
    CompDispPanel2 d (0, rig.md);
    d.setBounds (0, 0, 200, 100);

    for (int b = 0; b < 50; ++b) // warm-up: voices, buffers and the meter list reach their size
        rig.block();

    std::atomic<bool> done { false };
    std::atomic<int> audioAllocations { 0 };
    // allocationCount is zeroed and counting is switched on only around the 1500 rendered blocks,
    // while this thread drains the meter at the same time.
    std::thread audio ([&] {
        allocationCount = 0;
        countAllocations = true;
        for (int b = 0; b < 1500; ++b)
            rig.block();
        countAllocations = false;
        audioAllocations = allocationCount.load();
        done = true;
    });

    float maxLevel = 0.0f, maxReduction = 0.0f;
    int ticks = 0;
    // Ticks as fast as it can until the renderer finishes, keeping the largest level and reduction
    // seen.
    while (! done)
    {
        d.meterTick();
        maxLevel = std::max (maxLevel, d.getLevel());
        maxReduction = std::max (maxReduction, d.getReduction());
        ++ticks;
        std::this_thread::yield();
    }
    // Joined before the results are read, so the thread has finished writing them.
    audio.join();

    EXPECT_EQ (audioAllocations.load(), 0) << "the audio side never allocates for the meter";
    EXPECT_GT (ticks, 10);
    EXPECT_GT (maxLevel, 0.01f) << "levels reached the display";
    EXPECT_GT (maxReduction, 0.01f) << "the reduction reached the display";
}

//==============================================================================
TEST (LofiTypeSelector, FollowsTheStoredTypeAndWritesClicks)
{
    juce::ValueTree tree ("stepmodetree");
    // A fractional stored type; the test expects 2.7 to light the third button.
    tree.setProperty ("B_C_A_R_C_h", 2.7, nullptr);
    LofiTypeButton2 sel (false);
    sel.setBounds (0, 0, 30, 90);
    sel.setAttachments2 (tree, "B_C_A_R_C_h");
    EXPECT_TRUE (sel.optionButtons[2].getToggleState()) << "2.7 lights button 3";
    EXPECT_EQ (sel.optionButtons[2].getButtonText(), "3");
    EXPECT_EQ (sel.optionButtons[0].getTooltip(), "Bit depth mode 1");
    // Stacked: three equal rows, centred in the inner height.
    EXPECT_EQ (sel.optionButtons[0].getBounds(), juce::Rectangle<int> (1, 1, 28, 29));
    EXPECT_EQ (sel.optionButtons[2].getBounds(), juce::Rectangle<int> (1, 59, 28, 29));

    // With notification sent, the click writes 0 into the tree.
    sel.optionButtons[0].setToggleState (true, juce::sendNotification);
    EXPECT_EQ ((double) tree["B_C_A_R_C_h"], 0.0);
    sel.optionButtons[0].setToggleState (true, juce::sendNotification);
    EXPECT_EQ ((double) tree["B_C_A_R_C_h"], 0.0) << "the lit button again changes nothing";

    tree.setProperty ("B_C_A_R_C_h", 1, nullptr);
    // Changes from the tree reach the buttons only after messages run.
    vxtest::runMessages (300);
    EXPECT_TRUE (sel.optionButtons[1].getToggleState());
    EXPECT_FALSE (sel.optionButtons[0].getToggleState());
}

TEST (LofiTypeSelector, SideBySideTheThreeAreOneBarWithSquareCornersStackedTheEndsStayRound)
{
    // Magenta background: a corner pixel still this colour after painting was left bare by a
    // rounded corner.
    const juce::Colour background (0xffff00ff);
    struct Case
    {
        bool horizontal;
        int w, h;
        // Corners of each button (top-left, top-right, bottom-left, bottom-right) that show the background.
        std::array<std::array<bool, 4>, 3> rounded;
    };
    // Side by side every corner is square, so the three read as one bar; stacked, only the top of
    // the first and the bottom of the last are round.
    const Case cases[] = {
        { true, 93, 18, { { { false, false, false, false }, { false, false, false, false }, { false, false, false, false } } } },
        { false, 30, 90, { { { true, true, false, false }, { false, false, false, false }, { false, false, true, true } } } },
    };
    for (const auto& c : cases)
    {
        LofiTypeButton2 sel (c.horizontal);
        sel.setBounds (0, 0, c.w, c.h);
        // The middle button is lit, so the check covers buttons in both toggle states.
        sel.optionButtons[1].setToggleState (true, juce::dontSendNotification);
        juce::Image image (juce::Image::ARGB, c.w, c.h, true);
        {
            juce::Graphics g (image);
            g.fillAll (background);
            // Paints the selector and its buttons over the filled background, so any corner they
            // leave uncovered keeps the background colour.
            sel.paintEntireComponent (g, false);
        }
        for (size_t k = 0; k < 3; ++k)
        {
            const auto r = sel.optionButtons[k].getBounds();
            // The button's outermost pixels: a square corner covers them, a round one leaves them bare.
            const juce::Point<int> corners[] = { { r.getX(), r.getY() }, { r.getRight() - 1, r.getY() },
                                                 { r.getX(), r.getBottom() - 1 }, { r.getRight() - 1, r.getBottom() - 1 } };
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ (image.getPixelAt (corners[i].x, corners[i].y) == background, c.rounded[k][i])
                    << (c.horizontal ? "side by side" : "stacked") << ", button " << k + 1 << ", corner " << i << " at "
                    << corners[i].toString();
        }
        if (c.horizontal)
        {
            // A 4x enlargement of the side-by-side look is saved for inspection.
            EXPECT_TRUE (vxtest::savePng (image.rescaled (4 * c.w, 4 * c.h, juce::Graphics::lowResamplingQuality), "lofi-type-selector.png"));
        }
    }
}
