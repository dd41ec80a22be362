/*
 * Paints three slider faces that show a value in a box instead of a knob: a choice box framed by
 * corner brackets, a number box with value and modulation bars, and a modulation-depth box with a
 * trace along its outline. Each drawRotarySlider ignores the geometry and angles passed in and
 * works from the slider's own size, value, colour ids and named component properties, read at
 * every paint. A disabled slider keeps its frame or rules but gets no text or bars. ModKnob2's
 * drawRotarySlider fills the path that its static addOutlineTrace builds.
 */
#include "VxCLAF_ValueBoxes.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
constexpr juce::uint32 digitColour = 0xffc0c0c0;
constexpr juce::uint32 hoverRuleColour = 0xff909090;
constexpr juce::uint32 modBoxHoverColour = 0xff353535;
constexpr float numboxTallHeight = 13.5f;

// Tokens shown as icons instead of text; "<" and ">" share one arrow, the second mirrored at paint
// time.
const IconKey sizeBoxIcons[] = {
    { "<", Ic::svgLeft },    { ">", Ic::svgLeft },        { "?", Ic::svgDice },
    { "x", Ic::svgCross },   { "?1", Ic::svgQuestion },   { "?2", Ic::svgQuestion },
    { "><1", Ic::svgForeBackArrow }, { "><2", Ic::svgForeBackArrow2 },
};

// Each segment is a one-unit-thick outline, so callers collect several in one path and fill it
// once.
void addSegment (juce::Path& p, float x1, float y1, float x2, float y2)
{
    p.addLineSegment ({ x1, y1, x2, y2 }, 1.0f);
}
} // namespace

VxCLAF_SizeBox::VxCLAF_SizeBox()
{
    // Three points per corner bracket in a 100 by 60 design space, stretched to each slider's size
    // at paint with proportions not kept.
    static const float corners[4][6] = { { 15, 0, 0, 0, 0, 15 }, { 15, 60, 0, 60, 0, 45 }, { 85, 0, 100, 0, 100, 15 }, { 85, 60, 100, 60, 100, 45 } };
    brackets = vxlaf::brackets (corners);
}

void VxCLAF_SizeBox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& s)
{
    const float w = (float) s.getWidth(), h = (float) s.getHeight();
    const auto outline = s.findColour (juce::Slider::textBoxOutlineColourId);

    auto frame = brackets;
    // Scales a copy so the cached brackets never change; the half-pixel inset keeps one-pixel
    // strokes on pixel centres.
    frame.scaleToFit (0.5f, 0.5f, w - 1.0f, h - 0.7f, false);
    fillStroke (g, frame, 1.0f, outline);

    g.setColour (outline.brighter (0.1f).withAlpha (juce::jlimit (0.0f, 1.0f, hoverLevel (s))));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);

    if (! s.isEnabled())
        return;

    const auto text = s.getTextFromValue (s.getValue());
    const auto textColour = s.findColour (juce::Slider::textBoxTextColourId);
    const auto* row = findIcon (sizeBoxIcons, text);
    if (row == nullptr)
    {
        drawText (g, text, "Medium", { 1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.2f, 0.0f) },
                  VxProps::getFloat (s, "fontsize", 0.75f), textColour, juce::Justification::centred, 0.95f);
        return;
    }

    // Numbered tokens give 30% of the icon's width to a digit: with w = 40 and h = 20 the icon
    // gets 23.8 wide, and "1" or "2" from substring(1) goes in the box at x 18, y 10, 19 wide and
    // 10 high.
    const bool numbered = text == "?1" || text == "?2";
    const float iw = juce::jmax (w - 6.0f, 0.0f) * (numbered ? 0.7f : 1.0f);
    auto p = icon (row->icon);
    if (text == ">")
        mirrorX (p);
    g.setColour (textColour);
    g.fillPath (fitted (p, { 3.0f, 3.0f, iw, juce::jmax (h - 6.2f, 0.0f) }));

    if (numbered)
    {
        const float a = juce::jmin (0.55f * w, w), b = juce::jmin (0.5f * h, h);
        drawText (g, text.substring (1), "Medium", { w - a, b, a - juce::jmin (3.0f, a), h - b }, 1.05f, juce::Colour (digitColour),
                  juce::Justification::centredBottom, 0.95f);
    }
}

void VxCLAF_Numbox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& s)
{
    const float w = (float) s.getWidth(), h = (float) s.getHeight();
    // Any positive number sets a flag; "barflag" defaults to on and "biflag" to off.
    const bool bipolar = VxProps::getFloat (s, "biflag", 0.0f) > 0.0f;
    const bool bar = VxProps::getFloat (s, "barflag", 1.0f) > 0.0f;
    const auto outline = s.findColour (juce::Slider::textBoxOutlineColourId);

    g.setColour (outline);
    if (bipolar)
        g.fillRect (juce::Rectangle<float> (0.5f * w - 0.5f, 0.0f, 1.0f, h));
    juce::Path rules;
    addSegment (rules, 0.5f, 0.5f, w - 0.5f, 0.5f);
    addSegment (rules, 0.5f, h - 0.5f, w - 0.5f, h - 0.5f);
    g.fillPath (rules);

    if (! s.isEnabled())
        return;

    drawText (g, s.getTextFromValue (s.getValue()), "Medium", { 1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) },
              VxProps::getFloat (s, "fontsize", 0.75f), s.findColour (juce::Slider::textBoxTextColourId), juce::Justification::centred, 0.95f);

    const auto range = s.getRange();
    const float v = juce::jlimit (0.0f, 1.0f, (float) ((s.getValue() - range.getStart()) / range.getLength()));
    const float W1 = juce::jmax (w - 1.0f, 0.0f);
    float top = 1.5f, barHeight = juce::jmax ((h - 1.0f) - 2.0f, 0.0f);
    // Tall boxes inset the bar by 8% of the height, at most 8 pixels: h = 26 gives top 2.5 and bar
    // height 21, while h = 10 keeps top 1.5 and height 7.
    if (h >= numboxTallHeight)
    {
        const float i = juce::jmin (0.08f * (h - 1.0f), 8.0f);
        top = i + 0.5f;
        barHeight = juce::jmax ((h - 1.0f) - 2.0f * i, 0.0f);
    }
    g.setColour (s.findColour (juce::Slider::thumbColourId));
    // Bipolar bars grow from the centre line: with w = 41 and v = 0.75 the bar starts at 20.5 and
    // is 10 wide, v = 0.25 fills 10.5 to 20.5, and exactly 0.5 draws none.
    if (! bipolar)
    {
        if (bar)
            g.fillRect (juce::Rectangle<float> (0.5f, top, W1 * v, barHeight));
    }
    else if (v > 0.5f)
    {
        g.fillRect (juce::Rectangle<float> (0.5f * w, top, (v - 0.5f) * W1, barHeight));
    }
    else if (v < 0.5f)
    {
        const float L = (0.5f - v) * W1;
        g.fillRect (juce::Rectangle<float> (0.5f * w - L, top, L, barHeight));
    }

    const float P = (w - 1.0f) * v;
    for (int slot = 1; slot <= 2; ++slot)
    {
        // Mod1 marks the top rule and Mod2 the bottom one; a depth of zero, or text that is no
        // number, skips the slot.
        const float d = (float) VxProps::getText (s, "Mod" + juce::String (slot), "0").getDoubleValue();
        if (d == 0.0f)
            continue;
        const auto c = VxProps::getColour (s, "mod" + juce::String (slot) + "trkcolor", "0xff202020").brighter (0.2f);
        const float y = slot == 1 ? 0.5f : h - 1.5f;
        // Any polarity but 1 draws one mark from P in the depth's direction, clipped at the left
        // edge: with w = 41, P = 20 and d = -0.75 the mark would be 30 long but starts at 0.5 and
        // is 20 wide.
        if (VxProps::getInt (s, "polindex" + juce::String (slot), 0) != 1)
        {
            g.setColour (c);
            if (d > 0.0f)
            {
                g.fillRect (juce::Rectangle<float> (P + 0.5f, y, d * (w - 1.0f), 1.0f));
            }
            else
            {
                const float L = std::abs (d) * (w - 1.0f);
                g.fillRect (juce::Rectangle<float> (juce::jmax (P + 0.5f - L, 0.5f), y, juce::jmin (L, P), 1.0f));
            }
        }
        else
        {
            // Polarity 1 spreads half the depth to each side of P, the side matching the depth's
            // sign brighter.
            const float L = std::abs (d / 2.0f) * (w - 1.0f);
            g.setColour (d > 0.0f ? c.brighter (0.2f) : c.darker (0.35f));
            g.fillRect (juce::Rectangle<float> (P + 1.0f, y, L, 1.0f));
            g.setColour (d < 0.0f ? c.brighter (0.2f) : c.darker (0.35f));
            g.fillRect (juce::Rectangle<float> (juce::jmax (P - L, 0.5f), y, juce::jmin (L, P), 1.0f));
        }
    }

    // Side rules appear only while hovered or dragged, leaving 2.5 pixels clear at top and bottom.
    if (s.isMouseOverOrDragging())
    {
        juce::Path sides;
        const float bottom = juce::jmax (h - 5.0f, 0.0f) + 2.5f;
        addSegment (sides, 0.5f, 2.5f, 0.5f, bottom);
        addSegment (sides, 0.5f + W1, 2.5f, 0.5f + W1, bottom);
        g.setColour (juce::Colour (hoverRuleColour).withAlpha (juce::jlimit (0.0f, 1.0f, hoverLevel (s))));
        g.fillPath (sides);
    }
}

// Walks half the outline from the start edge's centre: half the width to the corner, the height
// along the side, then half the width back to the opposite edge's centre, so |amount| = 1 covers w
// + h. Positive amounts go right, negative left. With a 40 by 20 box and amount 0.5, L = 30: 20
// along the top to the corner, then 10 along the right side.
void VxCLAF_ModKnob2::addOutlineTrace (juce::Path& p, juce::Rectangle<float> r, float a, bool fromTop)
{
    const float half = r.getWidth() / 2.0f;
    const float sigma = a > 0.0f ? 1.0f : -1.0f;
    const float cx = r.getX() + half;
    const float xe = cx + sigma * half;
    const float startEdge = fromTop ? r.getY() : r.getBottom();
    const float oppositeEdge = fromTop ? r.getBottom() : r.getY();
    const float towards = fromTop ? 1.0f : -1.0f;

    const float L = (r.getWidth() + r.getHeight()) * std::abs (a);
    const float run1 = juce::jmin (half, L);
    addSegment (p, cx, startEdge, cx + sigma * run1, startEdge);
    float t = L - run1;
    if (t > 0.0f)
    {
        const float run2 = juce::jmin (r.getHeight(), t);
        addSegment (p, xe, startEdge, xe, startEdge + towards * run2);
        t -= run2;
    }
    if (t > 0.0f)
        addSegment (p, xe, oppositeEdge, xe - sigma * juce::jmin (half, t), oppositeEdge);
}

void VxCLAF_ModKnob2::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& s)
{
    const auto bounds = s.getLocalBounds().toFloat();
    const auto B = reducedBy (bounds, 0.5f);

    // An indicator of 1 or more shows only a tinted block, even on a disabled slider.
    if (VxProps::getInt (s, "indicator", 0) >= 1)
    {
        g.setColour (juce::Colours::black);
        g.fillRect (B);
        g.setColour (s.findColour (juce::Slider::textBoxTextColourId).brighter (0.3f).withAlpha (0.8f));
        g.fillRect (B);
        return;
    }
    if (! s.isEnabled())
        return;

    g.setColour (juce::Colour (modBoxHoverColour).withAlpha (juce::jlimit (0.0f, 1.0f, hoverLevel (s))));
    g.fillRect (B);
    juce::Path outline;
    outline.addRectangle (B);
    g.setColour (s.findColour (juce::Slider::textBoxOutlineColourId).withAlpha (0.8f));
    g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const float h = bounds.getHeight();
    drawText (g, VxProps::getText (s, "modsrc", "-"), "Medium", reducedBy (bounds, 0.1f * h), VxProps::getFloat (s, "fontsize", 0.88f),
              s.findColour (juce::Slider::textBoxTextColourId), juce::Justification::centred, 0.95f);

    const float d = (float) s.getValue();
    if (d == 0.0f)
        return;
    juce::Path trace;
    // Polarity 0 traces the whole depth from the top; otherwise half goes each way round from one
    // edge, the top for positive depths and the bottom for negative.
    if (VxProps::getInt (s, "polindex", 0) == 0)
    {
        addOutlineTrace (trace, bounds, d, true);
    }
    else
    {
        addOutlineTrace (trace, bounds, d / 2.0f, d > 0.0f);
        addOutlineTrace (trace, bounds, -d / 2.0f, d > 0.0f);
    }
    trace.closeSubPath();
    g.setColour (s.findColour (juce::Slider::trackColourId).brighter (0.05f).brighter (0.8f));
    g.fillPath (trace);
}
