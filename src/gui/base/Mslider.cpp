/*
 * Builds a row of step bars and routes the mouse to them. The constructor styles each bar and
 * stops it from taking clicks, so the row's own handlers find the bar under the pointer through
 * the cell rectangles that resized records, then forward the press, drag, wheel or double-click to
 * it. Bars are bound either to tree properties through the shared attacher or to host parameters.
 * Fill, reset and rotate touch only steps 0 to stepSize. Hover and press state are kept as
 * mouseover and mousedown properties on each bar.
 */
#include "gui/base/Mslider.h"

#include "gui/laf/VxComponentProps.h"

#include <cmath>

namespace
{
// Lane index that trigRndRst treats as the Level lane.
constexpr int levelLane = 0;
/** The Level lane's random values stay in the lower two thirds of its range. */
constexpr double levelRandomSpan = 0.6667;
} // namespace

// Runs on the message thread after valueChanged. It copies mouseover into mousedown, so a value
// set while the pointer is elsewhere leaves mousedown at 0.
void MsliderSlider::handleAsyncUpdate()
{
    getProperties().set (VxProps::mousedown, VxProps::getInt (*this, VxProps::mouseover, 0) == 1 ? 1 : 0);
}

Mslider::Mslider (int lane, MasterData& model) : laneIndex (lane), masterData (model)
{
    const auto cellColour = colorTheme->stepCellColor;
    // Bar names count from 1 while the array counts from 0.
    for (int i = 1; i <= numSteps; ++i)
    {
        auto& bar = stepSliders[(size_t) i - 1];
        addAndMakeVisible (bar);
        bar.setName (juce::String (i));
        bar.setLookAndFeel (sliderLaf);
        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        bar.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // Bars never get mouse events of their own; Mslider forwards them, so hit testing depends
        // on baseBoundsList.
        bar.setInterceptsMouseClicks (false, false);
        // Sensitivity 1, threshold 1 and offset 0.05; the user may swap modes with ctrl, alt or
        // command held.
        bar.setVelocityModeParameters (1.0, 1, 0.05, true, juce::ModifierKeys::ctrlAltCommandModifiers);
        VxProps::setColour (bar, VxProps::bgc, cellColour);
        bar.setColour (juce::Slider::backgroundColourId, cellColour);
        // barBaseColor is still its initial white here; setBarColours changes it only when an
        // attachment is made.
        bar.setColour (juce::Slider::rotarySliderOutlineColourId, barBaseColor.withAlpha (0.08f));
        bar.setColour (juce::Slider::trackColourId, barBaseColor);
        bar.setColour (juce::Slider::thumbColourId, barBaseColor);
        bar.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
        bar.setColour (juce::Slider::textBoxTextColourId, barBaseColor.withAlpha (0.9f));
        bar.barColor = barBaseColor;
    }
}

Mslider::~Mslider()
{
    // Attachments go first, while the bars they drive still exist. The bars then drop the shared
    // look-and-feel.
    currentSlider = nullptr;
    for (auto& a : sliderAttachments)
        a.reset();
    for (auto& bar : stepSliders)
        bar.setLookAndFeel (nullptr);
}

void Mslider::setBarColours()
{
    // Only the thumb colour and barColor follow the grey base; the other colours set in the
    // constructor stay as they were.
    barBaseColor = juce::Colour (0xffc0c0c0);
    for (auto& bar : stepSliders)
    {
        bar.setColour (juce::Slider::thumbColourId, barBaseColor.withAlpha (0.7f));
        bar.barColor = barBaseColor;
    }
}

void Mslider::setAttachment (juce::ValueTree tree, const juce::String& head, int lane, float newDefault,
                             juce::NormalisableRange<double> range)
{
    laneIndex = lane;
    setBarColours();
    // Kept for the reset branch of trigRndRst. The parameter overload leaves it unchanged.
    defaultValue = (double) newDefault;
    for (int j = 0; j < numSteps; ++j)
        paramAttacher->attachToSlider (tree, VxStepCells::propertyName (head, j), newDefault, range, stepSliders[(size_t) j]);
}

void Mslider::setAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& head, int lane)
{
    laneIndex = lane;
    setBarColours();
    for (int j = 0; j < numSteps; ++j)
    {
        const auto id = VxStepCells::propertyName (head, j);
        // The framework attachment dereferences the parameter: a missing one would crash.
        if (parameters.getParameter (id) != nullptr)
            sliderAttachments[(size_t) j] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, id, stepSliders[(size_t) j]);
        else
            sliderAttachments[(size_t) j].reset();
    }
}

void Mslider::setStepPos (int step)
{
    VxStepCells::movePlayHighlight (stepSliders, stepPos, step);
}

void Mslider::setAllStepVals (float value)
{
    // sendNotification lets bound properties or parameters follow the new value.
    for (auto& bar : stepSliders)
        bar.setValue ((double) value, juce::sendNotification);
}

void Mslider::trigRndRst (int mode, float probability, juce::Range<double> range, const Locks& locks)
{
    // Every mode other than 0 resets. The loop stops at stepSize or the last bar, whichever comes
    // first; a stepSize below 0 touches nothing.
    if (mode != 0)
    {
        for (int j = 0; j <= stepSize && j < numSteps; ++j)
            if (! locks[(size_t) j])
                stepSliders[(size_t) j].setValue (defaultValue, juce::sendNotification);
        return;
    }

    // Reseeded on each call so that repeated fills differ.
    random.setSeedRandomly();
    auto span = range.getLength();
    // Example: range 0 to 1 on the Level lane gives a span of 0.6667, so values fall in [0,
    // 0.6667).
    if (laneIndex == levelLane)
        span *= levelRandomSpan;
    for (int j = 0; j <= stepSize && j < numSteps; ++j)
        if (probability >= random.nextFloat() && ! locks[(size_t) j])
            stepSliders[(size_t) j].setValue (range.getStart() + random.nextDouble() * span, juce::sendNotification);
}

void Mslider::setColors (juce::Colour background, juce::Colour bar)
{
    static const juce::Identifier bgcolorProp ("bgcolor");
    for (int j = 0; j < numSteps; ++j)
    {
        auto& s = stepSliders[(size_t) j];
        // Bars 0, 4, 8 and so on get a brightened thumb, the others a darkened one.
        s.setColour (juce::Slider::thumbColourId, j % 4 == 0 ? bar.brighter (0.6f) : bar.darker (0.3f));
        s.setColour (juce::Slider::rotarySliderOutlineColourId, bar.withAlpha (0.2f));
        s.setColour (juce::Slider::backgroundColourId, background.darker (0.5f));
        VxProps::setColour (s, bgcolorProp, background);
    }
}

void Mslider::setStepSize (int lastStep)
{
    stepSize = lastStep;
    // A lastStep of -1 disables every bar.
    for (int j = 0; j < numSteps; ++j)
        stepSliders[(size_t) j].setEnabled (j <= lastStep);
}

void Mslider::setBiFlag (bool bipolar, bool typeOne, bool typeTwo)
{
    for (auto& bar : stepSliders)
    {
        bar.getProperties().set (VxProps::biflag, bipolar ? 1 : 0);
        // typeTwo wins when both flags are set. With neither set, bitype keeps its earlier value.
        if (typeTwo)
            bar.getProperties().set (VxProps::bitype, 2);
        else if (typeOne)
            bar.getProperties().set (VxProps::bitype, 1);
        bar.repaint();
    }
}

void Mslider::initialize() { setAllStepVals (0.5f); }

void Mslider::shiftStepValues (int direction)
{
    // Only steps 0 to last take part in the rotation; inactive bars keep their values.
    const int last = juce::jmin (stepSize, numSteps - 1);
    if (last < 0)
        return;
    std::vector<double> values;
    for (int j = 0; j <= last; ++j)
        values.push_back (stepSliders[(size_t) j].getValue());
    VxStepCells::rotateOne (values, direction);
    for (int j = 0; j <= last; ++j)
        stepSliders[(size_t) j].setValue (values[(size_t) j], juce::sendNotification);
}

juce::String Mslider::cutoffText (double value)
{
    // Maps the value exponentially to a frequency in Hz.
    const double f = std::exp (7.0006140321003025 * value + 2.998229153752578);
    if (f < 1000.0)
        return juce::String (std::trunc (f * 10.0) * 0.1) + " Hz";
    // 12345.6 becomes trunc(1234.56) * 0.01 = 12.34 kHz.
    return juce::String (std::trunc (f * 0.1) * 0.01) + " kHz";
}

void Mslider::setCfFlag()
{
    for (auto& bar : stepSliders)
        bar.textFromValueFunction = [] (double v) { return cutoffText (v); };
}

MsliderSlider* Mslider::getSliderAtLocation (juce::Point<int> point, const juce::MouseEvent& event)
{
    // Cells are checked in layout order. cellSteps maps each cell to its step, because a merged
    // cell stands for several steps. The first cell that holds the point wins. With no hit, the
    // result is null and the previous bar is left untouched.
    for (size_t n = 0; n < baseBoundsList.size() && n < cellSteps.size(); ++n)
    {
        if (! baseBoundsList[n].contains (point))
            continue;
        auto* b = &stepSliders[(size_t) cellSteps[n]];
        // The previous bar always loses mouseover; it gets a mouseExit only when the pointer has
        // moved to a different bar.
        if (currentSlider != nullptr)
        {
            currentSlider->getProperties().set (VxProps::mouseover, 0);
            if (currentSlider != b)
            {
                currentSlider->getProperties().set (VxProps::mousedown, 0);
                currentSlider->mouseExit (event);
                currentSlider->repaint();
            }
        }
        if (b->isVisible())
        {
            b->getProperties().set (VxProps::mouseover, 1);
            b->mouseEnter (event);
            return b;
        }
    }
    return nullptr;
}

bool Mslider::rightButtonHeld (const juce::MouseEvent& e)
{
    // Checks the live modifier state as well, in case the event's mods miss a right button that is
    // still held.
    return e.mods.isRightButtonDown() || juce::ModifierKeys::getCurrentModifiersRealtime().isRightButtonDown();
}

void Mslider::mouseEnter (const juce::MouseEvent& e)
{
    if (auto* b = getSliderAtLocation (e.getPosition(), e))
        b->mouseEnter (e);
}

void Mslider::mouseMove (const juce::MouseEvent& e)
{
    // The y is pinned to the middle of the row and x is kept between the outer cells, so hovering
    // past either end still reaches the end bar.
    auto* b = getSliderAtLocation (clampedToRow (e.getPosition()), e);
    if (b == nullptr)
        return;
    if (b == currentSlider)
    {
        b->mouseEnter (e);
        return;
    }
    if (currentSlider != nullptr)
        currentSlider->mouseExit (e);
    currentSlider = b;
    b->mouseEnter (e);
}

void Mslider::mouseDown (const juce::MouseEvent& e)
{
    const bool right = rightButtonHeld (e);
    // A bar still pressed from an earlier gesture is released before a new one is chosen.
    if (currentSlider != nullptr)
        currentSlider->mouseUp (e.getEventRelativeTo (currentSlider));
    currentSlider = getSliderAtLocation (e.getPosition(), e);
    // A right-button press selects the bar but does not press it.
    if (currentSlider != nullptr && ! right)
        currentSlider->mouseDown (e.getEventRelativeTo (currentSlider));
}

void Mslider::mouseDrag (const juce::MouseEvent& e)
{
    // Right-button drags change nothing.
    if (rightButtonHeld (e))
        return;
    auto* b = getSliderAtLocation (clampedToRow (e.getPosition()), e);
    if (b == nullptr)
        return;
    if (b == currentSlider)
    {
        b->mouseDrag (e.getEventRelativeTo (b));
        return;
    }
    // On crossing onto another bar, the old one is released and the new one pressed, so one drag
    // draws values into each bar it passes.
    if (currentSlider != nullptr)
    {
        currentSlider->getProperties().set (VxProps::mousedown, 0);
        currentSlider->mouseUp (e.getEventRelativeTo (currentSlider));
    }
    b->mouseDown (e.getEventRelativeTo (b));
    currentSlider = b;
}

void Mslider::mouseUp (const juce::MouseEvent& e)
{
    if (currentSlider == nullptr)
        return;
    currentSlider->getProperties().set (VxProps::mousedown, 0);
    currentSlider->mouseUp (e.getEventRelativeTo (currentSlider));
    // Hover stays on the bar when the release is inside the row, and is cleared when it is
    // outside.
    if (! getLocalBounds().contains (e.getPosition()))
    {
        currentSlider->getProperties().set (VxProps::mouseover, 0);
        currentSlider->mouseExit (e);
    }
    currentSlider->repaint();
    currentSlider = nullptr;
}

void Mslider::mouseExit (const juce::MouseEvent& e)
{
    if (currentSlider != nullptr)
    {
        currentSlider->getProperties().set (VxProps::mouseover, 0);
        currentSlider->getProperties().set (VxProps::mousedown, 0);
        currentSlider->mouseExit (e);
        currentSlider = nullptr;
    }
    // Every bar is reset, not only the current one, so no bar keeps a hover or press state after
    // the pointer leaves.
    for (auto& bar : stepSliders)
    {
        bar.getProperties().set (VxProps::mouseover, 0);
        bar.getProperties().set (VxProps::mousedown, 0);
        bar.mouseUp (e.getEventRelativeTo (&bar));
        bar.mouseExit (e);
    }
}

void Mslider::handleDoubleClick (const juce::MouseEvent& e)
{
    currentSlider = getSliderAtLocation (e.getPosition(), e);
    if (currentSlider != nullptr)
        currentSlider->setValue (currentSlider->getDoubleClickReturnValue(), juce::sendNotification);
}

void Mslider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (rightButtonHeld (e))
        return;
    handleDoubleClick (e);
}

void Mslider::handleMouseWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto* b = getSliderAtLocation (e.getPosition(), e);
    if (b == nullptr)
        return;
    currentSlider = b;
    // A disabled bar, past stepSize, still becomes current but does not scroll.
    if (b->isEnabled())
        b->mouseWheelMove (e.getEventRelativeTo (b), wheel);
}

void Mslider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel is ignored while a drag is in progress.
    if (e.mouseWasDraggedSinceMouseDown())
        return;
    handleMouseWheel (e, wheel);
}

void Mslider::resized()
{
    baseBoundsList.clear();
    cellSteps.clear();
    // Step 0 always stays visible; each later step is shown or hidden by the connect state.
    for (int j = 1; j < numSteps; ++j)
        stepSliders[(size_t) j].setVisible (VxStepCells::isShown (connectState, j));
    for (const auto& cell : VxStepCells::layout (connectState, getHeight()))
    {
        stepSliders[(size_t) cell.step].setBounds (VxStepCells::widgetArea (cell.area));
        // Cells with an empty area are left out, so baseBoundsList and cellSteps stay parallel and
        // only hold cells that can be hit.
        if (! cell.area.isEmpty())
        {
            baseBoundsList.push_back (cell.area);
            cellSteps.push_back (cell.step);
        }
    }
    // Drag positions are pinned to the middle row and to 1 px inside the outer cells. With no
    // cells the limits are 1 and -1, and clampedToRow then pins x to 1.
    dragY = getHeight() / 2;
    dragMinX = baseBoundsList.empty() ? 1 : baseBoundsList.front().getX() + 1;
    dragMaxX = baseBoundsList.empty() ? -1 : baseBoundsList.back().getRight() - 1;
}
