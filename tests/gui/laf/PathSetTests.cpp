/*
 * Tests that pin the shapes from LfoWavePath and KnobPathHelper by reducing paths to point lists
 * and comparing first and last points, point counts, chosen points and bounds with fixed numbers.
 * They also check that both wave getters clamp out-of-range indices to the first or last shape,
 * and that slider shapes exist only for keys 0 to 12 and follow their value.
 */
#include "gui/laf/KnobPathHelper.h"
#include "gui/laf/LfoWavePath.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// Takes x1, y1 of each element, the point for moves and lines but only the first control point for
// curves; close elements add nothing.
std::vector<juce::Point<float>> pointsOf (const juce::Path& p)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (p); it.next();)
        if (it.elementType != juce::Path::Iterator::closePath)
            points.push_back ({ it.x1, it.y1 });
    return points;
}

// Counts startNewSubPath elements, one per separate stroke or bracket.
int subPaths (const juce::Path& p)
{
    int n = 0;
    for (juce::Path::Iterator it (p); it.next();)
        n += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
    return n;
}

struct WaveCase
{
    const char* name;
    int slot; // counted from icon 0
    juce::Point<float> first, last;
    size_t numPoints; // 0: not checked
};

// Slots past the icons reach alternatives and copies: alt 1 sits at slot 15 and copy 11 at slot
// 38.
const WaveCase waveCases[] = {
    { "icon 0 sine arch", 0, { -11, 93 }, { 109.78f, 90.08f }, 101 },
    { "icon 1 triangle", 1, { 0, 93 }, { 100, 93 }, 3 },
    { "icon 2 ramp up", 2, { 0, 93 }, { 100, 20 }, 2 },
    { "icon 3 curved ramp", 3, { 0, 93 }, { 99, 20.002f }, 100 },
    { "icon 4 up-down-up", 4, { 0, 93 }, { 100, 20 }, 4 },
    { "icon 5 step up", 5, { 10, 85 }, { 90, 25 }, 4 },
    { "icon 6 three steps", 6, { 0, 93 }, { 100, 20 }, 6 },
    { "icon 13 four steps", 13, { 0, 93 }, { 100, 20 }, 8 },
    { "alt 1 inverted sine", 15, { -11, 0 }, { 111, 0 }, 101 },
    { "alt 3 inverted triangle", 17, { 0, 16.5f }, { 100, 16.5f }, 3 },
    { "alt 5 ramp down", 19, { 0, 20 }, { 100, 93 }, 2 },
    { "alt 7 curved ramp down", 21, { 0, 20 }, { 99, 92.998f }, 100 },
    { "alt 9 down-up-down", 23, { 0, 20 }, { 100, 93 }, 4 },
    { "alt 11 step down", 25, { 0, 20 }, { 100, 93 }, 4 },
    { "copy 11 step down", 38, { 0, 20 }, { 100, 93 }, 4 },
};
} // namespace

TEST (LfoWavePath, ShapesSitWhereTheDesignPutsThem)
{
    const LfoWavePath waves;
    for (const auto& c : waveCases)
    {
        const auto points = pointsOf (waves.getWavePath (c.slot));
        ASSERT_FALSE (points.empty()) << c.name;
        EXPECT_NEAR (points.front().x, c.first.x, 0.01f) << c.name;
        EXPECT_NEAR (points.front().y, c.first.y, 0.01f) << c.name;
        EXPECT_NEAR (points.back().x, c.last.x, 0.01f) << c.name;
        EXPECT_NEAR (points.back().y, c.last.y, 0.01f) << c.name;
        if (c.numPoints != 0)
        {
            EXPECT_EQ (points.size(), c.numPoints) << c.name;
        }
    }
}

TEST (LfoWavePath, DetailsOfTheCurvesAndSteps)
{
    const LfoWavePath waves;
    const auto sine = waves.getWavePath (0);
    // The arch starts at y 93, yet its bounds reach y 0, so the peak lies between the end points.
    EXPECT_NEAR (sine.getBounds().getY(), 0.0f, 1e-4f) << "the arch touches the top";
    EXPECT_NEAR (pointsOf (waves.getWavePath (3))[50].y, 56.5f, 0.01f);
    EXPECT_NEAR (pointsOf (waves.getWavePath (13))[2].y, 68.67f, 0.01f);
    EXPECT_NEAR (pointsOf (waves.getWavePath (6))[1].x, 33.3333f, 0.001f);

    // Icons 8 to 13 must give exactly the point list of icon 7.
    for (int i = 8; i < 14; ++i)
        EXPECT_EQ (pointsOf (waves.getWavePath (i)), pointsOf (waves.getWavePath (7))) << "icon " << i;

    // The flat line is a thin filled segment from x 35 to 65 round y 50.
    const auto bias = waves.getSLfoWavePath (12).getBounds();
    EXPECT_NEAR (bias.getX(), 35.0f, 1e-3f);
    EXPECT_NEAR (bias.getRight(), 65.0f, 1e-3f);
    EXPECT_NEAR (bias.getCentreY(), 50.0f, 1e-3f);
    EXPECT_NEAR (bias.getHeight(), 1.0f, 1e-3f);
}

TEST (LfoWavePath, GettersClampTheirIndexInsteadOfReadingPastTheTable)
{
    const LfoWavePath waves;
    const auto firstShape = pointsOf (waves.getWavePath (0));
    const auto lastShape = pointsOf (waves.getWavePath (LfoWavePath::numShapes - 1));

    // Alternatives and copies are reached past the icons, as callers count them.
    EXPECT_EQ (pointsOf (waves.getSLfoWavePath (1)), pointsOf (waves.getWavePath (15)));
    // getSLfoWavePath (1) lands on wave 15, so index 24 lands on the last shape, slot 38.
    EXPECT_EQ (pointsOf (waves.getSLfoWavePath (24)), lastShape);
    EXPECT_EQ (pointsOf (waves.getSLfoWavePath (13)), pointsOf (waves.getSLfoWavePath (0)));

    // 39 is the first slot past the last shape; INT_MAX must clamp too.
    for (int index : { 39, 40, 1000, INT_MAX })
    {
        EXPECT_EQ (pointsOf (waves.getWavePath (index)), lastShape) << index;
        EXPECT_EQ (pointsOf (waves.getSLfoWavePath (index)), lastShape) << index;
    }
    for (int index : { -1, -1000, INT_MIN })
        EXPECT_EQ (pointsOf (waves.getWavePath (index)), firstShape) << index;
    // INT_MIN through the offset getter must still reach the first shape.
    EXPECT_EQ (pointsOf (waves.getSLfoWavePath (INT_MIN)), firstShape);
}

TEST (LfoWavePath, SliderShapesFollowTheValue)
{
    const LfoWavePath waves;
    const juce::Rectangle<float> box (0, 0, 100, 100);

    // At value 0.25 in a 100 box the peak sits at y 75, which is 100 minus 0.25 of the height, and
    // the shape runs out to x 101.
    const std::vector<juce::Point<float>> up { { 0, 100 }, { 101, 75 }, { 101, 100 } };
    EXPECT_EQ (pointsOf (waves.getPathForWaveSlider (4, 0.25f, box)), up);
    EXPECT_NEAR (waves.getPathForWaveSlider (4, 1.0f, box).getBounds().getY(), 0.0f, 1e-5f);

    // At value 0.5 the step falls at x 50 to height 50, and the outline runs from x -1 to 101
    // along y 99.
    const std::vector<juce::Point<float>> rectDown { { -1, 99 }, { -1, 50 }, { 50, 50 }, { 50, 99 }, { 101, 99 } };
    EXPECT_EQ (pointsOf (waves.getPathForWaveSlider (11, 0.5f, box)), rectDown);

    EXPECT_TRUE (waves.getPathForWaveSlider (13, 0.5f, box).isEmpty()) << "no builder under key 13";
    EXPECT_TRUE (waves.getPathForWaveSlider (-1, 0.5f, box).isEmpty());
    for (int key = 0; key <= 12; ++key)
        EXPECT_FALSE (waves.getPathForWaveSlider (key, 0.5f, box).isEmpty()) << key;
}

// The focus frame is an outline of 1-unit lines, so its bounds reach half a unit past 0 and 100;
// it covers (0, 5) but not (0, 15), so its sides stop short of y 15.
TEST (KnobPathHelper, FocusFrameIsFilledWhileTheOthersAreOpenBrackets)
{
    const KnobPathHelper frames;
    const auto focus = frames.getFramePath().getBounds();
    EXPECT_NEAR (focus.getX(), -0.5f, 0.01f) << "outline of 1-unit lines";
    EXPECT_NEAR (focus.getRight(), 100.5f, 0.01f);
    EXPECT_TRUE (frames.getFramePath().contains (0.0f, 5.0f));
    EXPECT_FALSE (frames.getFramePath().contains (0.0f, 15.0f));

    const auto mod = pointsOf (frames.getModFramePath());
    // 12 points in 4 sub-paths give three points per corner bracket.
    ASSERT_EQ (mod.size(), 12u);
    EXPECT_EQ (subPaths (frames.getModFramePath()), 4);
    EXPECT_EQ (mod[0], juce::Point<float> (0, 20));
    EXPECT_EQ (mod[11], juce::Point<float> (80, 100));

    const auto slider = pointsOf (frames.getSliderFramePath());
    ASSERT_EQ (slider.size(), 12u);
    // The slider frame's first bracket runs from (0, 15) to (15, 0).
    EXPECT_EQ (slider[0], juce::Point<float> (0, 15));
    EXPECT_EQ (slider[2], juce::Point<float> (15, 0));
}
