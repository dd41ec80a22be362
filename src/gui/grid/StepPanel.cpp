/*
 * Builds one lane of the grid step editor: a row of 32 vertical bars bound to the lane's per-step
 * keys for one track and pattern, plus per-step reverse toggles or roll menus for those two lanes.
 * StepSlider keeps its bars deaf to the mouse and routes every event itself. It finds the bar
 * under the pointer, converts the event into that bar's coordinates, and keeps the bar with an
 * open gesture in activeBar, so a mouseUp closes that gesture before another bar is pressed.
 * StepPanel owns the row and forwards pattern and lane changes to it before rebinding its own
 * extras, so setCurPtrnIndex and setPrmIndex keep both on the same pattern and lane.
 */
#include "gui/grid/StepPanel.h"

#include "gui/grid/GridStepKit.h"
#include "gui/grid/GridStepLanes.h"
#include "gui/laf/VxComponentProps.h"

namespace
{
// Bar colours. The thumb alternates between barColour and a darkened form of it in groups of four
// steps.
const juce::Colour barColour (0xffdddddd), barBackground (0xff181818), barText (0xffc0c0c0);
constexpr float offBeatDarkening = 0.5f;
constexpr int valueBoxWidth = 100, valueBoxHeight = 20;
// Velocity-drag tuning that setVelocityModeParameters hands to every bar.
constexpr double velocitySensitivity = 1.0, velocityOffset = 0.05;
constexpr int velocityThreshold = 1;

// Reverse toggles and roll selectors.
const juce::Colour reverseOnFace (0xffd0d0d0), reverseOffFace (0xff353535), reverseOnText (0xff151515),
    reverseOffText (0xff808080);
constexpr float reverseOnHover = 0.6f, reverseOffHover = 0.09f;
const juce::Colour rollBackground (0xff262728), rollText (0xffd5d5d5), rollOutline (0xff707070);
constexpr float rollHover = 0.1f;
constexpr const char* rollItems[] = { "Flat", "Up", "Down" };
constexpr int rollDefaultId = 1;

// Strip heights of the two lanes with extras, as shares of the panel height.
constexpr float rollStripShare = 0.165f, reverseStripShare = 0.15f;
// Upper bound on the gap left above the reverse toggles inside their strip.
constexpr int reverseStripTopMax = 8;
} // namespace

//==============================================================================
StepSlider::StepSlider (int t, int l, int p, juce::ValueTree r)
    : pattern (gridkit::clampPattern (p)), lane (gridkit::clampLane (l)), track (gridkit::clampTrack (t)), root (std::move (r))
{
    for (int s = 0; s < numBars; ++s)
    {
        auto& b = bars[(size_t) s];
        addAndMakeVisible (b);
        b.setName (juce::String (s + 1));
        b.setLookAndFeel (barLaf.get());
        b.setSliderStyle (juce::Slider::LinearVertical);
        b.setTextBoxStyle (juce::Slider::TextBoxBelow, true, valueBoxWidth, valueBoxHeight);
        // Bars ignore the mouse, so StepSlider alone receives events and forwards them. Otherwise
        // a drag would stay with the bar it started on, because JUCE sends drag events to the
        // component that got the mouseDown.
        b.setInterceptsMouseClicks (false, false);
        // The true flag lets the user hold ctrl, alt or command to swap this bar between velocity
        // and normal dragging.
        b.setVelocityModeParameters (velocitySensitivity, velocityThreshold, velocityOffset, true,
                                     juce::ModifierKeys::ctrlAltCommandModifiers);
        b.setRange (0.0, 1.0);
        b.setColour (juce::Slider::backgroundColourId, barBackground);
        b.setColour (juce::Slider::rotarySliderOutlineColourId, barColour.withAlpha (0.0f));
        b.setColour (juce::Slider::trackColourId, barColour);
        // Every second group of four steps is lit, as beats of a bar.
        b.setColour (juce::Slider::thumbColourId, (s & 4) != 0 ? barColour : barColour.darker (offBeatDarkening));
        b.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
        b.setColour (juce::Slider::textBoxTextColourId, barText);
        // This percent text only lasts until recallSteplValues installs the lane's own text rule.
        b.textFromValueFunction = [] (double v) { return gridlanes::valueText (gridlanes::ValueText::percent, v); };
        b.setTooltip ({});
    }
    recallSteplValues();
}

StepSlider::~StepSlider()
{
    // Each bar is detached from the shared look-and-feel before the members are destroyed.
    activeBar = nullptr;
    for (auto& b : bars)
        b.setLookAndFeel (nullptr);
}

void StepSlider::recallSteplValues()
{
    auto node = gridkit::patternTree (root, track, pattern);
    // With no tree for this track and pattern, the bars keep their previous bindings and text.
    if (! node.isValid())
        return;
    const auto& laneDef = gridlanes::lanes[(size_t) lane];
    // A linear range (skew 1.0) built from the lane's limits and step size.
    const juce::NormalisableRange<double> range (laneDef.minValue, laneDef.maxValue, laneDef.interval, 1.0);
    for (int s = 0; s < numBars; ++s)
    {
        auto& b = bars[(size_t) s];
        b.textFromValueFunction = [rule = laneDef.text] (double v) { return gridlanes::valueText (rule, v); };
        // Each bar binds to a key made from the lane head, the track and its step index s, with
        // the lane default used for a new key.
        attacher->attachToSlider (node, gridlanes::stepKey (laneDef.head, track, s), laneDef.defaultValue, range, b);
        // The text rule has just been replaced, so the shown value is reformatted with the new
        // rule.
        b.updateText();
        b.repaint();
    }
}

void StepSlider::setCurPtrnIndex (int p)
{
    // The index is clamped before it is used for the pattern tree lookup.
    pattern = gridkit::clampPattern (p);
    recallSteplValues();
}

void StepSlider::setPrmIndex (int l)
{
    lane = gridkit::clampLane (l);
    recallSteplValues();
}

juce::Slider* StepSlider::getSliderAtLocation (juce::Point<int> p)
{
    // The loop stops at the shorter container, and hidden bars are skipped even when the point
    // lies inside them.
    for (size_t s = 0; s < hitRects.size() && s < bars.size(); ++s)
        if (hitRects[s].contains (p) && bars[s].isVisible())
            return &bars[s];
    return nullptr;
}

void StepSlider::endGesture (const juce::MouseEvent& e)
{
    // The open gesture is closed with a mouseUp in the bar's own coordinates. Clearing activeBar
    // afterwards keeps the same bar from getting a second mouseUp.
    if (activeBar != nullptr)
        activeBar->mouseUp (e.getEventRelativeTo (activeBar));
    activeBar = nullptr;
}

void StepSlider::mouseDown (const juce::MouseEvent& e)
{
    // A gesture left open, for example by a missed mouseUp, is closed before a new bar is pressed.
    endGesture (e);
    activeBar = getSliderAtLocation (e.getPosition());
    if (activeBar != nullptr)
        activeBar->mouseDown (e.getEventRelativeTo (activeBar));
}

void StepSlider::mouseDrag (const juce::MouseEvent& e)
{
    // Right-button drags edit nothing, whether the right button shows in the event or in the live
    // modifier state.
    if (e.mods.isRightButtonDown() || juce::ModifierKeys::getCurrentModifiersRealtime().isRightButtonDown())
        return;
    // Only the drag line's height picks the bar, so a drag above or below the row still paints.
    auto* target = getSliderAtLocation ({ juce::jlimit (juce::jmin (minX, maxX), maxX, e.x), dragLineY });
    // x is clamped to one pixel inside the first and last bars. With bars spanning 0 to 800, x =
    // -40 maps to 1 (bar 0) and x = 900 maps to 799 (bar 31). With no bars, minX 1 and maxX -1 pin
    // x to -1, and no bar is found.
    if (target == nullptr)
        return;
    // The pointer is still over the same bar, so that bar just continues its drag.
    if (target == activeBar)
    {
        activeBar->mouseDrag (e.getEventRelativeTo (activeBar));
        return;
    }
    // The pointer has crossed into another bar. The old bar gets its mouseUp and the new one a
    // fresh mouseDown, so each bar sees a complete gesture.
    endGesture (e);
    activeBar = target;
    activeBar->mouseDown (e.getEventRelativeTo (activeBar));
}

void StepSlider::mouseUp (const juce::MouseEvent& e)
{
    endGesture (e);
}

void StepSlider::mouseExit (const juce::MouseEvent& e)
{
    endGesture (e);
    // Besides closing the active gesture, every bar gets mouseUp and mouseExit, so none is left
    // pressed or hovered once the pointer leaves the row.
    for (auto& b : bars)
    {
        const auto local = e.getEventRelativeTo (&b);
        b.mouseUp (local);
        b.mouseExit (local);
    }
}

void StepSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Right double-clicks are ignored. The chosen bar stays in activeBar, unlike in
    // handleDoubleClick, which closes the gesture afterwards.
    if (e.mods.isRightButtonDown())
        return;
    activeBar = getSliderAtLocation (e.getPosition());
    if (activeBar != nullptr)
        activeBar->mouseDoubleClick (e.getEventRelativeTo (activeBar));
}

void StepSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A wheel turn during a drag is dropped, so it cannot change a bar in the middle of a gesture.
    if (e.mouseWasDraggedSinceMouseDown())
        return;
    handleMouseWheel (e, wheel);
}

void StepSlider::handleDoubleClick (const juce::MouseEvent& e)
{
    // Entry point for callers outside the row: the bar under the point gets the double click, and
    // the gesture is then closed.
    if (auto* b = getSliderAtLocation (e.getPosition()))
    {
        activeBar = b;
        b->mouseDoubleClick (e.getEventRelativeTo (b));
    }
    endGesture (e);
}

void StepSlider::handleMouseWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // activeBar becomes the wheel's target, or nullptr when the point lies outside every bar.
    activeBar = getSliderAtLocation (e.getPosition());
    if (activeBar != nullptr)
        activeBar->mouseWheelMove (e.getEventRelativeTo (activeBar), wheel);
}

void StepSlider::resized()
{
    const auto area = getLocalBounds();
    hitRects.clear();
    // Bars sit at a fixed barWidth from the left edge, whatever the row width: 32 x 25 gives 800
    // px. Only non-empty rectangles go into hitRects, so a zero-height row has no hit area.
    for (int s = 0; s < numBars; ++s)
    {
        const juce::Rectangle<int> r (area.getX() + barWidth * s, area.getY(), barWidth, area.getHeight());
        bars[(size_t) s].setBounds (r);
        if (! r.isEmpty())
            hitRects.push_back (r);
    }
    // mouseDrag tests against this mid-height line, so only x decides the bar.
    dragLineY = area.getY() + area.getHeight() / 2;
    // An empty row leaves minX above maxX, which the clamp in mouseDrag turns into a miss.
    minX = hitRects.empty() ? 1 : hitRects.front().getX() + 1;
    maxX = hitRects.empty() ? -1 : hitRects.back().getRight() - 1;
}

//==============================================================================
StepPanel::StepPanel (int t, int l, int p, juce::ValueTree r)
    : bars (t, l, p, r), pattern (gridkit::clampPattern (p)), lane (gridkit::clampLane (l)), track (gridkit::clampTrack (t)),
      root (std::move (r))
{
    addAndMakeVisible (bars);

    // Only the reverse and roll lanes show extras. For any other lane, both arrays stay out of the
    // component tree.
    if (lane == gridlanes::reverse)
    {
        for (auto& b : reverseButtons)
        {
            addAndMakeVisible (b);
            b.setButtonText ("rvrs");
            b.setClickingTogglesState (true);
            b.getProperties().set (VxProps::fontsize, 0.7f);
            b.getProperties().set (VxProps::cornerfactor, 4.0f);
            b.setColour (juce::TextButton::buttonOnColourId, reverseOnFace);
            b.setColour (juce::TextButton::buttonColourId, reverseOffFace);
            b.setColour (juce::TextButton::textColourOnId, reverseOnText);
            b.setColour (juce::TextButton::textColourOffId, reverseOffText);
            b.setLookAndFeel (reverseLaf.get());
            b.onBaseColor = reverseOnFace;
            b.offBaseColor = reverseOffFace;
            b.onAmount = reverseOnHover;
            b.offAmount = reverseOffHover;
        }
    }
    else if (lane == gridlanes::roll)
    {
        for (auto& c : rollMenus)
        {
            addAndMakeVisible (c);
            c.setLookAndFeel (menuLaf.get());
            c.setScrollWheelEnabled (true);
            c.getProperties().set (VxProps::fontsize, 0.53f);
            c.getProperties().set (VxProps::fontface, "Regular");
            c.getProperties().set (VxProps::arrowsize, 0.2f);
            c.getProperties().set (VxProps::corner, 2);
            c.setColour (juce::ComboBox::backgroundColourId, rollBackground);
            c.setColour (juce::ComboBox::textColourId, rollText);
            c.setColour (juce::ComboBox::arrowColourId, rollText.darker (0.5f));
            c.setColour (juce::ComboBox::outlineColourId, rollOutline);
            c.baseColor = rollBackground;
            c.amount = rollHover;
            // Item ids start at 1 (Flat 1, Up 2, Down 3), so rollDefaultId selects Flat for a step
            // with no stored value.
            int id = 1;
            for (const auto* item : rollItems)
                c.addItem (item, id++);
        }
    }
    recallSteplValues();
}

// Both arrays are detached from their shared look-and-feels whatever the lane.
StepPanel::~StepPanel()
{
    for (auto& b : reverseButtons)
        b.setLookAndFeel (nullptr);
    for (auto& c : rollMenus)
        c.setLookAndFeel (nullptr);
}

void StepPanel::recallSteplValues()
{
    // Only the two lanes with extras have anything to bind here; StepSlider binds the bars itself.
    if (lane != gridlanes::reverse && lane != gridlanes::roll)
        return;
    auto node = gridkit::patternTree (root, track, pattern);
    if (! node.isValid())
        return;
    for (int s = 0; s < StepSlider::numBars; ++s)
    {
        // Reverse steps bind to toggles that default to off, and roll steps to menus that default
        // to rollDefaultId. Both use the same per-step key scheme as the bars.
        if (lane == gridlanes::reverse)
            attacher->attachToButton (node, gridlanes::stepKey (gridlanes::reverseHead, track, s), false,
                                      reverseButtons[(size_t) s], true);
        else
            attacher->attachToComboBox (node, gridlanes::stepKey (gridlanes::rollShapeHead, track, s), rollDefaultId,
                                        rollMenus[(size_t) s]);
    }
}

void StepPanel::setCurPtrnIndex (int p)
{
    pattern = gridkit::clampPattern (p);
    // The row is updated first and then the panel's own extras, so both point at the same pattern.
    bars.setCurPtrnIndex (pattern);
    recallSteplValues();
}

void StepPanel::setPrmIndex (int l)
{
    lane = gridkit::clampLane (l);
    bars.setPrmIndex (lane);
    recallSteplValues();
}

void StepPanel::resized()
{
    const auto area = getLocalBounds();
    const int w = area.getWidth(), h = area.getHeight();
    int yc = 0, hc = 0;
    if (lane == gridlanes::roll)
    {
        // Roll lane, with the strip at the bottom. For h = 200: sH = 33, so the bars get the top
        // 167 px. The strip then loses 3 px above and 7 of its remaining 30 px below, leaving the
        // menus at y 170 with height 23.
        const int sH = juce::jmin ((int) (rollStripShare * (float) h), h);
        bars.setBounds (area.getX(), area.getY(), w, h - sH);
        auto strip = area.withTrimmedTop (h - sH);
        strip.removeFromTop ((int) (0.1f * (float) sH));
        strip.removeFromBottom ((int) (0.25f * (float) strip.getHeight()));
        yc = strip.getY();
        hc = strip.getHeight();
    }
    else if (lane == gridlanes::reverse)
    {
        // Reverse lane, with the strip on top and the bars below. For h = 200: sH = 30, so the
        // bars start at y 30. The strip loses 1 px at the bottom and 8 px at the top, leaving the
        // toggles at y 8 with height 21.
        const int sH = juce::jmin ((int) (reverseStripShare * (float) h), h);
        bars.setBounds (area.getX(), area.getY() + sH, w, h - sH);
        auto strip = area.withHeight (sH);
        strip.removeFromBottom (juce::jmin (1, sH));
        strip.removeFromTop (juce::jmin (reverseStripTopMax, strip.getHeight()));
        yc = strip.getY();
        hc = strip.getHeight();
    }
    else
    {
        // Any other lane: the row takes the whole panel.
        bars.setBounds (area);
        return;
    }

    // Cells follow the panel width at 1/32 each and are centred, while the bars keep barWidth. w =
    // 900 gives pitch 28 and offset 2. w = 800 gives pitch 25 and offset 0, which lines the cells
    // up with the bars.
    const int pitch = (int) ((float) w * 0.03125f);
    const int offset = (int) ((float) (w - StepSlider::numBars * pitch) * 0.5f);
    for (int s = 0; s < StepSlider::numBars; ++s)
    {
        // Each cell shrinks by 1 px per side, leaving a gap between neighbours.
        const auto cell = juce::Rectangle<int> (area.getX() + offset + s * pitch, yc, pitch, hc).reduced (1);
        if (lane == gridlanes::roll)
            rollMenus[(size_t) s].setBounds (cell);
        else
            reverseButtons[(size_t) s].setBounds (cell);
    }
}
