/*
 * Draws the base look-and-feel's shared pieces. Bubbles and call-out boxes are filled in their
 * background colour and outlined with a 1-pixel stroke, and the call-out shadow is rendered into
 * the box's cached image only while that image is null. Labels and the derived look-and-feels'
 * text go through drawText, drawText2 or drawText3, which end in one fitted single-line glyph
 * routine. Typeface lookups hand the font's typeface name to VxFonts.
 */
#include "gui/laf/VxCLAF_Base.h"

#include "gui/laf/VxFonts.h"

namespace
{
// With these values the arrow base is the least of 0.15 x body height, 0.15 x body width and 15.
constexpr float bubbleArrowFactor = 0.15f, bubbleArrowMax = 15.0f, bubbleNarrowBody = 99.99999f;
constexpr float bubbleCorner = 1.0f;
// Nearly opaque black shadow, radius 8, shifted 2 pixels down; drawn only into the call-out's
// cached image.
const juce::DropShadow callOutShadow { juce::Colours::black.withAlpha (0.9f), 8, { 0, 2 } };

void drawFitted (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Rectangle<float> box,
                 juce::Colour colour, juce::Justification justification, float minHorizontalScale)
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(), justification, 1,
                          minHorizontalScale);
    g.setColour (colour);
    glyphs.draw (g);
}
} // namespace

VxCLAF_Base::VxCLAF_Base()
{
    setColour (lassoOutlineColourId, juce::Colours::black);
}

juce::Typeface::Ptr VxCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    return VxFonts::forName (font.getTypefaceName());
}

float VxCLAF_Base::bubbleArrowBase (juce::Rectangle<float> body)
{
    // Example: a 200 x 40 body gives limit 15 against 0.15 x 40 = 6, so 6; a 60 x 200 body gives
    // limit 9 against 30, so 9.
    const auto limit = body.getWidth() < bubbleNarrowBody ? bubbleArrowFactor * body.getWidth() : bubbleArrowMax;
    return juce::jmin (bubbleArrowFactor * body.getHeight(), limit);
}

void VxCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                              const juce::Rectangle<float>& body)
{
    const juce::Rectangle<float> tipArea (tip.x, tip.y, 1.0f, 1.0f);
    // The area the bubble may use must also hold the tip so the arrow can reach it; a body with no
    // size leaves only the 1 x 1 tip cell.
    const auto maximumArea = body.getWidth() <= 0.0f || body.getHeight() <= 0.0f ? tipArea : body.getUnion (tipArea);

    juce::Path p;
    p.addBubble (body, maximumArea, tip, bubbleCorner, bubbleArrowBase (body));
    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (p);
    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (p, juce::PathStrokeType (1.0f));
}

void VxCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lasso)
{
    // The fill covers the lasso component's whole bounds; the outline uses the colour registered
    // in the constructor.
    g.fillAll (juce::Colours::yellowgreen);
    g.setColour (lasso.findColour (lassoOutlineColourId));
    g.drawRect (lasso.getLocalBounds(), 1);
}

juce::Label* VxCLAF_Base::createComboBoxTextBox (juce::ComboBox&)
{
    auto* label = new juce::Label (juce::String(), juce::String());
    // Clicks on the text go to the combo box.
    label->setInterceptsMouseClicks (false, false);
    // The combo box takes ownership of the returned label.
    return label;
}

void VxCLAF_Base::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto colour = label.findColour (juce::Label::textColourId)
                            .withAlpha (label.isEnabled() ? 1.0f : disabledLabelAlpha);
    // The label's own typeface is not used, only its point height; the fallback font name goes in
    // as the face, and drawText3 ignores the 0 height factor.
    drawText3 (g, label.getText(), juce::Font::getFallbackFontName(), label.getLocalBounds().toFloat(), 0.0f, colour,
               label.getJustificationType(), label.getFont().getHeightInPoints());
}

void VxCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                            juce::Image& cachedImage)
{
    // The image belongs to the call-out box and stays set between paints; it is made at the box's
    // size and cleared to transparent.
    if (cachedImage.isNull())
    {
        // The shadow is the slow part: rendered once, reused by later repaints.
        cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadowGraphics (cachedImage);
        callOutShadow.drawForPath (shadowGraphics, path);
    }

    // Images are drawn at the current colour's opacity, so an opaque colour keeps the shadow at
    // its own alpha.
    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);
    g.setColour (box.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (path);
    g.setColour (box.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

void VxCLAF_Base::drawText (juce::Graphics& g, const juce::String& text, const juce::String& face,
                            juce::Rectangle<float> box, float heightFactor, juce::Colour colour,
                            juce::Justification justification, float minHorizontalScale)
{
    juce::Font font (face, 2.0f, juce::Font::bold);
    // The 2.0 constructor height is replaced here: a 30-high box with factor 0.65 gives a 19.5
    // font.
    font.setHeight (heightFactor * box.getHeight());
    drawFitted (g, text, font, box, colour, justification, minHorizontalScale);
}

void VxCLAF_Base::drawText2 (juce::Graphics& g, const juce::String& text, const juce::String& face,
                             juce::Rectangle<float> box, float heightFactor, juce::Colour colour,
                             juce::Justification justification)
{
    drawText (g, text, face, box, heightFactor, colour, justification, drawText2MinScale);
}

void VxCLAF_Base::drawText3 (juce::Graphics& g, const juce::String& text, const juce::String& face,
                             juce::Rectangle<float> box, float, juce::Colour colour,
                             juce::Justification justification, float pointHeight)
{
    // The height factor argument is ignored; the size comes from pointHeight.
    const auto font = juce::Font (face.isEmpty() ? juce::String ("Medium") : face, 2.0f, juce::Font::plain)
                          .withPointHeight (pointHeight);
    drawFitted (g, text, font, box, colour, justification, drawText3MinScale);
}
