/*
 * Tests three effect displays of the grid sampler: the tilt EQ curve, the compressor transfer
 * curve with its level meter, and the lofi hold-and-quantise wave. TiltEqDispPanel and
 * LofiDispPanel are driven with plain values. CompDispPanel reads a per-track compMeter in the
 * model: meterTick drains posted levels into smoothed level and reduction values, and
 * createDispImg draws them. Two tests post levels from a second thread while the message thread
 * drains, one through a running track compressor and one counting allocations. ShownWindow puts a
 * display on the desktop so its timers, which depend on showing, can start.
 */
#include "gui/grid/CompDispPanel.h"
#include "gui/grid/LofiDispPanel.h"
#include "gui/grid/TiltEqDispPanel.h"

#include "engine/GridTestSupport.h"
#include "support/CountingAllocator.h"
#include "support/MessagePump.h"
#include "support/ModelKit.h"
#include "support/WidgetKit.h"
#include "support/XErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <set>
#include <thread>

namespace
{
// Keeps only the point of each start or line element in order; curves and closes add nothing, so
// the count equals the number of line vertices.
std::vector<juce::Point<float>> pathPoints (const juce::Path& p)
{
    std::vector<juce::Point<float>> pts;
    for (juce::Path::Iterator it (p); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            pts.push_back ({ it.x1, it.y1 });
    return pts;
}

/** Puts a component on the desktop so that it counts as showing. */
struct ShownWindow : juce::Component
{
    explicit ShownWindow (juce::Component& child, int w, int h)
    {
        setBounds (0, 0, w, h);
        addAndMakeVisible (child);
        child.setBounds (0, 0, w, h);
        // addToDesktop and setVisible make the child count as showing; the destructor takes the
        // window back off the desktop.
        addToDesktop (0);
        setVisible (true);
    }
    ~ShownWindow() override { removeFromDesktop(); }
};
} // namespace

//==============================================================================
TEST (GridTiltDisplay, ShelvesFollowCentreTiltAndQuality)
{
    TiltEqDispPanel d;
    d.setSize (202, 102); // a drawing area of 200 x 100
    struct Case
    {
        float centre, tilt, q;
        float hz, shelfQ;
        float lowDb, highDb; // response at the first and last frequency
    };
    // Centre and q move together across the cases: the shelf runs from 50 Hz to 12000 Hz with
    // 774.6 Hz at 0.5, the geometric mean of the two (the square root of 50 x 12000), and the
    // shelf Q goes 0.38, 0.64, 0.90; tilt 0.5 is flat, tilt 0 gives +12 dB low and -12 dB high,
    // and tilt 1 the reverse.
    const Case cases[] = {
        { 0.5f, 0.5f, 0.5f, 774.6f, 0.64f, 0.0f, 0.0f },   { 0.5f, 0.0f, 0.5f, 774.6f, 0.64f, 12.0f, -12.0f },
        { 0.5f, 1.0f, 0.5f, 774.6f, 0.64f, -12.0f, 12.0f }, { 0.0f, 0.5f, 0.0f, 50.0f, 0.38f, 0.0f, 0.0f },
        { 1.0f, 0.5f, 1.0f, 12000.0f, 0.90f, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.centre) + " " + juce::String (c.tilt));
        d.setDrawInfo ({ c.centre, c.tilt, c.q });
        // The tolerance grows with frequency, as 0.05 plus a ten-thousandth of it, so about 1.25
        // Hz at 12000.
        EXPECT_NEAR (d.getShelfFrequency(), c.hz, 0.05f + 1.0e-4f * c.hz);
        EXPECT_NEAR (d.getShelfQ(), c.shelfQ, 1.0e-5f);
        const auto& m = d.getMagnitudes();
        // The magnitudes are linear gains, and 20 log10 turns the first and last into decibels.
        EXPECT_NEAR (20.0 * std::log10 (m.front()), c.lowDb, 0.6);
        EXPECT_NEAR (20.0 * std::log10 (m.back()), c.highDb, 1.5);
    }
}

TEST (GridTiltDisplay, AFlatSettingDrawsTheZeroDecibelLineAcrossTheDisplay)
{
    TiltEqDispPanel d;
    d.setSize (202, 102);
    d.setDrawInfo ({ 0.5f, 0.5f, 0.5f });
    const auto b = d.curvePath.getPath().getBounds();
    EXPECT_NEAR (b.getCentreY(), 50.0f, 0.05f) << "0 dB lies at half the drawing height";
    EXPECT_NEAR (b.getHeight(), 1.2f, 0.05f) << "one flat line of the curve's width";
    EXPECT_NEAR (b.getX(), 0.0f, 0.01f);
    EXPECT_GT (b.getRight(), 200.0f) << "the tail runs past the right edge";

    // Tilt 0: falling from left to right; tilt 1: the mirror image.
    d.setDrawInfo ({ 0.5f, 0.0f, 0.5f });
    const auto falling = d.curvePath.getPath().getBounds();
    d.setDrawInfo ({ 0.5f, 1.0f, 0.5f });
    const auto rising = d.curvePath.getPath().getBounds();
    EXPECT_NEAR (falling.getY(), 100.0f * (0.95f - 0.0348837189f * 24.9f) - 0.6f, 1.0f) << "+12 dB at the left";
    EXPECT_NEAR (falling.getY(), rising.getY(), 0.5f);
    EXPECT_NEAR (falling.getBottom(), rising.getBottom(), 0.5f);
}

TEST (GridTiltDisplay, CircleMarksCentreAndTiltAndFillsWhileHovered)
{
    TiltEqDispPanel d;
    d.setSize (200, 100);
    d.setDrawInfo ({ 0.25f, 0.75f, 0.5f });
    // The expected centre (50, 25) is a quarter across and a quarter down the 200 x 100 display,
    // matching centre 0.25 and tilt 0.75.
    const auto box = d.getCircleBox();
    EXPECT_NEAR (box.getWidth(), 16.5f, 1.0e-4f);
    EXPECT_NEAR (box.getCentreX(), 50.0f, 1.0e-3f);
    EXPECT_NEAR (box.getCentreY(), 25.0f, 1.0e-3f);

    const auto outlineArea = d.circlePath.getPath().getBounds();
    EXPECT_FALSE (d.circlePath.getPath().contains (50.0f, 25.0f)) << "only the outline while not hovered";
    // Hovering over the centre rebuilds the circle filled; leaving returns it to the outline with
    // the same outer width.
    d.mouseMove (vxtest::mouseEventAt (d, { 50.0f, 25.0f }));
    EXPECT_TRUE (d.isHovering());
    EXPECT_TRUE (d.circlePath.getPath().contains (50.0f, 25.0f));
    d.mouseExit (vxtest::mouseEventAt (d, { 150.0f, 90.0f }));
    EXPECT_FALSE (d.circlePath.getPath().contains (50.0f, 25.0f));
    EXPECT_NEAR (d.circlePath.getPath().getBounds().getWidth(), outlineArea.getWidth(), 1.0e-3f);

    // A circle past the edge is drawn inside the graph.
    d.setDrawInfo ({ 1.0f, 0.0f, 0.5f });
    const auto edge = d.circlePath.getPath().getBounds();
    EXPECT_LE (edge.getRight(), 200.6f) << "inside, but for half the outline's width";
    EXPECT_LE (edge.getBottom(), 100.6f);
}

TEST (GridTiltDisplay, DisablingHidesCurveAndCircleButNotTheGrid)
{
    TiltEqDispPanel d;
    d.setSize (200, 100);
    d.setDrawInfo ({ 0.5f, 0.3f, 0.5f });
    // Disabling hides the curve and the circle but keeps both grid paths drawn.
    d.setEnabled (false);
    EXPECT_FALSE (d.curvePath.isVisible());
    EXPECT_FALSE (d.circlePath.isVisible());
    EXPECT_TRUE (d.fineGridPath.isVisible());
    EXPECT_TRUE (d.mainGridPath.isVisible());
    EXPECT_FALSE (d.mainGridPath.getPath().isEmpty());
    d.setEnabled (true);
    EXPECT_TRUE (d.curvePath.isVisible());
}

//==============================================================================
TEST (GridCompDisplay, GeometryFollowsTheDisplaySize)
{
    vxtest::BareModel m;
    CompDispPanel d (m.model, 0);
    d.setSize (92, 61);
    const auto area = d.getCurveArea();
    // The curve area keeps a 4.27 margin on the left, top and bottom (4.27 + 52.46 + 4.27 = 61),
    // and the bar sits to its right.
    EXPECT_NEAR (area.getX(), 4.27f, 1.0e-3f);
    EXPECT_NEAR (area.getY(), 4.27f, 1.0e-3f);
    EXPECT_NEAR (area.getWidth(), 75.114f, 1.0e-3f);
    EXPECT_NEAR (area.getHeight(), 52.46f, 1.0e-3f);
    EXPECT_NEAR (d.getDotSize(), 8.346f, 1.0e-3f);
    const auto bar = d.getBarArea();
    EXPECT_NEAR (bar.getX(), 82.288f, 1.0e-3f);
    EXPECT_NEAR (bar.getWidth(), 5.808f, 1.0e-3f);
    EXPECT_NEAR (bar.getY(), 10.5652f, 1.0e-3f);
    EXPECT_NEAR (bar.getHeight(), 46.1648f, 1.0e-3f);

    // Line width stays 1 up to height 61, then reads 1.5 at 100 and 4 at 300.
    const std::pair<int, float> widths[] = { { 60, 1.0f }, { 61, 1.0f }, { 100, 1.5f }, { 300, 4.0f } };
    for (auto [h, lw] : widths)
    {
        d.setSize (92, h);
        EXPECT_FLOAT_EQ (d.getLineWidth(), lw) << h;
    }
}

TEST (GridCompDisplay, TransferCurveFollowsThresholdAndRatio)
{
    vxtest::BareModel m;
    CompDispPanel d (m.model, 0);
    d.setSize (92, 61);
    const auto a = d.getCurveArea();

    // Ratio 0 gives slope 1 whatever the threshold, so the curve is a single diagonal from corner
    // to corner.
    d.setThreshAndRatio (0.3f, 0.0f);
    EXPECT_FLOAT_EQ (d.getSlope(), 1.0f);
    auto b = d.curvePath.getPath().getBounds();
    EXPECT_NEAR (b.getX(), a.getX(), 1.0f);
    EXPECT_NEAR (b.getBottom(), a.getBottom(), 1.0f);
    EXPECT_NEAR (b.getY(), a.getY(), 1.0f) << "one diagonal to the top-right corner";

    d.setThreshAndRatio (0.5f, 1.0f);
    EXPECT_NEAR (d.getSlope(), 0.10009f, 2.0e-5f);
    b = d.curvePath.getPath().getBounds();
    // With threshold 0.5 and slope 0.10009 the right end sits 0.5 x (1 - 0.10009) x 52.46, about
    // 23.6, below the top.
    EXPECT_NEAR (b.getY(), a.getY() + 0.5f * (1.0f - 0.10009f) * a.getHeight(), 0.8f) << "the right end";

    d.setThreshAndRatio (1.0f, 0.5f);
    const auto g = d.guidePath.getPath().getBounds();
    EXPECT_GT (g.getBottom(), a.getBottom() - 2.0f * 0.05f * a.getHeight()) << "the vertical guide runs down the height";
    EXPECT_NEAR (g.getY(), a.getY() - 0.25f, 0.3f) << "the horizontal guide on the top edge";
    EXPECT_NEAR (g.getRight(), a.getRight(), 1.0f) << "the vertical guide on the right edge";
    // Threshold 1 puts the guides on the top and right edges; a point 0.075 x the area's height
    // along the top edge falls in a gap.
    EXPECT_FALSE (d.guidePath.getPath().contains (a.getX() + 0.05f * a.getHeight() * 1.5f, a.getY())) << "dashed";
}

TEST (GridCompDisplay, MeterTicksFollowLevelAndReduction)
{
    vxtest::BareModel m;
    CompDispPanel d (m.model, 3);
    auto& meter = m.model.gridSamplers[3].fx.compMeter;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    struct Tick
    {
        std::vector<float> levels;
        double reduction;
        float level, shownReduction;
    };
    const Tick ticks[] = {
        { { 0.2f, 0.5f, 0.1f }, 1.0, 0.5f, 0.5f },
        { {}, 1.0, 0.425f, 0.75f },                            // no values: x 0.85
        { { 0.025f }, 0.0, 0.025f * 0.1f + 0.425f * 0.9f, 0.375f }, // falling: a tenth of the way
        { { nan, inf, -inf }, nan, 0.385f * 0.9f, 0.1875f }, // non-finite values read as 0
        { { 2.0e-5f }, inf, 0.3465f * 0.9f + 2.0e-6f, 0.09375f },
    };
    for (size_t i = 0; i < std::size (ticks); ++i)
    {
        SCOPED_TRACE ((int) i);
        for (float v : ticks[i].levels)
            meter.postLevel (v);
        meter.gainReduction = ticks[i].reduction;
        d.meterTick();
        EXPECT_NEAR (d.getLevel(), ticks[i].level, 1.0e-4f);
        EXPECT_NEAR (d.getReduction(), ticks[i].shownReduction, 1.0e-6f);
        EXPECT_TRUE (meter.levels.empty()) << "the list is drained";
    }

    // Below 5e-5 a level reads as 0.
    CompDispPanel quiet (m.model, 4);
    m.model.gridSamplers[4].fx.compMeter.postLevel (4.0e-5f);
    quiet.meterTick();
    EXPECT_EQ (quiet.getLevel(), 0.0f);
}

TEST (GridCompDisplay, DotRidesTheCurveAndTheBarShowsTheReduction)
{
    vxtest::BareModel m;
    CompDispPanel d (m.model, 0);
    d.setSize (92, 61);
    d.setThreshAndRatio (1.0f, 0.0f);
    auto& meter = m.model.gridSamplers[0].fx.compMeter;
    const auto a = d.getCurveArea();

    meter.postLevel (1.0f);
    meter.gainReduction = 0.5;
    d.meterTick();
    d.createDispImg();
    const auto dot = d.dotPath.getPath().getBounds();
    // Level 1 at threshold 1 and ratio 0 puts the dot on the diagonal at 60/66 of the way across
    // and up, the 0 dB point.
    EXPECT_NEAR (dot.getCentreX(), a.getX() + 60.0f / 66.0f * a.getWidth(), 0.01f) << "0 dB";
    EXPECT_NEAR (dot.getCentreY(), a.getY() + (1.0f - 60.0f / 66.0f) * a.getHeight(), 0.01f);
    const auto bar = d.barPath.getPath().getBounds();
    EXPECT_NEAR (bar.getY(), d.getBarArea().getY(), 1.0e-3f);
    // The bar hangs from the top of its area, and a reduction of 0.5 shows as 0.25 after one
    // halfway step from 0.
    EXPECT_NEAR (bar.getHeight(), 0.25f * d.getBarArea().getHeight(), 1.0e-3f) << "half of (0.5 + 0)";

    // Too quiet: no dot; disabled: nothing is redrawn and the live parts are hidden.
    CompDispPanel silent (m.model, 1);
    silent.setSize (92, 61);
    silent.createDispImg();
    EXPECT_TRUE (silent.dotPath.getPath().isEmpty());
    EXPECT_TRUE (silent.barPath.getPath().isEmpty());
    d.setEnabled (false);
    meter.gainReduction = 0.0;
    for (int i = 0; i < 10; ++i)
        d.meterTick();
    d.createDispImg();
    // While disabled, ten ticks toward 0 and a redraw still leave the bar at 0.25.
    EXPECT_NEAR (d.barPath.getPath().getBounds().getHeight(), 0.25f * d.getBarArea().getHeight(), 1.0e-3f);
    for (auto* p : { &d.curvePath, &d.guidePath, &d.dotPath, &d.barPath })
        EXPECT_FALSE (p->isVisible());
    EXPECT_TRUE (d.gridPath.isVisible());
}

TEST (GridCompDisplay, MeterRunsOnlyWhileShowingAndForgetsItsValuesWhenHidden)
{
    vxtest::ignoreHarmlessXErrors();
    vxtest::BareModel m;
    auto display = std::make_unique<CompDispPanel> (m.model, 0);
    EXPECT_FALSE (display->isTimerRunning (CompDispPanel::meterTimer)) << "built off screen: no polling";

    auto window = std::make_unique<ShownWindow> (*display, 92, 61);
    // Timers start only once watchShowing is called with the display on the desktop.
    display->watchShowing();
    EXPECT_TRUE (display->isTimerRunning (CompDispPanel::meterTimer));
    EXPECT_TRUE (display->isTimerRunning (CompDispPanel::redrawTimer));
    m.model.gridSamplers[0].fx.compMeter.postLevel (0.8f);
    m.model.gridSamplers[0].fx.compMeter.gainReduction = 0.6;
    display->meterTick();
    ASSERT_GT (display->getReduction(), 0.0f);

    // Hiding stops the meter timer and clears level and reduction, and a visible but disabled
    // display keeps the timer stopped.
    display->setVisible (false);
    EXPECT_FALSE (display->isTimerRunning (CompDispPanel::meterTimer));
    EXPECT_EQ (display->getLevel(), 0.0f);
    EXPECT_EQ (display->getReduction(), 0.0f) << "the bar starts empty when it shows again";
    display->setVisible (true);
    display->setEnabled (false);
    EXPECT_FALSE (display->isTimerRunning (CompDispPanel::meterTimer));
    window.reset();
}

// The grid compressor runs on another thread, as the audio side would, while the display
// drains its meter on the message thread.
TEST (GridCompDisplay, DrainsTheMeterWhileTheTrackCompressorRuns)
{
    vxtest::ignoreHarmlessXErrors();
    gridtest::VoiceRig rig;
    // The track 0 compressor is switched on with threshold, ratio and attack set to the ends of
    // their ranges.
    rig.assign (0, 2, 0.0f, 1.0f);
    rig.flatVoice (0);
    auto& fx = rig.track (0).fx;
    fx.compOn = true;
    fx.compThreshold.value = 0.0f;
    fx.compRatio.value = 1.0f;
    fx.compAttack.value = 0.0f;

    CompDispPanel display (rig.md, 0);
    ShownWindow window (display, 92, 61);
    display.watchShowing();

    std::atomic<bool> stop { false };
    // Plays track 0 in calls of 4096 without pause until told to stop.
    std::thread audio ([&] {
        while (! stop.load())
        {
            rig.play (0, 4096);
        }
    });
    // Message pumping lets the display's own timers drain the meter; the wait ends when both level
    // and reduction have risen, or at the 20000 limit.
    const bool rose = vxtest::runMessagesUntil ([&] { return display.getLevel() > 0.01f && display.getReduction() > 0.0f; }, 20000);
    // Stop must be set before join, or join would wait forever.
    stop = true;
    audio.join();
    EXPECT_TRUE (rose) << "level " << display.getLevel() << ", reduction " << display.getReduction();
}

TEST (GridCompDisplay, PostingLevelsAllocatesNothingWhileTheDisplayDrains)
{
    vxtest::BareModel m;
    CompDispPanel display (m.model, 5);
    auto& meter = m.model.gridSamplers[5].fx.compMeter;
    std::atomic<bool> stop { false };
    // allocations holds -1 until the posting thread reports, so a missing report cannot pass as 0.
    std::atomic<int> posted { 0 }, allocations { -1 };
    std::thread audio ([&] {
        // The count covers the whole posting loop; each round posts 64 levels and one reduction.
        const int before = allocationCount.load();
        countAllocations = true;
        while (! stop.load())
        {
            for (int i = 0; i < 64; ++i)
                meter.postLevel (0.5f + 0.001f * (float) i);
            meter.gainReduction.store (0.25, std::memory_order_relaxed);
            posted += 64;
            std::this_thread::yield();
        }
        countAllocations = false;
        allocations = allocationCount.load() - before;
    });
    // Bounded by time, not by a count of drains: a loaded machine gives the posting thread little.
    const auto end = juce::Time::getMillisecondCounter() + 30000;
    float loudest = 0.0f;   // a drain that finds the list empty shows no level, so keep the highest
    // The posting thread may be through its levels before this one drains once: keep draining.
    while ((posted.load() < 20000 || loudest <= 0.4f) && juce::Time::getMillisecondCounter() < end)
    {
        // This thread drains at the same time as the other one posts.
        display.meterTick();
        loudest = std::max (loudest, display.getLevel());
    }
    stop = true;
    audio.join();
    EXPECT_GE (posted.load(), 20000);
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_GT (loudest, 0.4f);
}

//==============================================================================
TEST (GridLofiDisplay, HoldStepsFollowTheRate)
{
    // At 100 the hold points are the first sample and then every 128th up to 512; at 44054 there
    // are 509 points, with 129, 257 and 385 left out.
    EXPECT_EQ (LofiDispPanel::holdPoints (100), (std::vector<int> { 1, 128, 256, 384, 512 }));
    const auto fast = LofiDispPanel::holdPoints (44054);
    EXPECT_EQ (fast.size(), 509u) << "all points but one in 128";
    for (int skipped : { 129, 257, 385 })
        EXPECT_EQ (std::count (fast.begin(), fast.end(), skipped), 0) << skipped;
    EXPECT_EQ (fast.front(), 1);
}

TEST (GridLofiDisplay, WaveIsHeldAndQuantised)
{
    LofiDispPanel d;
    const juce::Rectangle<float> area (1.0f, 1.0f, 200.0f, 100.0f);

    // Rate 100 Hz: five held values, so five flat runs.
    const auto held = pathPoints (d.buildWave (area, { 100, 65536 }));
    // 513 points at rate 100; the loop starts at 2 because the starting point at index 0 sits at
    // mid-height and would count as a change.
    ASSERT_EQ (held.size(), 513u);
    std::set<int> changes;
    for (size_t i = 2; i < held.size(); ++i)
        if (std::abs (held[i].y - held[i - 1].y) > 1.0e-3f)
            changes.insert ((int) i);
    EXPECT_EQ (changes, (std::set<int> { 128, 256, 384, 512 }));

    // Two levels: every value floors to 0, a line along the top after the start at mid-height.
    const auto flat = pathPoints (d.buildWave (area, { 44054, 2 }));
    for (size_t i = 1; i < flat.size(); ++i)
        ASSERT_NEAR (flat[i].y, flat[1].y, 1.0e-3f);
    EXPECT_GT (flat[0].y, flat[1].y);

    // Sixteen levels: eight values over the full height.
    std::set<int> values;
    for (const auto& p : pathPoints (d.buildWave (area, { 44054, 16 })))
        values.insert (juce::roundToInt (p.y * 10.0f));
    EXPECT_EQ (values.size(), 9u) << "eight values and the starting point";
}

TEST (GridLofiDisplay, StrokeWidthFollowsHeightAndDisabledDrawsNothing)
{
    LofiDispPanel d;
    // Line width is 1 at height 49, 2 at 100 and 4 at both 200 and 400.
    const std::pair<int, float> widths[] = { { 49, 1.0f }, { 100, 2.0f }, { 200, 4.0f }, { 400, 4.0f } };
    for (auto [h, w] : widths)
    {
        d.setSize (100, h);
        EXPECT_FLOAT_EQ (d.getLineWidth(), w) << h;
    }
    d.setEnabled (false);
    // A disabled display builds no wave and hides its path.
    d.createImg ({ 100, 16 });
    EXPECT_TRUE (d.wavePath.getPath().isEmpty());
    EXPECT_FALSE (d.wavePath.isVisible());
    d.setEnabled (true);
    // setSrBit redraws through a message, so the wave appears only once messages run, within a
    // wait of 5000.
    d.setSrBit ({ 100, 16 });
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return ! d.wavePath.getPath().isEmpty(); }, 5000));
    EXPECT_TRUE (d.wavePath.isVisible());
}
