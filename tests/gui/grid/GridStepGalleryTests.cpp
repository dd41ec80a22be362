/*
 * Fills one pattern's step properties, a modulation tree and an envelope's display values, stacks
 * the step editor, two step lanes, the track-source panel and the envelope panel in one desktop
 * window, and saves a snapshot as a PNG. The order matters: the state is written before the panels
 * bind to it, and the window must be on the desktop and pumped before the snapshot. A few checks
 * then confirm that the lane, the curve and the live marker were drawn.
 */
#include "gui/grid/EnvelopePanel.h"
#include "gui/grid/GridStepEditPanel.h"
#include "gui/grid/GridStepKit.h"
#include "gui/grid/StepPanel.h"
#include "gui/grid/TrkModSrcPanel.h"

#include "gui/grid/GridPanelKit.h"
#include "support/Artefacts.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** Counts the pixels of an area that differ clearly from a colour. */
int pixelsUnlike (const juce::Image& img, juce::Rectangle<int> area, juce::Colour c)
{
    // Adds up the absolute red, green and blue differences and counts a pixel when the sum is over
    // 30. Alpha is ignored, so only colour decides.
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = img.getPixelAt (x, y);
            // Example against black: a pixel of (20, 10, 5) sums to 35 and counts. A pixel of (10,
            // 10, 10) sums to exactly 30 and does not, because the test is strictly greater.
            n += std::abs (p.getRed() - c.getRed()) + std::abs (p.getGreen() - c.getGreen()) + std::abs (p.getBlue() - c.getBlue()) > 30
                     ? 1
                     : 0;
        }
    return n;
}
} // namespace

class GridStepGallery : public vxtest::GridPanelFixture
{
};

// Every panel of the step editor and the two modulation sub-pages on a filled state, in one
// picture for a person to compare with the design.
TEST_F (GridStepGallery, PanelsOnAFilledState)
{
    auto r = root();
    auto node = gridkit::patternTree (r, 0, 0);
    // Keys run from 10 to 41, so every key has two digits. For example, s = 5 writes key "15".
    for (int s = 0; s < 32; ++s)
    {
        const auto key = juce::String (10 + s);
        // |sin| keeps the value between 0.2 and 1.0, so s = 0 gives 0.2 and the bars vary in
        // height along the lane.
        node.setProperty ("Y_M_A_" + key, 0.2 + 0.8 * std::abs (std::sin (0.3 * s)), nullptr);
        node.setProperty ("Y_P_A_" + key, s % 8, nullptr);
        node.setProperty ("Y_X_A_" + key, 1 + s % 3, nullptr);
        node.setProperty ("Y_O_A_" + key, (double) (s % 5) / 4.0, nullptr);
        node.setProperty ("Y_Y_A_" + key, s % 3 == 0 ? 1 : 0, nullptr);
    }
    // Only keys 10, 12 and 13 get this property, which gives the picture a mix of set and unset
    // lanes.
    for (int lane : { 0, 2, 3 })
        node.setProperty ("Y_Z_A_" + juce::String (10 + lane), 1, nullptr);
    auto mod = gridkit::trackSettingChild (r, "modtree1");
    mod.setProperty ("G_A_H_a", 1, nullptr);
    mod.setProperty ("G_A_H_b", 0.5, nullptr);
    mod.setProperty ("G_A_H_c", 0.2, nullptr);
    mod.setProperty ("G_A_H_d", 0.8, nullptr);
    // The display phase and level are written straight into the model. updateLiveMarker later
    // reads them, and the overlay path is checked at the end.
    model().gridSamplers[0].envs[0].displayPhase = 2.3f;
    model().gridSamplers[0].envs[0].displayLevel = 0.6f;

    juce::Component window;
    window.setOpaque (true);
    // The height is the sum of the five panel heights, 1052, which is where the last panel at y
    // 851 plus 201 ends. The width of 1216 covers the widest panel, which is 1201.
    window.setBounds (0, 0, 1216, 222 + 214 + 214 + 201 + 201);
    GridStepEditPanel editor (0, 0, r);
    StepPanel rollLane (0, 3, 0, r), reverseLane (0, 2, 0, r);
    TrkModSrcPanel sources (params(), model(), 0);
    EnvelopePanel envelopes (params(), model(), 0);
    envelopes.setValueTree (r);
    editor.setBounds (0, 0, 1016, 222);
    rollLane.setBounds (0, 222, 800, 214);
    reverseLane.setBounds (0, 436, 800, 214);
    sources.setBounds (0, 650, 901, 201);
    envelopes.setBounds (0, 851, 1201, 201);
    for (juce::Component* c : { (juce::Component*) &editor, (juce::Component*) &rollLane, (juce::Component*) &reverseLane,
                                (juce::Component*) &sources, (juce::Component*) &envelopes })
        window.addAndMakeVisible (c);
    // The window needs a desktop peer before the editor's timer work and its painting take place.
    window.addToDesktop (0);
    window.setVisible (true);
    // The editor's first power pass comes 300 ms after construction.
    juce::Component::SafePointer<GridStepEditPanel> shown (&editor);
    // The SafePointer lets the predicate see nullptr if the editor is deleted while messages are
    // pumped.
    EXPECT_TRUE (vxtest::runUntil ([shown] { return shown != nullptr && shown->lane (0).isVisible(); }));
    envelopes.unit1.display.updateLiveMarker();
    vxtest::runMessages (50);

    // At scale 1.0 the image pixels match the window coordinates, so the area checked below lines
    // up with the editor.
    const auto image = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (vxtest::savePng (image, "grid-step-panels.png"));

    // The shown Velocity lane draws its bars; the track-source captions and the envelope
    // curve are drawn in their colours.
    EXPECT_TRUE (editor.lane (0).isVisible());
    // The area from x 210 to 1010 and y 0 to 200 lies inside the editor's 1016 × 222 bounds. More
    // than 1000 pixels there must differ from black.
    EXPECT_GT (pixelsUnlike (image, { 210, 0, 800, 200 }, juce::Colours::black), 1000);
    EXPECT_TRUE (envelopes.unit1.display.curveOutline.isVisible());
    EXPECT_FALSE (envelopes.unit2.display.curveOutline.isVisible());
    EXPECT_FALSE (envelopes.unit1.display.overlay.getPath().isEmpty()) << "live marker drawn";
    // The window leaves the desktop before it and its stack-owned children are destroyed.
    window.removeFromDesktop();
}
