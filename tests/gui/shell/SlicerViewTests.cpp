/*
 * Tests the slicer's display classes on their own, without a host window. SlicerDispPanel is
 * checked for page layout, zoom and scroll, SlicerMainPanel for page selection and file names, and
 * SlicerPointsPanel for slice markers. Most tests build a bare tree with slicerState and bind a
 * panel to it with setValueTree. They then drive it with mouse events made by mouseAt and
 * dragFrom, and read the results back from the tree or from component bounds. Marker edits reach
 * the tree through the panel's write timer, so tests either pump messages until it stops or
 * destroy the panel. The last test runs inside the full editor with a generated sample.
 */
#include "gui/shell/SlicerMainPanel.h"
#include "support/Artefacts.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"
#include "support/SampleFiles.h"

#include <gtest/gtest.h>

namespace
{
/** A tree with the slicer part of the state: eight slot trees, each with "sliceptree". */
juce::ValueTree slicerState()
{
    // The tests reach slots by child index, so slot 0 is the tree named unit1tree.
    juce::ValueTree root ("mastertree"), slicer ("slicertree");
    for (int k = 1; k <= 8; ++k)
    {
        juce::ValueTree slot ("unit" + juce::String (k) + "tree");
        // Every slot starts with an empty file name; FileNameAndPageSelection sets one slot's
        // name.
        slot.setProperty ("E_0_fname", "", nullptr);
        // Each slot gets its points child here, so stateWithPoints and storedPoints find it
        // already present.
        slot.appendChild (juce::ValueTree ("sliceptree"), nullptr);
        slicer.appendChild (slot, nullptr);
    }
    root.appendChild (slicer, nullptr);
    return root;
}

/** The slicer state with slot 0's points "E_slp1", "E_slp2", ... set to `points` in order. */
juce::ValueTree stateWithPoints (std::initializer_list<juce::var> points)
{
    auto state = slicerState();
    auto tree = state.getChildWithName ("slicertree").getChild (0).getChildWithName ("sliceptree");
    // The pre-increment numbers keys from 1, so { 0.6, 0.2 } becomes E_slp1 = 0.6 and E_slp2 =
    // 0.2. Values are stored unsorted and may be non-numeric, which leaves validation to the panel
    // under test.
    int i = 0;
    for (const auto& p : points)
        tree.setProperty ("E_slp" + juce::String (++i), p, nullptr);
    return state;
}

// The mouse-down position equals the current position, so the event reads as a fresh press with no
// drag distance. The left button is down unless other modifiers are passed, as the right-click
// deletion tests do.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), p, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
             juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false };
}

/** A drag that went down at `from` and is now at `to`. */
juce::MouseEvent dragFrom (juce::Component& c, juce::Point<float> from, juce::Point<float> to)
{
    // Unlike mouseAt, the down position is from and the current position is to. For example (523,
    // 5) to (1046, -120) reads as 523 pixels right and 125 up.
    return { juce::Desktop::getInstance().getMainMouseSource(), to, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f,
             0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), from, juce::Time::getCurrentTime(), 1, false };
}

// formats and caches are declared before thumbs, so the thumbnails, which are given references to
// them, are destroyed first.
struct Thumbs
{
    juce::AudioFormatManager formats;
    juce::OwnedArray<juce::AudioThumbnailCache> caches;
    juce::OwnedArray<MyAudioThumbnail> thumbs;

    Thumbs()
    {
        for (int k = 0; k < 8; ++k)
            thumbs.add (new MyAudioThumbnail (4, formats, *caches.add (new juce::AudioThumbnailCache (5))));
    }
};

// Reads E_slp1, E_slp2, ... until the first missing key. The EXPECT_EQ then catches any other
// property on the tree, such as a stale E_slp3 left after a deletion or a gap in the numbering.
std::vector<double> storedPoints (const juce::ValueTree& tree, int slot)
{
    const auto points = tree.getChildWithName ("slicertree").getChild (slot).getChildWithName ("sliceptree");
    std::vector<double> v;
    for (int i = 1; points.hasProperty ("E_slp" + juce::String (i)); ++i)
        v.push_back ((double) points["E_slp" + juce::String (i)]);
    EXPECT_EQ ((int) v.size(), points.getNumProperties());
    return v;
}
} // namespace

// At 1048 x 112 the expected bounds show a one-pixel border around the viewport.
TEST (SlicerView, PageLayoutAtTheDesignSizeAndZoomWidths)
{
    Thumbs t;
    SlicerDispPanel page (t.thumbs, 0);
    page.setSize (1048, 112);
    EXPECT_EQ (page.waveRect, juce::Rectangle<int> (1, 18, 1046, 70));
    EXPECT_EQ (page.viewport.getBounds(), juce::Rectangle<int> (1, 1, 1046, 89));
    EXPECT_EQ (page.strip.getBounds(), juce::Rectangle<int> (0, 79, 1046, 11));
    EXPECT_EQ (page.fileName.getBounds(), juce::Rectangle<int> (849, 92, 188, 18));
    EXPECT_EQ (page.wavePanel->waveArea, juce::Rectangle<int> (0, 12, 1046, 77));

    const struct
    {
        float zoom;
        int width;
    } zooms[] = { { 1.0f, 1046 }, { 2.0f, 2092 }, { 0.5f, 1046 }, { 70.0f, 66944 } };
    for (const auto& z : zooms)
    {
        page.zoomFactor = z.zoom;
        page.zoomDisp();
        EXPECT_EQ (page.wavePanel->getWidth(), z.width) << z.zoom;
    }

    // A zero size must collapse the viewport to zero width.
    page.setSize (0, 0);
    EXPECT_EQ (page.viewport.getWidth(), 0);
}

TEST (SlicerView, StoredZoomAndScrollAreKeptInRange)
{
    Thumbs t;
    SlicerDispPanel page (t.thumbs, 2);
    page.setSize (1048, 112);
    auto state = slicerState();
    auto slot = state.getChildWithName ("slicertree").getChild (2);
    const struct
    {
        juce::var zoom, scroll;
        float expectZoom, expectScroll;
    } cases[] = { { 2.0, 0.5, 2.0f, 0.5f },   { 1.0e9, -3.0, 64.0f, 0.0f }, { "nan", "inf", 1.0f, 0.0f },
                  { 0.01, 7.0, 1.0f, 1.0f }, { "junk", "", 1.0f, 0.0f } };
    for (const auto& c : cases)
    {
        slot.setProperty ("zoomf", c.zoom, nullptr);
        slot.setProperty ("dispxf", c.scroll, nullptr);
        page.setValueTree (state);
        EXPECT_FLOAT_EQ (page.zoomFactor, c.expectZoom) << c.zoom.toString();
        EXPECT_FLOAT_EQ (page.scrollPosition, c.expectScroll) << c.scroll.toString();
    }

    // A gesture writes both and may run past the ends.
    page.setZoomFactor (4.0f, { -20.0f, 0.0f });
    // The tree keeps the out-of-range scroll the gesture wrote, while the viewport position is
    // still held at 0 and the width shows zoom 4.
    EXPECT_DOUBLE_EQ ((double) slot["zoomf"], 4.0);
    EXPECT_LT ((double) slot["dispxf"], 0.0);
    EXPECT_EQ (page.wavePanel->getWidth(), 4 * 1046);
    EXPECT_EQ (page.viewport.getViewPositionX(), 0);
}

TEST (SlicerView, OneDragOnTheStripZoomsAndScrolls)
{
    Thumbs t;
    SlicerDispPanel page (t.thumbs, 0);
    page.setSize (1048, 112);
    auto state = slicerState();
    page.setValueTree (state);
    auto& strip = page.strip;
    auto slot = state.getChildWithName ("slicertree").getChild (0);

    // A press alone must not write zoomf; only drag movement does.
    strip.mouseDown (mouseAt (strip, { 523.0f, 5.0f }));
    EXPECT_FALSE (slot.hasProperty ("zoomf")) << "a click alone changes nothing";

    // Upward travel zooms in; the horizontal position picks the part shown.
    strip.mouseDrag (dragFrom (strip, { 523.0f, 5.0f }, { 1046.0f, -120.0f }));
    EXPECT_GT (page.zoomFactor, 2.0f);
    // x 1046 is the strip's right end, so dispxf is exactly 1.0 and the viewport shows the last
    // viewport-width of the wave panel.
    EXPECT_DOUBLE_EQ ((double) slot["dispxf"], 1.0);
    EXPECT_NEAR ((double) slot["zoomf"], page.zoomFactor, 1e-6);
    EXPECT_GT (page.wavePanel->getWidth(), 2 * 1046);
    EXPECT_EQ (page.viewport.getViewPositionX(), page.wavePanel->getWidth() - page.viewport.getWidth()) << "the end shown";
}

TEST (SlicerView, FileNameAndPageSelection)
{
    Thumbs t;
    SlicerMainPanel view (t.thumbs);
    view.setSize (1048, 112);
    auto state = slicerState();
    state.getChildWithName ("slicertree").getChild (1).setProperty ("E_0_fname", "/samples/drums/loop.wav", nullptr);
    view.setValueTree (state);
    // Only the last path component is shown as the page's file name.
    EXPECT_EQ (view.getPage (1).fileName.getText(), "loop.wav");
    view.slicerSelButtonChanged (1);
    EXPECT_EQ (view.tabs.getCurrentTabIndex(), 1);
    // Slots run 0 to 7, so 8 and -1 must leave the current tab unchanged.
    for (int bad : { 8, -1 })
    {
        view.slicerSelButtonChanged (bad);
        EXPECT_EQ (view.tabs.getCurrentTabIndex(), 1);
    }
}

TEST (SliceMarkers, LoadedPointsAreValidatedSortedAndWrittenBack)
{
    Thumbs t;
    SlicerPointsPanel panel (t.thumbs, 0);
    panel.setSize (1046, 89);
    // The input holds three invalid points: -1.0, "nan" and 1.5. The expected three markers show
    // these dropped and the rest sorted to 0.2, 0.4, 0.6.
    auto state = stateWithPoints ({ 0.6, 0.2, -1.0, "nan", 1.5, 0.4 });
    panel.setValueTree (state);
    ASSERT_EQ (panel.markers.size(), 3);
    EXPECT_FLOAT_EQ (panel.markers[0]->position, 0.2f);
    EXPECT_FLOAT_EQ (panel.markers[2]->position, 0.6f);
    EXPECT_NEAR (panel.topBand(), 15.13f, 1e-4f);
    EXPECT_EQ (panel.markers[0]->getWidth(), 13);

    // Delete the middle one: 30 ms later the tree holds the rest, numbered from 1.
    panel.deleteSlicePoint (1);
    // Pumps messages for up to 5000 until the write timer stops, which is when the deferred write
    // has run.
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return ! panel.isTimerRunning (SlicerPointsPanel::writeTimer); }, 5000));
    const auto stored = storedPoints (state, 0);
    ASSERT_EQ (stored.size(), 2u);
    EXPECT_NEAR (stored[0], 0.2, 1e-6);
    EXPECT_NEAR (stored[1], 0.6, 1e-6);

    // At twice the width a marker grows from 13 to 25 pixels, so marker width follows the panel
    // width.
    panel.setSize (2092, 89);
    EXPECT_EQ (panel.markers[0]->getWidth(), 25);
}

TEST (SliceMarkers, AddingInTheTopBandAndRightClickDeleting)
{
    Thumbs t;
    SlicerPointsPanel panel (t.thumbs, 0);
    panel.setSize (1000, 89);
    panel.setValueTree (slicerState());
    // y 5 is in the top band, so each press adds a marker at x / 1000. Presses at 0, 500 and 250
    // give 0.0, 0.5 and 0.25.
    panel.mouseDown (mouseAt (panel, { 0.0f, 5.0f }));
    panel.mouseDown (mouseAt (panel, { 500.0f, 5.0f }));
    panel.mouseDown (mouseAt (panel, { 250.0f, 5.0f }));
    panel.mouseDown (mouseAt (panel, { 250.0f, 50.0f }, juce::ModifierKeys::rightButtonModifier)); // lower band: nothing
    ASSERT_EQ (panel.markers.size(), 3);
    // The markers come back sorted, and index 2 on the last one shows indices follow sorted order,
    // not the order of clicks.
    EXPECT_FLOAT_EQ (panel.markers[0]->position, 0.0f);
    EXPECT_FLOAT_EQ (panel.markers[1]->position, 0.25f);
    EXPECT_EQ (panel.markers[2]->index, 2);

    // A press on a flag moves that marker instead of adding one.
    auto& second = *panel.markers[1];
    second.mouseDown (mouseAt (second, { 2.0f, 2.0f }));
    EXPECT_TRUE (second.held);
    EXPECT_EQ (panel.moving, &second);
    // Releasing without moving leaves the count at three.
    second.mouseUp (mouseAt (second, { 2.0f, 2.0f }));
    EXPECT_EQ (panel.markers.size(), 3);

    // A right-click on the marker body, below its flag, deletes it, and the 0.5 marker becomes
    // index 1.
    panel.markers[1]->mouseDown (mouseAt (*panel.markers[1], { 0.0f, 80.0f }, juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (panel.markers.size(), 2);
    EXPECT_FLOAT_EQ (panel.markers[1]->position, 0.5f);
}

TEST (SliceMarkers, MovementLimitsKeepMarkersApart)
{
    Thumbs t;
    SlicerPointsPanel panel (t.thumbs, 0);
    panel.setSize (1000, 89);
    // On a 1000-pixel panel the markers sit at x 200, 500 and 800.
    panel.setValueTree (stateWithPoints ({ 0.2, 0.5, 0.8 }));
    const int w = panel.markers[1]->getWidth();
    panel.updatePointDispLimit (1);
    const auto limit = panel.markers[1]->constrainer.limit;
    // The middle marker's range runs from half a marker width past its left neighbour to 1.5
    // widths short of its right neighbour's right edge.
    EXPECT_EQ (limit.getX(), 200 + w / 2);
    EXPECT_EQ (limit.getRight(), 800 + w - (int) (1.5f * (float) w));
    panel.updatePointDispLimit (2);
    EXPECT_EQ (panel.markers[2]->constrainer.limit.getRight(), 1000 - w) << "the last marker's right edge stays inside";

    juce::Rectangle<int> bounds (5000, 40, w, 89);
    // A far-right x of 5000 must be pulled back to the limit's right, and y forced to the limit's
    // top, so a dragged marker cannot pass a neighbour.
    panel.markers[1]->constrainer.checkBounds (bounds, {}, {}, false, false, false, false);
    EXPECT_EQ (bounds.getX(), limit.getRight());
    EXPECT_EQ (bounds.getY(), limit.getY());
}

TEST (SliceMarkers, APendingWriteIsFlushedWhenTheEditorCloses)
{
    Thumbs t;
    auto state = slicerState();
    {
        SlicerPointsPanel panel (t.thumbs, 3);
        panel.setSize (1000, 89);
        panel.setValueTree (state);
        panel.mouseDown (mouseAt (panel, { 300.0f, 5.0f }));
        EXPECT_TRUE (panel.isTimerRunning (SlicerPointsPanel::writeTimer));
    }
    const auto stored = storedPoints (state, 3);
    ASSERT_EQ (stored.size(), 1u);
    EXPECT_NEAR (stored[0], 0.3, 1e-6);
}

// Gives the editor fixture a distinct name for this TEST_F.
class SliceMarkersInEditor : public vxtest::EditorFixture
{
};

TEST_F (SliceMarkersInEditor, AClickIntoASliceAuditionsItAndTheViewShowsTheSample)
{
    juce::AudioBuffer<float> audio (2, 44100);
    // The sample is one second of stereo sine, with an envelope that restarts every 11025 samples.
    // This makes four decaying bursts for onset detection.
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            audio.setSample (ch, i, std::sin ((float) i * 0.01f) * std::exp (-(float) (i % 11025) / 3000.0f));
    juce::TemporaryFile wav (".wav");
    vxtest::writeWavFile (wav.getFile(), audio, 44100.0);
    editor->filesDropped ({ wav.getFile().getFullPathName() }, 0, 0);
    editor->handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);
    vxtest::runMessages (200);
    auto& view = editor->mainPanel->slicerView;
    auto& panel = view.getPage (0).wavePanel->pointsPanel;
    ASSERT_GT (panel.markers.size(), 1) << "onsets found in the decaying bursts";
    EXPECT_EQ (view.getPage (0).fileName.getText(), wav.getFile().getFileName());

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_TRUE (vxtest::savePng (image, "editor-slicer.png"));

    // Dragging the last slice out carries the slot and the slice up to the sample's end.
    const float x = panel.markers.getLast()->position * (float) panel.getWidth() + 20.0f;
    panel.mouseDown (mouseAt (panel, { x, 60.0f }));
    panel.mouseDrag (dragFrom (panel, { x, 60.0f }, { x + 10.0f, 60.0f }));
    // (Without a real mouse button down the framework starts no drag session.)
    EXPECT_EQ ((int) panel.getProperties()["slu"], 0);
    EXPECT_FLOAT_EQ ((float) (double) panel.getProperties()["slp1"], panel.markers.getLast()->position);
    EXPECT_DOUBLE_EQ ((double) panel.getProperties()["slp2"], 1.0);
}
