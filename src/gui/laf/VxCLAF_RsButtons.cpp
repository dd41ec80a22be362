/*
 * Paints icon-only buttons: randomise and reset buttons, a connect tab and a circular toggle.
 * Their text painters are empty, so drawButtonBackground draws each whole look. Colours come from
 * the button's own colour ids, some through the shared face-colour helper, and each look reacts to
 * the on state and hover.
 */
#include "VxCLAF_RsButtons.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
using TB = juce::TextButton;

// The button text picks the icon; a button with any other text draws nothing.
const IconKey rsIcons[] = { { "dice", Ic::svgDice }, { "reset", Ic::svgDel } };
} // namespace

void VxCLAF_RsButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    // Disabled buttons are not painted at all.
    if (! b.isEnabled())
        return;
    const auto R = insetByHeight (b.getLocalBounds(), 0.08f).toFloat();
    const auto colour = faceColour (b, isOn (b), highlighted, 0.25f, 0.1f);
    const auto* row = findIcon (rsIcons, b.getButtonText());
    if (row == nullptr)
        return;
    // The icon area trims 1% of R from each side, so a 50-wide R leaves 49.
    const juce::Rectangle<float> area (R.getX() + 0.01f * R.getWidth(), R.getY() + 0.01f * R.getHeight(),
                                       juce::jmax (0.0f, R.getWidth() - 0.02f * R.getWidth()),
                                       juce::jmax (0.0f, R.getHeight() - 0.02f * R.getHeight()));
    g.setColour (colour);
    g.fillPath (fitted (icon (row->icon), area));
}

void VxCLAF_ConnectButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const bool lit = isOn (b) && b.isEnabled();
    // The face is one pixel narrower than the button, starts at x 0.5 and covers the full height.
    const float w = juce::jmax (0.0f, (float) b.getWidth() - 1.0f), h = juce::jmax (0.0f, (float) b.getHeight());
    if (w > 0.0f && h > 0.0f)
    {
        const auto colour = faceColour (b, lit, highlighted, 0.25f, 0.1f);
        g.setColour (colour);
        g.fillPath (roundedFace ({ 0.5f, 0.0f, w, h }, 2.0f, false, false, true, true));
    }
    // A disabled tab keeps its face but loses the icon.
    if (! b.isEnabled())
        return;
    g.setColour (col (b, lit ? TB::textColourOnId : TB::textColourOffId));
    // The icon spans 90% of the height, starting 5% down.
    g.fillPath (fitted (icon (Ic::svgConnect), { 1.5f, 0.05f * h, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 0.1f * h) }));
}

void VxCLAF_DriveButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const juce::Rectangle<float> B (1.0f, 1.0f, juce::jmax (0.0f, (float) b.getWidth() - 2.0f), juce::jmax (0.0f, (float) b.getHeight() - 2.0f));
    juce::Path circle;
    // The radius is half the inner height, so on a wide button the circle stays centred while the
    // highlight rectangle spans the full inner box.
    const float r = 0.5f * B.getHeight();
    circle.addCentredArc (B.getCentreX(), B.getCentreY(), r, r, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);

    // On fills the circle; off only outlines it.
    if (isOn (b))
    {
        g.setColour (col (b, TB::textColourOnId));
        g.fillPath (circle);
    }
    else
    {
        g.setColour (col (b, TB::textColourOffId));
        g.strokePath (circle, juce::PathStrokeType (1.0f));
    }
    if (highlighted)
    {
        g.setColour (col (b, TB::buttonOnColourId).withAlpha (0.9f));
        g.drawRect (B, 1.0f);
    }
}
