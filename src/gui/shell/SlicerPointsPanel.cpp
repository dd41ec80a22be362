/*
 * Shows and edits one slot's slice points as marker components over its waveform, and keeps them
 * in step with the slot's value tree. Each SlicerPointComp passes its mouse events, in panel
 * coordinates, to the panel and sets `moving` and `overFlag` to report a grabbed marker or a
 * pointer over a flag. Positions are fractions of the panel width. resized turns them into marker
 * bounds and into one slice rectangle per marker, used for hover, audition and drag-out. Each edit
 * restarts a write timer, so the tree is written once after the last change, while a second timer
 * clears stale hover drawing.
 */
#include "gui/shell/SlicerPointsPanel.h"

#include "gui/shell/PluginEditor.h"

#include <cmath>

namespace
{
// Fractions of the panel height (top band, flag depth) and of the width (marker width, drag image)
// used for layout and drawing.
constexpr float topBandFactor = 0.17f;
constexpr float markerWidthFactor = 0.012f, minMarkerWidth = 5.0f;
constexpr float flagWidth = 13.0f;
// End of the last slice when it is auditioned, which keeps that range just below 1.
constexpr float lastSliceEnd = 0.999999f;
constexpr float dragImageWidth = 0.04f, dragImageHeight = 0.3f;
constexpr float guideDashFactor = 0.075f;
constexpr juce::uint32 highlightColour = 0x1fffffff, guideColour = 0xfff0f0f0;
// Stored names are this prefix plus a 1-based index, in marker order.
const juce::String pointPrefix ("E_slp");

// Rounds in the current floating-point mode, which by default sends ties to even, so 2.5 gives 2.
int nearest (float v)
{
    return (int) std::nearbyint (v);
}
} // namespace

//==============================================================================
SlicerPointComp::SlicerPointComp (int i, float p, SlicerPointsPanel& panel) : index (i), position (p), owner (panel)
{
    idleColour = colorTheme->sampleSlotColors[0].darker (3.5f);
    setTooltip ("Slice point ( right click to delete )");
}

void SlicerPointComp::resized()
{
    const auto h = (float) getHeight();
    // c caps the top offset at one pixel, so L stays non-negative at tiny heights. For a height of
    // 100, c = 1 and L = 99, and the flag triangle is 13 px wide with its tip at y 17.83.
    const auto c = juce::jmin (1.0f, h), L = h - c;
    shape.clear();
    shape.addRectangle (0.0f, c, 1.0f, L);
    shape.addTriangle (0.0f, c, flagWidth, c, 0.0f, 1.0f + topBandFactor * L);
    // The grab area is the shape's bounds from its top, 1 + 0.17 L tall: y 1 to 18.83 for a height
    // of 100.
    flagRect = shape.getBounds().withHeight (1.0f + topBandFactor * L);
}

void SlicerPointComp::paint (juce::Graphics& g)
{
    g.setColour (held ? heldColour : idleColour);
    g.fillPath (shape);
}

void SlicerPointComp::mouseMove (const juce::MouseEvent& e)
{
    const bool onFlag = flagRect.contains (e.position);
    setMouseCursor (onFlag ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    // The panel reads this flag so it shows no add guide over a flag. The move is then handled as
    // the panel's own hover.
    owner.overFlag = onFlag;
    owner.mouseMove (e.getEventRelativeTo (&owner));
}

void SlicerPointComp::mouseExit (const juce::MouseEvent&)
{
    if (! isMouseOverOrDragging())
        repaint();
    setMouseCursor (juce::MouseCursor::NormalCursor);
    // Leaving the marker clears the panel's grab and flag state.
    owner.moving = nullptr;
    owner.overFlag = false;
}

void SlicerPointComp::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // Destroys this marker: nothing of it is touched afterwards.
        owner.deleteSlicePoint (index);
        return;
    }
    // A flag press computes the drag limits first. It then sets moving before forwarding, because
    // the panel's mouseDown starts the component dragger only when moving is set.
    if (flagRect.contains (e.position))
    {
        owner.updatePointDispLimit (index);
        owner.moving = this;
        owner.mouseDown (e.getEventRelativeTo (&owner));
        held = true;
        repaint();
        return;
    }
    // A press on the marker's line acts as a press on the panel: add in the top band, audition
    // below it.
    owner.moving = nullptr;
    owner.mouseDown (e.getEventRelativeTo (&owner));
}

void SlicerPointComp::mouseDrag (const juce::MouseEvent& e)
{
    owner.mouseDrag (e.getEventRelativeTo (&owner));
}

void SlicerPointComp::mouseUp (const juce::MouseEvent& e)
{
    // moving is cleared before forwarding, so the panel's mouseUp rebuilds the rects and the hover
    // as for any release.
    owner.moving = nullptr;
    owner.mouseUp (e.getEventRelativeTo (&owner));
    held = false;
    repaint();
}

//==============================================================================
SlicerPointsPanel::SlicerPointsPanel (juce::OwnedArray<MyAudioThumbnail>& thumbs, int slot)
    : slotIndex (slot), thumbnails (thumbs)
{
    // The slot is clamped into 0..7 before indexing the colour table.
    slotColour = colorTheme->sampleSlotColors[(size_t) juce::jlimit (0, 7, slot)];
    highlight.setFill (juce::Colour (highlightColour));
    // The overlays take no clicks, so presses reach the panel and the markers beneath.
    highlight.setInterceptsMouseClicks (false, false);
    addGuide.setFill (juce::Colour (guideColour));
    addGuide.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (highlight);
    // The add guide starts hidden and updateHoverPath shows it.
    addChildComponent (addGuide);
}

SlicerPointsPanel::~SlicerPointsPanel()
{
    // An edit made just before the editor closes still reaches the state.
    const bool pendingWrite = isTimerRunning (writeTimer);
    // pendingWrite is read first, because stopping the write timer makes isTimerRunning false.
    stopTimer (hoverTimer);
    stopTimer (writeTimer);
    if (pendingWrite)
        updateTreeState();
}

juce::ValueTree SlicerPointsPanel::slicePointsTree() const
{
    // Each missing level yields an invalid tree (slot 0 looks in unit1tree), so callers check
    // isValid.
    return stateTree.getChildWithName ("slicertree")
        .getChildWithName ("unit" + juce::String (slotIndex + 1) + "tree")
        .getChildWithName ("sliceptree");
}

std::vector<float> SlicerPointsPanel::readPoints (const juce::ValueTree& slicePoints)
{
    // The tree comes from a state or preset file: anything but a position in [0, 1) is
    // dropped and the markers are kept in order, so the slices never run backwards.
    std::vector<float> points;
    // Only names 1 up to the property count are tried, so with three properties only E_slp1 to
    // E_slp3 are read, and absent ones are skipped.
    for (int i = 0; i < slicePoints.getNumProperties(); ++i)
    {
        const auto name = pointPrefix + juce::String (i + 1);
        if (! slicePoints.hasProperty (name))
            continue;
        // The value is parsed from its text form, so numbers and numeric strings both work.
        const auto v = slicePoints[name].toString().getFloatValue();
        if (std::isfinite (v) && v >= 0.0f && v < 1.0f)
            points.push_back (v);
    }
    std::sort (points.begin(), points.end());
    return points;
}

void SlicerPointsPanel::setValueTree (const juce::ValueTree& tree)
{
    stateTree = tree;
    loadSlicePointsFromTree();
}

void SlicerPointsPanel::loadSlicePointsFromTree()
{
    // Removal goes through deleteSlicePoint, which also clears grab state and schedules a write.
    while (! markers.isEmpty())
        deleteSlicePoint (0);
    // The points arrive sorted, so appending keeps array order equal to position order.
    for (auto p : readPoints (slicePointsTree()))
        appendMarker (p);
    resized();
}

void SlicerPointsPanel::appendMarker (float position)
{
    // The new index is its array slot, which matches position order because the input is sorted.
    auto* marker = markers.add (new SlicerPointComp (markers.size(), position, *this));
    addAndMakeVisible (marker);
}

void SlicerPointsPanel::renumber()
{
    // Keeps each marker's index equal to its array slot, which deletes and drag limits rely on.
    for (int i = 0; i < markers.size(); ++i)
        markers[i]->index = i;
}

void SlicerPointsPanel::resized()
{
    // Only the size is used. inverseWidth floors the width at 1, so toPosition never divides by
    // zero.
    boundsF = getBounds().toFloat();
    const auto w = boundsF.getWidth(), h = boundsF.getHeight();
    topBandHeight = juce::jmax (0.0f, topBandFactor * h);
    inverseWidth = 1.0f / juce::jmax (1.0f, w);
    // The marker is 1.2 % of the width but at least 5 px: 300 px gives 5 and 1000 px gives 12.
    const int markerWidth = nearest (juce::jmax (minMarkerWidth, markerWidthFactor * w));
    for (auto* m : markers)
        m->setBounds (nearest (w * m->position), 0, markerWidth, getHeight());
    updateSliceRects();
}

void SlicerPointsPanel::updateSliceRects()
{
    // One rectangle per marker runs from its x to the next marker's x. The last one runs to w − 1,
    // and negative widths become zero, so indices stay aligned with the markers. For width 200 and
    // points 0.25 and 0.5, the rects are x 50 (width 50) and x 100 (width 99).
    sliceRects.clear();
    const auto w = boundsF.getWidth(), h = boundsF.getHeight();
    const auto right = w - 1.0f;
    for (int k = 0; k < markers.size(); ++k)
    {
        const auto x0 = w * markers[k]->position;
        if (k + 1 < markers.size())
        {
            const auto x1 = w * markers[k + 1]->position;
            sliceRects.push_back ({ juce::jmin (x0, x1), 0.0f, juce::jmax (x1 - x0, 0.0f), h });
        }
        else
            sliceRects.push_back ({ juce::jmin (x0, right), 0.0f, juce::jmax (right - x0, 0.0f), h });
    }
}

void SlicerPointsPanel::addSlicePoint (const juce::MouseEvent& e)
{
    const auto v = toPosition (e.position.x);
    if (v >= 0.0f && v < 1.0f)
    {
        int at = 0;
        // Inserts after equal positions. With markers at 0.2 and 0.6, a click at 0.4 gets index 1.
        while (at < markers.size() && markers[at]->position <= v)
            ++at;
        auto* marker = markers.insert (at, new SlicerPointComp (at, v, *this));
        addAndMakeVisible (marker);
        renumber();
        resized();
    }
    // Each edit restarts the 30 ms delay, so rapid edits end in one tree write.
    startTimer (writeTimer, writeDelayMs);
}

void SlicerPointsPanel::deleteSlicePoint (int index)
{
    // An out-of-range index removes nothing. Indices, grab state and layout are still refreshed
    // and a write is scheduled.
    if (juce::isPositiveAndBelow (index, markers.size()))
        markers.remove (index);
    renumber();
    moving = nullptr;
    overFlag = false;
    resized();
    startTimer (writeTimer, writeDelayMs);
}

void SlicerPointsPanel::updatePointDispLimit (int index)
{
    auto* m = markers[index];
    if (m == nullptr)
        return;
    const int w = m->getWidth();
    // For marker width 10, a previous marker at x 100 and a next at x 300 (right 310), lo = 105
    // and hi = 295.
    const int lo = index == 0 ? 0 : markers[index - 1]->getX() + (int) (0.5f * (float) w);
    const int hi = index + 1 < markers.size() ? markers[index + 1]->getRight() - (int) (1.5f * (float) w)
                                              : (int) boundsF.getWidth() - w;
    // If the neighbours are so close that lo exceeds hi, the limit collapses to zero width at hi.
    const int x = juce::jmin (lo, hi);
    m->constrainer.limit = { x, m->getY(), hi - x, m->getHeight() };
}

juce::Range<float> SlicerPointsPanel::sliceAt (int k, bool forPreview) const
{
    const auto start = markers[k]->position;
    // A slice runs to the next marker's position. The last one runs to 1, or to lastSliceEnd for
    // audition, and the end never falls below the start.
    const auto next = k + 1 < markers.size() ? markers[k + 1]->position : (forPreview ? lastSliceEnd : 1.0f);
    return { start, juce::jmax (next, start) };
}

void SlicerPointsPanel::mouseDown (const juce::MouseEvent& e)
{
    if (moving != nullptr)
    {
        // A grabbed marker starts moving and the hover highlight is cleared.
        highlight.setPath ({});
        dragger.startDraggingComponent (moving, e.getEventRelativeTo (moving));
        return;
    }
    moving = nullptr;
    const auto y = e.position.y;
    // Any button adds a point in the top band, so this test comes before the right-button check.
    if (y <= topBandHeight)
    {
        addSlicePoint (e);
        return;
    }
    if (e.mods.isRightButtonDown())
        return;
    // The first rectangle holding the press is auditioned through the enclosing editor. Presses
    // left of the first marker hit no rectangle, and with no editor ancestor nothing plays.
    for (int k = 0; k < (int) sliceRects.size() && k < markers.size(); ++k)
        if (sliceRects[(size_t) k].contains (e.position))
        {
            if (auto* editor = findParentComponentOfClass<Tromblet2AudioProcessorEditor>())
                editor->previewSlice (slotIndex, sliceAt (k, true));
            return;
        }
}

void SlicerPointsPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (moving != nullptr)
    {
        dragger.dragComponent (moving, e.getEventRelativeTo (moving), &moving->constrainer);
        // The new left edge becomes a fraction again: with width 400, x 100 gives 0.25.
        moving->position = toPosition ((float) moving->getX());
        startTimer (writeTimer, writeDelayMs);
        return;
    }

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // Drag-out needs a drag container ancestor, more than 1 px of travel, the pointer below the
    // top band, no right button and no drag already running.
    if (container == nullptr || e.getDistanceFromDragStart() <= 1 || e.position.y <= topBandHeight
        || e.mods.isRightButtonDown() || container->isDragAndDropActive())
        return;

    const auto x = toPosition (e.position.x);
    for (int k = 0; k < markers.size(); ++k)
    {
        const auto slice = sliceAt (k, false);
        if (slice.getStart() <= x && x < juce::jmax (slice.getStart(), slice.getEnd()))
        {
            // The image is 4 % × 30 % of the panel, at least 1 × 1 and transparent: a 500 × 200
            // panel gives 20 × 60.
            juce::Image image (juce::Image::ARGB, juce::jmax (1, (int) (dragImageWidth * boundsF.getWidth())),
                               juce::jmax (1, (int) (dragImageHeight * boundsF.getHeight())), true);
            if (auto* thumb = thumbnails[slotIndex])
            {
                juce::Graphics g (image);
                g.setColour (slotColour.brighter (0.1f));
                const auto length = thumb->getTotalLength();
                // Slice fractions times the thumbnail's total length give the drawn time range,
                // clamped into 0..length.
                thumb->drawChannels (g, image.getBounds(), juce::jlimit (0.0, length, slice.getStart() * length),
                                     juce::jlimit (0.0, length, slice.getEnd() * length), 1.0f);
            }
            // Range and slot are set on this component before the drag starts, so they travel with
            // the source of the "slice" drag.
            getProperties().set ("slp1", (double) slice.getStart());
            getProperties().set ("slp2", (double) slice.getEnd());
            getProperties().set ("slu", slotIndex);
            container->startDragging ("slice", this, juce::ScaledImage (image), true);
            return;
        }
    }
}

void SlicerPointsPanel::mouseUp (const juce::MouseEvent& e)
{
    // Rebuilt here because a marker move changes positions without calling resized.
    updateSliceRects();
    updateHoverPath (e);
}

void SlicerPointsPanel::mouseMove (const juce::MouseEvent& e)
{
    // The poll that clears a hover the mouse left runs only while there is one to clear.
    if (! isTimerRunning (hoverTimer))
        startTimer (hoverTimer, hoverPollMs);
    updateHoverPath (e);
}

void SlicerPointsPanel::mouseExit (const juce::MouseEvent&)
{
    mouseIsOff();
}

void SlicerPointsPanel::mouseIsOff()
{
    addGuide.setVisible (false);
    highlight.setPath ({});
}

void SlicerPointsPanel::updateHoverPath (const juce::MouseEvent& e)
{
    const auto p = e.position;
    const auto w = boundsF.getWidth(), h = boundsF.getHeight();
    // In the top band the pointer shows a dashed add guide at its x, unless it is on a flag or a
    // marker is grabbed. Elsewhere the guide hides and the slice under the pointer is highlighted.
    if (p.x >= 0.0f && p.x < w && p.y >= 0.0f && p.y < topBandHeight)
    {
        if (overFlag || moving != nullptr)
        {
            addGuide.setVisible (false);
            return;
        }
        highlight.setPath ({});
        juce::Path line;
        line.startNewSubPath (p.x - 0.5f, 0.5f);
        line.lineTo (p.x - 0.5f, h - 0.5f);
        // The dash is 7.5 % of height minus one, at least 1: height 101 gives 7.5 px dashes and
        // gaps.
        const float dash = juce::jmax (1.0f, guideDashFactor * (h - 1.0f));
        const float dashes[] = { dash, dash };
        juce::Path dashed;
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, line, dashes, 2);
        addGuide.setPath (dashed);
        addGuide.setVisible (true);
        return;
    }
    addGuide.setVisible (false);
    juce::Path hovered;
    // The search runs from the last slice backwards and stops at the first hit.
    for (int k = (int) sliceRects.size(); --k >= 0;)
        if (sliceRects[(size_t) k].contains (p))
        {
            hovered.addRectangle (sliceRects[(size_t) k]);
            break;
        }
    highlight.setPath (hovered);
}

void SlicerPointsPanel::updateTreeState()
{
    auto points = slicePointsTree();
    // Nothing is written while the slot's tree is missing.
    if (! points.isValid())
        return;
    // Cleared and rewritten so names left over from a longer list disappear. No undo manager is
    // given, so the rewrite is not undoable.
    points.removeAllProperties (nullptr);
    for (int i = 0; i < markers.size(); ++i)
        points.setProperty (pointPrefix + juce::String (i + 1), (double) markers[i]->position, nullptr);
}

void SlicerPointsPanel::timerCallback (int timerID)
{
    if (timerID == writeTimer)
    {
        // The write timer is one-shot: it stops itself before writing.
        stopTimer (writeTimer);
        updateTreeState();
        return;
    }
    // Any other id is the hover poll. Once the pointer is neither over nor dragging on the panel
    // itself (children not counted), hover drawing clears and the poll stops until the next move.
    if (! isMouseOverOrDragging (false))
    {
        mouseIsOff();
        stopTimer (hoverTimer);
    }
}
