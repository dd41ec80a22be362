/*
 * Holds the helpers the grid modulator panels share. The value texts map a knob's 0..1 value to a
 * display string. One call sets up a knob, title or toggle button with fixed colours and
 * look-and-feel properties. The toggle designs are defined here, along with the rounding and
 * two-unit layout the panels use to place their children. Each function works only on the
 * components it is given and keeps no state.
 */
#include "gui/grid/GridModKit.h"

#include "gui/laf/VxComponentProps.h"

#include <cmath>

namespace GridModKit
{
namespace
{
// The knob's free-rate curve: 0.01 Hz at 0 to 20 Hz at 1, exponential in between.
constexpr double rateExponent = 5.703782474656201, rateScale = 0.0668561872909699, rateFloor = 0.01;

// The rotary arc runs from 1.25π to 2.75π radians: a sweep of 1.5π, three quarters of a turn,
// centred on the top.
constexpr float knobArcStart = juce::MathConstants<float>::pi * 1.25f;
constexpr float knobArcEnd = juce::MathConstants<float>::pi * 2.75f;
constexpr int valueBoxWidth = 40, valueBoxHeight = 20;

const juce::Colour knobOutline { 0xff707070 }, knobText { 0xffd0d0d0 }, knobThumb { 0xff909090 };
const juce::Colour dividerColour { 0xff606060 };
constexpr float dividerWidth = 0.8f;
} // namespace

const ToggleDesign powerDesign { "pwr", 0.7, 4.0, { juce::Colour (0xff606060), juce::Colour (0xff606060), juce::Colour (0xffe5e5e5), juce::Colour (0xff404040), 0.09f, 0.09f } };
const ToggleDesign optionDesign { "", 0.7, 2.0, { juce::Colour (0xffd0d0d0), juce::Colour (0xff313233), juce::Colour (0xff202020), juce::Colour (0xff808080), 0.2f, 0.09f } };
// syncDesign and sahSyncDesign copy faces from designs defined earlier in this file. Within one
// translation unit, initialisation follows definition order, so those faces are ready when copied.
const ToggleDesign syncDesign { "Sync", 0.99, 2.0, optionDesign.faces };
// The sample-and-hold buttons rest on a lighter face but fade from the same base.
const ToggleDesign sahOptionDesign { "", 0.7, 2.0, { juce::Colour (0xffd0d0d0), juce::Colour (0xff363636), juce::Colour (0xff202020), juce::Colour (0xff808080), 0.2f, 0.09f }, 0xff313233 };
const ToggleDesign sahSyncDesign { "Sync", 0.99, 2.0, sahOptionDesign.faces, 0xff313233 };

VxButtonFaces selectorFaces (float offAmount)
{
    // A copy of the option faces with only offAmount changed.
    auto faces = optionDesign.faces;
    faces.offAmount = offAmount;
    return faces;
}

juce::String modHead (int track, char section)
{
    // For section 'L' the head is "G_", then the track's letter, then "_L_".
    return "G_" + trackLetter (track) + "_" + juce::String::charToString ((juce::juce_wchar) section) + "_";
}

juce::String freeRateText (double v)
{
    // Worked example: v = 0.5 gives exp(2.852) ≈ 17.32, and (17.32 − 1) × 0.06686 ≈ 1.091, plus
    // 0.01, shown as "1.10 Hz". v = 0 gives "0.01 Hz" and v = 1 gives "20.00 Hz".
    const double hz = rateFloor + (std::exp (rateExponent * v) - 1.0) * rateScale;
    return juce::String (hz, 2) + " Hz";
}

juce::String plainIntText (double v, double scale, double shift)
{
    // This floors rather than truncates, so negative results round down: scale 100 with v 0.555
    // prints 55, and a result of −0.5 prints −1.
    return juce::String ((int) std::floor (scale * v + shift));
}

void setupModKnob (AniSlider& knob, const juce::String& name, juce::LookAndFeel* laf, juce::Component& parent)
{
    parent.addAndMakeVisible (knob);
    knob.setName (name);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.getProperties().set (VxProps::fontface, "Medium");
    knob.getProperties().set (VxProps::fontsize, 0.78);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, valueBoxWidth, valueBoxHeight);
    // stopAtEnd is true, so a drag past either end stops there instead of wrapping round.
    knob.setRotaryParameters (knobArcStart, knobArcEnd, true);
    // The range 0..1 matches the v that the value-text functions take.
    knob.setRange (0.0, 1.0);
    knob.setColour (juce::Slider::textBoxOutlineColourId, knobOutline);
    knob.setColour (juce::Slider::textBoxTextColourId, knobText);
    knob.setColour (juce::Slider::thumbColourId, knobThumb);
    knob.setLookAndFeel (laf);
}

void setupTitle (juce::Label& label, const juce::String& text, juce::Colour colour, juce::LookAndFeel* laf, juce::Component& parent)
{
    parent.addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false);
    label.setColour (juce::Label::textColourId, colour);
    label.getProperties().set (VxProps::fontsize, 0.96);
    label.getProperties().set (VxProps::fontface, "Medium");
    label.setLookAndFeel (laf);
}

void setupToggle (AniButton& b, const ToggleDesign& d, juce::LookAndFeel* laf, juce::Component& parent)
{
    parent.addAndMakeVisible (b);
    b.setButtonText (d.text);
    b.setClickingTogglesState (true);
    b.getProperties().set (VxProps::fontsize, d.fontsize);
    b.getProperties().set (VxProps::cornerfactor, d.cornerfactor);
    d.faces.applyTo (b);
    // Among the designs here, only the two S&H designs set hoverOffBase; the others keep the
    // button's own off base.
    if (d.hoverOffBase != 0)
        b.offBaseColor = juce::Colour (d.hoverOffBase);
    b.setLookAndFeel (laf);
}

void markPowerButton (AniButton& b)
{
    b.getProperties().set (VxProps::svgname, "pwr");
    b.getProperties().set (VxProps::scale, 0.99);
}

juce::Rectangle<int> toPixels (juce::Rectangle<float> r)
{
    // nearbyint rounds halves to even under the default rounding mode.
    return { (int) std::nearbyint (r.getX()), (int) std::nearbyint (r.getY()),
             (int) std::nearbyint (r.getWidth()), (int) std::nearbyint (r.getHeight()) };
}

juce::Rectangle<float> innerArea (const juce::Component& c)
{
    return { 0.5f, 0.5f, juce::jmax ((float) c.getWidth() - 1.0f, 0.0f), juce::jmax ((float) c.getHeight() - 1.0f, 0.0f) };
}

juce::Path dashedDivider (float x, float y, float h)
{
    juce::Path p;
    if (h <= 0.0f)
        return p;
    // The dash length is 4% of the height, at least 1. For example, h = 100 gives d = 4 and dashes
    // starting at 0, 8, … 96, thirteen in all.
    const float d = juce::jmax (0.04f * h, 1.0f);
    int step = 0;
    for (float walked = 0.0f; walked < h; walked += d, ++step)
        if (step % 2 == 0)
            p.addRectangle (x, y + walked, dividerWidth, d);
    return p;
}

void layoutTwoUnits (juce::Component& owner, juce::Component& left, juce::Component& right, juce::DrawablePath& divider)
{
    // Worked example: a 401 × 201 owner gives an inner area of 400 × 200 at 0.5, with m = 10 and
    // half = 200. The units are 180 × 180: the left one at 10.5, rounded to 10, and the right one
    // at 210.5, rounded to 210. The divider sits at x 200.5.
    const auto a = innerArea (owner);
    const float m = 0.05f * a.getHeight();
    const float half = 0.5f * a.getWidth();
    const float w = juce::jmax (half - 2.0f * m, 0.0f), h = juce::jmax (a.getHeight() - 2.0f * m, 0.0f);
    left.setBounds (toPixels ({ a.getX() + m, a.getY() + m, w, h }));
    right.setBounds (toPixels ({ a.getX() + half + m, a.getY() + m, w, h }));
    divider.setPath (dashedDivider (a.getX() + half, a.getY(), a.getHeight()));
    divider.setFill (dividerColour);
}
} // namespace GridModKit
