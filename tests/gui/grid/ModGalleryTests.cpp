/*
 * Renders filled LFO, 2D LFO and sample-and-hold pages side by side, saves the result as a PNG and
 * checks it by counting colours. Settings go into track 3's modulator tree and display values into
 * the model before the panels are built. The panels sit on the desktop so their timers run, while
 * the sample-and-hold traces are fed by calling their trace timer by hand. pixelsNear then counts
 * pixels close to each theme colour inside the display areas, located with areaIn.
 */
#include "gui/grid/GridModeModMainPanel.h"
#include "gui/grid/LfoPanel.h"
#include "gui/grid/SahPanel.h"
#include "gui/grid/TwoDLfoPanel.h"

#include "ModPanelTestKit.h"
#include "support/Artefacts.h"

#include <gtest/gtest.h>


namespace
{
/** Pixels of the area within a small distance of the colour. */
int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int n = 0;
    // Clipping to the image keeps getPixelAt inside its bounds when an area reaches past the image
    // edge.
    const auto clipped = area.getIntersection (image.getBounds());
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // A pixel counts when its red, green and blue differences sum to under 30, with alpha
            // ignored; a pixel 10 off in every channel sums to 30 and does not count.
            if (std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen()) + std::abs (p.getBlue() - colour.getBlue()) < 30)
                ++n;
        }
    return n;
}

juce::Rectangle<int> areaIn (const juce::Component& c, const juce::Component& top)
{
    // Converts c's own bounds into top's coordinates, through any parents in between.
    return top.getLocalArea (&c, c.getLocalBounds());
}
} // namespace

class ModGallery : public vxtest::GridPanelFixture
{
};

TEST_F (ModGallery, FilledModulatorPagesDrawTheirSettings)
{
    const int track = 3;
    auto tree = vxtest::modTree (root(), track);
    // Head G_D_ is track 3's. B and C are the two LFO units, as in the LFO tests, and each third
    // letter picks one unit.
    const std::pair<const char*, double> settings[] = {
        { "G_D_B_a", 1 }, { "G_D_B_b", 1 }, { "G_D_B_e", 1 }, { "G_D_B_k", 0.25 }, { "G_D_B_n", 0.8 },
        { "G_D_C_a", 1 }, { "G_D_C_b", 3 }, { "G_D_C_c", 1 }, { "G_D_C_d", 1 }, { "G_D_C_f", 1 }, { "G_D_C_h", 1 },
        { "G_D_D_a", 1 }, { "G_D_D_b", 3 }, { "G_D_D_g", 0.4 },
        { "G_D_E_a", 1 }, { "G_D_E_b", 5 }, { "G_D_E_c", 1 }, { "G_D_E_f", 11 }, { "G_D_E_h", 0.8 },
        { "G_D_F_a", 1 }, { "G_D_F_d", 1 }, { "G_D_G_a", 1 }, { "G_D_G_e", 1 }, { "G_D_G_h", 0.3 },
    };
    for (const auto& [name, v] : settings)
        tree.setProperty (name, v, nullptr);
    auto& g = model().gridSamplers[(size_t) track];
    // These published positions give each LFO a dot and each 2D LFO a point, which the wait below
    // looks for.
    g.lfos[0].displayPhase = 0.4f;
    g.lfos[1].displayPhase = 0.7f;
    g.lfos2d[0].displayX = 0.6f;
    g.lfos2d[0].displayY = -0.3f;
    g.lfos2d[1].displayX = -0.5f;
    g.lfos2d[1].displayY = 0.5f;

    GridTrkModPanel page (params(), model(), track);
    page.setValueTree (root());
    // Opens the LFO page directly through its command message, without a click.
    page.handleCommandMessage (GridTrkModPanel::pageCommandBase + GridTrkModPanel::lfoPage);
    TwoDLfoPanel twoD (params(), model(), track);
    twoD.setValueTree (root());
    SahPanel sah (params(), model(), track);
    sah.setValueTree (root());

    page.setSize (1000, 300);
    twoD.setSize (985, 245);
    sah.setSize (985, 245);
    // All three panels must be showing for their timers, and so their dots, to run.
    vxtest::OnDesktop s1 (page), s2 (twoD), s3 (sah);
    // The dot polls and the redraw requests run on the message loop.
    EXPECT_TRUE (vxtest::runUntil ([&]
    {
        return ! page.lfoPanel->unit2.display.dotPath.getPath().isEmpty() && ! twoD.unit2.display.dotPath.getPath().isEmpty();
    }));

    // A few samples of each sample-and-hold unit, traced as the engine would publish them.
    juce::Random rng (5);
    for (int i = 0; i < 90; ++i)
    {
        for (auto& rec : g.sahs)
        {
            // Every ninth tick publishes a new sample, ten in all, at phases 0.01, 0.10 and so on
            // up to 0.82.
            if (i % 9 == 0)
            {
                rec.displayPhase = (float) (i + 1) / 100.0f;
                rec.displayValue = rng.nextFloat();
            }
        }
        sah.unit1.display.timerCallback (SahWaveDispPanel::traceTimer);
        sah.unit2.display.timerCallback (SahWaveDispPanel::traceTimer);
    }

    // Tall enough for the 300-pixel page plus a 250-pixel band for each of the two other panels.
    juce::Image gallery (juce::Image::RGB, 1000, 300 + 2 * 250, true);
    {
        juce::Graphics gfx (gallery);
        gfx.fillAll (juce::Colour (0xff2a2a2a)); // apart from the dark cells, so they can be counted
        gfx.drawImageAt (page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f), 0, 0);
        gfx.drawImageAt (twoD.createComponentSnapshot (twoD.getLocalBounds(), true, 1.0f), 8, 305);
        gfx.drawImageAt (sah.createComponentSnapshot (sah.getLocalBounds(), true, 1.0f), 8, 555);
    }
    EXPECT_TRUE (vxtest::savePng (gallery, "grid-modulators.png"));

    const auto& theme = *juce::SharedResourcePointer<Tromblet2_ColorTheme>();
    const auto lfoDisp = areaIn (page.lfoPanel->unit1.display, page);
    // The thresholds only require a visible stroke in each colour, not an exact pixel count.
    EXPECT_GT (pixelsNear (gallery, lfoDisp, theme.modLfoColor), 150) << "the LFO curve";
    // Adds the offset at which the panel was drawn into the gallery.
    const auto tdDisp = areaIn (twoD.unit1.display, twoD) + juce::Point<int> (8, 305);
    EXPECT_GT (pixelsNear (gallery, tdDisp, theme.modTwoDLfoColor), 150) << "the Limacon";
    const auto sahDisp = areaIn (sah.unit1.display, sah) + juce::Point<int> (8, 555);
    EXPECT_GT (pixelsNear (gallery, sahDisp, theme.modSahColor), 100) << "the trace";
    // The selected header cell stays open: the S&H cell and the three after LFO are dark.
    const auto cell = page.bgPanel.cells[3].toNearestInt().reduced (3);
    // reduced(3) trims each cell's border so only its inside is counted; the closed cell must be
    // at least one third dark.
    EXPECT_GT (pixelsNear (gallery, cell, juce::Colour (0xff141414)), cell.getWidth() * cell.getHeight() / 3);
    const auto open = page.bgPanel.cells[1].toNearestInt().reduced (3);
    EXPECT_EQ (pixelsNear (gallery, open, juce::Colour (0xff141414)), 0) << "the LFO cell is the open one";
}
