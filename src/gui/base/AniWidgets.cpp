#include "gui/base/AniWidgets.h"

#include "gui/base/VxComponentProps.h"

namespace
{
constexpr float thumbBaseAlpha = 0.7f, thumbHoverAlpha = 0.3f;

void publishFade (juce::Component& c, float level)
{
    c.getProperties().set (VxProps::fade, (double) level);
}
} // namespace

void VxHoverFade::startFade (juce::Timer& timer, int direction)
{
    fadeDir = direction;
    fadeProgress = 0.0f;
    timer.startTimerHz ((int) colorTheme->aniTimerHz);
}

bool VxHoverFade::nextLevel (float& level)
{
    if (fadeProgress >= 1.0f)
        return false;
    fadeProgress += step;
    const auto clamped = juce::jlimit (0.0f, topLevel, fadeProgress);
    level = fadeDir == fadingIn ? clamped : 1.0f - clamped;
    return true;
}

//==============================================================================
AniButton::AniButton()
{
    publishFade (*this, 0.0f);
}

AniButton::~AniButton()
{
    stopTimer();
}

void AniButton::hover (int direction)
{
    if (isEnabled())
    {
        startFade (*this, direction);
        return;
    }
    stopTimer();
    publishFade (*this, 0.0f);
    setColour (buttonOnColourId, onBaseColor);
    setColour (buttonColourId, offBaseColor);
}

void AniButton::mouseEnter (const juce::MouseEvent&) { hover (fadingIn); }
void AniButton::mouseExit (const juce::MouseEvent&) { hover (fadingOut); }

void AniButton::applyLevel (float level)
{
    publishFade (*this, level);
    setColour (buttonOnColourId, onBaseColor.brighter (onAmount * level));
    setColour (buttonColourId, offBaseColor.brighter (offAmount * level));
}

void AniButton::timerCallback()
{
    float level = 0.0f;
    if (nextLevel (level))
    {
        applyLevel (level);
        return;
    }
    stopTimer();
    if (fadeDir == fadingOut)
        setState (buttonNormal);
}

//==============================================================================
AniSlider::AniSlider()
{
    publishFade (*this, 0.0f);
}

AniSlider::~AniSlider()
{
    stopTimer();
}

void AniSlider::mouseEnter (const juce::MouseEvent&)
{
    if (isEnabled())
        startFade (*this, fadingIn);
}

void AniSlider::mouseExit (const juce::MouseEvent&)
{
    if (isEnabled())
        startFade (*this, fadingOut);
}

void AniSlider::timerCallback()
{
    float level = 0.0f;
    if (! nextLevel (level))
    {
        stopTimer();
        return;
    }
    publishFade (*this, level);
    repaint();
}

//==============================================================================
AniCombo::AniCombo() : juce::ComboBox (juce::String()) {}

AniCombo::~AniCombo()
{
    stopTimer();
}

void AniCombo::mouseEnter (const juce::MouseEvent&)
{
    if (isEnabled())
        startFade (*this, fadingIn);
}

void AniCombo::mouseExit (const juce::MouseEvent&)
{
    if (isEnabled())
        startFade (*this, fadingOut);
}

void AniCombo::timerCallback()
{
    float level = 0.0f;
    if (! nextLevel (level))
    {
        stopTimer();
        return;
    }
    setColour (backgroundColourId, baseColor.brighter (amount * level));
}

//==============================================================================
// The two step cells share their hover and play logic; only what a tick shows differs.
namespace
{
template <class Cell>
void stepCellEnter (Cell& cell)
{
    if (! cell.isEnabled() || cell.isHovered)
        return;
    cell.isHovered = true;
    if (! cell.isTriggered)
        cell.beginFade (VxHoverFade::fadingIn);
}

template <class Cell>
void stepCellExit (Cell& cell)
{
    if (! cell.isEnabled() || ! cell.isHovered)
        return;
    cell.isHovered = false;
    if (! cell.isTriggered)
        cell.beginFade (VxHoverFade::fadingOut);
}

/** Playing: lit at once. Stopped: still lit (less) while hovered, else fades out. */
template <class Cell>
void stepCellTrigger (Cell& cell, bool on)
{
    cell.isTriggered = on;
    cell.amount = on ? AniStepButton::playingAmount : AniStepButton::playedAmount;
    if (on || cell.isHovered)
    {
        cell.stopTimer();
        cell.showLevel (1.0f, true);
        return;
    }
    cell.beginFade (VxHoverFade::fadingOut);
}
} // namespace

AniStepButton::AniStepButton()
{
    publishFade (*this, 0.0f);
    VxProps::setColour (*this, VxProps::bgc, baseColor);
}

AniStepButton::~AniStepButton()
{
    stopTimer();
}

void AniStepButton::mouseEnter (const juce::MouseEvent&) { stepCellEnter (*this); }
void AniStepButton::mouseExit (const juce::MouseEvent&) { stepCellExit (*this); }
void AniStepButton::setTrigState (bool on) { stepCellTrigger (*this, on); }

void AniStepButton::beginFade (int direction) { startFade (*this, direction); }

void AniStepButton::showLevel (float level, bool)
{
    publishFade (*this, level);
    VxProps::setColour (*this, VxProps::bgc, baseColor.brighter (amount * level));
    repaint();
}

void AniStepButton::timerCallback()
{
    float level = 0.0f;
    if (! nextLevel (level))
    {
        stopTimer();
        return;
    }
    showLevel (level, false);
}

//==============================================================================
AniStepSlider::AniStepSlider() : baseColor (colorTheme->stepCellColor), barColor (juce::Colour())
{
    VxProps::setColour (*this, VxProps::bgc, baseColor);
}

AniStepSlider::~AniStepSlider()
{
    stopTimer();
}

void AniStepSlider::mouseEnter (const juce::MouseEvent&)
{
    if (isEnabled() && isHovered)
        repaint();
    stepCellEnter (*this);
}

void AniStepSlider::mouseExit (const juce::MouseEvent&) { stepCellExit (*this); }
void AniStepSlider::setTrigState (bool on) { stepCellTrigger (*this, on); }

void AniStepSlider::beginFade (int direction) { startFade (*this, direction); }

void AniStepSlider::showLevel (float level, bool fullBar)
{
    publishFade (*this, level);
    VxProps::setColour (*this, VxProps::bgc, baseColor.brighter (amount * level));
    setColour (thumbColourId, fullBar ? barColor : barColor.withAlpha (thumbBaseAlpha + thumbHoverAlpha * level));
}

void AniStepSlider::timerCallback()
{
    float level = 0.0f;
    if (! nextLevel (level))
    {
        stopTimer();
        return;
    }
    showLevel (level, false);
}

//==============================================================================
void RndButton::clicked (const juce::ModifierKeys& modifiers)
{
    isRightClick = modifiers.isRightButtonDown() ? 1 : 0;
}
