/*
 * Implements the drawing helpers the widget look-and-feels call while painting: rectangle
 * shrinking that clamps sizes at zero, button face colours, face paths with corners squared at
 * connected edges, icon lookup and fitting, and stroke and text fills. Icons come from one icon
 * set held for the whole process, and each lookup returns a path the caller may transform or fit.
 * drawSelectorContent combines these for selector buttons, choosing a fitted icon or fitted bold
 * text from the button's "svg" property.
 */
#include "VxLafDraw.h"

#include "VxLafIconAccess.h"

namespace vxlaf
{
juce::Path icon (Ic id)
{
    // Held for the life of the process, so painting only ever copies a loaded path.
    static const juce::SharedResourcePointer<VxIconSet> icons;
    return icons->get (id);
}

juce::Rectangle<float> reducedBy (juce::Rectangle<float> r, float d)
{
    // The origin always moves by d, but width and height stop at zero: a 0.6-wide box reduced by
    // 0.5 gives width 0 at x + 0.5 rather than a negative width.
    return { r.getX() + d, r.getY() + d, juce::jmax (0.0f, r.getWidth() - 2.0f * d),
             juce::jmax (0.0f, r.getHeight() - 2.0f * d) };
}

juce::Rectangle<int> reducedBy (juce::Rectangle<int> r, int d)
{
    // Same clamping in whole pixels: a 3-pixel-high box reduced by 2 keeps y + 2 and height 0.
    return { r.getX() + d, r.getY() + d, juce::jmax (0, r.getWidth() - 2 * d), juce::jmax (0, r.getHeight() - 2 * d) };
}

juce::Rectangle<float> box (const juce::Component& c)
{
    // For a 100 by 20 component this gives (0.5, 0.5, 99, 19).
    return reducedBy (c.getLocalBounds().toFloat(), 0.5f);
}

juce::Colour faceColour (const juce::Component& b, bool lit, bool highlighted, float onLift, float offLift)
{
    // The lift only applies while highlighted; an unhighlighted face passes 0 to brighter, so it
    // keeps its plain colour id.
    return lit ? col (b, juce::TextButton::buttonOnColourId).brighter (highlighted ? onLift : 0.0f)
               : col (b, juce::TextButton::buttonColourId).brighter (highlighted ? offLift : 0.0f);
}

juce::Path brackets (const float (&corners)[4][6])
{
    juce::Path p;
    for (auto& c : corners)
    {
        // Each corner becomes its own open subpath of two segments, never closed, so a stroke
        // shows four separate brackets instead of a frame.
        p.startNewSubPath (c[0], c[1]);
        p.lineTo (c[2], c[3]);
        p.lineTo (c[4], c[5]);
    }
    return p;
}

juce::Path roundedFace (juce::Rectangle<float> r, float corner, bool tl, bool tr, bool bl, bool br)
{
    juce::Path p;
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner, tl, tr, bl, br);
    return p;
}

juce::Path squaredFace (juce::Rectangle<float> r, float corner, int flags)
{
    const bool left = (flags & juce::Button::ConnectedOnLeft) != 0;
    const bool right = (flags & juce::Button::ConnectedOnRight) != 0;
    const bool top = (flags & juce::Button::ConnectedOnTop) != 0;
    const bool bottom = (flags & juce::Button::ConnectedOnBottom) != 0;
    // A corner stays rounded only when neither of its two edges is connected; ConnectedOnLeft
    // alone squares the top-left and bottom-left corners and leaves the right pair rounded.
    return roundedFace (r, corner, ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
}

juce::Path fitted (juce::Path p, juce::Rectangle<float> r)
{
    // An icon left in its own units would spill far outside a box with no area.
    if (r.isEmpty())
        return {};
    VxIcons::fitInto (p, r);
    return p;
}

void scaleAbout (juce::Path& p, float s, juce::Point<float> pivot)
{
    p.applyTransform (juce::AffineTransform::scale (s, s, pivot.x, pivot.y));
}

void mirrorX (juce::Path& p)
{
    p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));
}

void fillRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour c)
{
    g.setColour (c);
    g.fillRoundedRectangle (r, corner);
}

void fillStroke (juce::Graphics& g, const juce::Path& p, float width, juce::Colour c,
                 juce::PathStrokeType::JointStyle j, juce::PathStrokeType::EndCapStyle e)
{
    juce::Path out;
    // The stroke is turned into an outline with no transform and a tolerance of 1, then filled, so
    // joint and cap styles take effect through the fill.
    juce::PathStrokeType (width, j, e).createStrokedPath (out, p, {}, 1.0f);
    g.setColour (c);
    g.fillPath (out);
}

void drawFittedBold (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> r, float heightFactor)
{
    // Font height follows the box: the 0.65 default in a 20-pixel box gives 13.
    g.setFont (juce::Font ("Medium", heightFactor * (float) r.getHeight(), juce::Font::bold));
    g.drawFittedText (text, r, juce::Justification::centred, 1, 0.3f);
}

juce::Rectangle<int> insetByHeight (juce::Rectangle<int> r, float fraction)
{
    // The inset is truncated toward zero: height 20 with fraction 0.08 gives 1.6, so one pixel
    // comes off each side.
    return reducedBy (r, (int) (fraction * (float) r.getHeight()));
}

void drawSelectorContent (juce::Graphics& g, juce::Button& b)
{
    // Button texts are matched exactly against these keywords.
    static const IconKey selectorIcons[] = { { "Sync", Ic::svgMetronome }, { "Ppng", Ic::svgPingPong }, { "Rev", Ic::svgRev } };

    // A disabled selector draws no content at all.
    if (! b.isEnabled())
        return;
    const auto T = insetByHeight (b.getLocalBounds(), 0.08f);
    // isOn also counts a pressed button, so the on text colour shows while the mouse is down,
    // before the toggle state changes.
    g.setColour (col (b, isOn (b) ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));

    if (VxProps::getInt (b, "svg", 0) == 1)
    {
        // The icon sits in a further 10% inset of T; text with no matching row draws nothing, and
        // the early return keeps it from being drawn as text.
        if (const auto* row = findIcon (selectorIcons, b.getButtonText()))
            g.fillPath (fitted (icon (row->icon), insetByHeight (T, 0.1f).toFloat()));
        return;
    }
    // Without a "fontsize" property the text height is 0.65 of the inset box.
    drawFittedBold (g, b.getButtonText(), T, VxProps::getFloat (b, "fontsize", 0.65f));
}
} // namespace vxlaf
