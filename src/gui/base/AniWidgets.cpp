/*
 * Hover animation for the plug-in's widgets. Each widget class pairs a juce::Timer with
 * VxHoverFade. Mouse enter or exit calls startFade, which records the direction, resets progress
 * and runs the timer at the theme's rate. Every timerCallback then calls tick, which hands a level
 * to a widget-specific lambda; the lambda recolours the widget or publishes the level as the fade
 * property for its look-and-feel. The two step cells route enter, exit and the play highlight
 * through shared templates, which read and set their isHovered, isTriggered and amount fields and
 * call back into beginFade and showLevel.
 */
#include "gui/base/AniWidgets.h"

#include "gui/laf/VxComponentProps.h"

namespace
{
// The thumb alpha of a step bar runs from 0.7 at level 0 to 1.0 at level 1.
constexpr float thumbBaseAlpha = 0.7f, thumbHoverAlpha = 0.3f;

void publishFade (juce::Component& c, float level)
{
    // Stored as a double component property, so the look-and-feel can pick up the current level
    // when painting.
    c.getProperties().set (VxProps::fade, (double) level);
}
} // namespace

void VxHoverFade::startFade (juce::Timer& timer, int direction)
{
    fadeDir = direction;
    fadeProgress = 0.0f;
    // The timer rate comes from the shared theme. Each tick adds 0.1 of progress, so a full fade
    // takes ten visible ticks, plus one final tick that stops the timer.
    timer.startTimerHz ((int) colorTheme->aniTimerHz);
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
    // A disabled button gets no fade: any running fade is stopped, and both face colours drop back
    // to their base values at level 0.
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
    // Example: with onAmount 0.2 at level 0.5, the on colour is brightened by 0.1.
    setColour (buttonOnColourId, onBaseColor.brighter (onAmount * level));
    setColour (buttonColourId, offBaseColor.brighter (offAmount * level));
}

void AniButton::timerCallback()
{
    // tick returns false only on the tick after the fade has ended; if that fade was fading out,
    // the button is put back into its normal state.
    if (! tick (*this, [this] (float level) { applyLevel (level); }) && fadeDir == fadingOut)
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

void AniSlider::mouseEnter (const juce::MouseEvent&) { startFadeIfEnabled (*this, *this, fadingIn); }
void AniSlider::mouseExit (const juce::MouseEvent&) { startFadeIfEnabled (*this, *this, fadingOut); }

void AniSlider::timerCallback()
{
    // The slider is not recoloured here; only the published level changes, and repaint makes it
    // visible.
    tick (*this, [this] (float level)
    {
        publishFade (*this, level);
        repaint();
    });
}

//==============================================================================
AniCombo::AniCombo() : juce::ComboBox (juce::String()) {}

AniCombo::~AniCombo()
{
    stopTimer();
}

void AniCombo::mouseEnter (const juce::MouseEvent&) { startFadeIfEnabled (*this, *this, fadingIn); }
void AniCombo::mouseExit (const juce::MouseEvent&) { startFadeIfEnabled (*this, *this, fadingOut); }

void AniCombo::timerCallback()
{
    // Only the background colour changes; with amount at its default of 0 the combo never
    // brightens.
    tick (*this, [this] (float level) { setColour (backgroundColourId, baseColor.brighter (amount * level)); });
}

//==============================================================================
// The two step cells share their hover and play logic; only what a tick shows differs.
namespace
{
template <class Cell>
void stepCellEnter (Cell& cell)
{
    // Repeated enter events are ignored, and a disabled cell does not touch its hover flag.
    if (! cell.isEnabled() || cell.isHovered)
        return;
    cell.isHovered = true;
    // While the step plays, the highlight stays fully lit, so hovering only records the flag.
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
    // The played amount stays in amount after the step stops, so later hover fades brighten by it
    // rather than by hoverAmount.
    cell.amount = on ? AniStepButton::playingAmount : AniStepButton::playedAmount;
    if (on || cell.isHovered)
    {
        cell.stopTimer();
        // Example: level 1 brightens the base by 0.133 while playing, or by 0.048 when stopped
        // under the mouse; fullBar true makes a step bar's thumb fully opaque.
        cell.showLevel (1.0f, true);
        return;
    }
    // Stopped and not hovered, the cell fades out from the top level.
    cell.beginFade (VxHoverFade::fadingOut);
}
} // namespace

AniStepButton::AniStepButton()
{
    publishFade (*this, 0.0f);
    // The fill colour is published for the look-and-feel; at level 0 it is the plain base colour.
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

// The fullBar flag has no effect on a button cell.
void AniStepButton::showLevel (float level, bool)
{
    publishFade (*this, level);
    VxProps::setColour (*this, VxProps::bgc, baseColor.brighter (amount * level));
    repaint();
}

void AniStepButton::timerCallback()
{
    tick (*this, [this] (float level) { showLevel (level, false); });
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
    // During a fade the thumb keeps barColor with alpha 0.7 to 1.0; fullBar uses barColor
    // unchanged.
    setColour (thumbColourId, fullBar ? barColor : barColor.withAlpha (thumbBaseAlpha + thumbHoverAlpha * level));
}

void AniStepSlider::timerCallback()
{
    tick (*this, [this] (float level) { showLevel (level, false); });
}

//==============================================================================
void RndButton::clicked (const juce::ModifierKeys& modifiers)
{
    // The flag is overwritten on every click, so listeners see only which button made the latest
    // click.
    isRightClick = modifiers.isRightButtonDown() ? 1 : 0;
}
