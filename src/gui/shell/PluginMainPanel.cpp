/*
 * Builds and lays out the editor's main panel. The constructor styles the master volume knob and
 * adds the children. When a parameter state is given, it binds the slot selector, the knob and the
 * centre panel to host parameters, then schedules a deferred page refresh. setValueTree hands the
 * shared tree to the mode selector, slicer view and centre panel, then refreshes the slot page,
 * the bands and the thumbnails. resized computes each child's bounds in floats from fixed strip
 * heights and width factors, rounds only at the end, and redraws the grip and two background bands
 * as paths.
 */
#include "gui/shell/PluginMainPanel.h"

#include <cmath>

namespace
{
// These are fixed strip heights; resized clamps both so that together they never exceed a short
// panel's height.
constexpr float topStripHeight = 29.0f, bottomStripHeight = 22.0f;
constexpr float stripSideInset = 2.0f;
// The slot area is 0.2 of the strip width and the selector takes 0.32 of that: on a 1046-wide
// strip the selector is about 67 wide.
constexpr float slotAreaFactor = 0.2f, slotWidthFactor = 0.32f, slotInsetFactor = 0.13f;
// The knob area is 0.12 of the width the slot area leaves. 0.035 of it is trimmed from its right,
// and 0.15 of the strip height is inset top and bottom.
constexpr float knobAreaFactor = 0.12f, knobTrimFactor = 0.035f, knobInsetFactor = 0.15f;
constexpr float menuGapUnits = 8.0f, menuSideFactor = 0.01f;
// The slicer view and centre panel together get at most 752 units, of which the centre panel takes
// up to 615 from the bottom.
constexpr float middleCap = 752.0f, centreHeight = 615.0f;
// Heights of the two background bands, measured up from the centre panel's bottom: 0.2155 of its
// height, and a fixed 190 units.
constexpr float lowerBandFactor = 0.2155f, lower190 = 190.0f;
constexpr float gripTopDrop = 5.0f, gripBottomDrop = 1.0f;
constexpr juce::uint32 panelColour = 0xff121212, gripColour = 0xffcccccc;
constexpr int deferredSelectMs = 300;

// To whole units at the end, each coordinate to the nearest integer with ties to even.
juce::Rectangle<int> whole (juce::Rectangle<float> r)
{
    const auto n = [] (float v) { return (int) std::nearbyint (v); };
    // Negative sizes become 0 after rounding.
    return { n (r.getX()), n (r.getY()), juce::jmax (0, n (r.getWidth())), juce::jmax (0, n (r.getHeight())) };
}

juce::Rectangle<float> rect (float x, float y, float w, float h)
{
    // Negative sizes are clamped to 0, so a panel smaller than its strips yields empty rectangles
    // rather than inverted ones.
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}
} // namespace

void PluginMainPanel::setValueTree (const juce::ValueTree& tree)
{
    stateTree = tree;
    const auto slicer = tree.getChildWithName ("slicertree");
    // The mode selector is prepared only when the tree has a slicertree child; the slicer view and
    // centre panel are bound regardless.
    if (slicer.isValid())
        modeSelector.prepareParams (slicer, "Z_m");
    slicerView.setValueTree (tree);
    centrePanel.setValueTree (tree);
    // The refreshes run after every child holds the new tree.
    slicerSelButtonChanged();
    mainModeChanged();
    slotSelector.thumbnailChanged();
}

juce::Path PluginMainPanel::makeResizeGrip()
{
    // Rows from the top: one, two, three squares, right-aligned; side and gaps one fifth.
    juce::Path p;
    // Row 0 puts one square at x 4, row 1 puts squares at x 2 and 4, and row 2 at x 0, 2 and 4;
    // each square is 1 unit at a 2-unit pitch.
    for (int row = 0; row < 3; ++row)
        for (int col = 2 - row; col < 3; ++col)
            p.addRectangle ((float) (col * 2), (float) (row * 2), 1.0f, 1.0f);
    return p;
}

PluginMainPanel::PluginMainPanel (juce::AudioProcessorValueTreeState* parameters, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                                  MasterData& model)
    : background (juce::Colour (panelColour)), slicerView (thumbnails), centrePanel (parameters, thumbnails, model)
{
    masterVolume.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    masterVolume.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    masterVolume.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    masterVolume.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff656565));
    masterVolume.setColour (juce::Slider::thumbColourId, juce::Colour (0xffc0c0c0).withAlpha (0.15f));
    masterVolume.getProperties().set ("fontface", "Medium");
    masterVolume.getProperties().set ("fontsize", 0.71f);
    masterVolume.setLookAndFeel (masterVolumeLaf.get());
    masterVolume.setTooltip ("sets the master volume");

    background.setOpaque (true);
    // The static background is cached as an image and takes no clicks itself, though its children
    // may.
    background.setBufferedToImage (true);
    background.setInterceptsMouseClicks (false, true);

    const auto raised = colorTheme->sectionBgColor;
    lowerBandRect.setFill (raised);
    lower190Rect.setFill (raised);
    resizeGrip.setFill (juce::Colour (gripColour));
    resizeGrip.setPath (makeResizeGrip());
    // The bands and the grip are drawings only, so clicks pass through them to what lies beneath.
    for (auto* d : { &lowerBandRect, &lower190Rect, &resizeGrip })
        d->setInterceptsMouseClicks (false, false);

    addAndMakeVisible (background);
    // This band starts hidden, and mainModeChanged keeps it hidden.
    addChildComponent (lowerBandRect);
    addAndMakeVisible (lower190Rect);
    addAndMakeVisible (resizeGrip);
    addAndMakeVisible (menuBar);
    addAndMakeVisible (tooltipLine);
    addAndMakeVisible (slotSelector);
    // Bound to the mode in the tree but, like the open-file button, never given a place.
    addAndMakeVisible (modeSelector);
    addAndMakeVisible (slicerView);
    addAndMakeVisible (centrePanel);
    addAndMakeVisible (masterVolume);
    if (parameters != nullptr)
    {
        slotSelector.setAttachment (*parameters, "Z_a");
        masterVolumeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (*parameters, "Z_d", masterVolume);
        centrePanel.setAttachment (*parameters);
    }
    // Pushed back again so it stays behind every child added above.
    background.toBack();

    // Once the selector has taken its stored slot, the slicer shows that slot's page.
    juce::Component::SafePointer<PluginMainPanel> safe (this);
    // If the panel is deleted within the 300 ms, the SafePointer turns the call into a no-op.
    juce::Timer::callAfterDelay (deferredSelectMs, [safe]
    {
        if (safe != nullptr)
        {
            safe->slicerSelButtonChanged();
            safe->mainModeChanged();
        }
    });
}

void PluginMainPanel::resized()
{
    // At 1050 x 780 this gives a top strip 28 high from y 1, a bottom strip 22 high at y 758, a
    // slicer view 112 high and a centre panel 613 high.
    const auto b = getLocalBounds().toFloat();
    background.setBounds (getLocalBounds());

    // Top strip.
    const auto th = juce::jmin (topStripHeight, b.getHeight());
    const auto strip = rect (b.getX() + stripSideInset, b.getY() + 1.0f, b.getWidth() - 2.0f * stripSideInset, th - 1.0f);
    const auto h1 = strip.getHeight();

    const auto L = slotAreaFactor * strip.getWidth();
    const auto slot = whole (rect (strip.getX(), strip.getY() + slotInsetFactor * h1, slotWidthFactor * L,
                                   h1 - 2.0f * slotInsetFactor * h1));
    slotSelector.setBounds (slot);

    const auto S = knobAreaFactor * (strip.getWidth() - L);
    const auto knobLeft = strip.getRight() - S;
    masterVolume.setBounds (whole (rect (knobLeft, strip.getY() + knobInsetFactor * h1, S - knobTrimFactor * S,
                                         h1 - 2.0f * knobInsetFactor * h1)));

    // F is where the menu bar may start, 8 units right of the slot selector but never past the
    // knob. G is a 1% margin on each side of the space between them.
    const auto F = juce::jmin ((float) slot.getRight() + menuGapUnits, knobLeft);
    const auto G = menuSideFactor * (knobLeft - F);
    menuBar.setBounds (whole (rect (F + G, strip.getY() + 2.0f, (knobLeft - F) - 2.0f * G, h1 - 4.0f)));

    // Bottom strip: the tooltip line and the grip square at its right.
    const auto bh = juce::jmin (bottomStripHeight, juce::jmax (0.0f, b.getHeight() - th));
    const auto bottom = rect (b.getX(), b.getBottom() - bh, b.getWidth(), bh);
    const auto gripSide = juce::jmin (b.getWidth(), bh);
    const auto gripBox = rect (bottom.getRight() - gripSide, bottom.getY() + gripTopDrop, gripSide,
                               bh - gripTopDrop - gripBottomDrop);
    auto grip = makeResizeGrip();
    // An empty box skips scaleToFit, and the grip keeps its unscaled 5 x 5 path.
    if (! gripBox.isEmpty())
        grip.scaleToFit (gripBox.getX(), gripBox.getY(), gripBox.getWidth(), gripBox.getHeight(), true);
    resizeGrip.setPath (grip);

    const auto line = whole (rect (bottom.getX(), bottom.getY(), bottom.getWidth() - gripSide, bh));
    tooltipLine.setBounds (line.getX() + 2, line.getY() + 1, juce::jmax (0, line.getWidth() - 4),
                           juce::jmax (0, line.getHeight() - 2));

    // Middle: the slicer view above the centre panel.
    const auto middleTop = b.getY() + th;
    const auto hm = juce::jmax (0.0f, bottom.getY() - middleTop);
    const auto capped = juce::jmin (hm, middleCap);
    // cut is the centre panel's share and the slicer view gets what remains, so below 615 units
    // the slicer view has no height.
    const auto cut = juce::jmin (centreHeight, capped);
    slicerView.setBounds (whole (rect (b.getX() + 1.0f, middleTop + 1.0f, b.getWidth() - 2.0f, capped - cut - 2.0f)));

    // Clamped so the centre panel never starts below the bottom strip.
    const auto centreTop = juce::jmin (middleTop + capped - cut, bottom.getY());
    const auto centre = rect (b.getX(), centreTop, b.getWidth(), bottom.getY() - centreTop);
    centrePanel.setBounds (whole (rect (centre.getX() + 1.0f, centre.getY() + 1.0f, centre.getWidth() - 2.0f,
                                        centre.getHeight() - 2.0f)));

    // Both band heights are limited to the centre panel's height.
    const auto band = juce::jmin (lowerBandFactor * centre.getHeight(), centre.getHeight());
    const auto band190 = juce::jmin (lower190, centre.getHeight());
    juce::Path p;
    p.addRectangle (rect (b.getX(), centre.getBottom() - band, b.getWidth(), band));
    lowerBandRect.setPath (p);
    p.clear();
    p.addRectangle (rect (b.getX(), centre.getBottom() - band190, b.getWidth(), band190));
    lower190Rect.setPath (p);
}
