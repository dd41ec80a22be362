/*
 * Sets up the knobs, labels and buttons of the effect editors: each helper adds the widget to its
 * parent, then stores colours and font or corner hints as colour ids and named component
 * properties. The rounding and inset helpers turn float layouts into pixel rectangles, and
 * addCaption turns a line of text into path outlines. The attach helpers bind a control to a host
 * parameter, or leave it free on 0..1 when the state has no parameter of that id, so callers must
 * allow for an empty attachment.
 */
#include "gui/master/MasterFxSetup.h"

#include "gui/laf/VxFonts.h"

#include <cmath>

namespace vxfxsetup
{
namespace
{
// The arc runs from 1.25π to 2.75π radians clockwise from twelve o'clock, a 1.5π sweep that leaves
// its gap centred at the bottom.
constexpr double arcStart = 1.25 * juce::MathConstants<double>::pi, arcEnd = 2.75 * juce::MathConstants<double>::pi;
constexpr juce::uint32 powerOn = 0xffe5e5e5, powerOff = 0xffd0d0d0, powerOnText = 0xffe5e5e5, powerOffText = 0xff404040,
                       powerHover = 0xff606060;
constexpr float powerFontSize = 0.7f, powerCorner = 4.0f, powerScale = 0.99f, powerHoverAmount = 0.09f;
constexpr float sectionKnobFontSize = 0.71f, outlineBrighten = 0.2f;
constexpr int namedBoxWidth = 40, namedBoxHeight = 20, plainBoxSize = 20;
} // namespace

// Range and rotary angles are left as they are, so they come from an attachment or the caller; the
// 20 x 20 box size is given but no box is shown.
void setupKnob (juce::Slider& s, juce::Colour thumb, juce::Colour outline, float fontSize, juce::Component& parent)
{
    parent.addAndMakeVisible (s);
    s.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    s.setColour (juce::Slider::textBoxOutlineColourId, outline);
    s.setColour (juce::Slider::thumbColourId, thumb);
    s.getProperties().set ("fontface", "Medium");
    s.getProperties().set ("fontsize", fontSize);
    s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    s.setTextBoxStyle (juce::Slider::NoTextBox, true, plainBoxSize, plainBoxSize);
}

void setupNamedKnob (juce::Slider& s, const juce::String& name, juce::Colour text, juce::Colour thumb,
                     juce::Colour outline, float fontSize, juce::Component& parent)
{
    parent.addAndMakeVisible (s);
    s.setName (name);
    s.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    s.getProperties().set ("fontface", "Medium");
    s.getProperties().set ("fontsize", fontSize);
    s.setTextBoxStyle (juce::Slider::TextBoxBelow, true, namedBoxWidth, namedBoxHeight);
    // With stopAtEnd set, a drag halts at either end of the arc rather than wrapping round.
    s.setRotaryParameters ((float) arcStart, (float) arcEnd, true);
    // A continuous 0..1 range: an interval of 0 means no snapping to steps.
    s.setRange (0.0, 1.0, 0.0);
    s.setColour (juce::Slider::textBoxOutlineColourId, outline);
    s.setColour (juce::Slider::textBoxTextColourId, text);
    s.setColour (juce::Slider::thumbColourId, thumb);
}

void setupLabel (juce::Label& l, const juce::String& text, juce::Colour colour, float fontSize,
                 const juce::String& face, juce::Justification just, juce::Component& parent)
{
    parent.addAndMakeVisible (l);
    l.setText (text, juce::dontSendNotification);
    l.setJustificationType (just);
    // Neither a single nor a double click edits the text, so the label only displays.
    l.setEditable (false, false, false);
    l.setColour (juce::Label::textColourId, colour);
    l.getProperties().set ("fontsize", fontSize);
    l.getProperties().set ("fontface", face);
}

void setupTextButton (juce::TextButton& b, const juce::String& text, bool toggles, float fontSize, float corner,
                      int radioGroup, ButtonColours colours, juce::Component& parent)
{
    parent.addAndMakeVisible (b);
    b.setButtonText (text);
    b.setClickingTogglesState (toggles);
    b.getProperties().set ("fontsize", fontSize);
    b.getProperties().set ("cornerfactor", corner);
    // Zero keeps the button out of any radio group; a nonzero id makes it one of a set where
    // turning one on turns the others off.
    if (radioGroup != 0)
        b.setRadioGroupId (radioGroup, juce::sendNotification);
    b.setColour (juce::TextButton::buttonOnColourId, colours.on);
    b.setColour (juce::TextButton::buttonColourId, colours.off);
    b.setColour (juce::TextButton::textColourOnId, colours.onText);
    b.setColour (juce::TextButton::textColourOffId, colours.offText);
}

void setHover (AniButton& b, juce::Colour onBase, juce::Colour offBase, float onAmount, float offAmount)
{
    b.onBaseColor = onBase;
    b.offBaseColor = offBase;
    b.onAmount = onAmount;
    b.offAmount = offAmount;
}

juce::Rectangle<int> whole (float x, float y, float w, float h)
{
    // nearbyint uses the current rounding mode, by default nearest with halves to even: 2.5 gives
    // 2 and 3.5 gives 4. Only the sizes are clamped at 0; a negative x or y is kept.
    const auto n = [] (float v) { return (int) std::nearbyint (v); };
    return { n (x), n (y), juce::jmax (0, n (w)), juce::jmax (0, n (h)) };
}

juce::Rectangle<int> whole (juce::Rectangle<float> r)
{
    return whole (r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

juce::Rectangle<float> halfInset (const juce::Component& c)
{
    // A 10 x 10 component gives (0.5, 0.5, 9, 9); a 0 x 0 one gives (0.5, 0.5, 0, 0).
    return { 0.5f, 0.5f, juce::jmax ((float) c.getWidth() - 1.0f, 0.0f), juce::jmax ((float) c.getHeight() - 1.0f, 0.0f) };
}

void addCaption (juce::Path& p, const juce::String& text, juce::Rectangle<float> area, float height,
                 juce::Justification just, float minScale)
{
    juce::GlyphArrangement glyphs;
    // One line at most: text too wide for the area is squeezed horizontally down to minScale
    // before it is shortened.
    glyphs.addFittedText (juce::Font (VxFonts::forName ("Medium")).withHeight (height), text, area.getX(), area.getY(),
                          area.getWidth(), area.getHeight(), just, 1, minScale);
    glyphs.createPath (p);
}

void setupSectionPower (AniButton& b, const juce::String& tooltip, juce::LookAndFeel& laf, juce::Component& parent)
{
    // A toggling button with no radio group, its on, off and text colours taken from the constants
    // above.
    setupTextButton (b, "pwr", true, powerFontSize, powerCorner, 0,
                     { juce::Colour (powerOn), juce::Colour (powerOff), juce::Colour (powerOnText), juce::Colour (powerOffText) },
                     parent);
    b.getProperties().set ("svgname", "pwr");
    b.getProperties().set ("scale", powerScale);
    b.setLookAndFeel (&laf);
    b.setTooltip (tooltip);
    // The same base and amount for both states, so the hover fade looks alike whether the power is
    // on or off.
    setHover (b, juce::Colour (powerHover), juce::Colour (powerHover), powerHoverAmount, powerHoverAmount);
}

void setupSectionKnob (juce::Slider& s, const Tromblet2_ColorTheme& theme, juce::LookAndFeel& laf, juce::Component& parent)
{
    setupKnob (s, theme.knobThumbColor, theme.knobOutlineColor.brighter (outlineBrighten), sectionKnobFontSize, parent);
    // Starts disabled; nothing here enables it again.
    s.setEnabled (false);
    s.setLookAndFeel (&laf);
}

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    attachSlider (juce::AudioProcessorValueTreeState& params, const juce::String& id, juce::Slider& s)
{
    // No parameter of this id: the slider gets its own continuous 0..1 range and the caller an
    // empty pointer, so the value lives only in the slider.
    if (params.getParameter (id) == nullptr)
    {
        s.setRange (0.0, 1.0, 0.0);
        return {};
    }
    return std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (params, id, s);
}

std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
    attachButton (juce::AudioProcessorValueTreeState& params, const juce::String& id, juce::Button& b)
{
    // Unlike attachSlider, a button with no matching parameter is left exactly as it was.
    if (params.getParameter (id) == nullptr)
        return {};
    return std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (params, id, b);
}
} // namespace vxfxsetup
