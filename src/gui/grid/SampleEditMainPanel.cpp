/*
 * Hosts the slice start/end editor in a horizontally scrolling viewport and zooms by widening the
 * editor panel. Each zoom request, whether a zoom-bar drag or handleZoom, only stores a factor and
 * a proportional view position and restarts a 5 ms timer. The timer runs zoomDisp once, which
 * resizes the panel, scrolls the viewport and copies the viewport's hidden scroll range into the
 * zoom bar's thumb. The frame reports to its opener only by posting command messages through a
 * safe pointer.
 */
#include "gui/grid/SampleEditMainPanel.h"

namespace
{
constexpr juce::uint32 zoomBarThumbColour = 0x58aaaaaa;
constexpr float sliderSkew = 0.9f;
} // namespace

MyScrollBar2::MyScrollBar2() : juce::ScrollBar (false)
{
    // The slider stays invisible and ignores clicks: the bar forwards its own mouse events to it,
    // so its vertical travel measures the drag.
    zoomSlider.setSliderStyle (juce::Slider::LinearVertical);
    zoomSlider.setRange (0.0, 1.0);
    zoomSlider.setValue (0.0, juce::dontSendNotification);
    zoomSlider.setSkewFactor (sliderSkew);
    // With snapping off, a drag changes the value relative to where it started instead of jumping
    // to the pointer.
    zoomSlider.setSliderSnapsToMousePosition (false);
    zoomSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    zoomSlider.setInterceptsMouseClicks (false, false);
    addChildComponent (zoomSlider);
    setLookAndFeel (laf.get());
}

MyScrollBar2::~MyScrollBar2()
{
    setLookAndFeel (nullptr);
}

void MyScrollBar2::mouseEnter (const juce::MouseEvent&)
{
    float scale = 1.0f;
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        scale = (float) display->scale;
    // The magnifier is made for the scale of the display under the bar, so it stays sharp on
    // high-density screens.
    setMouseCursor (cursors.getMagnifier (scale));
}

void MyScrollBar2::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void MyScrollBar2::mouseDown (const juce::MouseEvent& e)
{
    zoomSlider.mouseDown (e.getEventRelativeTo (&zoomSlider));
}

void MyScrollBar2::mouseDrag (const juce::MouseEvent& e)
{
    auto* frame = findParentComponentOfClass<SampleEditFrameHost>();
    // The drag is ignored until there is a host frame and the first layout has given the bar a
    // usable width.
    if (frame == nullptr || frameBounds.getWidth() <= 1.0f)
        return;
    zoomSlider.mouseDrag (e.getEventRelativeTo (&zoomSlider));
    lastDragX = e.position.x;
    // Zoom runs from 1 to 64: a slider value of 0.5 gives 32.5. The view position is the pointer's
    // share of the width, so x = 300 of 600 gives 0.5.
    frame->setZoomAndView (1.0f + maxZoomSpan * (float) zoomSlider.getValue(), lastDragX / juce::jmax (frameBounds.getWidth(), 1.0f));
}

//==============================================================================
SampleEditMainPanel::SampleEditMainPanel (juce::Component& opener, int unitOrTrack, juce::ValueTree root,
                                          juce::OwnedArray<MyAudioThumbnail>& thumbnails, bool stepMode, int step)
    : editPanel (unitOrTrack, root, thumbnails, stepMode, step), owner (&opener)
{
    addAndMakeVisible (viewport);
    // The frame owns the panel; the viewport only shows it.
    viewport.setViewedComponent (&editPanel, false);
    viewport.setScrollBarsShown (false, false, false, false);
    addAndMakeVisible (zoomBar);
    zoomBar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (zoomBarThumbColour));
    zoomBar.setAutoHide (false);
}

SampleEditMainPanel::~SampleEditMainPanel()
{
    // A marker let go just before the box closed is still stored (and its 1001 sent) first.
    editPanel.flushPendingWrite();
    if (auto* o = owner.getComponent())
        o->postCommandMessage (cmdClosed);
    stopTimer();
    // editPanel is destroyed before viewport (reverse declaration order), so the viewport must let
    // go of it here.
    viewport.setViewedComponent (nullptr, false);
}

void SampleEditMainPanel::resized()
{
    const auto b = getLocalBounds();
    frameWidth = (float) b.getWidth();
    viewport.setBounds (b);
    zoomBar.setBounds (b.getX(), b.getY() + b.getHeight() - zoomBarHeight, b.getWidth(), zoomBarHeight);
    zoomBar.frameBounds = b.toFloat();
    // The slider spans the whole frame, so dragging over the frame's full height covers the zoom
    // range.
    zoomBar.zoomSlider.setBounds (b);
    storedBounds = b;
    zoomDisp();
}

int SampleEditMainPanel::panelWidthFor (float zoom) const
{
    const auto w = storedBounds.getWidth();
    auto p = (int) (zoom * (float) w);
    // Widths below the view are raised to it and widths above 64 times the view are capped: with a
    // 500 px view, zoom 0.5 gives 500, 2.5 gives 1250 and 100 gives 32000.
    p = p < w ? w : juce::jmin (p, (int) (maxZoom * (float) w));
    return juce::jmax (p, 0);
}

void SampleEditMainPanel::zoomDisp()
{
    editPanel.setBounds (storedBounds.getX(), storedBounds.getY(), panelWidthFor (zoomFactor), storedBounds.getHeight());
    viewport.setViewPositionProportionately (viewPosition, 0.0);
    zoomBar.setBounds (0, viewport.getHeight() - 13, viewport.getWidth(), zoomBarHeight);
    auto& shown = viewport.getHorizontalScrollBar();
    // The viewport's own bars are hidden, so its range is copied to the zoom bar, and
    // handleUpdateNowIfNeeded applies the queued updates at once.
    zoomBar.setRangeLimits (shown.getRangeLimit(), juce::sendNotificationAsync);
    zoomBar.setCurrentRange (shown.getCurrentRange(), juce::sendNotificationAsync);
    zoomBar.handleUpdateNowIfNeeded();
}

void SampleEditMainPanel::timerCallback()
{
    // Stopping first makes the timer one-shot; as each request restarts it, a burst of requests
    // leads to one layout with the last values.
    stopTimer();
    zoomDisp();
}

void SampleEditMainPanel::setZoomAndView (float zoom, float view)
{
    zoomFactor = zoom;
    viewPosition = view;
    startTimer (zoomDelayMs);
}

void SampleEditMainPanel::handleZoom (float zoom, juce::Point<float> anchor)
{
    // The jmax keeps the division defined before the first resize has set frameWidth.
    setZoomAndView (zoom, anchor.x / juce::jmax (frameWidth, 1.0f));
}

void SampleEditMainPanel::strtEndChanged()
{
    if (auto* o = owner.getComponent())
        o->postCommandMessage (cmdStartEndChanged);
}

//==============================================================================
SampleEditMainPanel2::SampleEditMainPanel2 (juce::Component& opener, int track, juce::ValueTree root,
                                            juce::OwnedArray<MyAudioThumbnail>& thumbnails)
    : frame (opener, track, root, thumbnails, false, 0)
{
    addAndMakeVisible (frame);
}

void SampleEditMainPanel2::resized()
{
    // A 1000 px wide panel leaves 100 px on either side and an 800 px frame.
    const auto side = (int) (marginShare * (float) getWidth());
    frame.setBounds (getLocalBounds().withTrimmedLeft (side).withTrimmedRight (side));
}
