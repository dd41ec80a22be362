/*
 * Drives the 2D LFO unit panel and its display through the shared grid fixture. Unit tests write
 * properties into a track's mod tree, build a TwoDLfoUnitPanel, and check its knobs, badges,
 * figure buttons and the display's paths. Display tests write the model record directly and call
 * updatePath or the dot timer by hand. Expected figure outlines come from strokedFigureBounds,
 * which strokes the same helper path the display draws, so comparing bounds checks the figure
 * choice together with its square, shape, size and line thickness. Asynchronous updates are
 * awaited with runUntil before the result is checked.
 */
#include "gui/grid/TwoDLfoPanel.h"

#include "ModPanelTestKit.h"

#include <gtest/gtest.h>

#include <limits>


namespace
{
// Builds the expected drawn figure: the shape helper traces the figure into line inside square
// with the given shape and size, and the line is stroked at thickness with no transform. Only the
// bounds of the stroked outline are returned, so callers compare boxes rather than whole paths.
juce::Rectangle<float> strokedFigureBounds (int figure, juce::Rectangle<float> square, float shape, float size, float thickness)
{
    // SharedResourcePointer gives the one helper instance shared with every other live holder,
    // creating it if none exists.
    juce::SharedResourcePointer<TwodLfoShapeHelper> helper;
    juce::Path line, outline;
    helper->createShapePath (line, figure, square, 0.0f, shape, size);
    juce::PathStrokeType (thickness).createStrokedPath (outline, line, {}, 1.0f);
    return outline.getBounds();
}
} // namespace

class TwoDLfoUnit : public vxtest::GridPanelFixture
{
};

// Two cases at opposite ends, track 0 unit 0 and track 15 unit 1, check that the prefix, title and
// badge drag ids follow the track and unit numbers rather than being fixed.
TEST_F (TwoDLfoUnit, BindsTheUnitsPropertiesOfItsTrack)
{
    struct Case { int track, unit; const char* head; const char* title; const char* x; const char* y; };
    const Case cases[] = { { 0, 0, "G_A_D_", "2D LFO 1", "2dlfox1", "2dlfoy1" }, { 15, 1, "G_P_E_", "2D LFO 2", "2dlfox2", "2dlfoy2" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.head);
        auto tree = vxtest::modTree (root(), c.track);
        const juce::String h (c.head);
        // The properties are written before the panel exists, so the expectations below show they
        // are read when the tree is attached: b = 2 shows as figure button 2 and g = 0.5 as the
        // shape knob value.
        tree.setProperty (h + "a", 1, nullptr);
        tree.setProperty (h + "b", 2, nullptr);
        tree.setProperty (h + "g", 0.5, nullptr);
        TwoDLfoUnitPanel unit (params(), model(), c.track, c.unit);
        unit.setValueTree (root());
        EXPECT_EQ (unit.title.getText(), c.title);
        EXPECT_EQ (unit.badgeX.dragId, c.x);
        EXPECT_EQ (unit.badgeY.dragId, c.y);
        EXPECT_EQ (unit.badgeX.labelText, "X");
        EXPECT_EQ (unit.figureButton.getCurWaveformIndex(), 2);
        EXPECT_DOUBLE_EQ (unit.shapeKnob.getValue(), 0.5);
        // Moving a knob writes back through the same prefix: size goes to suffix h and free rate
        // to suffix e.
        unit.sizeKnob.setValue (0.25);
        EXPECT_FLOAT_EQ ((float) tree[juce::Identifier (h + "h")], 0.25f);
        unit.freeRateKnob.setValue (0.7);
        EXPECT_FLOAT_EQ ((float) tree[juce::Identifier (h + "e")], 0.7f);
        // The draw-path state is expected to report waveform index 0 even though the figure button
        // shows 2.
        EXPECT_EQ (unit.getPramStatesForDrawPath().waveformIndex, 0);
    }
}

TEST_F (TwoDLfoUnit, KnobTextsAndNoteValue)
{
    auto tree = vxtest::modTree (root(), 1);
    tree.setProperty ("G_B_D_a", 1, nullptr);
    tree.setProperty ("G_B_D_c", 1, nullptr);
    tree.setProperty ("G_B_D_d", 1, nullptr);
    TwoDLfoUnitPanel unit (params(), model(), 1, 0);
    unit.setValueTree (root());
    struct Case { juce::Slider* knob; double v; const char* text; };
    // Free rate maps 0 and 1 to 0.01 Hz and 20 Hz. Size 0.999 shows as 99, so the percentage is
    // cut off rather than rounded to 100. Sync rate 8 reads 1/2T before the clock type is changed.
    const Case cases[] = { { &unit.freeRateKnob, 0.0, "0.01 Hz" }, { &unit.freeRateKnob, 1.0, "20.00 Hz" },
                           { &unit.shapeKnob, 0.5, "180" }, { &unit.sizeKnob, 0.999, "99" }, { &unit.syncRateKnob, 8.0, "1/2T" } };
    for (const auto& c : cases)
        EXPECT_EQ (c.knob->getTextFromValue (c.v), c.text) << c.knob->getName() << " " << c.v;

    // With the properties set above, the sync knob is shown and the free rate knob is hidden.
    EXPECT_TRUE (unit.syncRateKnob.isVisible());
    EXPECT_FALSE (unit.freeRateKnob.isVisible());
    // Choosing clock option 2 turns the same sync step from 1/2T into 1/2D. The text box updates
    // asynchronously, hence the wait.
    ASSERT_TRUE (vxtest::clickAndWait (unit.clockTypeButton.optionButtons[2]));
    EXPECT_TRUE (vxtest::runUntil ([&] { return vxtest::valueBoxText (unit.syncRateKnob) == "1/2D"; }));
}

TEST_F (TwoDLfoUnit, FigureClickStoresIndexAndRedrawsTheFigure)
{
    vxtest::modTree (root(), 0).setProperty ("G_A_D_a", 1, nullptr);
    TwoDLfoUnitPanel unit (params(), model(), 0, 0);
    unit.setValueTree (root());
    unit.setSize (600, 200);
    // The square only has a size after setSize. The guard keeps a zero-sized layout from making
    // every figure's bounds equal.
    const auto square = unit.display.getSquare();
    ASSERT_GT (square.getWidth(), 20.0f);
    const float t = unit.display.getLineThickness();

    // A click on figure button 3 must land in both the tree (suffix b) and the model record for
    // track 0, unit 0.
    ASSERT_TRUE (vxtest::clickAndWait (unit.figureButton.button (3)));
    EXPECT_EQ ((int) vxtest::modTree (root(), 0)["G_A_D_b"], 3);
    EXPECT_EQ (model().gridSamplers[0].lfos2d[0].figure, 3);
    const auto limacon = strokedFigureBounds (3, square, 0.0f, 1.0f, t);
    // If figures 0 and 3 had equal bounds, the check after the click could pass with no redraw at
    // all.
    ASSERT_NE (limacon, strokedFigureBounds (0, square, 0.0f, 1.0f, t)) << "the figures must differ for this check";
    // runUntil only waits; the EXPECT that follows reports the failure if the redraw never
    // arrived.
    vxtest::runUntil ([&] { return unit.display.figurePath.getPath().getBounds() == limacon; });
    EXPECT_EQ (unit.display.figurePath.getPath().getBounds(), limacon);

    // Size shrinks the figure about the centre once the redraw has run.
    unit.sizeKnob.setValue (0.5, juce::sendNotificationSync);
    // Size 0.5 goes to the same helper, so the expected box is the figure drawn at half size in
    // the unchanged square.
    const auto smaller = strokedFigureBounds (3, square, 0.0f, 0.5f, t);
    vxtest::runUntil ([&] { return unit.display.figurePath.getPath().getBounds() == smaller; });
    EXPECT_EQ (unit.display.figurePath.getPath().getBounds(), smaller);
}

TEST_F (TwoDLfoUnit, DamagedFigureIndexShowsTheLastFigure)
{
    auto tree = vxtest::modTree (root(), 0);
    tree.setProperty ("G_A_D_a", 1, nullptr);
    TwoDLfoUnitPanel unit (params(), model(), 0, 0);
    unit.setValueTree (root());
    unit.setSize (600, 200);
    // Figure 7 lies outside buttons 0 to 5, and the panel is expected to show it as 5 in both the
    // button row and the display.
    tree.setProperty ("G_A_D_b", 7, nullptr);
    // Waits for both the button change and the redraw timer to stop, so the path read below is the
    // finished one.
    vxtest::runUntil ([&] { return unit.figureButton.getCurWaveformIndex() == 5 && ! unit.display.isTimerRunning (TwoDLfoWaveDispPanel::redrawTimer); });
    EXPECT_EQ (unit.figureButton.getCurWaveformIndex(), 5);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (unit.figureButton.button (k).getToggleState(), k == 5) << k;
    EXPECT_EQ (unit.display.figurePath.getPath().getBounds(),
               strokedFigureBounds (5, unit.display.getSquare(), 0.0f, 1.0f, unit.display.getLineThickness()));
}

TEST_F (TwoDLfoUnit, PowerOffHidesFigureAndBadges)
{
    vxtest::modTree (root(), 0).setProperty ("G_A_D_a", 1, nullptr);
    TwoDLfoUnitPanel unit (params(), model(), 0, 0);
    unit.setValueTree (root());
    unit.setSize (600, 200);
    // OnDesktop puts the panel on screen for this scope. handleDispTimer then starts the dot
    // timer, which must be running for the test to see power off stop it.
    vxtest::OnDesktop shown (unit);
    unit.display.handleDispTimer();
    ASSERT_TRUE (unit.display.isTimerRunning (TwoDLfoWaveDispPanel::dotTimer));

    // Power off: the title takes colour 0xff707070, both badges hide, and the shape, figure, sync
    // and clock controls are disabled. The display keeps only its cross, and its dot timer stops.
    ASSERT_TRUE (vxtest::clickAndWait (unit.powerButton));
    EXPECT_FALSE (unit.powerButton.getToggleState());
    EXPECT_EQ (unit.title.findColour (juce::Label::textColourId), juce::Colour (0xff707070));
    EXPECT_FALSE (unit.badgeX.isVisible());
    EXPECT_FALSE (unit.badgeY.isVisible());
    for (const juce::Component* c : { (juce::Component*) &unit.shapeKnob, (juce::Component*) &unit.figureButton,
                                      (juce::Component*) &unit.syncButton, (juce::Component*) &unit.clockTypeButton })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_FALSE (unit.display.figurePath.isVisible());
    EXPECT_FALSE (unit.display.dotPath.isVisible());
    EXPECT_TRUE (unit.display.crossPath.isVisible());
    EXPECT_FALSE (unit.display.isTimerRunning (TwoDLfoWaveDispPanel::dotTimer));

    // A second click restores the title colour 0xffc0c0c0, the figure and the dot timer.
    ASSERT_TRUE (vxtest::clickAndWait (unit.powerButton));
    EXPECT_EQ (unit.title.findColour (juce::Label::textColourId), juce::Colour (0xffc0c0c0));
    EXPECT_TRUE (unit.display.figurePath.isVisible());
    EXPECT_TRUE (unit.display.isTimerRunning (TwoDLfoWaveDispPanel::dotTimer));
}

//==============================================================================
class TwoDLfoDisplay : public vxtest::GridPanelFixture
{
protected:
    // The model record for sampler 3, LFO 1, the same indices every display in these tests is
    // built with.
    TdLfoSettings& rec() { return model().gridSamplers[3].lfos2d[1]; }
};

TEST_F (TwoDLfoDisplay, GeometryOfA126By102Display)
{
    juce::Component owner;
    TwoDLfoWaveDispPanel display (owner, model(), 3, 1);
    display.setSize (126, 102);
    // A 126 by 102 display gives a square 102 - 1 = 101 wide, centred across at (126 - 101) / 2 =
    // 12.5 and half a pixel down, and the cross spans that whole square. The dot is 0.12 × 101 =
    // 12.12 and the line is 0.018 × 101 = 1.818.
    EXPECT_EQ (display.getSquare(), juce::Rectangle<float> (12.5f, 0.5f, 101.0f, 101.0f));
    EXPECT_NEAR (display.getDotDiameter(), 12.12f, 1.0e-4f);
    EXPECT_NEAR (display.getLineThickness(), 1.818f, 1.0e-4f);
    const auto cross = display.crossPath.getPath().getBounds();
    EXPECT_EQ (cross, juce::Rectangle<float> (12.5f, 0.5f, 101.0f, 101.0f));
    // The cross arms pass through the centre (63, 51): points on the horizontal and vertical arms
    // are inside, while (30, 30) between them is not.
    EXPECT_TRUE (display.crossPath.getPath().contains (30.0f, 50.75f));
    EXPECT_TRUE (display.crossPath.getPath().contains (62.75f, 20.0f));
    EXPECT_FALSE (display.crossPath.getPath().contains (30.0f, 30.0f));

    struct Case { int w, h; float dot, line; };
    // A 40 by 16 display gives a 15 square, a 1.8 dot and a 0.27 line, raised to 2 and 1. An 80 by
    // 50 display gives a 49 square, a 5.88 dot kept as is and a line raised to 1. A 400 by 301
    // display gives a 300 square, a 36 dot and a 5.4 line held at 2.
    const Case small[] = { { 40, 16, 2.0f, 1.0f }, { 80, 50, 2.0f * 0.06f * 49.0f, 1.0f }, { 400, 301, 2.0f * 18.0f, 2.0f } };
    for (const auto& c : small)
    {
        display.setSize (c.w, c.h);
        EXPECT_NEAR (display.getDotDiameter(), c.dot, 1.0e-4f) << c.h;
        EXPECT_NEAR (display.getLineThickness(), c.line, 1.0e-4f) << c.h;
    }
}

TEST_F (TwoDLfoDisplay, DotSitsAtTheLiveOutputPoint)
{
    juce::Component owner;
    TwoDLfoWaveDispPanel display (owner, model(), 3, 1);
    display.setSize (126, 102);
    struct Case { float x, y; juce::Point<float> centre; };
    const Case cases[] = { { 0.0f, 0.0f, { 63.0f, 51.0f } }, { 1.0f, 1.0f, { 113.5f, 0.5f } }, { -1.0f, -1.0f, { 12.5f, 101.5f } },
                           { 0.5f, -0.5f, { 88.25f, 76.25f } } };
    for (const auto& c : cases)
    {
        rec().displayX = c.x;
        rec().displayY = c.y;
        // The timer callback is called directly, so the result does not depend on the timer
        // interval.
        display.timerCallback (TwoDLfoWaveDispPanel::dotTimer);
        const auto dot = display.dotPath.getPath().getBounds();
        EXPECT_NEAR (dot.getCentreX(), c.centre.x, 0.01f) << c.x << "," << c.y;
        EXPECT_NEAR (dot.getCentreY(), c.centre.y, 0.01f) << c.x << "," << c.y;
        EXPECT_NEAR (dot.getWidth(), 12.12f, 0.01f);
    }

    const auto before = display.dotPath.getPath().getBounds();
    // A NaN x, and then an infinite y, each leave the dot where the last finite output put it.
    rec().displayX = std::numeric_limits<float>::quiet_NaN();
    display.timerCallback (TwoDLfoWaveDispPanel::dotTimer);
    EXPECT_EQ (display.dotPath.getPath().getBounds(), before) << "a non-finite output keeps the last dot";
    rec().displayX = 0.0f;
    rec().displayY = -std::numeric_limits<float>::infinity();
    display.timerCallback (TwoDLfoWaveDispPanel::dotTimer);
    EXPECT_EQ (display.dotPath.getPath().getBounds(), before);
}

TEST_F (TwoDLfoDisplay, FigureComesFromTheModelSettings)
{
    juce::Component owner;
    TwoDLfoWaveDispPanel display (owner, model(), 3, 1);
    display.setSize (126, 102);
    struct Case { int stored, drawn; float shape, size; };
    // Stored figures outside 0 to 5 are clamped: 12 draws figure 5 and -3 draws figure 0.
    const Case cases[] = { { 0, 0, 0.0f, 1.0f }, { 4, 4, 0.3f, 0.6f }, { 5, 5, 0.9f, 1.0f }, { 12, 5, 0.9f, 1.0f }, { -3, 0, 0.0f, 1.0f } };
    for (const auto& c : cases)
    {
        rec().figure = c.stored;
        rec().shape = c.shape;
        rec().size = c.size;
        display.updatePath();
        // 1.818 is the line thickness of the 126 by 102 display worked out above.
        EXPECT_EQ (display.figurePath.getPath().getBounds(), strokedFigureBounds (c.drawn, display.getSquare(), c.shape, c.size, 1.818f))
            << c.stored;
    }
    // A disabled display draws no figure at all.
    display.setEnabled (false);
    display.updatePath();
    EXPECT_TRUE (display.figurePath.getPath().isEmpty());
}
