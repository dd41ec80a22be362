/*
 * Paints the rotary sliders and their value labels for four knob looks. The three flat knobs share
 * layoutKnob, which splits the slider's area into a square for the dial and a caption strip below
 * it. They draw their arcs through fillArc, with angles in radians clockwise from twelve o'clock,
 * as juce::Path::addCentredArc takes them. A disabled knob, or one named "----" (or "--" for the
 * third look), shows no value arc and a dimmed caption. The modulation knob ignores the given
 * rectangle and centres a square on the slider's own bounds, drawing an indicator, a depth pie
 * around the source name or a target icon; hover adds a frame path from the shared KnobPathHelper.
 */
#include "VxCLAF_Knobs.h"

#include "gui/laf/KnobPathHelper.h"
#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
// The track always spans these 252 degrees, whatever the slider's own rotary angles.
constexpr float trackStart = 4.08407f;
constexpr float trackEnd = 8.482301f;
// A centred knob leaves a gap either side of twelve o'clock.
constexpr float centreGapLeft = 6.0946903f;
// Both gap edges are fixed angles, so the gap does not move with the slider's own angles.
constexpr float centreGapRight = 6.4716806f;
// No value arc within this angle of twelve o'clock on a centred knob.
constexpr float centreDeadZone = 0.25132743f;
constexpr float quarterTurn = 1.5707964f;

constexpr juce::uint32 trackColour = 0xff404040;
constexpr juce::uint32 discHoverColour = 0xffc0c0c0;
constexpr juce::uint32 ringColour = 0xff101010;
constexpr juce::uint32 valueArcColour = 0xffdddddd;
constexpr juce::uint32 knob2ArcColour = 0xff989898;
constexpr juce::uint32 knob2DotColour = 0xffd0d0d0;

// side is the edge of the dial square, cx and cy its centre and squareTop its top edge; radius and
// stroke are the arc's radius and width.
struct KnobLayout
{
    juce::Rectangle<float> caption;
    float side, cx, cy, squareTop, radius, stroke;
};

// The area is shifted by half a pixel and shrunk by one, 4% of its height goes from the top,
// captionShare of the rest becomes the caption, and 5% of the caption height is a gap. For a 61 by
// 101 slider with share 0.3, rest is 96 high, the caption 28.8 and the gap 1.44, leaving the dial
// 65.76 high. So side is min(65.76, 60) = 60, with radius 30 and stroke 6, or radius 27 and stroke
// 2.7 when thin.
KnobLayout layoutKnob (int xi, int yi, int width, int height, float captionShare, bool thin)
{
    const float x = (float) xi + 0.5f;
    const float W = juce::jmax ((float) width - 1.0f, 0.0f);
    auto rest = juce::Rectangle<float> (x, (float) yi + 0.5f, W, juce::jmax ((float) height - 1.0f, 0.0f));
    // Each removal is capped at what is left, so tiny sliders collapse to zero sizes rather than
    // negative ones.
    rest.removeFromTop (juce::jmin (0.04f * rest.getHeight(), rest.getHeight()));
    const float T = juce::jmin (captionShare * rest.getHeight(), rest.getHeight());
    const auto caption = rest.removeFromBottom (T);
    rest.removeFromBottom (juce::jmin (0.05f * T, rest.getHeight()));

    KnobLayout k;
    k.caption = caption;
    k.side = juce::jmin (rest.getHeight(), W);
    // The dial is centred horizontally but sits at the top of the remaining area rather than
    // centred in it vertically.
    k.cx = x + W / 2.0f;
    k.squareTop = rest.getY();
    k.cy = rest.getY() + k.side / 2.0f;
    k.radius = thin ? 0.45f * k.side : 0.5f * k.side;
    k.stroke = thin ? juce::jmax (0.1f * k.radius, 1.0f) : 0.1f * k.side;
    return k;
}

void fillArc (juce::Graphics& g, const KnobLayout& k, float from, float to, juce::Colour c)
{
    juce::Path arc;
    arc.addCentredArc (k.cx, k.cy, k.radius, k.radius, 0.0f, from, to, true);
    // The arc is stroked with rounded caps, so its ends reach half a stroke past the given angles.
    fillStroke (g, arc, k.stroke, c, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

void fillTrack (juce::Graphics& g, const KnobLayout& k, bool centred, juce::Colour c)
{
    if (centred)
    {
        fillArc (g, k, trackStart, centreGapLeft, c);
        fillArc (g, k, centreGapRight, trackEnd, c);
    }
    else
    {
        fillArc (g, k, trackStart, trackEnd, c);
    }
}

// A plain knob fills from start to the value's angle. A centred knob measures from twelve o'clock
// instead. With a span of 4 radians, pos 0.25 gives a = -1.0 and an arc from -centreDeadZone to
// -1.0. Pos 0.52 gives 0.08, inside the dead zone, so nothing is drawn, and pos 0.5 never draws.
void fillValueArc (juce::Graphics& g, const KnobLayout& k, bool centred, float pos, float start, float end, juce::Colour c)
{
    if (! centred)
    {
        fillArc (g, k, start, start + pos * (end - start), c);
        return;
    }
    const float a = (pos - 0.5f) * (end - start);
    if (pos < 0.5f && a < -centreDeadZone)
        fillArc (g, k, -centreDeadZone, a, c);
    else if (pos > 0.5f && a > centreDeadZone)
        fillArc (g, k, centreDeadZone, a, c);
}

juce::Rectangle<float> innerDisc (const KnobLayout& k)
{
    // The disc loses two strokes on each side and never goes below zero; side 60 with stroke 6
    // gives a diameter of 36.
    const float d = juce::jmax (k.side - 4.0f * k.stroke, 0.0f);
    return { k.cx - d / 2.0f, k.cy - d / 2.0f, d, d };
}

void drawCaption (VxCLAF_Base& laf, juce::Graphics& g, juce::Slider& s, const KnobLayout& k, float fontsize, juce::Colour c)
{
    laf.drawText (g, s.getName(), "Medium", k.caption, fontsize, c, juce::Justification::centred, 0.95f);
}

juce::Colour knobCaptionColour (const juce::Slider& s, bool showValue)
{
    const auto c = s.findColour (juce::Slider::textBoxTextColourId);
    // withAlpha(1) makes the caption opaque whatever alpha the colour carries; a hidden value
    // darkens it heavily instead.
    return (showValue ? c : c.darker (0.9f)).withAlpha (1.0f);
}

void drawKnobLabel (VxCLAF_Base& laf, juce::Graphics& g, juce::Label& label, float factor, float alpha, float minScale)
{
    laf.drawText (g, label.getText(), "Medium", label.getLocalBounds().toFloat(), factor,
                  label.findColour (juce::Label::textColourId).withAlpha (alpha), juce::Justification::centred, minScale);
}
} // namespace

void VxCLAF_FlatKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                        float start, float end, juce::Slider& s)
{
    const auto k = layoutKnob (x, y, width, height, 0.3f, false);
    // The "center" property set to 1 splits the track at twelve o'clock and draws the value arc
    // outward from there.
    const bool centred = VxProps::getInt (s, "center", 0) == 1;
    const bool hover = s.isMouseOverOrDragging() && s.isEnabled();
    const bool showValue = s.isEnabled() && s.getName() != "----";

    fillTrack (g, k, centred, juce::Colour (trackColour));

    const auto disc = innerDisc (k);
    g.setColour (juce::Colour (trackColour));
    g.fillEllipse (disc);
    // The hover colour goes over the track-coloured disc, with the hover level, clamped to 0..1,
    // as its alpha.
    g.setColour (juce::Colour (discHoverColour).withAlpha (juce::jlimit (0.0f, 1.0f, hoverLevel (s))));
    g.fillEllipse (disc);

    // A knob with no size shows nothing, not the stroke of a point.
    if (! disc.isEmpty())
    {
        g.setColour (juce::Colour (ringColour));
        g.drawEllipse (reducedBy (disc, 0.18f * disc.getWidth()), 1.0f);
    }

    const float angle = start + pos * (end - start);
    juce::Path pointer;
    // A one-pixel-wide bar from 0.65 to 0.35 of the radius above the origin, rotated to the
    // value's angle and moved to the dial centre; at angle 0 it points straight up.
    pointer.addRoundedRectangle (-0.5f, -0.65f * k.radius, 1.0f, 0.3f * k.radius, 2.0f);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (k.cx, k.cy));
    // Hovering draws the pointer in the lighter track colour.
    g.setColour (juce::Colour (hover ? trackColour : ringColour));
    g.fillPath (pointer);

    if (showValue)
        fillValueArc (g, k, centred, pos, start, end, juce::Colour (valueArcColour));

    drawCaption (*this, g, s, k, VxProps::getFloat (s, "fontsize", 0.65f), knobCaptionColour (s, showValue));
}

void VxCLAF_FlatKnob::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawKnobLabel (*this, g, label, 0.6f, label.isEnabled() ? 0.6f : 0.3f, 0.95f);
}

void VxCLAF_FlatKnob2::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                         float start, float end, juce::Slider& s)
{
    const auto k = layoutKnob (x, y, width, height, 0.23f, true);
    const bool showValue = s.isEnabled() && s.getName() != "----";

    // This look has no centre gap and no disc, and its value arc starts at the slider's own start
    // angle rather than trackStart.
    fillArc (g, k, trackStart, trackEnd, juce::Colour (trackColour));

    const auto caption = s.findColour (juce::Slider::textBoxTextColourId).withAlpha (showValue ? 1.0f : 0.4f);
    if (showValue)
    {
        const float angle = start + pos * (end - start);
        fillArc (g, k, start, angle, juce::Colour (knob2ArcColour));
        // The dot's diameter is twice the stroke and grows with the hover level, reaching four
        // strokes at level 1.
        const float d = (hoverLevel (s) + 1.0f) * 2.0f * k.stroke;
        // Subtracting a quarter turn converts the clockwise-from-twelve angle into the cos and sin
        // convention, where zero points right and positive y goes down.
        const float px = k.cx + k.radius * std::cos (angle - quarterTurn);
        const float py = k.cy + k.radius * std::sin (angle - quarterTurn);
        g.setColour (juce::Colour (knob2DotColour));
        g.fillEllipse (px - d / 2.0f, py - d / 2.0f, d, d);
    }
    drawCaption (*this, g, s, k, VxProps::getFloat (s, "fontsize", 0.63f), caption);
    // The value text is centred in the whole dial square at a small size, with alpha set to 0.7
    // outright rather than scaled.
    drawText (g, s.getTextFromValue (s.getValue()), "Regular", { k.cx - k.side / 2.0f, k.squareTop, k.side, k.side }, 0.34f,
              caption.withAlpha (0.7f), juce::Justification::centred, 0.95f);
}

void VxCLAF_FlatKnob3::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                         float start, float end, juce::Slider& s)
{
    const auto k = layoutKnob (x, y, width, height, 0.3f, false);
    const bool centred = VxProps::getInt (s, "center", 0) == 1;
    const bool showValue = s.isEnabled() && s.getName() != "--";
    const auto c = s.findColour (juce::Slider::trackColourId);

    // Every colour here comes from the slider's track colour. When the value is hidden, only the
    // faint track and the caption are painted.
    fillTrack (g, k, centred, c.withAlpha (0.2f));
    if (showValue)
    {
        const auto disc = innerDisc (k);
        g.setColour (c.withAlpha (0.2f));
        g.fillEllipse (disc);
        g.setColour (c.withAlpha (juce::jlimit (0.0f, 1.0f, hoverLevel (s))));
        g.fillEllipse (disc);
        fillValueArc (g, k, centred, pos, start, end, c.brighter (0.2f));
    }
    drawCaption (*this, g, s, k, VxProps::getFloat (s, "fontsize", 0.65f), knobCaptionColour (s, showValue));
}

void VxCLAF_FlatKnob3::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A disabled label is not drawn at all.
    if (label.isEnabled())
        drawKnobLabel (*this, g, label, 0.7f, 0.6f, 0.6f);
}

// The target icon path is built once per look-and-feel object and reused on every paint.
VxCLAF_ModKnob::VxCLAF_ModKnob() : targetIcon (icon (Ic::svgModTarget)) {}

VxCLAF_ModKnob::~VxCLAF_ModKnob() = default;

void VxCLAF_ModKnob::drawRotarySlider (juce::Graphics& g, int, int, int, int, float pos, float start, float end, juce::Slider& s)
{
    const bool enabled = s.isEnabled();
    const auto source = VxProps::getText (s, "modsrc", "-");
    const auto bounds = s.getLocalBounds().toFloat();
    // The square's side is the shorter edge of the bounds, so the knob stays round in any aspect
    // ratio; the circle is inset by half a pixel.
    const float S = juce::jmin (bounds.getWidth(), bounds.getHeight());
    const auto square = juce::Rectangle<float> (S, S).withCentre (bounds.getCentre());
    const auto circle = reducedBy (square, 0.5f);

    // An "indicator" value of 1 or more replaces the whole knob with a black disc under a lighter
    // inner disc, and skips the hover frame.
    if (VxProps::getInt (s, "indicator", 0) >= 1)
    {
        g.setColour (juce::Colours::black);
        g.fillEllipse (circle);
        g.setColour (s.findColour (juce::Slider::textBoxTextColourId).brighter (0.3f).withAlpha (0.8f));
        g.fillEllipse (reducedBy (square, 1.5f));
        return;
    }

    // A source name other than "-" shows depth, "-" shows the target icon, and a disabled knob
    // shows neither.
    if (source != "-" && enabled)
    {
        g.setColour (s.findColour (juce::Slider::textBoxBackgroundColourId).darker (0.1f));
        g.fillEllipse (circle);

        const auto ring = juce::Rectangle<float> (0.7546f * S, 0.7546f * S).withCentre (square.getCentre());
        // a is the value's angle offset from the middle of the range, so pos 0.5 gives 0.
        const float a = (end - start) * (pos - 0.5f);
        juce::Path pie;
        // With polindex 0 the pie runs from just beside twelve o'clock to a: leftward for values
        // below the middle, rightward above it, and empty at exactly 0.5.
        if (VxProps::getInt (s, "polindex", 0) == 0)
        {
            if (pos < 0.5f)
                pie.addPieSegment (ring, -0.1f, a, 0.85f);
            else if (pos > 0.5f)
                pie.addPieSegment (ring, 0.1f, a, 0.85f);
        }
        else
        {
            // Otherwise the pie spreads symmetrically, 0.8 of a each way about twelve o'clock. A
            // negative value flips it about the square's horizontal centre line, since
            // verticalFlip maps y to that height minus y.
            pie.addPieSegment (ring, -0.8f * a, 0.8f * a, 0.85f);
            if (s.getValue() < 0.0)
                pie.applyTransform (juce::AffineTransform::verticalFlip (square.getY() * 2.0f + square.getHeight()));
        }
        g.setColour (s.findColour (juce::Slider::trackColourId).brighter (0.05f).brighter (0.8f));
        g.fillPath (pie);

        // Single-character source names get a larger default size.
        const float fontsize = VxProps::getFloat (s, "fontsize", source.length() == 1 ? 0.81f : 0.65f);
        drawText (g, source, "Numb", reducedBy (square, 0.12f * S), fontsize, s.findColour (juce::Slider::textBoxTextColourId),
                  juce::Justification::centred, 0.95f);
    }
    else if (enabled)
    {
        g.setColour (s.findColour (juce::Slider::rotarySliderOutlineColourId));
        g.fillPath (fitted (targetIcon, reducedBy (circle, 0.05f * circle.getWidth())));
    }

    // The hover frame is stroked over whichever content was drawn above.
    if (enabled && s.isMouseOverOrDragging())
    {
        g.setColour (s.findColour (juce::Slider::textBoxOutlineColourId).darker (0.5f));
        g.strokePath (fitted (frames->getModFramePath(), circle), juce::PathStrokeType (1.0f));
    }
}
