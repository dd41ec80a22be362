/*
 * Checks the icon table from several sides: each entry's byte stream is loaded into a juce::Path
 * and compared with the aspect ratio and sub-path count stored beside it, and the same bytes are
 * walked by hand to confirm their layout and ending. Hit tests on fitted paths show that holes
 * come out empty under non-zero winding. VxIconSet's fitting is checked for proportions, centring
 * and mirroring. Finally every icon is painted into one gallery image that must match a stored
 * reference.
 */
#include "gui/laf/VxIcons.h"

#include <gtest/gtest.h>

namespace
{
// Counts startNewSubPath elements, so each separate outline adds one: a ring drawn as an outer and
// an inner outline gives 2.
int countSubPaths (const juce::Path& p)
{
    int n = 0;
    for (juce::Path::Iterator it (p); it.next();)
        n += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
    return n;
}

/** Walks the stream as the framework's reader does and reports where it stops. */
size_t streamEnd (const unsigned char* data, size_t size, bool& usesEvenOdd)
{
    // Each marker byte is followed by a fixed payload that is skipped. m and l carry one point, q
    // two and b three, at 8 bytes a point. c and n carry nothing.
    size_t i = 0;
    usesEvenOdd = false;
    while (i < size)
    {
        const auto marker = (char) data[i++];
        switch (marker)
        {
            case 'm': case 'l': i += 8; break;
            case 'q': i += 16; break;
            case 'b': i += 24; break;
            case 'c': case 'n': break;
            // A 'z' switches the reader to even-odd filling, so its presence is reported back to
            // the caller.
            case 'z': usesEvenOdd = true; break;
            // Returns the index just past the end marker. A stream whose 'e' is followed by
            // exactly two more bytes therefore gives size - 2.
            case 'e': return i;
            // An unknown marker returns 0. Because every stream is at least 4 bytes long, 0 can
            // never equal size - 2, so the test fails.
            default: return 0;
        }
    }
    // Running off the end without an 'e' also returns 0 and fails the same way.
    return 0;
}
} // namespace

TEST (VxIcons, EveryIconHasItsProportionsAndParts)
{
    // The gallery test sizes its grid from numIcons, so the table length is pinned here.
    ASSERT_EQ (VxIcons::numIcons, 62);
    for (const auto& entry : VxIcons::all)
    {
        juce::Path p;
        p.loadPathFromData (entry.data, (size_t) entry.size);
        const auto bounds = p.getBounds();
        ASSERT_FALSE (bounds.isEmpty()) << entry.name;
        // Width over height must match the stored ratio within 0.01; a 24 x 12 outline, for
        // instance, needs 2.0.
        EXPECT_NEAR (bounds.getWidth() / bounds.getHeight(), entry.aspectRatio, 0.01f) << entry.name;
        EXPECT_EQ (countSubPaths (p), entry.numSubPaths) << entry.name;
        EXPECT_TRUE (p.isUsingNonZeroWinding()) << entry.name;
    }
}

TEST (VxIcons, StreamsAreWellFormedAndEndWithTheEndMarkerAndTwoZeros)
{
    for (const auto& entry : VxIcons::all)
    {
        ASSERT_GE (entry.size, 4) << entry.name;
        // The first marker, 'n', selects non-zero winding before any geometry is read.
        EXPECT_EQ (entry.data[0], 'n') << entry.name;
        // Starts true so that the check below proves streamEnd itself cleared it.
        bool evenOdd = true;
        // For a 100-byte stream the 'e' must sit at index 97, so streamEnd returns 98.
        EXPECT_EQ (streamEnd (entry.data, (size_t) entry.size, evenOdd), (size_t) entry.size - 2) << entry.name;
        EXPECT_FALSE (evenOdd) << entry.name;
        EXPECT_EQ (entry.data[entry.size - 2], 0) << entry.name;
        EXPECT_EQ (entry.data[entry.size - 1], 0) << entry.name;
    }
}

TEST (VxIcons, HolesAreCutOutByWindingNotLeftFilled)
{
    // Centre of the die's middle pip, of the disc's cut-out i, inside the ring: all empty.
    const struct
    {
        // Which icon to probe.
        VxIcons::Icon icon;
        // One point that must fall in a hole and one that must fall on filled shape.
        juce::Point<float> empty, filled; // in the fitted 24 x 24 box
    } cases[] = {
        { VxIcons::Icon::svgDice, { 12, 12 }, { 12, 2 } },
        { VxIcons::Icon::svgBrwStp, { 5, 12 }, { 12, 12 } },
        { VxIcons::Icon::svgCrcl, { 12, 12 }, { 12, 1 } },
        { VxIcons::Icon::svgAdd, { 12, 12 }, { 3, 3 } },
        { VxIcons::Icon::svgMetronome, { 10.5f * 24 / 26, 20 * 24.0f / 26 }, { 7 * 24.0f / 26 + 0.5f, 1 } },
    };
    const VxIconSet icons;
    for (const auto& c : cases)
    {
        auto p = icons.get (c.icon);
        const auto b = p.getBounds();
        // Moves the bounds to the origin and scales the longer side to 24. Bounds of 48 x 30 at
        // (5, 5) become 24 x 15 at (0, 0), so the probe points are not centred in the box.
        p.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY())
                              .scaled (24.0f / juce::jmax (b.getWidth(), b.getHeight())));
        // contains follows the path's own winding rule, so the hole is empty only if its outline
        // cancels the outer one.
        EXPECT_FALSE (p.contains (c.empty)) << VxIcons::all[(int) c.icon].name;
        EXPECT_TRUE (p.contains (c.filled)) << VxIcons::all[(int) c.icon].name;
    }
}

TEST (VxIcons, FittingKeepsProportionsAndCentres)
{
    const VxIconSet icons;
    // svgMenu4 is four times as wide as it is tall, so in a 40 x 40 box it becomes 40 x 10,
    // centred at y = 20.
    const auto dots = icons.fitted (VxIcons::Icon::svgMenu4, { 0, 0, 40, 40 }).getBounds();
    EXPECT_NEAR (dots.getWidth(), 40.0f, 0.01f);
    EXPECT_NEAR (dots.getHeight(), 10.0f, 0.1f);
    EXPECT_NEAR (dots.getCentreY(), 20.0f, 0.01f);

    const auto wide = icons.fitted (VxIcons::Icon::svgDice, { 0, 0, 100, 20 }).getBounds();
    const auto tall = icons.fitted (VxIcons::Icon::svgDice, { 0, 0, 20, 100 }).getBounds();
    // The dice icon is square, so a 100 x 20 box limits it to 20 x 20, centred at x = 50. The 20 x
    // 100 box gives the same result in the other direction.
    EXPECT_NEAR (wide.getWidth(), 20.0f, 0.01f);
    EXPECT_NEAR (wide.getCentreX(), 50.0f, 0.01f);
    EXPECT_NEAR (tall.getHeight(), 20.0f, 0.01f);
    EXPECT_NEAR (tall.getCentreY(), 50.0f, 0.01f);

    // The flat button's ">" is the left chevron mirrored: same proportions, pointing right.
    auto right = icons.get (VxIcons::Icon::svgLeft);
    // Mirroring flips x to negative values; fitInto then brings the path back inside the box.
    right.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));
    VxIcons::fitInto (right, { 0, 0, 24, 24 });
    const auto rb = right.getBounds();
    EXPECT_NEAR (rb.getWidth() / rb.getHeight(), 0.62f, 0.01f);
    // A point 1 unit inside the right edge, at mid height, must be filled, which shows the tip now
    // points right.
    EXPECT_TRUE (right.contains (rb.getRight() - 1.0f, rb.getCentreY()));

    auto untouched = icons.get (VxIcons::Icon::svgDice);
    // An empty target area must leave the path exactly as it was.
    VxIcons::fitInto (untouched, {});
    EXPECT_EQ (untouched.getBounds(), icons.get (VxIcons::Icon::svgDice).getBounds()) << "empty area: no transform";
}

#include "support/ReferenceImage.h"

TEST (VxIcons, EveryIconPaintsAsTheCheckedGallery)
{
    constexpr int cell = 64, columns = 8;
    const VxIconSet icons;
    // The row count rounds up: (62 + 8 - 1) / 8 = 8 rows, giving a 512 x 512 image cleared to
    // start with.
    juce::Image image (juce::Image::RGB, columns * cell, (VxIcons::numIcons + columns - 1) / columns * cell, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff252525));
    g.setColour (juce::Colour (0xffc0c0c0));
    for (int i = 0; i < VxIcons::numIcons; ++i)
    {
        // Icon 9 lands in column 1, row 1, at (64, 64). After a 12-unit inset on every side it is
        // drawn in a 40 x 40 square.
        const juce::Rectangle<float> box ((float) (i % columns * cell), (float) (i / columns * cell), (float) cell, (float) cell);
        g.fillPath (icons.fitted ((VxIcons::Icon) i, box.reduced (12.0f)));
    }
    EXPECT_TRUE (vxtest::matchesReference (image, "icons.png"));
}
