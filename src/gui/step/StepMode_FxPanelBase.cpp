/*
 * Builds the shared part of a track-effect section: a frame, a vertical title, a power button and
 * a content rectangle for the subclass's controls. The constructor styles these controls and
 * schedules one delayed call to the virtual power handler. setValueTree then binds the button to
 * the "a" property under the section's prefix in the step-mode tree. resizeBaseStuff draws the
 * frame, places the button and title in the left strip, and records the content rectangle.
 */
#include "gui/step/StepMode_FxPanelBase.h"

#include "gui/step/TrackFxSetup.h"

namespace
{
constexpr std::array<const char*, StepMode_FxPanelBase::numUnits> unitPrefixes { "A_", "B_", "C_", "D_", "E_" };
constexpr std::array<const char*, StepMode_FxPanelBase::numEffects> effectLetters { "A_", "B_", "C_", "D_" };
constexpr std::array<const char*, StepMode_FxPanelBase::numEffects> titles { "TILT", "COMP", "LOFI", "DRIVE" };
constexpr juce::uint32 frameColour = 0xff4e4e4e, titleColour = 0xffc0c0c0, powerHover = 0xff606060;
const TrackFxSetup::ButtonLook powerLook { 0.7f, 4.0f, juce::Colour (0xffe5e5e5), juce::Colour (0xffd0d0d0),
                                          juce::Colour (0xffe5e5e5), juce::Colour (0xff383838) };
} // namespace

juce::String StepMode_FxPanelBase::propertyPrefix (int u, int effect)
{
    // Out-of-range indices are clamped, not rejected: unit 7 with effect 2 gives "B_C_" + "E_" +
    // "R_" + "C_".
    return juce::String ("B_C_") + unitPrefixes[(size_t) juce::jlimit (0, numUnits - 1, u)] + "R_"
           + effectLetters[(size_t) juce::jlimit (0, numEffects - 1, effect)];
}

juce::String StepMode_FxPanelBase::titleFor (int effect)
{
    return titles[(size_t) juce::jlimit (0, numEffects - 1, effect)];
}

StepMode_FxPanelBase::StepMode_FxPanelBase (int u, int effectIndex, MasterData& d)
    : unit (juce::jlimit (0, numUnits - 1, u)), prefix (propertyPrefix (u, effectIndex)), data (d)
{
    addAndMakeVisible (frame);
    frame.setFill (juce::FillType (juce::Colour (frameColour)));
    frame.setInterceptsMouseClicks (false, false);

    TrackFxSetup::setupLabel (titleLabel, titleFor (effectIndex), juce::Colour (titleColour), 1.0f, "Medium",
                              juce::Justification::centred, *this);
    titleLabel.setLookAndFeel (verticalLabelLaf);

    TrackFxSetup::setupTextButton (pwrButton, "pwr", true, powerLook, *this);
    pwrButton.onBaseColor = pwrButton.offBaseColor = juce::Colour (powerHover);
    pwrButton.onAmount = pwrButton.offAmount = 0.09f;
    pwrButton.getProperties().set (VxProps::svgname, "pwr");
    pwrButton.getProperties().set (VxProps::scale, 0.99);
    pwrButton.setLookAndFeel (flatButtonLaf);
    pwrButton.onClick = [this] { pwrButtonClicked(); };

    // A virtual call made directly in the constructor would reach only the empty base version, so
    // the call is deferred until a subclass override can run. The safe pointer skips the call if
    // the panel has been deleted within those 500 ms.
    juce::Timer::callAfterDelay (firstPowerCheckMs, [safe = juce::Component::SafePointer<StepMode_FxPanelBase> (this)] {
        if (safe != nullptr)
            safe->pwrButtonClicked();
    });
}

StepMode_FxPanelBase::~StepMode_FxPanelBase()
{
    // Clears the looks that were set in the constructor before these components are destroyed.
    titleLabel.setLookAndFeel (nullptr);
    pwrButton.setLookAndFeel (nullptr);
}

void StepMode_FxPanelBase::setValueTree (juce::ValueTree r)
{
    root = r;
    paramAttacher->attachToButton (getStepTree(), prop ("a"), false, pwrButton, false);
}

void StepMode_FxPanelBase::resizeBaseStuff()
{
    // Two pixels are kept back for the one-pixel border on each side. A 200x120 panel gives W=198,
    // H=118 and S=24.
    const int W = juce::jmax (getWidth() - 2, 0), H = juce::jmax (getHeight() - 2, 0);
    const int S = juce::jmin (W, stripWidth);

    juce::Path ring, outline;
    ring.addRectangle (1.0f, 1.0f, (float) W, (float) H);
    juce::PathStrokeType (1.0f).createStrokedPath (outline, ring);
    outline.addLineSegment ({ (float) (1 + S), 1.0f, (float) (1 + S), (float) (1 + H) }, 1.0f);
    frame.setPath (outline);

    // Continuing the example: B=18, T=102 and PB=18. The button goes to (4,9,18,18). The title
    // goes to (4,27,18,76), since 84 minus min(84,8) is 76. The content area becomes
    // {25,1,174,118}.
    const int B = juce::jmax (S - 6, 0), T = juce::jmax (H - 16, 0), PB = juce::jmin (B, T);
    pwrButton.setBounds (4, 9, B, PB);
    titleLabel.setBounds (4, 9 + PB, B, (T - PB) - juce::jmin (T - PB, 8));
    contentArea = { 1 + S, 1, W - S, H };
}
