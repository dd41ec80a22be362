/*
 * Paints the step-sequencer buttons of five look-and-feel classes, and each class draws its face,
 * icon or caption inside drawButtonBackground. The header leaves drawButtonText empty for every
 * class except VxCLAF_StepPrmButton, which hands its label to the shared selector helper. Colours
 * are read from the button's TextButton colour ids. Per-button settings such as "svgname",
 * "fontsize", "cornerfactor" and "outlinecolor" come from VxProps properties, each with a fallback
 * default.
 */
#include "VxCLAF_StepButtons.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
using TB = juce::TextButton;

constexpr float cellCorner = 2.0f;
constexpr float highlightLift = 0.75f;
constexpr float stpIconScale = 0.71f;
} // namespace

void VxCLAF_StepButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const auto R = box (b);
    const bool enabled = b.isEnabled();
    const bool on = isOn (b);
    const float f = hoverLevel (b);

    // Enabled on faces brighten with the hover level, by 0.5 at a level of 1. Disabled on faces
    // drop to 30% alpha instead, and disabled off faces to 38%.
    const auto onFace = enabled ? col (b, TB::buttonOnColourId).brighter (0.5f * f) : col (b, TB::buttonOnColourId).withAlpha (0.3f);
    const auto offFace = col (b, TB::buttonColourId).brighter (0.1f * f).withAlpha (enabled ? 1.0f : 0.38f);
    fillRounded (g, R, cellCorner, on ? onFace : offFace);

    // Disabled cells and cells without an "svgname" property keep the bare face and get no icon.
    const auto keyword = VxProps::getText (b, "svgname", {});
    if (! enabled || keyword.isEmpty())
        return;

    // The lock keyword picks the closed or open icon from the on state, so one table covers both
    // looks. A keyword with no row in the table draws nothing.
    const IconKey cellIcons[] = { { "onoff", Ic::svgStepOnOff }, { "lock", on ? Ic::svgLockClose : Ic::svgLockOpen },
                                  { "connect", Ic::svgConnect }, { "rev", Ic::svgRev } };
    const auto* row = findIcon (cellIcons, keyword);
    if (row == nullptr)
        return;

    auto colour = on ? col (b, TB::textColourOnId) : col (b, TB::textColourOffId).darker (0.1f);
    colour = colour.brighter (highlighted ? highlightLift : 0.0f);
    // The icon area loses 1% of the height on each side, then 4 px at the top and bottom. The
    // height is clamped, so a cell under 8 px tall gets a zero-height area rather than a negative
    // one.
    auto A = reducedBy (R, 0.01f * R.getHeight());
    A = { A.getX(), A.getY() + 4.0f, A.getWidth(), juce::jmax (0.0f, A.getHeight() - 8.0f) };
    g.setColour (colour);
    g.fillPath (fitted (icon (row->icon), A));
}

void VxCLAF_StepButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    // Trims 1 px off the top and 0.5 px off the bottom, each clamped to the height, so a tiny
    // button leaves an empty rectangle.
    auto R = b.getLocalBounds().toFloat();
    R.removeFromTop (juce::jmin (1.0f, R.getHeight()));
    R.removeFromBottom (juce::jmin (0.5f, R.getHeight()));
    // A disabled switch draws both its face and its caption at 35% alpha.
    const float a = b.isEnabled() ? 1.0f : 0.35f;
    const bool on = isOn (b);

    g.setColour (col (b, on ? TB::buttonOnColourId : TB::buttonColourId).withAlpha (a));
    g.fillPath (roundedFace (R, cellCorner, false, false, true, false));
    drawText (g, on ? "ON" : "OFF", VxProps::getText (b, "fontface", "Medium"), R, VxProps::getFloat (b, "fontsize", 0.9f),
              col (b, on ? TB::textColourOnId : TB::textColourOffId).withAlpha (a), juce::Justification::centred, 0.95f);
}

void VxCLAF_StpButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const auto R = box (b);
    const bool on = isOn (b);
    const auto offFace = col (b, TB::buttonColourId);
    fillRounded (g, R, cellCorner, offFace.withAlpha (juce::jlimit (0.0f, 1.0f, hoverLevel (b))));
    fillRounded (g, R, cellCorner, on ? col (b, TB::buttonOnColourId) : offFace);

    const auto A = reducedBy (R, 0.01f * R.getHeight());
    auto p = fitted (icon (Ic::svgBar), A);
    // The bar icon is fitted to the area and then shrunk to 71% about its centre, which leaves an
    // even margin around it.
    scaleAbout (p, stpIconScale, A.getCentre());
    // The icon takes the on text colour only when the button is both on and enabled.
    g.setColour (col (b, on && b.isEnabled() ? TB::textColourOnId : TB::textColourOffId).brighter (highlighted ? highlightLift : 0.0f));
    g.fillPath (p);
}

void VxCLAF_StepPrmButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const auto B = box (b);
    if (B.isEmpty())
        return;
    const auto face = squaredFace (B, VxProps::getFloat (b, "cornerfactor", 1.0f), b.getConnectedEdgeFlags());
    // Disabled buttons ignore the on state and hover and use the plain button colour.
    const auto colour = b.isEnabled() ? col (b, isOn (b) ? TB::buttonOnColourId : TB::buttonColourId).brighter (highlighted ? 0.3f : 0.0f)
                                      : col (b, TB::buttonColourId);
    g.setColour (colour);
    g.fillPath (face);
    // Without an "outlinecolor" property, the default juce::Colour string gives transparent black,
    // so no outline shows.
    g.setColour (VxProps::getColour (b, "outlinecolor", juce::Colour().toString()));
    g.strokePath (face, juce::PathStrokeType (0.8f));
}

void VxCLAF_StepPrmButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    drawSelectorContent (g, b);
}

void VxCLAF_RvrsButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const auto R = box (b);
    const bool on = isOn (b);
    // The face shows the on colour only while the button is also enabled. A disabled button keeps
    // the face and gets no arrow icon.
    fillRounded (g, R, 1.0f, col (b, on && b.isEnabled() ? TB::buttonOnColourId : TB::buttonColourId));
    if (! b.isEnabled())
        return;
    g.setColour (col (b, on ? TB::textColourOnId : TB::textColourOffId).brighter (highlighted ? highlightLift : 0.0f));
    g.fillPath (fitted (icon (Ic::svgBack), reducedBy (R, 3.0f)));
}
