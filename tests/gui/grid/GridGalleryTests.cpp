/*
 * Renders a gallery image of the grid panels on a filled state. A generated loop is loaded into
 * sample slot 0, and the tree gets blocks for pattern 1, two track names and slice ranges for four
 * tracks. The track column, background, block grid and lights are stacked in one hub, a few strips
 * get mute, solo, size and direction set, and running steps are published before the lights are
 * polled once. The hub's snapshot, a track menu and a rename window are drawn into one image and
 * saved as a PNG.
 */
#include "GridTestKit.h"
#include "gui/grid/GridBgPanel.h"
#include "gui/grid/GridPanel.h"
#include "gui/grid/GridTrkSettingPanel.h"
#include "plugin/PluginProcessor.h"
#include "support/Artefacts.h"
#include "support/SampleFiles.h"

#include <gtest/gtest.h>

using namespace gridtestkit;
namespace st = vx::stateTree;

namespace
{
/** A decaying burst every 6000 frames, so the slot waveforms show a shape. */
juce::File writeLoop()
{
    juce::AudioBuffer<float> audio (2, 48000);
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        // The envelope restarts every 6000 samples and falls to 1/e after 900, giving eight bursts
        // in the 48000-sample buffer.
        const float env = std::exp (-(float) (i % 6000) / 900.0f);
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, 0.8f * env * std::sin ((float) i * 0.09f));
    }
    return vxtest::writeWavFile (vxtest::artefactFile ("grid-gallery-loop.wav"), audio, 48000.0);
}
} // namespace

TEST (GridGallery, PanelsOnAFilledState)
{
    vxtest::ignoreHarmlessXErrors();
    Tromblet2AudioProcessor processor;
    ASSERT_TRUE (processor.loadSampleFile (writeLoop(), 0, false, true));
    auto root = schemaRoot();

    // Blocks of pattern 1, names, slices and per-pattern settings.
    auto ptrn = root.getChildWithName (st::gridTreeType).getChildWithName (st::gridPatternMainTreeType).getOrCreateChildWithName ("gridptrn1", nullptr);
    int k = 0;
    // Block keys count up from "Y_G_1" and each value is "track_step_1": track 0 gets a block on
    // every second step, track 1 on every third, tracks 4 to 9 a scattered set and track 12 the
    // first eight steps.
    for (int t = 0; t < 16; ++t)
        for (int s = 0; s < 32; ++s)
            if ((t < 4 && s % (t + 2) == 0) || (t >= 4 && t < 10 && (s * 7 + t) % 5 == 0) || (t == 12 && s < 8))
                ptrn.setProperty ("Y_G_" + juce::String (++k), juce::String (t) + "_" + juce::String (s) + "_1", nullptr);
    auto settings = root.getChildWithName (st::gridTreeType).getChildWithName (st::gridTrackSettingTreeType);
    for (int t = 0; t < 4; ++t)
    {
        auto trk = settings.getChildWithName (st::trackTreeType (t + 1));
        const auto L = st::trackLetter (t + 1);
        // Tracks 0 to 3 get slices in eighths: track 0 spans 0 to 0.125, track 1 0.125 to 0.25,
        // and so on.
        trk.setProperty ("D_" + L + "_slu", 0, nullptr);
        trk.setProperty ("D_" + L + "_slp1", 0.125 * t, nullptr);
        trk.setProperty ("D_" + L + "_slp2", 0.125 * t + 0.125, nullptr);
    }
    settings.getChildWithName (st::trackTreeType (1)).setProperty (st::trackNameProp, "KICK", nullptr);
    settings.getChildWithName (st::trackTreeType (2)).setProperty (st::trackNameProp, "SNARE", nullptr);

    // 22-unit cells make the grid area 704 by 352, starting at x 340.
    constexpr float cw = 22.0f, ch = 22.0f;
    StandInHub hub;
    hub.setBounds (0, 0, 1060, 372);
    const juce::Rectangle<float> gridArea (340.0f, 10.0f, 32 * cw, 16 * ch);
    const auto rows = cellRows (gridArea.getPosition(), cw, ch);

    GridBgPanel bg;
    GridPanel grid;
    GridLedPanel leds (processor.masterData);
    GridTrkSettingPanel column (&processor.paramState, processor.thumbnails);
    hub.addAndMakeVisible (column);
    // Each added child sits above the ones before, so the lights end on top, then the blocks, then
    // the background.
    hub.addAndMakeVisible (bg);
    hub.addAndMakeVisible (grid);
    hub.addAndMakeVisible (leds);
    column.setBounds (0, 10, 336, (int) (16 * ch));
    bg.setBounds (gridArea.toNearestInt());
    bg.drawGridBg (gridArea, rows);
    grid.setGridRectList (rows);
    grid.setBounds (gridArea.toNearestInt());
    leds.setBounds (gridArea.toNearestInt());
    leds.setRectList (gridArea, rows);
    // Clicks pass through the lights to the grid below.
    leds.setInterceptsMouseClicks (false, false);

    column.setValueTree (root);
    grid.setValueTree (root);
    column.trkFocusChanged (1);
    column.strip (2).muteButton.setToggleState (true, juce::sendNotificationSync);
    column.strip (4).soloButton.setToggleState (true, juce::sendNotificationSync);
    column.strip (5).sizeBox.setValue (7.0, juce::dontSendNotification);
    column.strip (6).dirBox.setValue (3.0, juce::dontSendNotification);
    // Pumped so the strips apply the tree and the toggles before the snapshot.
    vxtest::runMessages (30);

    auto& seq = processor.masterData.gridSeqData;
    for (int t = 0; t < 16; ++t)
        seq.trackPosition[(size_t) t].store (t < 12 ? (6 + t) % 32 : -1);
    seq.playPositionChanged.store (true);
    leds.timerCallback (GridLedPanel::pollTimer);

    ASSERT_GT (grid.blocksOf (0).size(), 0u);
    // Track 0's slice 0 to 0.125 from its settings reaches its sample panel.
    EXPECT_EQ (column.strip (0).samplePanel.getShownSlice(), juce::Range<float> (0.0f, 0.125f));

    // The track menu and the rename window, as their call-out boxes would show them.
    GridTrkPopupMenuPanel menu (1, column.strip (1));
    menu.setSize (102, 58);
    TrkRenameWndw rename (column.strip (1).focusButton);
    rename.setSize (117, 62);

    // 460 high: the hub's 372 plus a band for the two popups drawn at y 380.
    juce::Image gallery (juce::Image::ARGB, 1060, 460, true);
    {
        juce::Graphics g (gallery);
        g.fillAll (juce::Colour (0xff0a0a0a));
        g.drawImageAt (hub.createComponentSnapshot (hub.getLocalBounds(), true, 1.0f), 0, 0);
        g.setColour (juce::Colour (0xff404143));
        g.fillRoundedRectangle (8.0f, 378.0f, 106.0f, 62.0f, 4.0f);
        g.drawImageAt (menu.createComponentSnapshot (menu.getLocalBounds(), true, 1.0f), 10, 380);
        g.setColour (juce::Colour (0xff101010));
        g.fillRoundedRectangle (128.0f, 378.0f, 121.0f, 66.0f, 4.0f);
        g.drawImageAt (rename.createComponentSnapshot (rename.getLocalBounds(), true, 1.0f), 130, 380);
    }
    EXPECT_TRUE (vxtest::savePng (gallery, "grid-notes-gallery.png"));
}
