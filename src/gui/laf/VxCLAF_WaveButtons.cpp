/*
 * Paints LFO-related toggle buttons on a rounded face that both classes share. The waveform button
 * maps its text to an index into the shared wave paths and strokes that shape. The LFO button
 * outlines the face and draws either a plus and minus pair for "Bi" or an icon looked up by its
 * text. Disabled buttons keep their face but get no glyph.
 */
#include "VxCLAF_WaveButtons.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
using TB = juce::TextButton;

constexpr float mouseOverLift = 0.7f;

struct LfoIcon
{
    const char* text;
    Ic icon;
    float margin; // of the height, off the top and the bottom
};

// Button texts drawn as icons; a text in neither this table nor "Bi" draws no glyph.
const LfoIcon lfoIcons[] = {
    { "Sync", Ic::svgMetronome, 0.15f }, { "Phi", Ic::svgPhi, 0.15f }, { "Exp", Ic::svgExp, 0.15f },
    { "Sat", Ic::svgSat, 0.15f },        { "Lin", Ic::svgInterpLin, 0.2f },
};

// Rounded face squared at connected edges; returns it for an outline, empty when too small.
juce::Path fillWaveFace (juce::Graphics& g, juce::Button& b)
{
    const float W = (float) b.getWidth(), H = (float) b.getHeight();
    if (W <= 1.0f || H <= 1.0f)
        return {};
    auto face = squaredFace ({ 0.5f, 0.5f, W - 1.0f, H - 1.0f }, VxProps::getFloat (b, "cornerfactor", 1.0f), b.getConnectedEdgeFlags());
    // The on colour needs the button on and enabled, so a disabled button that is on looks off.
    g.setColour (col (b, isOn (b) && b.isEnabled() ? TB::buttonOnColourId : TB::buttonColourId));
    g.fillPath (face);
    return face;
}
} // namespace

VxCLAF_WaveformButton::VxCLAF_WaveformButton()
    : waveNames ({ "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd", "2d1", "2d2", "2d3", "2d4", "2d5", "2d6" })
{
}

VxCLAF_WaveformButton::~VxCLAF_WaveformButton() = default;

void VxCLAF_WaveformButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    fillWaveFace (g, b);
}

void VxCLAF_WaveformButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    if (! b.isEnabled())
        return;
    const auto A = insetByHeight (b.getLocalBounds(), 0.2f).toFloat();
    const auto colour = b.getToggleState() ? col (b, TB::textColourOnId)
                                           : col (b, TB::textColourOffId).brighter (b.isMouseOver() ? mouseOverLift : 0.0f);
    // A text not in waveNames gives -1, which is clamped to index 0, the first path.
    const int index = juce::jmax (0, waveNames.indexOf (b.getButtonText()));
    g.setColour (colour);
    g.strokePath (fitted (wavePaths->getWavePath (index), A), juce::PathStrokeType (strokeWidth));
}

void VxCLAF_LfoButton::drawOutlinedFace (juce::Graphics& g, juce::Button& b, bool highlighted)
{
    const auto face = fillWaveFace (g, b);
    if (face.isEmpty())
        return;
    // Every face gets a thin outline from "outlinecolor"; hover on an enabled button adds a wider
    // stroke in the brightened on colour.
    g.setColour (VxProps::getColour (b, "outlinecolor", juce::Colour().toString()));
    g.strokePath (face, juce::PathStrokeType (0.8f));
    if (b.isEnabled() && highlighted)
    {
        g.setColour (col (b, TB::buttonOnColourId).brighter (0.1f));
        g.strokePath (face, juce::PathStrokeType (1.0f));
    }
}

void VxCLAF_LfoButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    drawOutlinedFace (g, b, highlighted);
}

void VxCLAF_LfoButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    if (! b.isEnabled())
        return;
    const auto text = b.getButtonText();
    // The "----" placeholder keeps the off colour even when on.
    const bool useOn = isOn (b) && text != "----";
    const auto colour = col (b, useOn ? TB::textColourOnId : TB::textColourOffId).darker (b.isMouseOver() ? 0.2f : 0.0f);
    const float W = (float) b.getWidth(), H = (float) b.getHeight();

    if (text == "Bi")
    {
        // The signs keep a margin of 0.1 of the height: with W = 40 and H = 20, "+" sits at 2, 2
        // in an 18 by 9.6 box and "-" at 20, 8.4 in a box of the same size, so they overlap upper
        // left and lower right.
        const float r = 0.1f * H;
        const float w = juce::jmax (0.0f, W - 2.0f * r), h = juce::jmax (0.0f, H - 2.0f * r);
        drawText (g, "+", "Bold", { r, r, 0.5f * w, 0.6f * h }, 1.7f, colour, juce::Justification::centred, 0.95f);
        drawText (g, "-", "Bold", { r + 0.5f * w, r + 0.4f * h, 0.5f * w, 0.6f * h }, 2.3f, colour, juce::Justification::centred, 0.95f);
        return;
    }
    for (auto& row : lfoIcons)
    {
        if (text == row.text)
        {
            g.setColour (colour);
            g.fillPath (fitted (icon (row.icon), { 0.0f, row.margin * H, W, juce::jmax (0.0f, H - 2.0f * row.margin * H) }));
            return;
        }
    }
}
