/*
 * Checks GateSeqDirShapeHelper in two parts. processSpiralDir must map the 16 step positions
 * one-to-one under each of four spirals and clamp out-of-range arguments. createShapePath must
 * draw an icon for modes 0 to 9, leave the path untouched for other modes, and keep the stated
 * symmetries between paired modes.
 */
#include <gtest/gtest.h>

#include "engine/shared/GateSeqDirShapeHelper.h"

#include <algorithm>

TEST (GateSeqDirShapeHelper, SpiralsVisitEveryStepOnce)
{
    GateSeqDirShapeHelper h;
    for (int s = 0; s < 4; ++s)
    {
        // This counts how often each step is returned; all counts at 1 means the spiral is a
        // permutation of 0..15.
        std::array<int, 16> seen {};
        for (int p = 0; p < 16; ++p)
            ++seen[(size_t) h.processSpiralDir (p, s)];
        EXPECT_TRUE (std::all_of (seen.begin(), seen.end(), [] (int c) { return c == 1; })) << "spiral " << s;
    }
    EXPECT_EQ (h.processSpiralDir (15, 0), 9);
    EXPECT_EQ (h.processSpiralDir (0, 3), 3);
    EXPECT_EQ (h.processSpiralDir (4, 1), 4);
    EXPECT_EQ (h.processSpiralDir (15, 2), 6);
}

TEST (GateSeqDirShapeHelper, OutOfRangeIndexesAreTakenAsTheNearestEnd)
{
    GateSeqDirShapeHelper h;
    struct Case { int position, spiral, samePosition, sameSpiral; };
    // Position and spiral are clamped independently: 99 and 7 behave as 15 and 3, and -5 and -2 as
    // 0 and 0.
    for (const auto c : { Case { 0, 4, 0, 3 }, Case { 16, 0, 15, 0 }, Case { -1, 0, 0, 0 },
                          Case { 99, 7, 15, 3 }, Case { -5, -2, 0, 0 } })
        EXPECT_EQ (h.processSpiralDir (c.position, c.spiral), h.processSpiralDir (c.samePosition, c.sameSpiral))
            << c.position << " " << c.spiral;
}

TEST (GateSeqDirShapeHelper, IconsForEveryModeAndNoneOutsideTheRange)
{
    GateSeqDirShapeHelper h;
    const juce::Rectangle<float> box (0, 0, 100, 100);
    for (int mode : { -1, 10 })
    {
        juce::Path p;
        // The rectangle already in the path shows that modes -1 and 10 neither clear it nor add to
        // it.
        p.addRectangle (1, 2, 3, 4);
        const auto before = p.getBounds();
        h.createShapePath (p, mode, box);
        EXPECT_EQ (p.getBounds(), before) << mode;
    }
    for (int mode = 0; mode < 10; ++mode)
    {
        juce::Path p;
        h.createShapePath (p, mode, box);
        EXPECT_FALSE (p.isEmpty()) << mode;
        EXPECT_GT (p.getBounds().getWidth(), 30.0f) << mode;
    }
}

TEST (GateSeqDirShapeHelper, MirroredModesUseTheInnerWidth)
{
    GateSeqDirShapeHelper h;
    const juce::Rectangle<float> box (0, 0, 100, 100);
    juce::Path rows, mirrored;
    h.createShapePath (rows, 0, box);
    h.createShapePath (mirrored, 1, box);
    // Rows run from 15 to 85 (the stroke and arrowhead add a little); mirrored about W = 70.
    EXPECT_GE (rows.getBounds().getRight(), 85.0f);
    // Mirroring maps x to 70 - x, so each mirrored edge is 70 minus the opposite edge of the rows
    // icon: rows spanning 15..85 give -15..55.
    EXPECT_NEAR (mirrored.getBounds().getX(), 70.0f - rows.getBounds().getRight(), 0.01f);
    EXPECT_NEAR (mirrored.getBounds().getRight(), 70.0f - rows.getBounds().getX(), 0.01f);
    EXPECT_LT (mirrored.getBounds().getX(), -15.0f + 0.01f);

    // The spiral rotated a quarter turn keeps its centre.
    juce::Path spiral, rotated;
    // Mode 9 is checked against mode 6 as its quarter turn: the centres match and width and height
    // swap.
    h.createShapePath (spiral, 6, box);
    h.createShapePath (rotated, 9, box);
    EXPECT_NEAR (rotated.getBounds().getCentreX(), spiral.getBounds().getCentreX(), 0.01f);
    EXPECT_NEAR (rotated.getBounds().getCentreY(), spiral.getBounds().getCentreY(), 0.01f);
    EXPECT_NEAR (rotated.getBounds().getWidth(), spiral.getBounds().getHeight(), 0.01f);
}
