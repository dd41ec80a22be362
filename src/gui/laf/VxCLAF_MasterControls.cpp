/*
 * Paints three looks: a master-volume box, and two selector buttons whose faces come from the
 * shared vxlaf drawing helpers. The volume box is drawn through the rotary-slider hook but laid
 * out as an outlined box with a caption, the value text and a horizontal level bar. Each method
 * reads the component's own size and colour ids and ignores the position arguments the framework
 * passes, so each look depends only on the component bounds and state.
 */
#include "VxCLAF_MasterControls.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
using TB = juce::TextButton;

// Fraction of the inner width given to the "Master" caption; the value text takes the rest.
constexpr float captionShare = 0.45f;
// Below this height the bar inset stays at one pixel; above it grows with the height.
constexpr float barInsetKnee = 15.285714f;
constexpr float cursorAlpha = 0.3f;
} // namespace

void VxCLAF_MasterVolBox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& s)
{
    // Layout uses the whole component rather than the x, y, width and height arguments, and the
    // half-pixel offset keeps the 1-pixel outline on pixel centres.
    const float w = (float) s.getWidth(), h = (float) s.getHeight();
    const juce::Rectangle<float> O (0.5f, 0.5f, w - 1.0f, h - 1.0f);

    juce::Path outline;
    outline.addRoundedRectangle (O, 1.0f);
    g.setColour (s.findColour (juce::Slider::textBoxOutlineColourId).brighter (0.35f * hoverLevel (s)));
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    // A disabled box keeps only its outline, with no caption, value or bar.
    if (! s.isEnabled())
        return;

    // Side padding is 3.5% of the outline width: a 101-pixel-wide box gives p 3.5, so the inner
    // area starts at x 4 and is 93 wide.
    const float p = 0.035f * (w - 1.0f);
    const juce::Rectangle<float> I (0.5f + p, 1.0f, juce::jmax (0.0f, w - 1.0f - 2.0f * p), juce::jmax (0.0f, h - 2.0f));
    const float c = juce::jmin (captionShare * I.getWidth(), I.getWidth());
    const juce::Rectangle<float> caption (I.getX() + 0.5f, 1.5f, juce::jmax (0.0f, c - 1.0f), juce::jmax (0.0f, I.getHeight() - 1.0f));
    const juce::Rectangle<float> value (I.getX() + c + 0.5f, 1.5f, juce::jmax (0.0f, I.getWidth() - c - 1.0f),
                                        juce::jmax (0.0f, I.getHeight() - 1.0f));

    const auto textColour = s.findColour (juce::Slider::textBoxTextColourId);
    const float f = VxProps::getFloat (s, "fontsize", 0.685f);
    drawText (g, "Master", "Medium", caption, f, textColour, juce::Justification::centredLeft, 0.95f);
    drawText (g, s.getTextFromValue (s.getValue()), "Medium", value, f, textColour, juce::Justification::centredRight, 0.95f);

    // A 30-pixel-high box gives an inset of 0.07 × 29 ≈ 2.03, while a 200-pixel box would give
    // 13.93 and is capped at 8.
    const float d = h < barInsetKnee ? 1.0f : juce::jmin (8.0f, 0.07f * (h - 1.0f));
    const auto A = reducedBy (O, d);
    // The bar length scales the inset width by the raw slider value, so the value is expected to
    // lie in 0..1; a value of 0.5 fills half.
    const float L = A.getWidth() * (float) s.getValue();
    const auto thumb = s.findColour (juce::Slider::thumbColourId);
    g.setColour (thumb);
    g.fillRect (juce::Rectangle<float> (A.getX(), A.getY(), L, A.getHeight()));

    // A translucent cursor at most one pixel wide marks the bar end; taking the minimum with L
    // keeps it from starting left of the bar when the bar is under a pixel long.
    const float cw = juce::jmin (1.0f, L);
    g.setColour (thumb.withAlpha (cursorAlpha));
    g.drawRect (juce::Rectangle<float> (A.getX() + L - cw, A.getY(), cw, A.getHeight()), 1.0f);
}

void VxCLAF_SendFxPwrButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const float w = (float) b.getWidth(), h = (float) b.getHeight();
    // Faces under two pixels in either direction are skipped, since the inset face would have no
    // positive size.
    if (! (w > 1.0f && h > 1.0f))
        return;
    g.setColour (col (b, TB::buttonColourId));
    g.fillPath (roundedFace ({ 0.5f, 0.5f, w - 1.0f, h - 1.0f }, VxProps::getFloat (b, "cornerfactor", 1.0f), true, false, true, false));
}

void VxCLAF_SendFxPwrButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool highlighted, bool)
{
    const auto area = reducedBy (b.getLocalBounds().toFloat(), 3.0f);
    // The on text colour is used only when toggled and enabled, so a disabled but toggled button
    // looks off; hover brightens the on colour more than the off colour.
    const auto colour = b.getToggleState() && b.isEnabled() ? col (b, TB::textColourOnId).brighter (highlighted ? 0.25f : 0.0f)
                                                            : col (b, TB::textColourOffId).brighter (highlighted ? 0.1f : 0.0f);
    g.setColour (colour);
    g.fillPath (fitted (icon (Ic::svgPwr), area));
}

void VxCLAF_ConnectButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const float w = (float) b.getWidth(), h = (float) b.getHeight();
    if (! (w > 1.0f && h > 1.0f))
        return;
    // The face counts as on only while the button is also enabled.
    const auto colour = faceColour (b, isOn (b) && b.isEnabled(), highlighted, 0.25f, 0.1f);
    g.setColour (colour);
    g.fillPath (squaredFace ({ 0.5f, 0.5f, w - 1.0f, h - 1.0f }, VxProps::getFloat (b, "cornerfactor", 1.0f), b.getConnectedEdgeFlags()));
}

void VxCLAF_ConnectButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // All content drawing is handed to drawSelectorContent, so the choice between text and icon is
    // made there.
    drawSelectorContent (g, b);
}
