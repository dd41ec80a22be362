/*
 * Paints the five flat button looks, drawing everything in drawButtonBackground so the text hook
 * stays empty. The first look lays a hover wash in the button colour, then draws one of two
 * things: an icon chosen from flatButtonIcons by the "svgname" property, or a rounded face with
 * the button text. The other four share drawVariant, which reads a Variant record for the face
 * style and for which texts become icons. It paints the face, stops on a disabled button, then
 * tries arrows, then the close, menu and power icons, and falls back to text.
 */
#include "VxCLAF_FlatButtons.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
using TB = juce::TextButton;

// Keyword table searched by findIcon; ">" reuses the left icon because the drawing code mirrors
// it.
const IconKey flatButtonIcons[] = {
    { "stepedit", Ic::svgChart }, { "dice", Ic::svgDice },   { "phi", Ic::svgPhi },     { "rev", Ic::svgBack },
    { "pwr", Ic::svgPwr },        { "<", Ic::svgLeft },      { ">", Ic::svgLeft },      { "erase", Ic::svgDel },
    { "add", Ic::svgAdd },        { "menu", Ic::svgMenu },   { "menu2", Ic::svgMenu2 }, { "menu3", Ic::svgMenu3 },
    { "menu4", Ic::svgMenu4 },    { "step", Ic::svgStep },   { "stp", Ic::svgBar },     { "E", Ic::svgEdit },
};

constexpr float flatCorner = 2.0f;
// With a 20-pixel-high box the content rectangle is inset by 0.2 pixels.
constexpr float contentInset = 0.01f; // of the box height

// How the four variants differ; everything else is common.
enum class Face { filled, veil, hoverOutline };

// Per-look switches. readsTextPos lets the "textpos" property move the text, and textPosInset is
// the side inset in pixels used when textpos is 1.
struct Variant
{
    Face face;
    float defaultCorner;
    bool arrows;         // "<" and ">" drawn as the thin chevron
    bool close;          // "close" drawn as the cross
    bool menuAndPower;   // "menu" and "pwr" drawn as icons
    bool textOutline;    // half-pixel outline around a text face
    bool readsTextPos;
    float textPosInset;
};

constexpr Variant flat2 { Face::filled, 4.0f, true, true, false, true, true, 3.0f };
constexpr Variant flat3 { Face::veil, 4.0f, false, true, true, false, true, 2.0f };
constexpr Variant flat4 { Face::hoverOutline, 4.0f, true, true, false, false, true, 3.0f };
// flat5 has a smaller corner and every switch off, so it only ever draws a filled face with
// centred text.
constexpr Variant flat5 { Face::filled, 1.0f, false, false, false, false, false, 0.0f };

constexpr float arrowScale = 0.6f;

void drawVariant (VxCLAF_Base& laf, juce::Graphics& g, juce::Button& b, const Variant& v)
{
    const auto B = box (b);
    const bool enabled = b.isEnabled();
    // A disabled button is never drawn as on, whatever its toggle state.
    const bool on = enabled && isOn (b);
    const float corner = VxProps::getFloat (b, "corner", v.defaultCorner);
    const auto F = roundedFace (B, corner, true, true, true, true);
    const auto onFace = col (b, TB::buttonOnColourId);
    const auto offFace = col (b, TB::buttonColourId);

    switch (v.face)
    {
        case Face::filled:
            g.setColour (on ? onFace : offFace);
            g.fillPath (F);
            break;
        // The veil ignores the on state and both face colours; only hovering shows.
        case Face::veil:
            g.setColour (juce::Colours::white.withAlpha (juce::jlimit (0.0f, 1.0f, 0.3f * hoverLevel (b))));
            g.fillPath (F);
            break;
        // The outline fades in with hover, and when the button is on the filled face is painted
        // over it.
        case Face::hoverOutline:
            g.setColour (juce::Colours::white.withAlpha (juce::jlimit (0.0f, 1.0f, 0.6f * hoverLevel (b))));
            g.strokePath (F, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            if (on)
            {
                g.setColour (onFace);
                g.fillPath (F);
            }
            break;
    }

    // Disabled buttons keep their face but show no icon or text.
    if (! enabled)
        return;

    const auto content = col (b, on ? TB::textColourOnId : TB::textColourOffId);
    const auto text = b.getButtonText();
    const float x = B.getX(), y = B.getY(), w = B.getWidth(), h = B.getHeight();

    if (v.arrows && (text == "<" || text == ">"))
    {
        auto p = fitted (icon (Ic::svgArrowLeft), B);
        // Maps x to w - x so the left chevron points right, then shrinks it about the box centre.
        if (text == ">")
            p.applyTransform (juce::AffineTransform (-1.0f, 0.0f, w, 0.0f, 1.0f, 0.0f));
        scaleAbout (p, arrowScale, B.getCentre());
        g.setColour (content);
        g.fillPath (p);
        return;
    }

    // Each entry places an icon in a strip: dx and dw shift and narrow it in pixels, while top and
    // height are fractions of the box height. For "menu" on a 30 by 20 box that is x + 1, y + 4,
    // 28 wide and 12 high.
    struct Partial { const char* text; Ic icon; float dx, top, dw, height; bool enabled; };
    const Partial partials[] = {
        { "close", Ic::svgClose, 0.0f, 0.2f, 0.0f, 0.6f, v.close },
        { "menu", Ic::svgMenu2, 1.0f, 0.2f, 2.0f, 0.6f, v.menuAndPower },
        { "pwr", Ic::svgPwr, 1.0f, 0.07f, 2.0f, 0.86f, v.menuAndPower },
    };
    for (auto& part : partials)
    {
        if (part.enabled && text == part.text)
        {
            const juce::Rectangle<float> r (x + part.dx, y + part.top * h, juce::jmax (0.0f, w - part.dw),
                                            juce::jmax (0.0f, part.height * h));
            g.setColour (content);
            g.fillPath (fitted (icon (part.icon), r));
            return;
        }
    }

    // Reached only for text, after every icon case has returned, so icons never get this
    // half-pixel outline.
    if (v.textOutline)
        fillStroke (g, F, 0.5f, onFace);

    auto area = B;
    auto just = juce::Justification::centred;
    if (v.readsTextPos)
    {
        // Any non-zero textpos left-aligns the text. Only 1 also insets both sides, by 3 pixels
        // for flat2 and flat4 and by 2 for flat3.
        const int pos = VxProps::getInt (b, "textpos", 0);
        if (pos != 0)
            just = juce::Justification::centredLeft;
        if (pos == 1)
            area = { x + v.textPosInset, y, juce::jmax (0.0f, w - 2.0f * v.textPosInset), h };
    }
    laf.drawText (g, text, VxProps::getText (b, "fontface", "Regular"), area, VxProps::getFloat (b, "fontsize", 0.9f), content, just, 0.95f);
}
} // namespace

void VxCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    const auto B = box (b);
    const float hover = hoverLevel (b);
    const bool on = isOn (b);

    // The wash uses the button colour with alpha equal to the hover level, clamped to 0..1, and
    // lies under both the icon and the text.
    fillRounded (g, B, flatCorner, col (b, TB::buttonColourId).withAlpha (juce::jlimit (0.0f, 1.0f, hover)));

    const auto keyword = VxProps::getText (b, "svgname", {});
    const auto C = reducedBy (B, contentInset * B.getHeight());

    if (keyword.isNotEmpty())
    {
        const auto* row = findIcon (flatButtonIcons, keyword);
        // An unknown keyword leaves just the wash.
        if (row == nullptr)
            return;
        auto colour = col (b, on && b.isEnabled() ? TB::textColourOnId : TB::textColourOffId);
        // Hovering brightens the icon colour strongly.
        colour = colour.brighter (highlighted ? 0.75f : 0.0f);
        auto p = icon (row->icon);
        if (keyword == ">")
            mirrorX (p);
        VxIcons::fitInto (p, C);
        // After fitting into the content box, the optional "scale" property resizes the icon about
        // its centre.
        scaleAbout (p, VxProps::getFloat (b, "scale", 1.0f), C.getCentre());
        g.setColour (colour);
        g.fillPath (p);
        return;
    }

    // For text, a second face in the on or off colour is painted over the wash.
    fillRounded (g, B, flatCorner, col (b, on ? TB::buttonOnColourId : TB::buttonColourId));
    drawText (g, b.getButtonText(), VxProps::getText (b, "fontface", "Medium"), C, VxProps::getFloat (b, "fontsize", 0.9f),
              col (b, on && b.isEnabled() ? TB::textColourOnId : TB::textColourOffId), juce::Justification::centred, 0.95f);
}

void VxCLAF_FlatButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    drawVariant (*this, g, b, flat2);
}

void VxCLAF_FlatButton3::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    drawVariant (*this, g, b, flat3);
}

void VxCLAF_FlatButton4::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    drawVariant (*this, g, b, flat4);
}

void VxCLAF_FlatButton5::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    drawVariant (*this, g, b, flat5);
}
