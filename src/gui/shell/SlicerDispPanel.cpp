/*
 * Draws one sample slot's slicer page: a waveform panel in a viewport whose width grows with the
 * zoom, a thin zoom-and-scroll strip near the viewport's bottom, and the file name. A drag on the
 * strip moves its hidden vertical slider. setZoomFactor turns the slider value and pointer
 * position into a zoom factor and scroll fraction and stores both in the slot's tree. zoomDisp
 * then resizes the waveform panel and moves the viewport. setValueTree reads both values back,
 * clamped; resized recomputes every area and calls zoomDisp. Dropping a sample file on the page or
 * its waveform asks the editor to load the browser's selection.
 */
#include "gui/shell/SlicerDispPanel.h"

#include "gui/shell/PluginEditor.h"

#include <cmath>

namespace
{
// marginFactor sets the waveform's vertical margin at 3% of the middle area, but never under 1
// unit.
constexpr float bottomStripMax = 22.0f, topStripMax = 15.0f, marginFactor = 0.03f;
constexpr float labelWidthFactor = 0.2f;
// The zoom strip is 11 high and sits 10 units above the viewport's bottom edge.
constexpr float stripHeight = 11.0f, stripOffset = 10.0f;
constexpr float waveInsetFactor = 0.05f, noFileFontFactor = 0.25f;
constexpr float sliderSkew = 0.9f;
constexpr juce::uint32 stripThumbColour = 0x60000000;

int nearest (float v)
{
    return (int) std::nearbyint (v);
}

juce::Rectangle<int> whole (float x, float y, float w, float h)
{
    return { nearest (x), nearest (y), juce::jmax (0, nearest (w)), juce::jmax (0, nearest (h)) };
}

/** A stored view value, or the default for a missing or damaged one. */
float storedValue (const juce::ValueTree& tree, const char* name, float fallback, float lo, float hi)
{
    if (! tree.hasProperty (name))
        return fallback;
    // The value is read through its text form, so a non-numeric string becomes 0 and is then
    // clamped: "abc" for zoomf ends up as 1. Non-finite values give the fallback.
    const auto v = tree[name].toString().getFloatValue();
    return std::isfinite (v) ? juce::jlimit (lo, hi, v) : fallback;
}

// The slider never takes the mouse itself; MyScrollBar forwards its events, and vertical travel
// moves it over 0 to 1.
void setUpZoomSlider (juce::Slider& s)
{
    s.setSliderStyle (juce::Slider::LinearVertical);
    s.setRange (0.0, 1.0);
    s.setValue (0.0, juce::dontSendNotification);
    s.setSkewFactor (sliderSkew);
    s.setSliderSnapsToMousePosition (false);
    s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    s.setInterceptsMouseClicks (false, false);
}
} // namespace

//==============================================================================
WaveDispPanel::WaveDispPanel (juce::OwnedArray<MyAudioThumbnail>& thumbs, int slot)
    : pointsPanel (thumbs, slot), slotIndex (slot), thumbnails (thumbs)
{
    // Slots outside 0 to 7 take the nearest end's colour, so slot 9 uses colour 7.
    textColour = colorTheme->sampleSlotColors[(size_t) juce::jlimit (0, 7, slot)];
    addAndMakeVisible (pointsPanel);
}

void WaveDispPanel::setValueTree (const juce::ValueTree& tree)
{
    stateTree = tree;
    pointsPanel.setValueTree (tree);
}

void WaveDispPanel::resized()
{
    pointsPanel.setBounds (getLocalBounds());
    // The waveform is drawn below a 12-unit header.
    waveArea = { 0, headerHeight, getWidth(), juce::jmax (0, getHeight() - headerHeight) };
}

void WaveDispPanel::paint (juce::Graphics& g)
{
    // An out-of-range slot or a thumbnail with no channels shows the "No File Loaded" text.
    auto* thumb = thumbnails[slotIndex];
    if (thumb != nullptr && thumb->getNumChannels() > 0)
        paintIfFileLoaded (g, waveArea);
    else
        paintIfNoFileLoaded (g, waveArea);
}

void WaveDispPanel::paintIfFileLoaded (juce::Graphics& g, juce::Rectangle<int> area)
{
    auto* thumb = thumbnails[slotIndex];
    g.setColour (textColour.brighter (0.3f));
    // 5% of the height is left above and below: at a height of 100 the waveform is drawn 90 high,
    // starting 5 down.
    const int d = (int) (waveInsetFactor * (float) area.getHeight());
    thumb->drawChannels (g, { area.getX(), area.getY() + d, juce::jmax (area.getWidth(), 0), juce::jmax (area.getHeight() - 2 * d, 0) },
                         0.0, thumb->getTotalLength(), 1.0f);
}

void WaveDispPanel::paintIfNoFileLoaded (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (textColour);
    // The font height is 25% of the area height, truncated to whole points: a height of 100 gives
    // 25.
    g.setFont (juce::Font ("Medium", 1.0f, juce::Font::bold).withPointHeight ((float) (int) (noFileFontFactor * (float) area.getHeight())));
    g.drawFittedText ("No File Loaded", area, juce::Justification::centred, 1);
}

void WaveDispPanel::itemDropped (const SourceDetails& details)
{
    // Every drag is accepted, but only one described as "samplefile" does anything.
    if (details.description.toString() == "samplefile")
        if (auto* editor = findParentComponentOfClass<Tromblet2AudioProcessorEditor>())
            editor->sampleFileDropped();
}

//==============================================================================
MyViewport::MyViewport()
{
    // The viewport's bars are hidden at zero thickness; zoomDisp still reads the horizontal bar's
    // range for the visible strip.
    setScrollBarsShown (false, false);
    setScrollBarThickness (0);
    getHorizontalScrollBar().setAutoHide (true);
    getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha (0.2f));
    getHorizontalScrollBar().setColour (juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
    getHorizontalScrollBar().setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
}

//==============================================================================
MyScrollBar::MyScrollBar() : juce::ScrollBar (false)
{
    setUpZoomSlider (zoomSlider);
    // The slider is added hidden; it only holds the zoom value for the drag.
    addChildComponent (zoomSlider);
    setLookAndFeel (laf.get());
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (stripThumbColour));
    setAutoHide (false);
}

MyScrollBar::~MyScrollBar()
{
    // Clears the look-and-feel before the laf member it points to is destroyed.
    setLookAndFeel (nullptr);
}

void MyScrollBar::mouseEnter (const juce::MouseEvent&)
{
    // Falls back to scale 1 when no display contains the strip.
    float scale = 1.0f;
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        scale = (float) display->scale;
    setMouseCursor (cursors.getMagnifier (scale));
}

void MyScrollBar::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void MyScrollBar::mouseDown (const juce::MouseEvent& e)
{
    // Only the zoom gesture: the framework's thumb dragging and paging don't happen.
    zoomSlider.mouseDown (e.getEventRelativeTo (&zoomSlider));
}

void MyScrollBar::mouseDrag (const juce::MouseEvent& e)
{
    auto* page = findParentComponentOfClass<SlicerDispPanel>();
    // Drags are ignored until resized has given the page a viewport wider than 1 unit.
    if (page == nullptr || page->viewportWidth <= 1.0f)
        return;
    zoomSlider.mouseDrag (e.getEventRelativeTo (&zoomSlider));
    lastDrag = e.position;
    lastDragInPage = e.getEventRelativeTo (page).position;
    // Slider value 0 gives 1x and 1 gives 64x, so 0.5 gives 32.5x. The pointer's x in the strip,
    // which is as wide as the viewport, sets the scroll.
    page->setZoomFactor (1.0f + maxZoomSpan * (float) zoomSlider.getValue(), { e.position.x, e.position.y });
}

//==============================================================================
SlicerDispPanel::SlicerDispPanel (juce::OwnedArray<MyAudioThumbnail>& thumbs, int slot) : slotIndex (slot)
{
    slotColour = colorTheme->sampleSlotColors[(size_t) juce::jlimit (0, 7, slot)];
    mainColour = slotColour.darker (1.3f);
    stripColour = slotColour.darker (0.5f);

    bottomStrip.setFill (stripColour);
    bottomStrip.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (bottomStrip);
    addAndMakeVisible (viewport);
    wavePanel = std::make_unique<WaveDispPanel> (thumbs, slot);
    // The page owns the waveform panel and lets go of it before the viewport.
    viewport.setViewedComponent (wavePanel.get(), false);
    addAndMakeVisible (strip);

    fileName.setJustificationType (juce::Justification::centredRight);
    fileName.setEditable (false);
    fileName.setColour (juce::Label::textColourId, slotColour.brighter (1.0f));
    fileName.getProperties().set ("fontsize", 0.53f);
    fileName.getProperties().set ("fontface", "Regular");
    fileName.setFont (juce::Font (12.0f));
    addAndMakeVisible (fileName);
}

SlicerDispPanel::~SlicerDispPanel()
{
    viewport.setViewedComponent (nullptr, false);
    wavePanel.reset();
}

juce::ValueTree SlicerDispPanel::slotTree() const
{
    // Slot 0 reads "unit1tree" under "slicertree"; a missing child gives an invalid tree, whose
    // properties read as absent.
    return stateTree.getChildWithName ("slicertree").getChildWithName ("unit" + juce::String (slotIndex + 1) + "tree");
}

void SlicerDispPanel::setValueTree (const juce::ValueTree& tree)
{
    stateTree = tree;
    if (wavePanel != nullptr)
        wavePanel->setValueTree (tree);
    // Read from a state or preset file: kept to what a gesture can set.
    const auto slot = slotTree();
    zoomFactor = storedValue (slot, "zoomf", 1.0f, 1.0f, maxZoom);
    scrollPosition = storedValue (slot, "dispxf", 0.0f, 0.0f, 1.0f);
    // resized runs last, so zoomDisp applies the restored zoom and scroll.
    thumbnailChanged();
    resized();
}

void SlicerDispPanel::thumbnailChanged()
{
    const auto path = juce::File::createLegalPathName (slotTree()["E_0_fname"].toString());
    // Shows the text after the last '/': "samples/kick.wav" becomes "kick.wav", and a name with no
    // '/' is shown whole.
    fileName.setText (path.fromLastOccurrenceOf ("/", false, false), juce::dontSendNotification);
    if (wavePanel != nullptr)
        wavePanel->thumbnailChanged();
}

void SlicerDispPanel::setZoomFactor (float zoom, juce::Point<float> p)
{
    zoomFactor = zoom;
    // The pointer's x over the viewport width gives the scroll fraction: 150 on a 600-wide
    // viewport gives 0.25.
    scrollPosition = p.x / juce::jmax (viewportWidth, 1.0f);
    auto slot = slotTree();
    // Stored only when the slot's tree exists, so setValueTree can restore both values.
    if (slot.isValid())
    {
        slot.setProperty ("zoomf", (double) zoomFactor, nullptr);
        slot.setProperty ("dispxf", (double) scrollPosition, nullptr);
    }
    zoomDisp();
}

void SlicerDispPanel::zoomDisp()
{
    if (wavePanel == nullptr)
        return;
    const int vw = viewportArea.getWidth(), vh = viewportArea.getHeight();
    const int z = (int) (zoomFactor * (float) vw);
    // The width is zoom times the viewport width, never less than the viewport and at most 64
    // times it: zoom 2.5 on 400 gives 1000.
    const int width = juce::jmax (0, z < vw ? vw : juce::jmin (z, (int) (maxZoom * (float) vw)));
    wavePanel->setBounds (viewportArea.getX(), viewportArea.getY(), width, vh);
    viewport.setViewPositionProportionately (scrollPosition, 0.0);

    // The strip's range mirrors the hidden horizontal bar's, so its thumb shows the visible part
    // of the waveform.
    strip.setBounds (0, viewport.getHeight() - (int) stripOffset, viewport.getWidth(), (int) stripHeight);
    auto& hidden = viewport.getHorizontalScrollBar();
    strip.setRangeLimits (hidden.getRangeLimit(), juce::dontSendNotification);
    strip.setCurrentRange (hidden.getCurrentRange(), juce::dontSendNotification);
}

void SlicerDispPanel::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto W = juce::jmax (w - 1.0f, 0.0f), H = juce::jmax (h - 1.0f, 0.0f);
    // On a 600 x 200 page, W is 599 and H is 199, e is 22, f is 15, m is 162 and o is about 4.86.
    const auto e = juce::jmin (bottomStripMax, H);
    const auto f = juce::jmin (topStripMax, H - e);
    const auto m = H - e - f;
    const auto o = juce::jmax (1.0f, marginFactor * m);

    topPath.clear();
    topPath.addRectangle (0.5f, 0.5f, W, f);
    mainPath.clear();
    mainPath.addRectangle (0.5f, 0.5f + f, W, m);
    juce::Path bottom;
    bottom.addRectangle (0.5f, H + 0.5f - e, W, e);
    bottomStrip.setPath (bottom);

    // In that example the waveform rectangle starts at y 20 and is 152 high.
    waveRect = whole (1.0f, f + 0.5f + o, juce::jmax (W - 1.0f, 0.0f), juce::jmax (m - 2.0f * o, 0.0f));
    // The viewport starts at y 1 and ends two units below the waveform rectangle, so it also spans
    // the top strip; in the example it is 173 high.
    viewportArea = { waveRect.getX(), 1, waveRect.getWidth(), juce::jmax (0, waveRect.getBottom() + 1) };
    viewport.setBounds (viewportArea);
    viewportWidth = (float) viewportArea.getWidth();
    viewport.areaF = viewportArea.toFloat();
    strip.areaF = viewportArea.toFloat();

    const auto M = labelWidthFactor * W;
    // The file name sits at the bottom strip's right: 0.9 of a 20%-wide slot, 0.8 of the strip's
    // height.
    fileName.setBounds (whole (W + 0.5f - 0.95f * M, H + 0.5f - 0.9f * e, 0.9f * M, 0.8f * e));
    zoomDisp();
}

void SlicerDispPanel::paint (juce::Graphics& g)
{
    // The bottom strip is drawn by its own child, so only the main area and top strip are filled
    // here.
    g.setColour (mainColour);
    g.fillPath (mainPath);
    g.setColour (stripColour);
    g.fillPath (topPath);
}

void SlicerDispPanel::itemDropped (const SourceDetails& details)
{
    if (details.description.toString() == "samplefile")
        if (auto* editor = findParentComponentOfClass<Tromblet2AudioProcessorEditor>())
            editor->sampleFileDropped();
}
