/*
 * Paints labels and scroll-bar thumbs for several looks. Text labels draw through the base
 * drawText with a face and size that the label's properties may override, and labelTextColour dims
 * them when disabled. The three vertical looks share fillVerticalText, which lays one line of text
 * out horizontally and rotates the resulting path. The info look draws an icon instead of text,
 * and the scroll bar draws only a thumb.
 */
#include "VxCLAF_Labels.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
constexpr float quarterTurns3 = 4.712389f;
constexpr float infoAlpha = 0.9f;
constexpr float tooltipAlpha = 0.7f;

juce::Colour labelTextColour (const juce::Label& label)
{
    // Disabled labels take the base class's disabledLabelAlpha, and enabled ones are fully opaque.
    return label.findColour (juce::Label::textColourId).withAlpha (label.isEnabled() ? 1.0f : VxCLAF_Base::disabledLabelAlpha);
}

// Text laid out across ten widths of `area`, then turned three quarters about `pivot` to read upwards.
void fillVerticalText (juce::Graphics& g, juce::Label& label, juce::Rectangle<float> area, juce::Point<float> pivot)
{
    const float w = (float) label.getWidth();
    juce::GlyphArrangement glyphs;
    // The font height is the size factor times the label's width, because after rotation the
    // text's height runs across the label. Laying out over ten widths from 4.5 widths to the left
    // keeps the line centred on the area while letting long text run past it. One line with a
    // minimum scale of 0.01 lets it squeeze almost without limit.
    glyphs.addFittedText (juce::Font (VxProps::getText (label, "fontface", "SemiBold"), VxProps::getFloat (label, "fontsize", 0.6f) * w, juce::Font::bold),
                          label.getText(), area.getX() - 4.5f * area.getWidth(), area.getY(), 10.0f * area.getWidth(),
                          area.getHeight(), label.getJustificationType(), 1, 0.01f);
    juce::Path text;
    glyphs.createPath (text);
    // JUCE rotates clockwise on screen, so three quarters of a turn about the pivot leaves the
    // text reading upward.
    text.applyTransform (juce::AffineTransform::rotation (quarterTurns3, pivot.x, pivot.y));
    g.setColour (labelTextColour (label));
    g.fillPath (text);
}
} // namespace

void VxCLAF_BoxLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawText (g, label.getText(), VxProps::getText (label, "fontface", "Medium"), label.getLocalBounds().toFloat(),
              VxProps::getFloat (label, "fontsize", 0.6f), labelTextColour (label), juce::Justification::centredLeft, 0.3f);
}

void VxCLAF_VerticalLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds().toFloat();
    fillVerticalText (g, label, bounds, bounds.getCentre());
}

void VxCLAF_VerticalLabel2::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto B = box (label);
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    // Two half-pixel-wide bars in the background colour, one at x 0.5 and one at the box's width,
    // each as tall as the box.
    g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, 0.5f, B.getHeight()));
    g.fillRect (juce::Rectangle<float> (B.getWidth(), 0.5f, 0.5f, B.getHeight()));
    fillVerticalText (g, label, B, B.getCentre());
}

void VxCLAF_VerticalLabel3::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto B = box (label);
    fillVerticalText (g, label, B, B.getCentre());
}

void VxCLAF_InfoSvgLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The icon is fitted into the label's bounds reduced by 1.
    const auto r = reducedBy (label.getLocalBounds(), 1).toFloat();
    g.setColour (label.findColour (juce::Label::textColourId).withAlpha (infoAlpha));
    g.fillPath (fitted (icon (Ic::infoSvgData), r));
}

void VxCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const float w = (float) label.getWidth(), h = (float) label.getHeight();
    // The text starts one pixel down and loses that pixel from its height, never below zero.
    drawText (g, label.getText(), "Regular", { 0.0f, 1.0f, w, juce::jmax (h - 1.0f, 0.0f) }, 0.93f,
              label.findColour (juce::Label::textColourId).withAlpha (tooltipAlpha), label.getJustificationType(), 0.95f);
}

juce::Font VxCLAF_TooltipLabel::getLabelFont (juce::Label& label)
{
    // Returns the label's own font, so the base look's font choice does not apply here.
    return label.getFont();
}

void VxCLAF_Scrollbar::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int, int y, int, int height, bool,
                                      int thumbStart, int thumbSize, bool, bool)
{
    // The thumb is inset one pixel on each side: thumbStart and thumbSize set its horizontal
    // position and width, and y and height its vertical extent.
    const juce::Rectangle<float> r ((float) thumbStart + 1.0f, (float) y + 1.0f, (float) juce::jmax (thumbSize - 2, 0),
                                    (float) juce::jmax (height - 2, 0));
    // A thumb with no width would still show its outline as a hairline.
    if (r.isEmpty())
        return;
    juce::Path thumb;
    thumb.addRoundedRectangle (r, 4.0f);
    g.setColour (bar.findColour (juce::ScrollBar::thumbColourId));
    g.fillPath (thumb);
    g.setColour (juce::Colours::black);
    g.strokePath (thumb, juce::PathStrokeType (0.5f));
}
