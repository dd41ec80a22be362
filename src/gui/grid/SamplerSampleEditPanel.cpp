/*
 * Shows one sample slice's waveform with two draggable markers, S and E, which set a start/end
 * range stored as 0..1 fractions in a value tree. SampleStrtEndPointComp draws a marker and
 * forwards its mouse events to the panel in panel coordinates. The panel drags the marker named by
 * draggedMarker with a ComponentDragger, inside limits that keep the two markers apart. Each drag
 * turns the marker's edge into a fraction and restarts a timer; when the timer expires, or
 * flushPendingWrite is called, both fractions are written to the step-mode tree or the grid
 * track's tree. The mouse wheel steps a hidden zoom slider and asks the enclosing frame host to
 * zoom around the pointer.
 */
#include "gui/grid/SamplerSampleEditPanel.h"

#include "gui/base/MyAudioThumbnail.h"
#include "gui/grid/SampleEditHosts.h"

#include <cmath>

namespace
{
// Step-mode key prefixes, indexed by the unit.
const char* const unitStrings[] = { "A_", "B_", "C_", "D_", "E_" };
constexpr float topMarginShare = 0.02f, markerWidthShare = 0.1f, minMarkerWidth = 5.0f;
constexpr float headShare = 0.91f, handleShare = 0.17f, letterShare = 1.1f, letterMinScale = 0.9f;
constexpr float zoomSliderSideShare = 0.3f;
constexpr float emptyTextShare = 0.2f, waveInsetShare = 0.01f, waveZoom = 1.02f;
constexpr juce::uint32 dashColour = 0xff808080, lineColour = 0xffd0d0d0;
constexpr float wheelStep = 0.15f, zoomSkew = 0.9f;

int nearest (float v)
{
    // Rounds half away from zero, so 2.5 becomes 3.
    return (int) std::lround (v);
}

float readFloat (const juce::ValueTree& tree, const juce::String& name, float fallback)
{
    const auto& v = tree[juce::Identifier (name)];
    // A missing property or a non-finite parsed value gives the fallback, which lets callers tell
    // "absent" apart through negative defaults.
    if (v.isVoid())
        return fallback;
    const auto f = v.toString().getFloatValue();
    return std::isfinite (f) ? f : fallback;
}

juce::String trackLetter (int track)
{
    // Tracks map to letters A..P; indices outside 0..15 are clamped first.
    return juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, 15, track)));
}
} // namespace

//==============================================================================
SampleStrtEndPointComp::SampleStrtEndPointComp (int i, float v, SamplerSampleEditPanel& panel) : index (i), value (v), owner (panel) {}

void SampleStrtEndPointComp::resized()
{
    const auto b = getLocalBounds().toFloat();
    // The marker starts 1 px below its top edge, or less on a shorter marker.
    const auto t = juce::jmin (1.0f, b.getHeight());
    const auto top = b.getY() + t, h = b.getHeight() - t;
    // The head takes the top 9% of the height: with h = 100, hh is 9.
    const auto hh = h - juce::jmin (headShare * h, h);
    // The start marker's line runs down its left edge and the end marker's line down its right
    // edge, so each line sits at the stored fraction.
    const auto lineX = index == 0 ? b.getX() : b.getRight() - 1.0f;

    shape.clear();
    shape.addRectangle (lineX, top, 1.0f, h);
    const juce::Rectangle<float> head (b.getX(), top, b.getWidth(), hh);
    shape.addRectangle (head);
    // The grab area spans the marker's width over the head and the top of the line (17% of h plus
    // 1 px); only presses in this area drag.
    handleArea = shape.getBounds().withHeight (handleShare * h + 1.0f);

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (juce::Font ("SemiBold", letterShare * hh, juce::Font::bold), index == 0 ? "S" : "E", head.getX(), head.getY(),
                          head.getWidth(), head.getHeight(), juce::Justification::centred, 1, letterMinScale);
    letter.clear();
    glyphs.createPath (letter);
}

void SampleStrtEndPointComp::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (pressed ? pressedColour : normalColour));
    g.fillPath (shape);
    g.setColour (juce::Colours::black);
    g.fillPath (letter);
}

void SampleStrtEndPointComp::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (handleArea.contains (e.position) ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    // Forwarded in panel coordinates, so the panel sees the same events as its own.
    owner.mouseMove (e.getEventRelativeTo (&owner));
}

void SampleStrtEndPointComp::mouseExit (const juce::MouseEvent&)
{
    if (! isMouseOverOrDragging())
        repaint();
    setMouseCursor (juce::MouseCursor::NormalCursor);
    // Leaving the marker ends any drag target, so later drag events on the panel do nothing.
    owner.draggedMarker = nullptr;
}

void SampleStrtEndPointComp::mouseDown (const juce::MouseEvent& e)
{
    pressed = false;
    // A right click neither presses nor drags.
    if (e.mods.isRightButtonDown())
        return;
    if (handleArea.contains (e.position))
    {
        // The limits are computed from both markers' current places before the drag starts.
        owner.updatePointDispLimit (index);
        owner.draggedMarker = this;
        owner.mouseDown (e.getEventRelativeTo (&owner));
        pressed = true;
    }
    else
    {
        // A press outside the handle clears the drag target, so the panel's mouseDown starts no
        // drag.
        owner.draggedMarker = nullptr;
        owner.mouseDown (e.getEventRelativeTo (&owner));
    }
    repaint();
}

void SampleStrtEndPointComp::mouseDrag (const juce::MouseEvent& e)
{
    owner.mouseDrag (e.getEventRelativeTo (&owner));
}

void SampleStrtEndPointComp::mouseUp (const juce::MouseEvent& e)
{
    owner.draggedMarker = nullptr;
    owner.mouseUp (e.getEventRelativeTo (&owner));
    pressed = false;
    repaint();
}

//==============================================================================
SamplerSampleEditPanel::SamplerSampleEditPanel (int index, juce::ValueTree root, juce::OwnedArray<MyAudioThumbnail>& thumbs, bool isStepMode,
                                                int s)
    // The unit names five prefixes and the track sixteen letters: an index past them would
    // address keys that nothing reads.
    : unitOrTrack (juce::jlimit (0, isStepMode ? numUnits - 1 : numTracks - 1, index)),
      step (isStepMode ? juce::jlimit (0, 15, s) : 0),
      stepMode (isStepMode),
      stateTree (root),
      thumbnails (thumbs)
{
    markers[0] = std::make_unique<SampleStrtEndPointComp> (0, 0.0f, *this);
    markers[1] = std::make_unique<SampleStrtEndPointComp> (1, 1.0f, *this);
    for (auto& m : markers)
        addAndMakeVisible (*m);

    if (stepMode)
    {
        // The step number is offset by 100, so unit 1, step 3 gives the prefixes "B_A_B_103_" and
        // "B_B_B_103_". In grid mode track 2 gives "D_C_" and "F_C_".
        const auto nnn = juce::String (step + 100);
        slicePrefix = "B_A_" + juce::String (unitStrings[unitOrTrack]) + nnn + "_";
        rangePrefix = "B_B_" + juce::String (unitStrings[unitOrTrack]) + nnn + "_";
    }
    else
    {
        slicePrefix = "D_" + trackLetter (unitOrTrack) + "_";
        rangePrefix = "F_" + trackLetter (unitOrTrack) + "_";
    }
    // The first read does not clamp the range, so stored values outside 0..1 are kept until the
    // next write clamps them.
    readSlice (holdingTree(), false);

    zoomSlider.setSliderStyle (juce::Slider::LinearVertical);
    zoomSlider.setRange (0.0, 1.0);
    zoomSlider.setSkewFactor (zoomSkew);
    zoomSlider.setValue (0.0, juce::dontSendNotification);
    zoomSlider.setSliderSnapsToMousePosition (false);
    zoomSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The slider is never shown or clicked; it only holds the zoom position that the wheel steps
    // through.
    zoomSlider.setInterceptsMouseClicks (false, false);
    addChildComponent (zoomSlider);
}

SamplerSampleEditPanel::~SamplerSampleEditPanel()
{
    // A write that is still pending is dropped here; flushPendingWrite must run first for it to be
    // stored.
    stopTimer (writeTimer);
}

juce::ValueTree SamplerSampleEditPanel::gridTrackTree() const
{
    return stateTree.getChildWithName ("gridtree")
        .getChildWithName ("gridtrksettingtree")
        .getChildWithName ("trktree" + juce::String (unitOrTrack + 1));
}

juce::ValueTree SamplerSampleEditPanel::holdingTree() const
{
    return stepMode ? stateTree.getChildWithName ("stepmodetree") : gridTrackTree();
}

void SamplerSampleEditPanel::readSlice (const juce::ValueTree& holder, bool clampRange)
{
    if (! holder.isValid())
        return;
    const auto s = readFloat (holder, key (slicePrefix, "slp1"), -1.0f);
    const auto e = readFloat (holder, key (slicePrefix, "slp2"), -1.0f);
    auto a = readFloat (holder, key (rangePrefix, "a"), 0.0f);
    auto b = readFloat (holder, key (rangePrefix, "b"), 1.0f);
    const auto& slotVar = holder[juce::Identifier (key (slicePrefix, "slu"))];
    const auto u = slotVar.isVoid() ? -1 : slotVar.toString().getIntValue();
    // Only the eight slots have a sample to show.
    if (s < 0.0f || juce::jmax (s, e) < 0.0f || u < 0 || u >= numSlots)
        return;
    if (clampRange)
    {
        a = juce::jlimit (0.0f, 1.0f, a);
        b = juce::jlimit (0.0f, 1.0f, b);
    }
    slot = u;
    sliceStart = s;
    // The end is raised to the start if it is stored below it, so the slice is never reversed.
    sliceEnd = juce::jmax (s, e);
    markers[0]->value = a;
    markers[1]->value = b;
}

void SamplerSampleEditPanel::sliceDropped()
{
    // Always reads the grid track tree, with clamping, then relays out so the markers move to the
    // new fractions.
    readSlice (gridTrackTree(), true);
    resized();
    repaint();
}

//==============================================================================
void SamplerSampleEditPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    // The reciprocal of the width, at least 1 px, used by mouseDrag to turn pixels into fractions.
    inverseWidth = 1.0f / juce::jmax (b.getWidth(), 1.0f);
    const auto d = topMarginShare * b.getHeight();
    juce::Rectangle<float> area (b.getX(), b.getY() + d, juce::jmax (b.getWidth(), 0.0f), juce::jmax (b.getHeight() - 2.0f * d, 0.0f));
    const auto t = juce::jmin (1.0f, area.getHeight());
    area = area.withTrimmedTop (t);
    // The marker width is 10% of the usable height, at least 5 px.
    const auto mw = juce::jmax (markerWidthShare * area.getHeight(), minMarkerWidth);

    // The start marker's left edge and the end marker's right edge sit at their fractions. For
    // width 400, values 0.25 and 0.75 and a 20 px marker, the markers are at x = 100 and x = 280
    // (right edge 300).
    markers[0]->setBounds (nearest (b.getX() + b.getWidth() * markers[0]->value), nearest (area.getY()), nearest (mw),
                           nearest (area.getHeight()));
    markers[1]->setBounds (nearest (b.getX() + b.getWidth() * markers[1]->value - mw), nearest (area.getY()), nearest (mw),
                           nearest (area.getHeight()));
    const auto side = (int) (zoomSliderSideShare * b.getWidth());
    // The hidden slider occupies the middle 40% of the width.
    zoomSlider.setBounds (getLocalBounds().withTrimmedLeft (side).withTrimmedRight (side));
}

void SamplerSampleEditPanel::updatePointDispLimit (int index)
{
    auto* marker = index == 0 ? markers[0].get() : index == 1 ? markers[1].get() : nullptr;
    if (marker == nullptr)
        return;
    const auto w = marker->getWidth();
    int lo = 0, hi = 0;
    if (index == 0)
        hi = markers[1]->getX() + markers[1]->getWidth() - 2 * w;
    else
    {
        // The end marker stays right of the start marker's right edge and inside the panel.
        lo = markers[0]->getX() + w;
        hi = getWidth() - w;
    }
    // When the range is empty or inverted, it collapses to a single position so the marker cannot
    // move.
    if (hi <= lo)
        lo = hi;
    // Only the x range varies; the rectangle keeps the marker's own y and height.
    marker->constrainer.limit = { lo, marker->getY(), hi - lo, marker->getHeight() };
}

void SamplerSampleEditPanel::mouseDown (const juce::MouseEvent& e)
{
    if (draggedMarker != nullptr)
        dragger.startDraggingComponent (draggedMarker, e.getEventRelativeTo (draggedMarker));
}

void SamplerSampleEditPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedMarker == nullptr)
        return;
    dragger.dragComponent (draggedMarker, e.getEventRelativeTo (draggedMarker), &draggedMarker->constrainer);
    // The start marker uses its left edge and the end marker its right edge: a right edge at 300
    // in a 400 px panel gives 0.75.
    draggedMarker->value = (float) (draggedMarker->index == 0 ? draggedMarker->getX() : draggedMarker->getRight()) * inverseWidth;
    // Each move restarts the timer, so the tree is written once, writeDelayMs after the last move.
    startTimer (writeTimer, writeDelayMs);
}

void SamplerSampleEditPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto* frame = findParentComponentOfClass<SampleEditFrameHost>();
    if (frame == nullptr)
        return;
    // The anchor is updated only while the panel has a usable width; otherwise the previous anchor
    // is used.
    if (getWidth() > 1)
    {
        wheelAnchor = e.position.x / (float) getWidth();
        wheelAnchorInParent = getParentComponent() != nullptr ? e.getEventRelativeTo (getParentComponent()).position.x : e.position.x;
    }
    // The framework slider's wheel rule, taken here so the event never travels back up to us.
    const auto delta = (wheel.deltaX != 0.0f ? -wheel.deltaX : wheel.deltaY) * (wheel.isReversed ? -1.0f : 1.0f);
    if (delta != 0.0f)
    {
        // Steps by 0.15 of the slider's length per unit of wheel delta, in proportion space so the
        // skew applies, and clamps the result to the ends.
        const auto position = juce::jlimit (0.0, 1.0, zoomSlider.valueToProportionOfLength (zoomSlider.getValue()) + wheelStep * delta);
        zoomSlider.setValue (zoomSlider.proportionOfLengthToValue (position), juce::sendNotificationSync);
    }

    // Keep the point under the mouse where it is: its place in the zoomed panel less the mouse's
    // place in the view, as a share of the scrollable distance.
    const auto zoom = 1.0f + maxWheelZoomSpan * (float) zoomSlider.getValue();
    const auto frameWidth = frame->getFrameWidth();
    const auto panelWidth = (float) frame->panelWidthFor (zoom);
    const auto scrollable = panelWidth - frameWidth;
    // For a panel width of 2000, a frame width of 500, an anchor of 0.5 and a mouse at 250 in the
    // view: (1000 - 250) / 1500 = 0.5. When the panel fits the frame, the view is 0.
    const auto view = scrollable > 0.0f ? juce::jlimit (0.0f, 1.0f, (wheelAnchor * panelWidth - wheelAnchorInParent) / scrollable) : 0.0f;
    frame->setZoomAndView (zoom, view);
}

void SamplerSampleEditPanel::timerCallback (int timerID)
{
    if (timerID != writeTimer)
        return;
    stopTimer (writeTimer);
    updateTreeState();
}

bool SamplerSampleEditPanel::flushPendingWrite()
{
    // Returns false when nothing is pending, so the caller can tell whether anything was written.
    if (! isTimerRunning (writeTimer))
        return false;
    stopTimer (writeTimer);
    updateTreeState();
    return true;
}

void SamplerSampleEditPanel::updateTreeState()
{
    auto holder = holdingTree();
    if (! holder.isValid())
        return;
    // Both fractions are clamped to 0..1 on write and stored without undo.
    holder.setProperty (key (rangePrefix, "a"), (double) juce::jlimit (0.0f, 1.0f, markers[0]->value), nullptr);
    holder.setProperty (key (rangePrefix, "b"), (double) juce::jlimit (0.0f, 1.0f, markers[1]->value), nullptr);
    // Only in step mode is the frame host told that the range changed.
    if (stepMode)
        if (auto* frame = findParentComponentOfClass<SampleEditFrameHost>())
            frame->strtEndChanged();
}

//==============================================================================
void SamplerSampleEditPanel::paint (juce::Graphics& g)
{
    // Both bounds stay negative only until readSlice accepts a slice, since it stores only starts
    // of 0 or more.
    if (sliceStart < 0.0f && sliceEnd < 0.0f)
        paintIfNoFileLoaded (g, getLocalBounds().toFloat());
    else
        paintIfFileLoaded (g, getLocalBounds().toFloat());
}

void SamplerSampleEditPanel::paintIfNoFileLoaded (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (colorTheme->cellBgColor.brighter (0.25f));
    // The point height is 20% of the area's height, truncated to whole points.
    const auto points = (float) (int) (emptyTextShare * area.getHeight());
    g.setFont (juce::Font ("Medium", 1.0f, juce::Font::bold).withPointHeight (juce::jmax (points, 0.0f)));
    g.drawFittedText ("Empty", area.toNearestInt(), juce::Justification::centred, 1);
}

void SamplerSampleEditPanel::paintIfFileLoaded (juce::Graphics& g, juce::Rectangle<float> area)
{
    auto* thumb = slot >= 0 && slot < numSlots ? thumbnails[slot] : nullptr;
    if (thumb == nullptr)
        return;
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto centre = y + 0.5f * h - 0.25f;
    // Stereo gets a dashed centre divider and a guide line at the middle of each half, at 1/4 and
    // 3/4 of the height; mono gets a single centre line.
    if (thumb->getNumChannels() == 2)
    {
        g.setColour (juce::Colour (dashColour));
        const float dashes[] = { 8.0f, 8.0f };
        g.drawDashedLine ({ x, centre, x + w, centre }, dashes, 2, 0.5f);
        g.setColour (juce::Colour (lineColour));
        g.drawRect (juce::Rectangle<float> (x, 0.25f * h - 0.25f, w, 0.5f), 1.0f);
        g.drawRect (juce::Rectangle<float> (x, 0.75f * h - 0.25f, w, 0.5f), 1.0f);
    }
    else
    {
        g.setColour (juce::Colour (lineColour));
        g.drawRect (juce::Rectangle<float> (x, centre, w, 0.5f), 1.0f);
    }

    g.setColour (colorTheme->sampleSlotColors[(size_t) slot].brighter (0.3f));
    const auto len = thumb->getTotalLength();
    const auto inset = (int) (waveInsetShare * h);
    // Draws only the slice, turning its fractions into times: for a 4 s sample and a 0.25..0.5
    // slice, that is 1 s to 2 s. The area is inset by 1% of the height at the top and bottom.
    thumb->drawChannels (g, { (int) x, (int) y + inset, juce::jmax ((int) w, 0), juce::jmax ((int) h - 2 * inset, 0) },
                         (double) sliceStart * len, (double) sliceEnd * len, waveZoom);
}
