/*
 * Paints the top bar's preset, pop-out and bank buttons. Each face comes from topBarFace, a
 * squared face inset by half a pixel that honours connected edges, filled with colours from the
 * TextButton colour ids. Buttons 1 px or less wide or high skip the background. Preset captions
 * that match a row of presetIcons draw as icons and other captions as fitted text. The pop and
 * bank buttons draw bold fitted labels, and only while enabled.
 */
#include "VxCLAF_TopBarButtons.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
using TB = juce::TextButton;

// A preset caption, matched exactly, and the icon drawn in its place.
struct PresetIcon
{
    const char* text;
    Ic icon;
    float margin; // of the height, taken off top and bottom
};

const PresetIcon presetIcons[] = {
    { "<", Ic::arrowLeftSvgData, 0.25f }, { ">", Ic::arrowRightSvgData, 0.25f }, { "Menu", Ic::menuSvgData, 0.25f },
    { "Undo", Ic::undoSvgData, 0.17f },   { "Redo", Ic::redoSvgData, 0.17f },
};

// With 1 px or less, the inset face would have zero or negative size.
bool tooSmall (const juce::Component& c) { return c.getWidth() <= 1 || c.getHeight() <= 1; }

juce::Path topBarFace (const juce::Button& b, float corner)
{
    // The half-pixel inset keeps a 1 px stroke along the path inside the button's bounds.
    return squaredFace ({ 0.5f, 0.5f, (float) b.getWidth() - 1.0f, (float) b.getHeight() - 1.0f }, corner,
                        b.getConnectedEdgeFlags());
}

} // namespace

void VxCLAF_PresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    if (tooSmall (b))
        return;
    const auto face = topBarFace (b, 3.0f);
    const bool toggled = b.getToggleState();
    const auto onFace = col (b, TB::buttonOnColourId);
    const auto offFace = col (b, TB::buttonColourId);

    // A disabled toggled button darkens the on colour. Off faces look the same whether enabled or
    // not.
    g.setColour (toggled ? (b.isEnabled() ? onFace : onFace.darker (0.38f)) : offFace);
    g.fillPath (face);

    // On hover, a darker fill is laid over the face and then outlined in the on colour.
    if (b.isEnabled() && highlighted)
    {
        g.setColour (toggled ? onFace.darker (0.2f) : offFace.darker (0.55f));
        g.fillPath (face);
        g.setColour (onFace);
        g.strokePath (face, juce::PathStrokeType (1.0f));
    }
}

void VxCLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const int height = b.getHeight();
    g.setFont (juce::Font ("Medium", 10.0f, juce::Font::plain).withPointHeight (VxProps::getFloat (b, "fontsize", 0.65f) * (float) height));

    const bool toggled = b.getToggleState();
    auto colour = col (b, b.isDown() || toggled ? TB::textColourOnId : TB::textColourOffId);
    // Toggled captions and icons take the "svgoncolor" property in place of the on text colour.
    if (toggled)
        colour = VxProps::getColour (b, "svgoncolor", "0xff616263");
    g.setColour (colour);

    const auto text = b.getButtonText();
    // A caption of "Bottom" draws nothing, although the font and colour are already set.
    if (text == "Bottom")
        return;

    for (auto& row : presetIcons)
    {
        if (text == row.text)
        {
            // For example, a height of 24 with a margin of 0.25 cuts 6 px at the top and bottom,
            // leaving a 12 px band. Undo's 0.17 cuts 4 px, leaving 16.
            const int cut = (int) (row.margin * (float) height);
            const juce::Rectangle<int> r (0, cut, b.getWidth(), juce::jmax (0, height - 2 * cut));
            g.fillPath (fitted (icon (row.icon), r.toFloat()));
            return;
        }
    }
    g.drawFittedText (text, b.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}

void VxCLAF_PopButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    if (tooSmall (b))
        return;
    const bool lit = isOn (b) && b.isEnabled();
    const auto colour = faceColour (b, lit, highlighted, 0.25f, 0.1f);
    g.setColour (colour);
    g.fillPath (topBarFace (b, 2.0f));
}

void VxCLAF_PopButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    if (! b.isEnabled())
        return;
    auto sides = b.getLocalBounds();
    // Takes 2 px off each side, clamping the width at zero.
    sides = { sides.getX() + 2, sides.getY(), juce::jmax (0, sides.getWidth() - 4), sides.getHeight() };
    auto r = insetByHeight (sides, 0.08f);

    g.setColour (col (b, isOn (b) ? TB::textColourOnId : TB::textColourOffId));

    // The icon takes a square of the shorter side at the right and the label gets the rest. A 100
    // by 20 area gives a 20 px icon square and 80 px of text.
    const int s = juce::jmin (r.getWidth(), r.getHeight());
    const auto iconPart = r.withLeft (r.getRight() - s);
    g.fillPath (fitted (icon (Ic::svgPop), reducedBy (iconPart.toFloat(), 3.5f)));

    drawFittedBold (g, b.getButtonText(), r.withWidth (r.getWidth() - s), VxProps::getFloat (b, "fontsize", 0.65f));
}

void VxCLAF_BankButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    if (tooSmall (b))
        return;
    const auto colour = faceColour (b, isOn (b), highlighted, 0.15f, 0.08f);
    g.setColour (colour);
    g.fillPath (topBarFace (b, VxProps::getFloat (b, "cornerfactor", 2.0f)));
}

void VxCLAF_BankButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // A disabled bank button keeps its face but shows no label.
    if (! b.isEnabled())
        return;
    g.setColour (col (b, isOn (b) ? TB::textColourOnId : TB::textColourOffId));
    const auto r = insetByHeight (b.getLocalBounds(), 0.08f);
    drawFittedBold (g, b.getButtonText(), r, VxProps::getFloat (b, "fontsize", 0.65f));
}
