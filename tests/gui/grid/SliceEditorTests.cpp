// The slice start/end editor and its zoom frame: which keys it reads and writes, the marker
// drags and their limits, the write on close, the zoom by wheel and by the zoom bar, and the
// frame's wrapper with side margins.
#include "gui/base/MyAudioThumbnail.h"
#include "gui/grid/SampleEditMainPanel.h"
#include "params/VxStateTreeSchema.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
/** The opener of the editor: it writes down the commands it receives. */
struct CommandLog : juce::Component
{
    // Each command id is appended in arrival order, so tests can check both which notices came and
    // in what sequence, for example the change notice before the close.
    void handleCommandMessage (int id) override { ids.add (id); }
    juce::Array<int> ids;
};

// Builds a left-button, single-click, not-dragged event whose event and originating component are
// both `c`. The press position and time are passed separately, so a drag can be described as the
// current point plus the point where it started.
juce::MouseEvent eventAt (juce::Component& c, juce::Point<float> pos, juce::Point<float> downPos,
                          juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, juce::Time when = juce::Time::getCurrentTime())
{
    return { juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, when, downPos, when, 1, false };
}

/** Presses a marker's head and drags it `dx` units. */
void dragMarker (SampleStrtEndPointComp& marker, float dx, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    // The press lands at the marker's horizontal centre, 4 px from its top, which is where its
    // head sits.
    const juce::Point<float> head (marker.getWidth() * 0.5f, 4.0f);
    // Down, drag and up are sent in order, all with the same press point. The marker's final x is
    // therefore its start plus `dx`, after the editor applies its limits. The release is what
    // starts the delayed write.
    marker.mouseDown (eventAt (marker, head, head, mods));
    marker.mouseDrag (eventAt (marker, head + juce::Point<float> (dx, 0.0f), head, mods));
    marker.mouseUp (eventAt (marker, head + juce::Point<float> (dx, 0.0f), head, mods));
}

// Builds an editor over a step-mode tree holding one slice (slot 1, from 0.2 to 0.6) and a play
// range from 0.25 to 0.75. For unit 0 and step 3 the keys carry "A" and "103".
struct EditorKit
{
    explicit EditorKit (int unit = 0, int step = 3, bool stepMode = true)
    {
        // The step tree is attached before the frame is built, because the frame reads its keys at
        // construction; the first test checks the slice values straight after.
        root.appendChild (steps, nullptr);
        steps.setProperty ("B_A_A_103_slu", 1, nullptr);
        steps.setProperty ("B_A_A_103_slp1", 0.2, nullptr);
        steps.setProperty ("B_A_A_103_slp2", 0.6, nullptr);
        steps.setProperty ("B_B_A_103_a", 0.25, nullptr);
        steps.setProperty ("B_B_A_103_b", 0.75, nullptr);
        frame = std::make_unique<SampleEditMainPanel> (owner, unit, root, thumbnails, stepMode, step);
        // A width of 1024 makes positions easy to trace: a fraction f of the range lands at x = f
        // * 1024. For example, 0.25 gives 256.
        frame->setSize (1024, 140);
    }

    SamplerSampleEditPanel& panel() { return frame->editPanel; }
    SampleStrtEndPointComp& marker (int i) { return *frame->editPanel.markers[(size_t) i]; }

    juce::OwnedArray<MyAudioThumbnail> thumbnails;
    CommandLog owner;
    juce::ValueTree root { "mastertree" }, steps { "stepmodetree" };
    // Declared last, so it is destroyed before the trees, the command log and the thumbnails it
    // refers to. Holding it in a `unique_ptr` lets tests close the editor early and watch the
    // close notice.
    std::unique_ptr<SampleEditMainPanel> frame;
};
} // namespace

TEST (SliceEditor, ReadsTheStepAndWritesItsPlayRangeOnceAfterADrag)
{
    EditorKit kit;
    auto& p = kit.panel();
    EXPECT_EQ (p.slot, 1);
    EXPECT_FLOAT_EQ (p.sliceStart, 0.2f);
    EXPECT_FLOAT_EQ (p.sliceEnd, 0.6f);
    // 0.25 * 1024 = 256 and 0.75 * 1024 = 768. The start marker is aligned by its left edge and
    // the end marker by its right edge.
    EXPECT_EQ (kit.marker (0).getX(), 256) << "the start marker's left edge at the play start";
    EXPECT_EQ (kit.marker (1).getRight(), 768) << "the end marker's right edge at the play end";

    dragMarker (kit.marker (0), 100.0f);
    // 256 + 100 = 356: nothing limits a 100-unit drag from this position.
    EXPECT_EQ (kit.marker (0).getX(), 356);
    EXPECT_FLOAT_EQ ((float) kit.steps["B_B_A_103_a"], 0.25f) << "written 30 ms after the last movement";
    // 120 ms covers the 30 ms write delay with room to spare on a busy machine.
    vxtest::runMessages (120);
    // The new start is stored as the marker's x over the panel width: 356 / 1024 ≈ 0.3477. The end
    // key is rewritten with its unchanged value.
    EXPECT_NEAR ((double) kit.steps["B_B_A_103_a"], 356.0 / 1024.0, 1.0e-6);
    EXPECT_NEAR ((double) kit.steps["B_B_A_103_b"], 0.75, 1.0e-6);
    EXPECT_EQ (kit.owner.ids, juce::Array<int> { SampleEditMainPanel::cmdStartEndChanged });
    EXPECT_EQ ((double) kit.steps["B_A_A_103_slp1"], 0.2) << "the slice itself is never written";
    // Still the five keys set up by the kit, so the write adds no new property.
    EXPECT_EQ (kit.steps.getNumProperties(), 5);

    kit.frame.reset();
    vxtest::runMessages (30);
    EXPECT_EQ (kit.owner.ids, (juce::Array<int> { 1001, 1000 })) << "closing tells the opener once";
}

TEST (SliceEditor, AMarkerLetGoJustBeforeClosingIsStillWritten)
{
    EditorKit kit;
    dragMarker (kit.marker (1), -200.0f);
    // Closing before the delay has run must still flush the pending write, so the value is checked
    // straight away with no message pump.
    kit.frame.reset(); // within the 30 ms
    // The end marker's right edge moves from 768 to 768 - 200 = 568, stored as 568 / 1024.
    EXPECT_NEAR ((double) kit.steps["B_B_A_103_b"], 568.0 / 1024.0, 1.0e-6);
    EXPECT_NEAR ((double) kit.steps["B_B_A_103_a"], 0.25, 1.0e-6);
    vxtest::runMessages (30);
    EXPECT_EQ (kit.owner.ids, (juce::Array<int> { 1001, 1000 })) << "the write's notice, then the close";

    // An opener that is gone is told nothing.
    auto opener = std::make_unique<CommandLog>();
    juce::OwnedArray<MyAudioThumbnail> none;
    // An empty thumbnail array and the kit's root tree give a second editor on the same step keys.
    auto frame = std::make_unique<SampleEditMainPanel> (*opener, 0, kit.root, none, true, 3);
    frame->setSize (1024, 140);
    dragMarker (*frame->editPanel.markers[0], 10.0f);
    // The opener is destroyed first. The test has no expectation of its own: it only needs the
    // close and the following messages to complete without reaching the destroyed opener.
    opener.reset();
    frame.reset();
    vxtest::runMessages (30);
}

TEST (SliceEditor, MarkersStopAtEachOtherAndAtThePanelEdges)
{
    // Markers are 13 px wide. The end marker's left edge is at 768 - 13 = 755, so the start
    // marker's right edge can reach 755, which puts its x at 742. The start marker's right edge is
    // at 256 + 13 = 269, which is the furthest left the end marker can go. Each edge of the panel
    // limits only the marker on that side.
    const struct { const char* name; int marker; float dx; int expectedX; } cases[] = {
        { "start far right: heads touch", 0, 900.0f, 768 - 2 * 13 },
        { "start far left", 0, -900.0f, 0 },
        { "end far left: heads touch", 1, -900.0f, 256 + 13 },
        { "end far right", 1, 900.0f, 1024 - 13 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh kit for each case, so every drag starts from the same positions: 256 for the
        // start marker and 768 for the end marker's right edge.
        EditorKit kit;
        ASSERT_EQ (kit.marker (c.marker).getWidth(), 13);
        dragMarker (kit.marker (c.marker), c.dx);
        EXPECT_EQ (kit.marker (c.marker).getX(), c.expectedX);
        EXPECT_EQ (kit.marker (c.marker).getY(), 4) << "it stays on its row";
    }

    EditorKit kit;
    dragMarker (kit.marker (0), 100.0f, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (kit.marker (0).getX(), 256) << "a right-button press does nothing";
    // 60 ms is past the write delay, so an empty log shows that no write was scheduled at all.
    vxtest::runMessages (60);
    EXPECT_TRUE (kit.owner.ids.isEmpty());
}

TEST (SliceEditor, KeysFollowUnitStepAndMode)
{
    // The step keys take a letter from the unit and 100 plus the step. A unit below A or past E is
    // held to the nearest end. In grid mode the track index picks "trktreeN" with N = index + 1,
    // and the key letter comes from the same index. For example, track 1 gives trktree2 and
    // "F_B_a".
    const struct { int unit, step; bool stepMode; const char* holder; const char* startKey; } cases[] = {
        { 0, 3, true, "stepmodetree", "B_B_A_103_a" },
        { 4, 15, true, "stepmodetree", "B_B_E_115_a" },
        { 9, 0, true, "stepmodetree", "B_B_E_100_a" },  // a unit past E is held to E
        { -2, 1, true, "stepmodetree", "B_B_A_101_a" },
        { 1, 0, false, "trktree2", "F_B_a" },           // grid track 2
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.startKey);
        // Both holders are built in every case, so each case also shows that the other mode's tree
        // is left alone.
        juce::ValueTree root ("mastertree"), steps ("stepmodetree"), grid ("gridtree"), settings ("gridtrksettingtree"), track ("trktree2");
        root.appendChild (steps, nullptr);
        root.appendChild (grid, nullptr);
        grid.appendChild (settings, nullptr);
        settings.appendChild (track, nullptr);
        juce::OwnedArray<MyAudioThumbnail> none;
        CommandLog owner;
        {
            SampleEditMainPanel frame (owner, c.unit, root, none, c.stepMode, c.step);
            frame.setSize (400, 100);
            // With no slice keys in either holder, the slice start reads as negative.
            EXPECT_TRUE (frame.editPanel.sliceStart < 0.0f) << "no slice: the view shows Empty";
            dragMarker (*frame.editPanel.markers[0], 40.0f);
        }
        // `juce::ValueTree` copies share their data, so reading `holder` sees what the editor
        // wrote into `steps` or `track`.
        auto holder = c.stepMode ? steps : track;
        EXPECT_TRUE (holder.hasProperty (c.startKey));
        // The drag and close write exactly the start and end keys, and nothing else.
        EXPECT_EQ (holder.getNumProperties(), 2) << "the play range only";
        vxtest::runMessages (20);
        EXPECT_EQ (owner.ids.contains (SampleEditMainPanel::cmdStartEndChanged), c.stepMode) << "grid mode posts no 1001";
    }

    // No holding tree: nothing is read or written.
    juce::ValueTree bare ("mastertree");
    juce::OwnedArray<MyAudioThumbnail> none;
    CommandLog owner;
    {
        SampleEditMainPanel frame (owner, 0, bare, none, true, 0);
        frame.setSize (400, 100);
        dragMarker (*frame.editPanel.markers[0], 40.0f);
    }
    // The bare root gets no properties of its own either.
    EXPECT_EQ (bare.getNumProperties(), 0);
}

TEST (SliceEditor, ZoomByWheelAndByTheZoomBar)
{
    EditorKit kit;
    auto& frame = *kit.frame;
    auto& panel = kit.panel();
    // At zoom 1 the panel has exactly the view's 1024 x 140.
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 1024, 140)) << "at zoom 1 the panel fills the view";
    EXPECT_EQ (frame.viewport.getViewedComponent(), &panel);

    // The wheel zooms about the point under the mouse, up to 30 times.
    juce::MouseWheelDetails up { 0.0f, 0.5f, false, false, false };
    const juce::Point<float> mouse (256.0f, 60.0f);
    // A single upward wheel step centred at x = 256, a quarter of the way across.
    panel.mouseWheelMove (eventAt (panel, mouse, mouse), up);
    vxtest::runMessages (40);
    const auto zoomed = frame.zoomFactor;
    EXPECT_GT (zoomed, 1.5f);
    // The panel is widened to zoom * 1024, truncated to an int.
    EXPECT_EQ (panel.getWidth(), (int) (zoomed * 1024.0f));
    // The fraction of the waveform under the mouse is (view offset + mouse x) / panel width. It
    // must stay at 256 / 1024 = 0.25 after the zoom.
    const auto underMouse = ((float) frame.viewport.getViewPositionX() + 256.0f) / (float) panel.getWidth();
    EXPECT_NEAR (underMouse, 0.25f, 0.01f) << "the waveform under the mouse stays under it";

    // Thirty more steps are more than enough to reach the wheel's limit, so the zoom pins at
    // exactly 30 and the width at 30 * 1024.
    for (int i = 0; i < 30; ++i)
        panel.mouseWheelMove (eventAt (panel, mouse, mouse), up);
    vxtest::runMessages (40);
    EXPECT_FLOAT_EQ (frame.zoomFactor, 30.0f);
    EXPECT_EQ (panel.getWidth(), 30 * 1024);

    // The wheel over the zoom bar does nothing, either way round.
    auto& bar = frame.zoomBar;
    // After zooming the thumb has moved off the left end. The test checks that neither wheel
    // direction moves it or changes the zoom.
    const auto range = bar.getCurrentRange();
    ASSERT_GT (range.getStart(), 0.0);
    for (const auto& wheel : { up, juce::MouseWheelDetails { 0.5f, 0.0f, false, false, false } })
        bar.mouseWheelMove (eventAt (bar, { 500.0f, 5.0f }, { 500.0f, 5.0f }), wheel);
    vxtest::runMessages (40);
    EXPECT_FLOAT_EQ (frame.zoomFactor, 30.0f);
    EXPECT_EQ (bar.getCurrentRange(), range);
    EXPECT_DOUBLE_EQ (bar.zoomSlider.getValue(), 0.0);

    // The bar's drag starts from its own slider: up zooms, across chooses the part in view.
    const juce::Point<float> press (0.0f, 7.0f);
    bar.mouseDown (eventAt (bar, press, press));
    bar.mouseDrag (eventAt (bar, { 0.0f, -60.0f }, press));
    vxtest::runMessages (40);
    const auto barZoom = frame.zoomFactor;
    EXPECT_GT (barZoom, 1.0f);
    EXPECT_LT (barZoom, 30.0f) << "not the wheel's value";
    // At x = 0 the view shows the start of the waveform.
    EXPECT_EQ (frame.viewport.getViewPositionX(), 0) << "mouse at the bar's left end";
    bar.mouseDrag (eventAt (bar, { 1024.0f, -60.0f }, press));
    vxtest::runMessages (40);
    EXPECT_FLOAT_EQ (frame.zoomFactor, barZoom) << "a purely horizontal drag keeps the zoom";
    // At x = 1024 the view is scrolled fully right, to panel width - 1024. The thumb's end then
    // equals the panel width.
    EXPECT_EQ (frame.viewport.getViewPositionX(), panel.getWidth() - 1024) << "mouse at the right end";
    EXPECT_EQ ((int) bar.getCurrentRange().getEnd(), panel.getWidth()) << "the thumb shows the part in view";

    for (float zoom : { 0.25f, 100.0f })
    {
        // The zoom is set directly rather than by mouse. The test expects 0.25 to be raised to a
        // width of 1024 and 100 to be capped at 64 * 1024, a higher limit than the wheel's 30.
        frame.setZoomAndView (zoom, 0.0f);
        vxtest::runMessages (40);
        EXPECT_EQ (panel.getWidth(), zoom < 1.0f ? 1024 : 64 * 1024) << zoom;
    }

    // The viewport only shows the panel: taking it out leaves it alive with the frame.
    frame.viewport.setViewedComponent (nullptr);
    EXPECT_EQ (panel.getParentComponent(), nullptr);
    EXPECT_EQ (panel.markers[0]->getParentComponent(), &panel);
}

TEST (SliceEditor, MarginWrapperHoldsAGridTrackFrameBetweenItsMargins)
{
    // Nothing in the editor builds the wrapper: it stands here on the full state schema under a
    // plain parent, a command log standing in for the pitch page that opens it.
    juce::ValueTree root (vx::stateTree::masterTreeType);
    vx::stateTree::buildSchema (root);
    // Grid track index 5 is held in "trktree6", under gridtree and gridtrksettingtree, once the
    // full schema is built.
    auto track = root.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree").getChildWithName ("trktree6");
    ASSERT_TRUE (track.isValid());
    // Slice slot 2 from 0.1 to 0.5, and a play range covering the whole sample.
    track.setProperty ("D_F_slu", 2, nullptr);
    track.setProperty ("D_F_slp1", 0.1, nullptr);
    track.setProperty ("D_F_slp2", 0.5, nullptr);
    track.setProperty ("F_F_a", 0.0, nullptr);
    track.setProperty ("F_F_b", 1.0, nullptr);

    juce::OwnedArray<MyAudioThumbnail> none;
    CommandLog pitchPage;
    juce::Component parent;
    parent.setSize (1200, 200);
    auto wrapper = std::make_unique<SampleEditMainPanel2> (pitchPage, 5, root, none);
    parent.addAndMakeVisible (*wrapper);
    auto& frame = wrapper->frame;
    EXPECT_EQ (frame.getParentComponent(), wrapper.get());
    EXPECT_TRUE (frame.isVisible());

    // A tenth of the width, truncated, comes off each side; the height is the wrapper's.
    const struct { int width, height; juce::Rectangle<int> expected; } layouts[] = {
        { 1000, 140, { 100, 0, 800, 140 } },
        { 999, 140, { 99, 0, 801, 140 } },
        { 9, 30, { 0, 0, 9, 30 } },
        { 0, 0, { 0, 0, 0, 0 } },
    };
    for (const auto& c : layouts)
    {
        wrapper->setSize (c.width, c.height);
        EXPECT_EQ (frame.getBounds(), c.expected) << c.width << " x " << c.height;
        EXPECT_EQ (frame.editPanel.getWidth(), c.expected.getWidth()) << "at zoom 1 the panel fills the frame";
    }

    // The frame edits grid track 6: the slice is read from its tree, the play range written back.
    wrapper->setSize (1000, 140);
    const auto& panel = frame.editPanel;
    EXPECT_FALSE (panel.stepMode);
    EXPECT_EQ (panel.unitOrTrack, 5);
    EXPECT_EQ (panel.step, 0);
    EXPECT_EQ (panel.slot, 2);
    EXPECT_FLOAT_EQ (panel.sliceStart, 0.1f);
    EXPECT_FLOAT_EQ (panel.sliceEnd, 0.5f);
    // The start marker moves from 0 to 200 px, which on an 800-px panel stores 200 / 800 = 0.25.
    dragMarker (*frame.editPanel.markers[0], 200.0f);
    // The write is polled for rather than waited on for a fixed time.
    ASSERT_TRUE (vxtest::runMessagesUntil ([&] { return (double) track["F_F_a"] > 0.0; }, 2000));
    EXPECT_NEAR ((double) track["F_F_a"], 200.0 / 800.0, 1.0e-6);
    EXPECT_DOUBLE_EQ ((double) track["F_F_b"], 1.0);
    // The unrelated step tree built by the schema gains no play-range key.
    EXPECT_FALSE (root.getChildWithName ("stepmodetree").hasProperty ("B_B_A_100_a")) << "no step is touched";

    // Closing tells the pitch page once; grid mode sends no 1001 before it.
    wrapper.reset();
    vxtest::runMessages (30);
    // Grid mode sends only the close command, with no change notice before it.
    EXPECT_EQ (pitchPage.ids, juce::Array<int> { SampleEditMainPanel::cmdClosed });
}
