/*
 * Paints the track and mixer buttons, with colours from the TextButton colour ids and sizes from
 * VxProps properties with defaults. Both track edit looks call drawEditFace, which fills the face
 * and returns the inset content area and its colour, then draw the edit icon through
 * fillScaledIcon. The first edit look also adds the caption at the bottom right. The mono/poly
 * switch paints both halves in one call. The slicer unit selector builds its two icons once and
 * copies one on each paint.
 */
#include "VxCLAF_TrackButtons.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
using TB = juce::TextButton;

constexpr float highlightLift = 0.75f;
constexpr juce::uint32 slotIconOnColour = 0xff101010;

// Result of drawEditFace: the content area, inset from the face by 1% of the height on each side,
// and the colour to draw content in.
struct EditLayout
{
    juce::Rectangle<float> inner;
    juce::Colour content;
};

// The face and content colour shared by both track edit looks.
EditLayout drawEditFace (juce::Graphics& g, juce::Button& b, bool highlighted)
{
    const auto R = box (b);
    const bool on = isOn (b);
    const auto offFace = col (b, TB::buttonColourId);
    fillRounded (g, R, 2.0f, offFace.withAlpha (juce::jlimit (0.0f, 1.0f, hoverLevel (b))));
    fillRounded (g, R, 2.0f, on ? col (b, TB::buttonOnColourId) : offFace);
    // Content takes the on text colour only when the button is on and enabled, and brightens by
    // 0.75 on hover.
    const auto content = col (b, on && b.isEnabled() ? TB::textColourOnId : TB::textColourOffId).brighter (highlighted ? highlightLift : 0.0f);
    return { reducedBy (R, 0.01f * R.getHeight()), content };
}

// Fits the icon to the area, then scales it about the area's centre, so a scale below 1 leaves an
// even margin.
void fillScaledIcon (juce::Graphics& g, Ic id, juce::Rectangle<float> area, float scale, juce::Colour c)
{
    auto p = fitted (icon (id), area);
    scaleAbout (p, scale, area.getCentre());
    g.setColour (c);
    g.fillPath (p);
}
} // namespace

void VxCLAF_MixerTrkButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const auto R = box (b);
    const bool on = isOn (b);
    const auto face = faceColour (b, on, highlighted, 0.25f, 0.1f);
    fillRounded (g, R, 1.0f, face);
    drawText (g, b.getButtonText(), VxProps::getText (b, "fontface", "Medium"), R, VxProps::getFloat (b, "fontsize", 0.9f),
              col (b, on && b.isEnabled() ? TB::textColourOnId : TB::textColourOffId), juce::Justification::centred, 0.95f);
}

void VxCLAF_MonoPolyButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    auto W = box (b);
    W.removeFromTop (juce::jmin (1.0f, W.getHeight()));
    // The left half shows Mono and the right half Poly. When toggled, Mono gets the on colour;
    // otherwise Poly does.
    const auto L = W.withWidth (0.5f * W.getWidth());
    const auto P = W.withLeft (L.getRight());

    const bool toggled = b.getToggleState();
    const auto onFace = col (b, TB::buttonOnColourId), offFace = col (b, TB::buttonColourId);
    const auto left = toggled ? onFace : offFace;
    const auto right = toggled ? offFace : onFace;

    g.setColour (left);
    g.fillPath (roundedFace (L, 2.0f, true, false, true, false));
    // Each label uses the other half's face colour darkened by 0.3, so it contrasts with its own
    // face.
    drawText (g, "Mono", "Medium", L, 0.88f, right.darker (0.3f), juce::Justification::centred, 0.95f);
    g.setColour (right);
    g.fillPath (roundedFace (P, 2.0f, false, true, false, true));
    drawText (g, "Poly", "Medium", P, 0.88f, left.darker (0.3f), juce::Justification::centred, 0.95f);
}

void VxCLAF_TrkEditButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const auto face = drawEditFace (g, b, highlighted);
    const auto I = face.inner;
    auto A = I;
    // The icon fills the top 80% of the inner area. The text sits at the bottom right of the area
    // below the top 10%, 1 px in from the right edge.
    A.removeFromBottom (juce::jmin (0.2f * I.getHeight(), I.getHeight()));
    fillScaledIcon (g, Ic::svgEdit, A, 0.65f, face.content);

    auto T = I;
    T.removeFromTop (juce::jmin (0.1f * I.getHeight(), T.getHeight()));
    T.removeFromRight (juce::jmin (1.0f, T.getWidth()));
    drawText (g, b.getButtonText(), "Medium", T, 0.6f, face.content, juce::Justification::bottomRight, 0.95f);
}

void VxCLAF_TrkEditButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const auto face = drawEditFace (g, b, highlighted);
    fillScaledIcon (g, Ic::svgEdit, face.inner, 0.8f, face.content);
}

// Both paths are built once here and reused on each paint.
VxCLAF_SlicerUnitSelButton::VxCLAF_SlicerUnitSelButton()
    : unitIcon (icon (Ic::svgUnit)), ruleIcon (icon (Ic::svgRule))
{
}

void VxCLAF_SlicerUnitSelButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const auto R = box (b);
    const bool toggled = b.getToggleState();
    // A caption of "1" picks the unit icon and any other caption the rule icon. auto makes a copy,
    // so fitting it to this button leaves the stored paths unchanged for the next paint.
    auto p = b.getButtonText() == "1" ? unitIcon : ruleIcon;
    // The margin is 10% of the width but at least 1 px, so a width of 30 gives 3 px.
    VxIcons::fitInto (p, reducedBy (R, juce::jmax (0.1f * R.getWidth(), 1.0f)));

    fillRounded (g, R, 2.0f, col (b, toggled ? TB::buttonOnColourId : TB::buttonColourId));
    // A toggled button draws its icon in the fixed slotIconOnColour. An untoggled one uses the on
    // face colour at 60% alpha.
    g.setColour (toggled ? juce::Colour (slotIconOnColour) : col (b, TB::buttonOnColourId).withAlpha (0.6f));
    g.fillPath (p);
}
