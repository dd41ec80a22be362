/*
 * Paints the captions of effect-order toolbar items in two looks. Each class draws everything in
 * paintToolbarButtonLabel, since the header leaves the button and toolbar backgrounds empty. The
 * first look frames the item, puts up and down arrow icons in 4 px strips and centres the caption
 * between them. The second fills a tag that points down and rotates its caption so it runs along
 * the tag's height. Colours are fixed constants, except the first look's caption, which follows
 * the item's TextButton text colours.
 */
#include "VxCLAF_ToolbarButtons.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
constexpr juce::uint32 frameColour = 0xff555555;
constexpr juce::uint32 arrowColour = 0xff909090;
constexpr juce::uint32 tagColour = 0xffaaaaaa;
constexpr juce::uint32 tagTextColour = 0xff202020;
constexpr float tagFontHeight = 9.5f;
// Rotation angle in radians for three quarter turns, applied to the second look's caption.
constexpr float quarterTurns3 = 4.712389f;
} // namespace

void VxCLAF_ToolbarButton::paintToolbarButtonLabel (juce::Graphics& g, int xi, int yi, int width, int height,
                                                    const juce::String& text, juce::ToolbarItemComponent& item)
{
    const float x = (float) xi, y = (float) yi, w = (float) width, h = (float) height;
    // The frame skips 2 px at the top and bottom. Width and height are clamped so a negative size
    // never reaches drawRect.
    const juce::Rectangle<float> F (x, y + 2.0f, juce::jmax (0.0f, w), juce::jmax (0.0f, h - 4.0f));
    g.setColour (juce::Colour (frameColour));
    g.drawRect (F, 1.0f);
    if (F.getWidth() <= 0.0f)
        return;

    // For example, a height of 30 gives a frame 26 tall and an inner area 24 tall. The arrow
    // strips take 4 px each and the caption gets the middle 16.
    auto I = juce::Rectangle<float> (x + 1.0f, y + 3.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, F.getHeight() - 2.0f));
    const auto U = I.removeFromTop (juce::jmin (4.0f, I.getHeight()));
    const auto D = I.removeFromBottom (juce::jmin (4.0f, I.getHeight()));

    juce::Path arrows = fitted (icon (Ic::svgUp2), U);
    arrows.addPath (fitted (icon (Ic::svgDwn2), D));
    // The arrows brighten a little while the item is hovered or dragged.
    g.setColour (juce::Colour (arrowColour).brighter (item.isMouseOverOrDragging() ? 0.15f : 0.0f));
    g.fillPath (arrows);

    // The caption switches to the on text colour while the item is held down.
    const auto label = item.findColour (item.isDown() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    drawText2 (g, text, "Medium", I, VxProps::getFloat (item, "fontsize", 0.7f), label, juce::Justification::centred);
}

void VxCLAF_ToolbarButton2::paintToolbarButtonLabel (juce::Graphics& g, int xi, int yi, int width, int height,
                                                     const juce::String& text, juce::ToolbarItemComponent&)
{
    const juce::Rectangle<float> R ((float) xi + 1.0f, (float) yi + 0.5f, juce::jmax (0.0f, (float) width - 2.0f),
                                    juce::jmax (0.0f, (float) height - 1.0f));
    // The bottom 15% of the height forms the point, whose tip sits at the centre x.
    const float t = juce::jmin (0.15f * R.getHeight(), R.getHeight());
    const float body = R.getHeight() - t;

    juce::Path tag;
    tag.startNewSubPath (R.getX(), R.getY());
    tag.lineTo (R.getX(), R.getY() + body);
    tag.lineTo (R.getCentreX(), R.getBottom());
    tag.lineTo (R.getRight(), R.getY() + body);
    tag.lineTo (R.getRight(), R.getY());
    tag.closeSubPath();
    g.setColour (juce::Colour (tagColour));
    g.fillPath (tag);

    juce::GlyphArrangement glyphs;
    // The text box is ten widths wide and centred on the tag: a width of 20 spans from x − 90 to x
    // + 110, centred at x + 10. After rotation about the body's centre, the long box lies along
    // the tag's height.
    glyphs.addFittedText (juce::Font ("Bold", tagFontHeight, juce::Font::bold), text, R.getX() - 4.5f * R.getWidth(), R.getY(),
                          10.0f * R.getWidth(), body, juce::Justification::centred, 1, 0.01f);
    juce::Path label;
    glyphs.createPath (label);
    label.applyTransform (juce::AffineTransform::rotation (quarterTurns3, R.getCentreX(), R.getY() + body / 2.0f));
    g.setColour (juce::Colour (tagTextColour));
    g.fillPath (label);
}
