/*
 * Renders a grid track's six effect pages and the list form of the effect order into one window on
 * a filled state, then saves the picture as a PNG for a person to compare by eye. Settings go into
 * the master tree and model first. The pages that take a tree are bound, laid out in a row, and
 * have their controls, lanes and meters set. The snapshot is taken only after every display has
 * rebuilt its image, and each display must show enough bright pixels to prove it drew something.
 */
#include "gui/grid/FxOrderPanel.h"
#include "gui/grid/FxOrderPanel2.h"
#include "gui/grid/SamplerFxCompPanel.h"
#include "gui/grid/SamplerFxLofiPanel.h"
#include "gui/grid/SamplerFxRmPanel.h"
#include "gui/grid/SamplerFxSendPanel.h"
#include "gui/grid/SamplerFxTiltPanel.h"

#include "support/Artefacts.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

namespace
{
// Plain dark filler behind the pages, so brightPixels can tell drawn curves and text from empty
// space.
struct Backdrop : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff0c0c0c)); }
};

/** Pixels of an area clearly brighter than the backdrop. */
int brightPixels (const juce::Image& img, juce::Rectangle<int> area)
{
    // Counts pixels whose JUCE brightness (0 to 1) exceeds 0.55. The area is in image coordinates,
    // so callers offset a child's bounds by its page's position. An empty area gives 0.
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += img.getPixelAt (x, y).getBrightness() > 0.55f ? 1 : 0;
    return n;
}
} // namespace

class SamplerFxGallery : public vxtest::EditorFixture
{
};

// The six effect pages of one grid track on a filled state, side by side as the FX page holds
// them, plus the list variant of the order, for a person to compare with the design.
TEST_F (SamplerFxGallery, PagesOnAFilledState)
{
    auto& params = processor->paramState;
    auto& model = processor->masterData;
    auto root = processor->masterTree;
    // Gives track A's order property a text value, so the order page draws a non-default order.
    SamplerFxIds::trackSettingChild (root, "trktree1").setProperty ("X_A_Z_a", "TB:2 1 4 3", nullptr);
    auto prm = SamplerFxIds::trackSettingChild (root, "prmtree1");
    // Properties 1 and 2 of a head are the first slot's source and depth, here for the first lo-fi
    // knob (C_e) and the second ring knob (D_c).
    prm.setProperty ("X_A_C_e1", 5, nullptr);
    prm.setProperty ("X_A_C_e2", 0.6, nullptr);
    prm.setProperty ("X_A_D_c1", 7, nullptr);
    prm.setProperty ("X_A_D_c2", -0.4, nullptr);

    Backdrop window;
    window.setBounds (0, 0, 1100, 230);
    // Every page is built for track 0; the list form of the order takes no track.
    FxOrderPanel2 order (0);
    SamplerFxTiltPanel tilt (0, params, model);
    SamplerFxCompPanel comp (0, params, model);
    SamplerFxLofiPanel lofi (0, params, model);
    SamplerFxRmPanel ring (0, params, model);
    SamplerFxSendPanel send (0, params, model);
    FxOrderPanel list;
    // Only these four pages read the track's settings from the tree; tilt and compressor stay
    // unbound.
    order.setValueTree (root);
    lofi.setValueTree (root);
    ring.setValueTree (root);
    send.setValueTree (root);

    // Places the pages left to right with a 12-pixel gap: order at x=2, tilt at 2+68+12=82,
    // compressor at 82+214+12=308, and so on.
    int x = 2;
    for (auto [page, w] : std::initializer_list<std::pair<juce::Component*, int>> {
             { &order, 68 }, { &tilt, 214 }, { &comp, 225 }, { &lofi, 257 }, { &ring, 170 }, { &send, 94 } })
    {
        window.addAndMakeVisible (page);
        page->setBounds (x, 2, w, 100);
        x += w + 12;
    }
    window.addAndMakeVisible (list);
    list.setBounds (2, 120, 68, 100);
    // The same compressor page at twice the size, to see the line widths grow.
    SamplerFxCompPanel bigComp (1, params, model);
    window.addAndMakeVisible (bigComp);
    bigComp.setBounds (90, 120, 450, 200);
    // Grows the window to fit the second row, whose large compressor reaches y=320.
    window.setSize (1100, 330);
    window.addToDesktop (0); // showing, so the compressor meters run
    window.setVisible (true);

    // setCentTilt fills the first two boxes, so after box 2 is set, updateDisp redraws from all
    // three.
    tilt.setCentTilt ({ 0.62f, 0.3f });
    tilt.boxes[2].setValue (0.7);
    tilt.updateDisp();
    for (auto* c : { &comp, &bigComp })
    {
        c->knobs[0].setValue (0.6);
        c->knobs[1].setValue (0.75);
        c->makeupButton.setToggleState (true, juce::dontSendNotification);
        c->updateDisp();
    }
    lofi.modKnobs[0]->mainKnob.setValue (0.05);
    lofi.modKnobs[1]->mainKnob.setValue (0.18);
    lofi.typeButton.setValue (1.0f);
    lofi.display.createImg (lofi.displayValues());
    ring.knobs[1]->mainKnob.setValue (0.3);
    send.knobs[0]->mainKnob.setValue (0.4);
    // Turns on track 0's lane 10, the reverb lane, so the send page shows a disabled send once
    // stepPrmStateChanged re-reads the lanes.
    model.gridSeqData.patterns[0].stepLaneOn[0][10] = true;
    send.stepPrmStateChanged();
    // Each compressor display reads its own track's meter, so the large copy on track 1 gets its
    // own level and gain reduction.
    for (auto [track, display] : { std::pair<int, CompDispPanel*> { 0, &comp.display }, { 1, &bigComp.display } })
    {
        auto& meter = model.gridSamplers[(size_t) track].fx.compMeter;
        meter.postLevel (0.7f);
        meter.gainReduction = 0.8;
        // The order matters: start watching, take one meter tick, then rebuild the image, so the
        // snapshot holds the posted level.
        display->watchShowing();
        display->meterTick();
        display->createDispImg();
    }

    // Taken at scale 1, so component bounds map straight to image pixels.
    const auto img = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    window.removeFromDesktop();
    ASSERT_TRUE (vxtest::savePng (img, "grid-sampler-fx-pages.png"));
    EXPECT_GT (brightPixels (img, tilt.display.getBounds() + tilt.getPosition()), 100) << "the tilt curve";
    EXPECT_GT (brightPixels (img, comp.display.getBounds() + comp.getPosition()), 60) << "the compressor curve and dot";
    EXPECT_GT (brightPixels (img, bigComp.display.getBounds() + bigComp.getPosition()), 300) << "the large compressor";
    EXPECT_GT (brightPixels (img, lofi.display.getBounds() + lofi.getPosition()), 50) << "the lo-fi wave";
    // The order page is a direct child of the window, so its own bounds need no offset.
    EXPECT_GT (brightPixels (img, order.getBounds()), 40) << "the order captions";
}
