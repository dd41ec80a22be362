/*
 * Draws the editor's direction, menu, preview, add and edit buttons. Backgrounds fill or stroke a
 * face shape in the button colours and put text or an icon over it in the text colour, with sizes,
 * corners and scales read from component properties with defaults. DirButton2 turns texts listed
 * in dirSymbols into icons: the arrow tokens always, "Menu" only when the "svgflag" property is 1.
 */
#include "VxCLAF_DirButtons.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
using TB = juce::TextButton;

struct SymbolRow
{
    const char* text;
    Ic icon;
    float inset; // of the text area, on each side
};

// Order matters: the first alwaysSymbols rows become icons whatever "svgflag" says, because
// drawButtonText tests a row's position by pointer; "Menu" must stay after them.
const SymbolRow dirSymbols[] = {
    { ">", Ic::arrowRightSvgData, 0.22f },  { "<", Ic::arrowLeftSvgData, 0.22f },
    { "><1", Ic::svgForeBackArrow, 0.12f }, { "><2", Ic::svgForeBackArrow2, 0.12f },
    { "Menu", Ic::menuSvgData, 0.25f },
};

constexpr int alwaysSymbols = 4; // the arrow tokens need no "svgflag"

// A button 1 pixel wide or high draws no face, since dirFace shrinks it by a pixel to zero.
bool hasFace (const juce::Component& c) { return c.getWidth() > 1 && c.getHeight() > 1; }

juce::Path dirFace (const juce::Button& b, float corner)
{
    // Half a pixel in on each side; the button's connected-edge flags are passed on to
    // squaredFace.
    return squaredFace ({ 0.5f, 0.5f, (float) b.getWidth() - 1.0f, (float) b.getHeight() - 1.0f }, corner, b.getConnectedEdgeFlags());
}
} // namespace

void VxCLAF_DirButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    if (! hasFace (b))
        return;
    g.setColour (col (b, isOn (b) && b.isEnabled() ? TB::buttonOnColourId : TB::buttonColourId));
    g.fillPath (dirFace (b, VxProps::getFloat (b, "cornerfactor", 2.0f)));
}

void VxCLAF_DirButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // Disabled buttons show no text at all.
    if (! b.isEnabled())
        return;
    g.setColour (col (b, isOn (b) ? TB::textColourOnId : TB::textColourOffId));
    drawFittedBold (g, b.getButtonText(), insetByHeight (b.getLocalBounds(), 0.08f), VxProps::getFloat (b, "fontsize", 0.65f));
}

void VxCLAF_DirButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    if (! hasFace (b))
        return;
    const auto colour = faceColour (b, isOn (b) && b.isEnabled(), highlighted, 0.25f, 0.1f);
    g.setColour (colour);
    g.fillPath (dirFace (b, VxProps::getFloat (b, "curvefactor", 1.0f)));
}

void VxCLAF_DirButton2::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    if (! b.isEnabled())
        return;
    const auto T = insetByHeight (b.getLocalBounds(), 0.08f).toFloat();
    const auto colour = col (b, isOn (b) ? TB::textColourOnId : TB::textColourOffId);
    g.setColour (colour);

    const auto text = b.getButtonText();
    const SymbolRow* row = nullptr;
    for (int i = 0; i < (int) std::size (dirSymbols); ++i)
        if (text == dirSymbols[i].text)
            row = &dirSymbols[i];
    // Examples: ">" is row 0, below 4, so always an icon; "Menu" is row 4 and needs "svgflag" 1;
    // any other text with "svgflag" 1 enters symbol mode with no row and draws nothing.
    const bool symbolMode = (row != nullptr && row < dirSymbols + alwaysSymbols) || VxProps::getInt (b, "svgflag", 0) == 1;

    if (! symbolMode)
    {
        drawText (g, text, "Medium", T, VxProps::getFloat (b, "fontsize", 0.65f), colour, juce::Justification::centred, 0.95f);
        return;
    }
    if (row == nullptr)
        return;
    // A 40 x 20 text area with inset 0.22 leaves a centred 22.4 x 11.2 icon area.
    const float kx = row->inset * T.getWidth(), ky = row->inset * T.getHeight();
    const juce::Rectangle<float> area (T.getX() + kx, T.getY() + ky, juce::jmax (0.0f, T.getWidth() - 2.0f * kx),
                                       juce::jmax (0.0f, T.getHeight() - 2.0f * ky));
    g.fillPath (fitted (icon (row->icon), area));
}

void VxCLAF_DotMenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const float w = (float) b.getWidth(), h = (float) b.getHeight();
    // Half a pixel in at the sides and 2.5 down: a 20-high button gets a 15-high box from y 2.5 to
    // 17.5.
    const juce::Rectangle<float> D (0.5f, 2.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, juce::jmax (0.0f, h - 1.0f) - 4.0f));
    const auto onColour = col (b, TB::textColourOnId).brighter (highlighted ? 0.7f : 0.0f);
    auto offColour = col (b, TB::textColourOffId);
    // Hover brightens the off colour twice, by 0.11 and then 0.6, against 0.7 for the on colour.
    if (highlighted)
        offColour = offColour.brighter (0.11f).brighter (0.6f);

    auto p = fitted (icon (Ic::svgMenu4), D);
    scaleAbout (p, VxProps::getFloat (b, "scale", 0.9f), D.getCentre());
    g.setColour (isOn (b) && b.isEnabled() ? onColour : offColour);
    g.fillPath (p);
}

void VxCLAF_PrevButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    auto P = b.getLocalBounds().toFloat();
    P = { 1.0f, P.getY(), juce::jmax (0.0f, P.getWidth() - 2.0f), P.getHeight() };
    P.removeFromTop (juce::jmin (1.0f, P.getHeight()));
    P.removeFromBottom (juce::jmin (0.5f, P.getHeight()));

    // On uses the on colour; off is the button colour when hovered and 60% darker otherwise.
    const auto colour = isOn (b) ? col (b, TB::buttonOnColourId)
                                 : (highlighted ? col (b, TB::buttonColourId) : col (b, TB::buttonColourId).darker (0.6f));
    g.setColour (colour);
    // Only a 1-pixel outline of the face is stroked; the face is not filled.
    g.strokePath (roundedFace (P, 2.0f, false, false, false, true),
                  juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // Right-pointing triangle centred in P, side 4 less than P's height: 18 high gives 14, tips
    // rounded by 4.
    const float S = juce::jmax (0.0f, P.getHeight() - 4.0f);
    const auto c = P.getCentre();
    juce::Path tri;
    tri.addTriangle (c.x - S / 2, c.y - S / 2, c.x - S / 2, c.y + S / 2, c.x + S / 2, c.y);
    g.fillPath (tri.createPathWithRoundedCorners (4.0f));
}

void VxCLAF_AddButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const auto F = reducedBy (b.getLocalBounds().toFloat(), 1.0f);
    if (F.isEmpty())
        return;
    g.setColour (col (b, isOn (b) ? TB::buttonOnColourId : TB::buttonColourId));
    g.fillPath (roundedFace (F, 4.0f, true, true, true, true));
}

void VxCLAF_AddButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    if (! b.isEnabled())
        return;
    // Icon area shrunk by 15% of the height.
    const auto A = reducedBy (b.getLocalBounds().toFloat(), 0.15f * (float) b.getHeight());
    g.setColour (col (b, isOn (b) ? TB::textColourOnId : TB::textColourOffId));
    g.fillPath (fitted (icon (Ic::svgAdd2), A));
}

void VxCLAF_EditButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const auto B = box (b);
    const bool on = isOn (b);
    // Background alpha is hoverLevel clamped to 0..1, so at 0 only the icon shows.
    fillRounded (g, B, 2.0f, col (b, on ? TB::buttonOnColourId : TB::buttonColourId).withAlpha (juce::jlimit (0.0f, 1.0f, hoverLevel (b))));

    const auto I = reducedBy (B, 0.01f * B.getHeight());
    auto p = fitted (icon (Ic::svgStep), I);
    // Icon scaled about its centre by the "scale" property, default 1.
    scaleAbout (p, VxProps::getFloat (b, "scale", 1.0f), I.getCentre());
    g.setColour (col (b, on && b.isEnabled() ? TB::textColourOnId : TB::textColourOffId));
    g.fillPath (p);
}
