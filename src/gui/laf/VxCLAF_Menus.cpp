/*
 * Paints the family of combo-box looks. Each class overrides the box background, the font, where
 * the framework's text label sits, and sometimes how that label is painted. The helpers in the
 * anonymous namespace hold the shared pieces: font sizing from the "fontsize" property, label
 * placement, the arrow box and the outlined box, and drawing of token icons. Several menus replace
 * the label text with an icon found by looking the text up in a token table. The step menu's
 * static helpers are also used by the play-effect shape menu.
 */
#include "VxCLAF_Menus.h"

#include "VxLafDraw.h"
#include "VxLafIconAccess.h"

using namespace vxlaf;

namespace
{
using CB = juce::ComboBox;

constexpr juce::uint32 iconColour = 0xffc0c0c0;
constexpr float stepMenuPointHeight = 11.0f;
constexpr float disabledArrowAlpha = 0.4f;

// findIcon matches the label text against the first column; ">" reuses the left-arrow icon and is
// mirrored when drawn, and "?1" and "?2" share one icon with a digit drawn beside it.
const IconKey smallMenuIcons[] = {
    { "<", Ic::svgLeft },   { ">", Ic::svgLeft },   { "?", Ic::svgDice },           { "x", Ic::svgCross },
    { "?1", Ic::svgQuestion }, { "?2", Ic::svgQuestion }, { "><1", Ic::svgForeBackArrow }, { "><2", Ic::svgForeBackArrow2 },
    { "Flat", Ic::svgFlat }, { "Up", Ic::svgUp },   { "Down", Ic::svgDown2 },
};
const IconKey flatMenu2Icons[] = {
    { "<", Ic::svgLeft }, { ">", Ic::svgLeft }, { "?1", Ic::svgQuestion }, { "?2", Ic::svgQuestion },
    { "><1", Ic::svgForeBackArrow }, { "><2", Ic::svgForeBackArrow2 },
};
const IconKey stepMenuIcons[] = { { "Flat", Ic::svgFlat }, { "Up", Ic::svgUp }, { "Down", Ic::svgDown2 } };

float arrowSize (const CB& box) { return VxProps::getFloat (box, "arrowsize", 0.1f); }

// The nominal size of 10 is replaced by a point height taken as a proportion of the box height: a
// 20-pixel box with 0.58 gives 11.6, which proportionOfHeight rounds to 12.
juce::Font boxFont (const CB& box, const juce::String& face, float defaultSize)
{
    return juce::Font (face, 10.0f, juce::Font::bold)
        .withPointHeight ((float) box.proportionOfHeight (VxProps::getFloat (box, "fontsize", defaultSize)));
}

void placeLabel (juce::LookAndFeel& laf, CB& box, juce::Label& label, juce::Rectangle<int> bounds, juce::Justification j)
{
    label.setBounds (bounds);
    label.setFont (laf.getComboBoxFont (box));
    label.setJustificationType (j);
    // A minimum horizontal scale of 0.1 lets long items squeeze rather than be cut off in narrow
    // boxes.
    label.setMinimumHorizontalScale (0.1f);
}

int labelWidthLeft (const CB& box, int width)
{
    // Width left of the arrow: width 100 with arrow size 0.1 removes 7 pixels, leaving 93; the
    // jmin keeps the result from going negative.
    return width - juce::jmin (box.proportionOfWidth (0.7f * arrowSize (box)), width);
}

juce::Colour arrowColour (const CB& box)
{
    const auto c = box.findColour (CB::arrowColourId);
    return box.isEnabled() ? c : c.withMultipliedAlpha (disabledArrowAlpha);
}

void drawRoundedArrowBox (juce::Graphics& g, int width, int height, CB& box, float top, float heightCut, float minus)
{
    fillRounded (g, { 0.0f, 0.0f, (float) width, (float) height }, 1.0f, box.findColour (CB::backgroundColourId));
    // The arrow sits in the right-hand arrowsize share of the width. top and heightCut are
    // fractions of the height and minus trims the arrow's width, so the step menu's (0.4, 0.8, 2)
    // gives an arrow 0.2 of the height tall starting at 40%, and the effect menu's (0.33, 0.66, 4)
    // one 0.34 tall starting at 33%.
    const float aw = juce::jmin (arrowSize (box) * (float) width, (float) width);
    const juce::Rectangle<float> r ((float) width - aw, top * (float) height, juce::jmax (aw - juce::jmin (minus, aw), 0.0f),
                                    juce::jmax ((float) height - heightCut * (float) height, 0.0f));
    auto p = icon (Ic::svgArrow);
    // The stored arrow is flipped vertically before fitting, so it points the other way from its
    // stored shape.
    p.applyTransform (juce::AffineTransform::verticalFlip (0.0f));
    g.setColour (arrowColour (box));
    g.fillPath (fitted (p, r));
}

void drawOutlinedBox (juce::Graphics& g, int width, int height, CB& box)
{
    g.setColour (box.findColour (CB::outlineColourId));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);
    juce::Path corner;
    // A 5-pixel triangle filled in the arrow colour marks the bottom-right corner.
    corner.addTriangle ((float) width, (float) height, (float) width - 5.0f, (float) height, (float) width, (float) height - 5.0f);
    g.setColour (box.findColour (CB::arrowColourId));
    g.fillPath (corner);
}

// Token icons of the small menus, with "?1" and "?2" drawn as a question mark and a digit.
void drawTokenIcon (VxCLAF_Base& laf, juce::Graphics& g, juce::Label& label, const IconKey* row, juce::Rectangle<float> iconBox,
                    juce::Rectangle<float> R)
{
    const auto text = label.getText();
    const bool numbered = text == "?1" || text == "?2";
    // For "?1" and "?2" the icon keeps the left 70% of its box, so the digit can sit in the
    // bottom-right quarter of R.
    if (numbered)
        iconBox.setWidth (0.7f * iconBox.getWidth());
    auto p = icon (row->icon);
    // Mirrored so the shared left-arrow icon points right.
    if (text == ">")
        mirrorX (p);
    g.setColour (juce::Colour (iconColour));
    g.fillPath (fitted (p, iconBox));
    if (numbered)
        laf.drawText (g, text.substring (1), "Medium", { R.getX() + R.getWidth() / 2.0f, R.getY() + R.getHeight() / 2.0f,
                                                          R.getWidth() / 2.0f, R.getHeight() / 2.0f },
                      1.05f, juce::Colour (iconColour), juce::Justification::centredBottom, 0.95f);
}

// The box, font and label place that both outlined menus use.
juce::Font outlinedFont (CB& box) { return boxFont (box, VxProps::getText (box, "fontface", "Medium"), 0.6f); }

void placeOutlinedLabel (juce::LookAndFeel& laf, CB& box, juce::Label& label)
{
    placeLabel (laf, box, label, { 0, 0, box.getWidth() - 2, box.getHeight() }, juce::Justification::centred);
}

juce::Rectangle<float> labelBox (const juce::Label& label)
{
    return box (label);
}
} // namespace

// Small menu.
void VxCLAF_SmallMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, CB& box)
{
    // The half-pixel inset keeps the 1-pixel outline crisp; jmax avoids negative sizes for boxes
    // under one pixel.
    const juce::Rectangle<float> R (0.5f, 0.5f, juce::jmax ((float) width - 1.0f, 0.0f), juce::jmax ((float) height - 1.0f, 0.0f));
    g.setColour (box.findColour (CB::backgroundColourId));
    g.fillRect (R);
    g.setColour (box.findColour (CB::outlineColourId));
    g.drawRect (R, 1.0f);
}

juce::Font VxCLAF_SmallMenu::getComboBoxFont (CB& box) { return boxFont (box, "SemiBold", 0.58f); }

juce::Label* VxCLAF_SmallMenu::createComboBoxTextBox (CB& box) { return VxCLAF_Base::createComboBoxTextBox (box); }

void VxCLAF_SmallMenu::positionComboBoxText (CB& box, juce::Label& label)
{
    placeLabel (*this, box, label, box.getLocalBounds(), juce::Justification::centred);
}

void VxCLAF_SmallMenu::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A disabled small menu shows only its box, with no icon.
    if (! label.isEnabled())
        return;
    const auto R = labelBox (label);
    const auto* row = findIcon (smallMenuIcons, label.getText());
    // Text that is not in the token table draws nothing, so only tokens ever appear in this menu.
    if (row != nullptr)
        drawTokenIcon (*this, g, label, row, reducedBy (R, 0.2f * R.getHeight()), R);
}

// Flat menu.
void VxCLAF_FlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, CB& box)
{
    fillRounded (g, { 0.0f, 0.0f, (float) width, (float) height }, 1.0f, box.findColour (CB::backgroundColourId));
    // Width 100 with arrow size 0.1 gives aw 10, ax 90 and a triangle 8 wide; its point runs down
    // from 39% to 61% of the height.
    const float aw = juce::jmin (arrowSize (box) * (float) width, (float) width);
    const float ax = (float) width - aw;
    const float tw = juce::jmax (aw - juce::jmin (2.0f, aw), 0.0f);
    const float top = 0.39f * (float) height;
    juce::Path arrow;
    arrow.addTriangle (ax, top, ax + tw, top, ax + tw / 2.0f, top + juce::jmax ((float) height - 0.78f * (float) height, 0.0f));
    g.setColour (arrowColour (box));
    g.fillPath (arrow);
}

juce::Font VxCLAF_FlatMenu::getComboBoxFont (CB& box) { return boxFont (box, VxProps::getText (box, "fontface", "SemiBold"), 0.6f); }

void VxCLAF_FlatMenu::positionComboBoxText (CB& box, juce::Label& label)
{
    // The label starts one pixel in and stops short of the arrow area.
    placeLabel (*this, box, label, { 1, 0, labelWidthLeft (box, box.getWidth()), box.getHeight() }, juce::Justification::centred);
}

// Flat menu 3 and the variant 2 that shares its box.
void VxCLAF_FlatMenu3::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, CB& box)
{
    drawOutlinedBox (g, width, height, box);
}

juce::Font VxCLAF_FlatMenu3::getComboBoxFont (CB& box) { return outlinedFont (box); }

void VxCLAF_FlatMenu3::positionComboBoxText (CB& box, juce::Label& label)
{
    placeOutlinedLabel (*this, box, label);
}

void VxCLAF_FlatMenu3::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Text appears only when enabled, at bottom-centre in the fixed icon colour rather than the
    // label's own colour.
    if (label.isEnabled())
        drawText (g, label.getText(), "Medium", labelBox (label), 0.8f, juce::Colour (iconColour), juce::Justification::centredBottom, 0.95f);
}

void VxCLAF_FlatMenu2::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, CB& box)
{
    drawOutlinedBox (g, width, height, box);
}

juce::Font VxCLAF_FlatMenu2::getComboBoxFont (CB& box) { return outlinedFont (box); }

void VxCLAF_FlatMenu2::positionComboBoxText (CB& box, juce::Label& label)
{
    placeOutlinedLabel (*this, box, label);
}

void VxCLAF_FlatMenu2::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (! label.isEnabled())
        return;
    const auto R = labelBox (label);
    const auto* row = findIcon (flatMenu2Icons, label.getText());
    if (row != nullptr)
        drawTokenIcon (*this, g, label, row, { 2.5f, 2.5f, juce::jmax (R.getWidth() - 4.0f, 0.0f), juce::jmax (R.getHeight() - 4.0f, 0.0f) }, R);
}

// Step menu.
void VxCLAF_StepMenu::drawStepBox (juce::Graphics& g, int width, int height, CB& box)
{
    drawRoundedArrowBox (g, width, height, box, 0.4f, 0.8f, 2.0f);
}

juce::Font VxCLAF_StepMenu::stepFont (CB& box)
{
    // A fixed point height of 11 whatever the box size, unlike boxFont, which scales with the
    // height.
    return juce::Font (VxProps::getText (box, "fontface", "Regular"), 10.0f, juce::Font::plain).withPointHeight (stepMenuPointHeight);
}

void VxCLAF_StepMenu::placeStepLabel (juce::LookAndFeel& laf, CB& box, juce::Label& label)
{
    // Two pixels are left above and below; the jmax calls keep boxes under four pixels high from
    // giving negative sizes.
    placeLabel (laf, box, label, { 0, 2, juce::jmax (labelWidthLeft (box, box.getWidth()), 0), juce::jmax (box.getHeight() - 4, 0) },
                juce::Justification::centred);
}

void VxCLAF_StepMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, CB& box)
{
    drawStepBox (g, width, height, box);
}

juce::Font VxCLAF_StepMenu::getComboBoxFont (CB& box) { return stepFont (box); }

void VxCLAF_StepMenu::positionComboBoxText (CB& box, juce::Label& label) { placeStepLabel (*this, box, label); }

void VxCLAF_StepMenu::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto* row = findIcon (stepMenuIcons, label.getText());
    // Text that is not a direction token is painted by the base label painter instead.
    if (row == nullptr)
    {
        VxCLAF_Base::drawLabel (g, label);
        return;
    }
    // A disabled label keeps its icon, dimmed to disabledLabelAlpha, instead of being hidden.
    g.setColour (label.findColour (juce::Label::textColourId).withAlpha (label.isEnabled() ? 1.0f : disabledLabelAlpha));
    g.fillPath (fitted (icon (row->icon), { 0.0f, 4.0f, (float) label.getWidth(), juce::jmax ((float) label.getHeight() - 8.0f, 0.0f) }));
}

// Effect menu.
void VxCLAF_FxMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, CB& box)
{
    drawRoundedArrowBox (g, width, height, box, 0.33f, 0.66f, 4.0f);
}

juce::Font VxCLAF_FxMenu::getComboBoxFont (CB& box) { return boxFont (box, VxProps::getText (box, "fontface", "SemiBold"), 0.6f); }

void VxCLAF_FxMenu::positionComboBoxText (CB& box, juce::Label& label)
{
    // Left-justified after a 6-pixel indent, unlike the centred flat menus.
    placeLabel (*this, box, label, { 6, 0, labelWidthLeft (box, box.getWidth()), box.getHeight() }, juce::Justification::centredLeft);
}
