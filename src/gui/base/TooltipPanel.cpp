/*
 * Shows, in a status bar, the tooltip of whatever component the mouse is over. TooltipComponent
 * polls the main mouse source while it is visible and copies that component's own tooltip into its
 * text. TooltipPanel lays the text out beside an info icon.
 */
#include "gui/base/TooltipPanel.h"

namespace
{
constexpr float marginFactor = 0.13f, lineGapFactor = 0.75f, lineWidthFactor = 0.68f;
} // namespace

TooltipComponent::TooltipComponent() : juce::Label ("tooltip", juce::String())
{
    // A source that cannot hover, as with touch, starts no polling.
    if (mainSourceCanHover())
        startTimer (pollMs);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

bool TooltipComponent::mainSourceCanHover()
{
    return juce::Desktop::getInstance().getMainMouseSource().canHover();
}

void TooltipComponent::visibilityChanged()
{
    // Polls only while it can be seen.
    if (isVisible() && mainSourceCanHover())
        startTimer (pollMs);
    else
        stopTimer();
}

void TooltipComponent::timerCallback()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Touch and pen sources give no component, which clears the text.
    auto* under = source.isMouse() ? source.getComponentUnderMouse() : nullptr;
    setText (getTipFor (under), juce::dontSendNotification);
}

juce::String TooltipComponent::getTipFor (juce::Component* component)
{
    // Components that are not tooltip clients give empty text, and parents are not searched.
    auto* client = dynamic_cast<juce::TooltipClient*> (component);
    if (client == nullptr || component->isCurrentlyBlockedByAnotherModalComponent())
        return {};
    return client->getTooltip();
}

//==============================================================================
TooltipPanel::TooltipPanel() : panelBgColor (colorTheme->bgColor)
{
    addAndMakeVisible (infoIcon);
    infoIcon.setLookAndFeel (infoIconLaf.get());
    infoIcon.setEditable (false, false, false);
    infoIcon.setColour (juce::Label::backgroundColourId, panelBgColor);
    infoIcon.setColour (juce::Label::textColourId, juce::Colour (iconColour));

    addAndMakeVisible (tooltipLine);
    tooltipLine.setLookAndFeel (tooltipLaf.get());
    tooltipLine.setJustificationType (juce::Justification::centredLeft);
    tooltipLine.setColour (juce::Label::backgroundColourId, panelBgColor);
    tooltipLine.setColour (juce::Label::textColourId, juce::Colour (textColour));
}

TooltipPanel::~TooltipPanel()
{
    infoIcon.setLookAndFeel (nullptr);
    tooltipLine.setLookAndFeel (nullptr);
}

void TooltipPanel::resized()
{
    const auto b = getLocalBounds();
    const int h1 = juce::jmax (0, b.getHeight() - 1); // the top row stays empty
    // Sizes follow the height. At height 41, h1 = 40, margin = 5 and side = 30, so the icon sits
    // at x + 5, y + 6 and the line starts 22 pixels after it, at x + 57.
    const int margin = (int) (marginFactor * (float) h1);
    const int side = juce::jmax (0, h1 - 2 * margin);
    const int top = b.getY() + 1 + margin;

    infoIcon.setBounds (b.getX() + margin, top, side, side);
    tooltipLine.setBounds (b.getX() + margin + side + (int) (lineGapFactor * (float) side), top,
                           juce::jmax (0, (int) (lineWidthFactor * (float) b.getWidth())), side);
}
