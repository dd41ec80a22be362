/*
 * Tests the compressor display MasterCompDispPanel against the model's CompMeter. Its geometry at
 * 105 x 100 and the transfer curve and knee guides built by setThreshAndRatio are checked.
 * pollMeter's decay and its handling of non-finite values are covered, as is the display stopping
 * its timers when hidden. A threaded test runs MasterFxChain on one thread while the display
 * drains the meter on another, counting allocations during rendering. MasterCompPanel's layout and
 * its power and threshold parameters I_B_a and I_B_b are checked last.
 */
#include "gui/master/MasterCompPanel.h"
#include "gui/master/MasterFxTestKit.h"
#include "engine/shared/MasterFxEngine.h"
#include "support/CountingAllocator.h"
#include "support/MessagePump.h"

#include <cmath>
#include <thread>

using namespace vxfxtest;

namespace
{
struct CompDisplay : ::testing::Test
{
    CompDisplay() { disp.setSize (105, 100); }

    vxtest::BareModel bare;
    // The meter the display reads, so tests can post values straight into it.
    CompMeter& meter = bare.model.masterFx.compMeter;
    MasterCompDispPanel disp { bare.model };
};
} // namespace

TEST_F (CompDisplay, GeometryAtTheDesignSize)
{
    // 105 x 100: margin 5, graph 85.5 wide, meter strip from 90.5 to 104.
    EXPECT_EQ (disp.graph, juce::Rectangle<float> (5.0f, 5.0f, 85.5f, 90.0f));
    EXPECT_FLOAT_EQ (disp.strokeWidth, 1.5f);
    EXPECT_FLOAT_EQ (disp.dotSize, 9.5f);
    // The meter frame is inset by a quarter of the 13.5-wide strip on each side (3.375), leaving
    // half of it, 6.75, as its width. The bar's top sits 10.8 = 0.12 × 90 below the graph's top.
    EXPECT_NEAR (disp.meterFrame.getX(), 90.5f + 3.375f, 1e-4f);
    EXPECT_NEAR (disp.meterFrame.getWidth(), 13.5f - 6.75f, 1e-4f);
    EXPECT_NEAR (disp.meterBar.getY(), 5.0f + 10.8f, 1e-4f);
}

TEST_F (CompDisplay, TransferCurveFollowsThresholdAndRatio)
{
    const auto& g = disp.graph;
    const struct
    {
        float t, r, slope;
        // Measured as a fraction of the graph's height.
        float endYFraction;   // height of the curve's right end, from the graph's top
    } cases[] = {
        { 0.5f, 0.0f, 1.0f, 0.0f },                // ratio 1: one diagonal to the top-right corner
        { 0.5f, 1.0f, 0.1f, 0.45f },               // ratio 10: nearly flat above the knee
        { 1.0f, 0.552f, -1.0f, 0.0f },             // knee in the top-right corner
    };
    for (const auto& c : cases)
    {
        disp.setThreshAndRatio (c.t, c.r);
        // -1 marks a case whose slope is not checked.
        if (c.slope > 0.0f)
        {
            EXPECT_NEAR (disp.slope, c.slope, 0.002f) << c.r;
        }
        const auto bounds = disp.transferLayer.getPath().getBounds();
        EXPECT_NEAR (bounds.getX(), g.getX(), 1.0f);
        EXPECT_NEAR (bounds.getBottom(), g.getBottom(), 1.0f);
        // Worked for the second case: the knee sits halfway up and the remaining half-width rises
        // by 0.5 × 0.1 = 0.05. The end is therefore 0.55 up, or 0.45 from the top: 5 + 0.45 × 90 =
        // 45.5.
        EXPECT_NEAR (bounds.getY(), g.getY() + c.endYFraction * g.getHeight(), 1.0f) << c.t << " " << c.r;
    }
    // The guides are a vertical and a horizontal line through the knee, and nothing between them:
    // every point of their outline lies on one of the two lines.
    int points = 0, astray = 0;
    for (const float t : { 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.95f })
    {
        disp.setThreshAndRatio (t, 0.5f);
        // The vertical guide sits half a stroke left of the threshold. For t = 0.5: kneeX = 5 +
        // 42.75 - 0.75 = 47 and kneeY = 5 + 45 = 50.
        const float kneeX = g.getX() + t * g.getWidth() - 0.5f * disp.strokeWidth, kneeY = g.getY() + (1.0f - t) * g.getHeight();
        for (juce::PathFlatteningIterator it (disp.guideLayer.getPath()); it.next();)
            for (const auto& p : { juce::Point<float> (it.x1, it.y1), juce::Point<float> (it.x2, it.y2) })
            {
                ++points;
                // A point counts as astray only when it is more than 1 unit from both lines.
                astray += (std::abs (p.x - kneeX) > 1.0f && std::abs (p.y - kneeY) > 1.0f) ? 1 : 0;
            }
    }
    EXPECT_GT (points, 0);
    EXPECT_EQ (astray, 0) << "a stroke crosses the graph between the guides";

    // Threshold 1: the guide lines run along the right and top edges.
    disp.setThreshAndRatio (1.0f, 0.552f);
    const auto guides = disp.guideLayer.getPath().getBounds();
    EXPECT_NEAR (guides.getRight(), g.getRight(), 1.0f);
    EXPECT_NEAR (guides.getY(), g.getY(), 0.5f);
}

TEST_F (CompDisplay, WithoutAudioTheLevelDecaysAndTheDotVanishesAtMinusSixtyDecibels)
{
    disp.setEnabled (true);
    disp.setThreshAndRatio (1.0f, 0.0f);
    disp.level = 1.0f;
    disp.pollMeter();
    // With nothing posted, a poll scales the level by 0.85 and marks the display for redrawing.
    EXPECT_FLOAT_EQ (disp.level, 0.85f);
    EXPECT_TRUE (disp.dirty);

    disp.level = 0.0011f;
    // 0.0011 is just above the -60 dB gain of 0.001, so the dot is still drawn.
    disp.redrawDotAndBar();
    EXPECT_FALSE (disp.dotLayer.getPath().isEmpty());
    disp.pollMeter();   // 0.85 x 0.0011 is below -60 dB
    disp.redrawDotAndBar();
    EXPECT_TRUE (disp.dotLayer.getPath().isEmpty());
}

TEST_F (CompDisplay, ALevelAboveTheKneeSitsOnTheFlattenedPart)
{
    disp.setThreshAndRatio (0.5f, 1.0f);
    // x spans -60 dB to +6 dB, a 66 dB range: -60 + 0.8 × 66 = -7.2 dB lands at x = 0.8.
    disp.level = juce::Decibels::decibelsToGain (-60.0f + 0.8f * 66.0f);
    const auto p = disp.dotPosition();
    EXPECT_NEAR (p.x, 0.8f, 1e-4f);
    // y is counted down from the top. Above the knee at 0.5, 0.3 more of x raises the dot by only
    // 0.3 × slope.
    EXPECT_NEAR (p.y, 0.5f - 0.3f * disp.slope, 1e-4f);
    disp.level = juce::Decibels::decibelsToGain (-60.0f + 0.3f * 66.0f);
    // At x = 0.3, below the knee, the dot sits on the diagonal at 1 - 0.3 = 0.7.
    EXPECT_NEAR (disp.dotPosition().y, 0.7f, 1e-4f) << "below the knee the dot is on the diagonal";
}

TEST_F (CompDisplay, NonFiniteLevelsAndReductionsReadAsZero)
{
    meter.postLevel (std::numeric_limits<float>::quiet_NaN());
    meter.postLevel (std::numeric_limits<float>::infinity());
    meter.postLevel (0.5f);
    meter.gainReduction.store (std::nan (""));
    disp.pollMeter();
    // The NaN and infinity are not taken up, so the later 0.5 is the level read.
    EXPECT_FLOAT_EQ (disp.level, 0.5f);
    EXPECT_FLOAT_EQ (disp.reduction, 0.0f);
    meter.postLevel (std::numeric_limits<float>::quiet_NaN());
    meter.gainReduction.store (0.4);
    disp.pollMeter();
    EXPECT_TRUE (std::isfinite (disp.level));
    // 0.2 is halfway from the previous 0 to 0.4.
    EXPECT_FLOAT_EQ (disp.reduction, 0.2f) << "the reduction is smoothed over two polls";
}

TEST_F (CompDisplay, HiddenItStopsPollingAndResetsLevelAndReduction)
{
    disp.setEnabled (true);
    disp.level = 0.7f;
    disp.reduction = 0.5f;
    // With no parent the display is never showing, so the visibility tick takes its hidden path.
    ASSERT_FALSE (disp.isShowing());
    disp.timerCallback (MasterCompDispPanel::visibilityTimer);
    EXPECT_FALSE (disp.isTimerRunning (MasterCompDispPanel::pollTimer));
    EXPECT_FALSE (disp.isTimerRunning (MasterCompDispPanel::redrawTimer));
    EXPECT_FALSE (disp.dotLayer.isVisible());
    EXPECT_EQ (disp.level, 0.0f);
    EXPECT_EQ (disp.reduction, 0.0f);
}

TEST (CompMeterFeed, TheDisplayDrainsARenderingChainWithNoAllocationOnTheAudioSide)
{
    vxtest::BareModel bare;
    auto& fx = bare.model.stepModeData.masterFx;
    fx.compOn = true;
    fx.compThreshold = 0.3f;   // well below a full-scale sine
    juce::dsp::AudioBlock<float> noBlock;
    // An empty block is passed where the chain takes an AudioBlock.
    MasterFxChain chain (bare.model, noBlock, true);
    constexpr int blockSize = 512, numBlocks = 600;
    chain.prepare ({ 44100.0, (juce::uint32) blockSize, 2 });
    juce::AudioBuffer<float> buffer (2, blockSize);

    MasterCompDispPanel disp (bare.model);
    disp.setSize (105, 100);
    disp.setEnabled (true);
    // Stops the poll timer so only this test's explicit pollMeter calls drain the meter.
    disp.stopTimer (MasterCompDispPanel::pollTimer);

    // Reset before the audio thread turns counting on.
    allocationCount = 0;
    // The audio side renders on until the display has drained a level and a reduction while it
    // runs: on a loaded machine it can finish its blocks between two drains, with only an empty
    // drain before them. Bounded by time, not by a count of blocks.
    std::atomic<bool> seen { false }, done { false };
    const auto end = juce::Time::getMillisecondCounter() + 30000;
    std::thread audio ([&]
    {
        double phase = 0.0;
        countAllocations = true;
        // Renders at least 600 blocks, and keeps going after that until the display has seen
        // enough or 30 s have passed.
        for (int b = 0; b < numBlocks || (! seen && juce::Time::getMillisecondCounter() < end); ++b)
        {
            // The phase advances 2π × 220 / 44100 per sample: a 220 Hz full-scale sine in both
            // channels.
            for (int i = 0; i < blockSize; ++i, phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / 44100.0)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, (float) std::sin (phase));
            chain.processBlock (buffer);
            // Yields every fourth block so the display thread gets time to drain.
            if (b % 4 == 0)
                std::this_thread::yield();
        }
        countAllocations = false;
        done = true;
    });
    float highest = 0.0f, mostReduction = 0.0f;
    while (! done)
    {
        disp.pollMeter();
        highest = juce::jmax (highest, disp.level);
        mostReduction = juce::jmax (mostReduction, disp.reduction);
        // Once both maxima pass their thresholds, seen tells the audio thread it may stop after
        // its minimum block count.
        seen = highest > 0.3f && mostReduction > 0.05f;
        juce::Thread::sleep (1);
    }
    audio.join();
    // One last poll after the join picks up whatever the final blocks posted.
    disp.pollMeter();
    EXPECT_EQ (allocationCount.load(), 0);
    EXPECT_GT (highest, 0.3f) << "0.65 x a full-scale peak reached the display";
    EXPECT_GT (mostReduction, 0.05f);
    EXPECT_TRUE (disp.dirty);
}

//==============================================================================
struct MasterComp : ParamFixture
{
    // Lays out at its 287 x 165 design size.
    MasterComp() { panel.setSize (287, 165); }
    MasterCompPanel panel { params, model, true };
};

TEST_F (MasterComp, LayoutAtTheDesignSize)
{
    const struct
    {
        juce::Component* c;
        juce::Rectangle<int> expected;
    } cases[] = {
        { &panel.title, { 2, 2, 24, 161 } },
        { &panel.powerButton, { 6, 6, 16, 16 } },
        { &panel.display, { 106, 2, 105, 100 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.expected) << c.c->getBounds().toString();
    // Every knob lies inside its box: top-left box, bottom band, right column.
    const juce::Rectangle<int> box (32, 2, 70, 100), band (32, 106, 179, 57), column (215, 2, 70, 161);
    // One home box per knob index: knobs 0 and 1 in the top-left box, 2 and 3 in the bottom band,
    // 4 and 5 in the right column.
    const juce::Rectangle<int>* homes[] = { &box, &box, &band, &band, &column, &column };
    for (int k = 0; k < MasterCompPanel::numKnobs; ++k)
    {
        EXPECT_TRUE (homes[k]->contains (panel.knobs[(size_t) k].getBounds())) << k << " " << panel.knobs[(size_t) k].getBounds().toString();
        EXPECT_EQ (panel.knobs[(size_t) k].getHeight(), 20);
    }
    EXPECT_TRUE (column.contains (panel.makeupButton.getBounds()));
}

TEST_F (MasterComp, PowerEnablesKnobsMakeupAndDisplayAndTheKneeFollowsTheKnobs)
{
    EXPECT_FALSE (panel.knobs[0].isEnabled()) << "disabled until the deferred set-up";
    // Power on enables every knob, the makeup button and the display.
    setParam ("I_B_a", 1.0f);
    for (auto& k : panel.knobs)
        EXPECT_TRUE (k.isEnabled());
    EXPECT_TRUE (panel.makeupButton.isEnabled());
    EXPECT_TRUE (panel.display.isEnabled());
    // The threshold parameter's normalised value reaches the display unchanged.
    setParam ("I_B_b", 1.0f);
    EXPECT_FLOAT_EQ (panel.display.threshold, 1.0f);
    // Power off disables the display and hides its transfer curve, while the grid stays visible.
    setParam ("I_B_a", 0.0f);
    EXPECT_FALSE (panel.display.isEnabled());
    EXPECT_FALSE (panel.display.transferLayer.isVisible());
    EXPECT_TRUE (panel.display.gridLayer.isVisible());
}
