/*
 * Tests, built only when shape tables are available, that the shape look-and-feels draw their
 * figures and wave shapes in the expected place and clamp out-of-range indices. Each test draws a
 * button or label into a recording context and filters the recorded operations by kind with
 * visible. It then picks one operation by colour with findOp, or checks a table of expectations
 * with runCases. Two draws are compared through Path::toString, so equal strings mean the same
 * figure was chosen.
 */
#include "gui/laf/VxCLAF_ShapeLafs.h"

#if VX_HAS_SHAPE_TABLES

#include "LafTestKit.h"

#include <gtest/gtest.h>

using namespace laftest;

namespace
{
class ShapeLaf : public LafTest
{
};
} // namespace

TEST_F (ShapeLaf, FigureButtonsDrawTheirFigureInTheCentredSquare)
{
    VxCLAF_TdWaveformButton laf;
    runCases ({
        { "a disabled toggled figure button: off face, no figure", &laf, 200, 40, "2d3", all (toggled, disabled), false,
          { { OpKind::path, { 0.5f, 0.5f, 199, 39 }, offFace } }, {} },
        { "outlinecolor ff00ff00 gives an opaque green outline", &laf, 60, 30, "2d1", prop ("outlinecolor", "ff00ff00"), false,
          { { OpKind::path, {}, juce::Colour (0xff00ff00) } }, {} },
    });
    // 200 x 40: a 28 x 28 square centred in the button, stroked 2.24 wide.
    auto b = makeButton (200, 40, "2d5");
    const auto ops = drawButton (laf, *b).visible (OpKind::path);
    // The figure is the path drawn in the off text colour, which keeps it apart from the face
    // path.
    const auto figure = findOp (ops, offText);
    ASSERT_TRUE (figure);
    // Centring 28 in 200 x 40 gives x (200 - 28) / 2 = 86 and y (40 - 28) / 2 = 6; the stroke adds
    // half its 2.24 width, 1.12, on every side.
    EXPECT_TRUE (rectNear (figure->bounds, { 86.0f - 1.12f, 6.0f - 1.12f, 28.0f + 2.24f, 28.0f + 2.24f }, 0.1f));
    // Unknown text draws figure 0, like "2d1".
    auto first = makeButton (200, 40, "2d1"), unknown = makeButton (200, 40, "circle");
    EXPECT_EQ (findOp (drawButton (laf, *first).visible (OpKind::path), offText)->path.toString(),
               findOp (drawButton (laf, *unknown).visible (OpKind::path), offText)->path.toString());
}

TEST_F (ShapeLaf, ShapeButtonsAndMenuClampTheirIndex)
{
    VxCLAF_PlyFxButton button;
    juce::SharedResourcePointer<VxStepWaveData> waves;
    // Draws a 40 x 30 button with the given wave property and enabled state, and returns its
    // figure's path as a string, or an empty string when no off-text path was drawn.
    auto shapeOf = [&] (juce::var wave, bool enabled) {
        auto b = makeButton (40, 30);
        b->getProperties().set ("wave", wave);
        b->setEnabled (enabled);
        const auto ops = drawButton (button, *b).visible (OpKind::path);
        const auto shape = findOp (ops, offText);
        return shape ? shape->path.toString() : juce::String();
    };
    // Rebuilds the expected outline bounds for wave i: the path is fitted into the button less
    // half a pixel at the sides and 4.5 at top and bottom, then stroked 2 wide.
    auto expected = [&] (int i) {
        auto p = waves->getPath (i);
        VxIcons::fitInto (p, { 0.5f, 4.5f, 39.0f, 21.0f });
        juce::Path outline;
        juce::PathStrokeType (2.0f).createStrokedPath (outline, p);
        return outline.getBounds();
    };
    // 57 gives the same shape as 39 and -2 the same as 0, so the index is clamped to 0..39; a
    // non-numeric wave reads as 0, and disabling does not change the shape.
    EXPECT_EQ (shapeOf (57, true), shapeOf (39, true));
    EXPECT_EQ (shapeOf (-2, true), shapeOf (0, true));
    EXPECT_EQ (shapeOf ("abc", true), shapeOf (0, true));
    EXPECT_EQ (shapeOf (12, false), shapeOf (12, true));
    EXPECT_NE (shapeOf (12, true), shapeOf (13, true));
    auto b = makeButton (40, 30);
    b->getProperties().set ("wave", 5);
    const auto ops = drawButton (button, *b).visible (OpKind::path);
    EXPECT_TRUE (rectNear (findOp (ops, offText)->bounds, expected (5), 0.1f));
    const auto rects = drawButton (button, *b).visible (OpKind::rect);
    ASSERT_TRUE (findOp (rects, offFace));
    EXPECT_TRUE (rectNear (findOp (rects, offFace)->bounds, { 0.5f, 0.5f, 39, 29 }));

    VxCLAF_PlyFxMenu menu;
    juce::Label label;
    label.setSize (40, 20);
    label.setColour (juce::Label::textColourId, juce::Colour (0xffeeeeee));
    auto menuShape = [&] (const juce::String& text) {
        label.setText (text, juce::dontSendNotification);
        // The look-and-feel is attached only for the draw and taken off again straight after it.
        label.setLookAndFeel (&menu);
        const auto rc = record ([&] (juce::Graphics& g) { menu.drawLabel (g, label); });
        label.setLookAndFeel (nullptr);
        const auto paths = rc.visible (OpKind::path);
        return paths.empty() ? juce::String() : paths[0].path.toString();
    };
    // The menu reads its index from the label text: 0 and empty text both give shape 1, and 41
    // clamps to 40.
    EXPECT_EQ (menuShape ("0"), menuShape ("1"));
    EXPECT_EQ (menuShape (""), menuShape ("1"));
    EXPECT_EQ (menuShape ("41"), menuShape ("40"));
    EXPECT_NE (menuShape ("2"), menuShape ("1"));
    label.setEnabled (false);
    // A disabled label still draws its shape.
    EXPECT_FALSE (menuShape ("7").isEmpty());
}

#endif
