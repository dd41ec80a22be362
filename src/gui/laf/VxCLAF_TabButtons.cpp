/*
 * Paints the tab, toggle and close buttons, drawing their colours from the TextButton colour ids
 * and their sizes and fonts from VxProps properties with defaults. Most classes draw their whole
 * look in one override and leave the other empty. VxCLAF_ToggleButton draws in drawButtonText.
 * VxCLAF_TabSelButton splits the work: the face goes in the background and the digit or grid icon
 * in the text call.
 */
#include "VxCLAF_TabButtons.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
using TB = juce::TextButton;
} // namespace

void VxCLAF_ToggleButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto B = box (b);
    const bool on = isOn (b);
    fillRounded (g, B, 2.0f, col (b, TB::buttonColourId));

    // The icon is swapped by state, then scaled about its centre by the "scale" property, which is
    // 1.0 unless set.
    auto p = fitted (icon (on ? Ic::svgTglOn : Ic::svgTglOf), B);
    scaleAbout (p, VxProps::getFloat (b, "scale", 1.0f), B.getCentre());
    g.setColour (col (b, on ? TB::textColourOnId : TB::textColourOffId));
    g.fillPath (p);
}

void VxCLAF_TabButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const auto B = box (b);
    const float brightness = col (b, TB::buttonColourId).getBrightness();
    // The left indent is a quarter of the height, capped at the width, so a 20 px tall tab indents
    // 5 px.
    const float i = juce::jmin (0.25f * B.getHeight(), B.getWidth());
    const juce::Rectangle<float> A (B.getX() + i, B.getY(), B.getWidth() - i, B.getHeight());
    // The tab draws no face. buttonColourId only sets how much the text brightens, using that
    // colour's brightness.
    const auto colour = col (b, isOn (b) && b.isEnabled() ? TB::textColourOnId : TB::textColourOffId).brighter (brightness);
    drawText (g, b.getButtonText(), VxProps::getText (b, "fontface", "Medium"), A, VxProps::getFloat (b, "fontsize", 0.65f), colour,
              juce::Justification::centredLeft, 0.95f);
}

void VxCLAF_TabSelButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const auto B = box (b);
    if (B.isEmpty())
        return;
    const auto colour = faceColour (b, isOn (b), highlighted, 0.15f, 0.08f);
    g.setColour (colour);
    g.fillPath (squaredFace (B, VxProps::getFloat (b, "cornerfactor", 1.0f), b.getConnectedEdgeFlags()));
}

void VxCLAF_TabSelButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // A disabled tab keeps its face but draws no label.
    if (! b.isEnabled())
        return;
    const auto A = insetByHeight (b.getLocalBounds(), 0.08f);
    g.setColour (col (b, isOn (b) ? TB::textColourOnId : TB::textColourOffId));

    // A caption of exactly "0" shows the grid icon in place of text.
    if (b.getButtonText() == "0")
    {
        g.fillPath (fitted (icon (Ic::svgGrid), reducedBy (A.toFloat(), 1.0f)));
        return;
    }
    drawFittedBold (g, b.getButtonText(), A, VxProps::getFloat (b, "fontsize", 0.65f));
}

void VxCLAF_CloseButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const auto B = box (b);
    const auto R = reducedBy (B, 0.01f * B.getHeight());
    // A lit cross uses the on text colour. Otherwise the off colour is used, brightened by 0.6
    // while hovered.
    const auto colour = isOn (b) && b.isEnabled() ? col (b, TB::textColourOnId)
                                                  : col (b, TB::textColourOffId).brighter (highlighted ? 0.6f : 0.0f);
    auto p = fitted (icon (Ic::svgClose), R);
    scaleAbout (p, VxProps::getFloat (b, "scale", 0.9f), R.getCentre());
    g.setColour (colour);
    g.fillPath (p);
}

void VxCLAF_CloseButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const auto B = box (b);
    const bool lit = isOn (b) && b.isEnabled();
    g.setColour (col (b, lit ? TB::buttonOnColourId : TB::buttonColourId));
    g.fillPath (roundedFace (B, VxProps::getFloat (b, "corner", 4.0f), true, true, true, true));

    // A disabled button keeps its face without the cross.
    if (! b.isEnabled())
        return;
    // The cross keeps the middle 60% of the height: at 20 px it starts 4 px down and is 12 px
    // tall.
    const juce::Rectangle<float> r (B.getX(), B.getY() + 0.2f * B.getHeight(), B.getWidth(), B.getHeight() - 0.4f * B.getHeight());
    g.setColour (col (b, lit ? TB::textColourOnId : TB::textColourOffId));
    g.fillPath (fitted (icon (Ic::svgClose), r));
}
