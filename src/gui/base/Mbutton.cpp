/*
 * Implements a lane of toggle cells, one per step, bound to state-tree properties or host
 * parameters. The cells ignore the mouse. Instead, the lane finds the cell under the pointer
 * itself, forwards hover to it, and paints the pressed cell's new state onto every cell the drag
 * passes. Randomize, clear and rotate act only on steps 0 to stepSize, skipping step 0 when
 * firstStepFixed; randomize and clear also leave locked steps alone.
 */
#include "gui/base/Mbutton.h"

#include "gui/laf/VxComponentProps.h"

namespace
{
const juce::Identifier isgateProp ("isgate");
constexpr int reverseLane = 2, gateLane = 3;
} // namespace

Mbutton::Mbutton()
{
    const auto cellColour = colorTheme->stepCellColor;
    const auto textColour = colorTheme->stepTextColor;
    for (int i = 0; i < numSteps; ++i)
    {
        auto& cell = stepButtons[(size_t) i];
        addAndMakeVisible (cell);
        // Clicks pass through to the lane, so one press can paint across several cells.
        cell.setInterceptsMouseClicks (false, false);
        cell.setButtonText (juce::String (i + 1));
        cell.setLookAndFeel (stepButtonLaf);
        cell.setClickingTogglesState (true);
        VxProps::setColour (cell, VxProps::bgc, cellColour);
        cell.setColour (juce::TextButton::textColourOnId, cellColour);
        cell.setColour (juce::TextButton::textColourOffId, textColour.darker (0.5f));
        cell.setColour (juce::TextButton::buttonOnColourId, textColour.darker (0.1f));
        cell.setColour (juce::TextButton::buttonColourId, cellColour);
        // Read back in mouseUp to know which cell was released.
        cell.getProperties().set (VxProps::index, i);
    }
}

Mbutton::~Mbutton()
{
    for (auto& a : buttonAttachments)
        a.reset();
    for (auto& cell : stepButtons)
        cell.setLookAndFeel (nullptr);
}

void Mbutton::setAttachment (juce::ValueTree tree, const juce::String& head, int newLaneIndex, bool defaultState)
{
    laneIndex = newLaneIndex;
    for (int j = 0; j < numSteps; ++j)
    {
        auto& cell = stepButtons[(size_t) j];
        // Each step gets its own property, named from head and the step index.
        paramAttacher->attachToButton (tree, VxStepCells::propertyName (head, j), defaultState, cell, false);
        cell.setLookAndFeel (stepButtonLaf);
        // Cells of the reverse lane draw the "rev" icon.
        if (laneIndex == reverseLane)
            cell.getProperties().set (VxProps::svgname, "rev");
    }
}

void Mbutton::setAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& head, int newLaneIndex)
{
    laneIndex = newLaneIndex;
    for (int j = 0; j < numSteps; ++j)
    {
        auto& cell = stepButtons[(size_t) j];
        const auto id = VxStepCells::propertyName (head, j);
        // The framework attachment dereferences the parameter: a missing one would crash.
        if (parameters.getParameter (id) != nullptr)
            buttonAttachments[(size_t) j] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, id, cell);
        else
            buttonAttachments[(size_t) j].reset();
        // Gate-lane cells are flagged with isgate.
        if (laneIndex == gateLane)
            cell.getProperties().set (isgateProp, 1);
        cell.setLookAndFeel (stepButtonLaf);
    }
}

void Mbutton::setBaseColor (juce::Colour base)
{
    // Lit cells use a slightly darker base and unlit cells a much darker one; that darker colour
    // also colours the text in both states.
    const auto on = base.darker (0.3f), off = base.darker (3.5f);
    for (auto& cell : stepButtons)
    {
        VxProps::setColour (cell, VxProps::bgc, off);
        cell.setColour (juce::TextButton::textColourOnId, off);
        cell.setColour (juce::TextButton::textColourOffId, off);
        cell.setColour (juce::TextButton::buttonOnColourId, on);
        cell.setColour (juce::TextButton::buttonColourId, off);
    }
}

void Mbutton::setStepPos (int step)
{
    VxStepCells::movePlayHighlight (stepButtons, stepPos, step);
}

void Mbutton::initialize()
{
    // Clears every cell, disabled ones too, and notifies so the bound store follows.
    for (auto& cell : stepButtons)
        cell.setToggleState (false, juce::sendNotification);
}

void Mbutton::trigRndRst (int mode, float probability, const Locks& locks)
{
    // A non-zero mode clears the unlocked steps in range; mode 0 randomizes them.
    if (mode != 0)
    {
        for (int j = firstStepFixed ? 1 : 0; j <= stepSize && j < numSteps; ++j)
            if (! locks[(size_t) j])
                stepButtons[(size_t) j].setToggleState (false, juce::sendNotification);
        return;
    }

    random.setSeedRandomly();
    for (int j = 0; j <= stepSize && j < numSteps; ++j)
    {
        // Every fourth step counts as a beat. With firstStepFixed, step 0 is kept and each other
        // unlocked step is rerolled with chance probability, a beat lighting 60% of the time and
        // any other step 50%. With fixedOdds, every unlocked step is rerolled, beats lighting 25%
        // of the time and others 30%. Otherwise a probability of 0.5 rerolls about half the
        // unlocked steps, beats lighting 45% of the time and others 50%.
        const bool beat = j % 4 == 0;
        const bool unlocked = ! locks[(size_t) j];
        bool reroll = false, state = false;
        if (firstStepFixed)
        {
            if (j != 0 && probability >= random.nextFloat() && unlocked)
            {
                reroll = true;
                state = beat ? random.nextFloat() > 0.4f : random.nextBool();
            }
        }
        else if (fixedOdds)
        {
            if (unlocked)
            {
                reroll = true;
                state = random.nextFloat() > (beat ? 0.75f : 0.7f);
            }
        }
        else if (probability >= random.nextFloat() && unlocked)
        {
            reroll = true;
            state = beat ? random.nextFloat() > 0.55f : random.nextBool();
        }
        if (reroll)
            stepButtons[(size_t) j].setToggleState (state, juce::sendNotification);
    }
}

void Mbutton::setStepSize (int lastStep)
{
    // lastStep is an index: 7 enables steps 0 to 7 and disables the rest.
    stepSize = lastStep;
    for (int j = 0; j < numSteps; ++j)
        stepButtons[(size_t) j].setEnabled (j <= lastStep);
}

void Mbutton::shiftStepValues (int direction)
{
    const int first = firstStepFixed ? 1 : 0;
    const int last = juce::jmin (stepSize, numSteps - 1);
    // There is nothing to rotate when the range is empty, for example stepSize 0 with step 0
    // fixed.
    if (last < first)
        return;
    std::vector<bool> states;
    for (int j = first; j <= last; ++j)
        states.push_back (stepButtons[(size_t) j].getToggleState());
    // With steps 1 to 3 in range, those three states move one place; step 0 and any steps past
    // stepSize keep theirs.
    VxStepCells::rotateOne (states, direction);
    for (int j = first; j <= last; ++j)
        stepButtons[(size_t) j].setToggleState (states[(size_t) (j - first)], juce::sendNotification);
}

AniStepButton* Mbutton::getButtonAtLocation (juce::Point<int> point)
{
    // The first cell that contains the point decides: a disabled or hidden hit yields null without
    // searching further.
    for (auto& cell : stepButtons)
        if (cell.getBounds().contains (point))
            return cell.isEnabled() && cell.isVisible() ? &cell : nullptr;
    return nullptr;
}

bool Mbutton::rightButtonHeld (const juce::MouseEvent& e)
{
    // Either the event's modifiers or the current real-time modifiers count.
    return e.mods.isRightButtonDown() || juce::ModifierKeys::getCurrentModifiersRealtime().isRightButtonDown();
}

void Mbutton::mouseEnter (const juce::MouseEvent& e)
{
    // Hover is forwarded by hand because the cells ignore the mouse.
    currentButton = getButtonAtLocation (e.getPosition());
    if (currentButton != nullptr)
        currentButton->mouseEnter (e);
}

void Mbutton::mouseMove (const juce::MouseEvent& e)
{
    auto* c = getButtonAtLocation (e.getPosition());
    if (c == currentButton)
        return;
    if (currentButton != nullptr)
        currentButton->mouseExit (e);
    if (c != nullptr)
        c->mouseEnter (e);
    currentButton = c;
}

void Mbutton::mouseDown (const juce::MouseEvent& e)
{
    const bool right = rightButtonHeld (e);
    currentButton = getButtonAtLocation (e.getPosition());
    dragPaints = false;
    if (currentButton != nullptr && ! right)
    {
        // The press sets the state that every dragged-over cell receives; a right press paints
        // nothing.
        paintState = ! currentButton->getToggleState();
        currentButton->setToggleState (paintState, juce::sendNotification);
        dragPaints = true;
    }
}

void Mbutton::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragPaints || rightButtonHeld (e))
        return;
    // Hit-testing at a fixed mid-height means only the horizontal position matters.
    auto* c = getButtonAtLocation ({ e.x, dragY });
    if (c == currentButton)
        return;
    if (currentButton != nullptr)
        currentButton->mouseExit (e);
    if (c != nullptr)
    {
        c->setToggleState (paintState, juce::sendNotification);
        c->mouseEnter (e);
    }
    currentButton = c;
}

void Mbutton::mouseUp (const juce::MouseEvent&)
{
    // Remembered so that mouseExit can clear that cell's hover after currentButton is dropped.
    if (currentButton != nullptr)
        lastReleasedIndex = VxProps::getInt (*currentButton, VxProps::index, 0);
    currentButton = nullptr;
    dragPaints = false;
}

void Mbutton::mouseExit (const juce::MouseEvent& e)
{
    if (currentButton != nullptr)
    {
        currentButton->mouseExit (e);
        currentButton = nullptr;
    }
    else if (juce::isPositiveAndBelow (lastReleasedIndex, numSteps))
    {
        stepButtons[(size_t) lastReleasedIndex].mouseExit (e);
    }
}

void Mbutton::resized()
{
    baseBoundsList.clear();
    // Steps other than 0 are shown or hidden by connectState, and only non-empty cell areas go
    // into baseBoundsList.
    const auto cells = VxStepCells::layout (connectState, getHeight());
    for (int j = 1; j < numSteps; ++j)
        stepButtons[(size_t) j].setVisible (VxStepCells::isShown (connectState, j));
    for (const auto& cell : cells)
    {
        if (! cell.area.isEmpty())
            baseBoundsList.push_back (cell.area);
        stepButtons[(size_t) cell.step].setBounds (VxStepCells::widgetArea (cell.area));
    }
    // Drags are hit-tested at this height.
    dragY = getHeight() / 2;
}
